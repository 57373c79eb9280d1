// Simulation variables and the small aircraft model behind the panel services.
#include "host/core/sim/simulation.h"
#include "host/core/cockpit/host_error.h"
#include "host/core/text/ascii.h"
#include "module/sim_numbers.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvex {

namespace {

// The named variable that says the external tanks are gone, which the cockpit's systems
// gauge and the model share.
constexpr std::string_view drop_tanks_name = named_var::drop_tanks_dropped;
constexpr int32_t engine_failure_key = 2;
// Module variable 335 reads 2 when the panel shows altitudes in metres.
constexpr double metric_unit_system = 2;

}  // namespace

Simulation::Simulation() : source_(make_builtin_flight()) {
    // The table's own numbers are written where they are; only the map's are learnt.
    sink_.module_table = dense_module_vars_;
    sink_.module_var = [this](int32_t number, double value) {
        if (module_cursor_ < module_slots_.size() &&
            module_slots_[module_cursor_].number == number) {
            *module_slots_[module_cursor_++].value = value;
            return;
        }
        double& slot = slot_for(number);
        slot = value;
        module_slots_.resize(module_cursor_);
        module_slots_.push_back({number, &slot});
        ++module_cursor_;
    };
    sink_.a_var = [this](std::string_view name, double value) {
        if (a_cursor_ < a_slots_.size() && a_slots_[a_cursor_].name == name) {
            *a_slots_[a_cursor_++].value = value;
            return;
        }
        auto& [key, slot] = put_a_var(name, value);
        a_slots_.resize(a_cursor_);
        a_slots_.push_back({key, &slot});
        ++a_cursor_;
    };
}

void Simulation::set_running(bool running) {
    if (running && !running_) publish();
    running_ = running;
}

void Simulation::choose(const SimChoice& choice) {
    switch (choice.kind) {
        case SimKind::none: set_running(false); break;
        case SimKind::builtin:
            source_ = make_builtin_flight();
            set_running(true);
            break;
        // FlightGear's source needs the platform's port: the front end sets it first.
        case SimKind::flightgear:
            if (!source_ || source_->name() != "flightgear") {
                throw HostError(choice.text + ": the front end sets FlightGear's source first");
            }
            set_running(true);
            break;
    }
}

std::pair<const std::string, double>& Simulation::put_a_var(std::string_view upper_name,
                                                            double value) {
    auto found = a_vars_.find(upper_name);
    if (found == a_vars_.end()) found = a_vars_.emplace(std::string(upper_name), value).first;
    found->second = value;
    return *found;
}

double Simulation::module_var(int32_t number) const {
    if (number >= 0 && number < dense_module_vars) {
        return dense_module_vars_[static_cast<size_t>(number)];
    }
    const auto found = sparse_module_vars_.find(number);
    return found == sparse_module_vars_.end() ? 0.0 : found->second;
}

void Simulation::set_module_var(int32_t number, double value) { slot_for(number) = value; }

int32_t Simulation::check_named_variable(std::string_view name) {
    if (!asked_names_.contains(name)) asked_names_.emplace(name);
    return named_id(name);
}

bool Simulation::named_variable_known(std::string_view name) const {
    return name == drop_tanks_name || asked_names_.contains(name);
}

int32_t Simulation::named_id(std::string_view name) {
    for (size_t i = 0; i < named_.size(); ++i) {
        if (named_[i].first == name) return static_cast<int32_t>(i + 1);
    }
    named_.emplace_back(std::string(name), 0.0);
    return static_cast<int32_t>(named_.size());
}

double Simulation::named_value(int32_t id) const {
    if (id < 1 || static_cast<size_t>(id) > named_.size()) return 0.0;
    return named_[static_cast<size_t>(id) - 1].second;
}

void Simulation::set_named_value(int32_t id, double value) {
    if (id < 1 || static_cast<size_t>(id) > named_.size()) return;
    named_[static_cast<size_t>(id) - 1].second = value;
}

double Simulation::named_value(std::string_view name) const {
    for (const auto& [key, value] : named_) {
        if (key == name) return value;
    }
    return 0.0;
}

void Simulation::set_named_value(std::string_view name, double value) {
    set_named_value(named_id(name), value);
}

double Simulation::a_var(std::string_view name, std::string_view /*unit*/) const {
    const auto found = a_vars_.find(ascii_upper(name));
    return found == a_vars_.end() ? 0.0 : found->second;
}

Simulation::CompiledCode* Simulation::recent_code(std::string_view code) {
    for (const RecentCode& recent : recent_codes_) {
        if (recent.entry != nullptr && recent.data == code.data() && recent.size == code.size() &&
            recent.entry->first == code) {
            return &recent.entry->second;
        }
    }
    return nullptr;
}

Simulation::Calculated Simulation::calculate(std::string_view code) {
    if (CompiledCode* recent = recent_code(code)) return run(recent->program, recent->slots);
    auto found = calculator_codes_.find(code);
    if (found == calculator_codes_.end()) {
        CalculatorProgram program = CalculatorProgram::compile(code);
        if (calculator_codes_.size() >= calculator_codes_kept) {
            std::vector<const double*> slots(program.variables().size());
            return run(program, slots);
        }
        std::vector<const double*> slots(program.variables().size());
        found = calculator_codes_
                    .emplace(std::string(code), CompiledCode{std::move(program), std::move(slots)})
                    .first;
    }
    recent_codes_[recent_code_next_] = {code.data(), code.size(), &*found};
    recent_code_next_ = (recent_code_next_ + 1) % recent_codes_kept;
    return run(found->second.program, found->second.slots);
}

Simulation::Calculated Simulation::run(const CalculatorProgram& program,
                                       std::vector<const double*>& slots) {
    if (!program.ok()) return {0.0, false};
    const auto variables = program.variables();
    calculator_values_.resize(variables.size());
    for (size_t i = 0; i < variables.size(); ++i) {
        // Map nodes never move; a variable not there yet is looked for again next time.
        if (slots[i] == nullptr) {
            const auto at = a_vars_.find(variables[i].name);
            if (at != a_vars_.end()) slots[i] = &at->second;
        }
        calculator_values_[i] = slots[i] == nullptr ? 0.0 : *slots[i];
    }
    if (calculator_stack_.size() < program.depth()) calculator_stack_.resize(program.depth());
    const double* top = program.execute(calculator_values_.data(), calculator_stack_.data());
    return {top == calculator_stack_.data() ? 0.0 : top[-1], true};
}

void Simulation::set_a_var(std::string_view name, double value) {
    std::string upper = ascii_upper(name);
    // A quantity the model keeps moves the aircraft's state, as a pilot's hand would.
    model_.set_a_quantity(upper, value);
    a_vars_[std::move(upper)] = value;
}

std::optional<WindowAction> window_action_of(uint32_t event_id) {
    switch (event_id) {
        case key_event::panel_window_toggle: return WindowAction::toggle;
        case key_event::panel_window_open: return WindowAction::open;
        case key_event::panel_window_close: return WindowAction::close;
        case key_event::panel_view_reset: return WindowAction::view_reset;
        case key_event::panel_view_next: return WindowAction::view_next;
        case key_event::panel_view_previous: return WindowAction::view_previous;
        default: return std::nullopt;
    }
}

void Simulation::send_key_event(uint32_t id, uint32_t value) {
    key_events_.push({id, value});
    // Windows are the panel's, not the aircraft model's: they follow with the model off too.
    if (const auto action = window_action_of(id)) {
        if (window_handler_) window_handler_(*action, value);
        return;
    }
    if (running_) apply_event({id, value});
}

void Simulation::toggle_window(uint32_t window_id) {
    window_calls_.push({window_id});
    if (window_handler_) window_handler_(WindowAction::toggle, window_id);
}

void Simulation::set_failure(int32_t key, bool active) {
    if (active) {
        failures_.insert(key);
    } else {
        failures_.erase(key);
    }
}

void Simulation::set_speed_brake_lever(double fraction) {
    const double lever = std::clamp(fraction, 0.0, 1.0);
    set_module_var(module_var::speed_brake_control_position,
                   lever * module_scale::speed_brake_full);
    if (!running_) return;
    const AircraftState before = model_.state();
    model_.move_speed_brake_lever(lever);
    if (source_) source_->pilot_acted(before, model_);
}

void Simulation::apply_event(const KeyEvent& event) {
    // The systems gauge echoes the speed brake's control at every update: the aircraft's
    // own doing, not the pilot's.
    const bool pilot = event.id != key_event::speed_brake_command;
    const AircraftState before = model_.state();
    if (model_.apply_event(event.id, event.value)) {
        if (event.id == key_event::drop_tanks_release_1) set_named_value(drop_tanks_name, 1.0);
        if (pilot && source_) source_->pilot_acted(before, model_);
        return;
    }
    // Each id the model has no effect for is kept once, so that a caller sees what was sent
    // to no avail without the list growing with every update.
    if (std::find(ignored_.begin(), ignored_.end(), event.id) == ignored_.end()) {
        ignored_.push_back(event.id);
    }
}

void Simulation::publish() {
    // The model's pow and exp at double precision, whatever the calling thread's x87 unit
    // was set to (a 32-bit Windows caller's graphics library may leave it at 24 bits).
    [[maybe_unused]] const X87_DOUBLE_PRECISION precision;
    sink_.altitudes_in_metres =
        std::trunc(module_var(module_var::unit_system)) == metric_unit_system;
    module_cursor_ = 0;
    a_cursor_ = 0;
    model_.publish(sink_);
}

void Simulation::step(double dt_s) {
    if (!running_) return;
    [[maybe_unused]] const X87_DOUBLE_PRECISION precision;  // as publish's
    if (held_) {
        publish();
        return;
    }
    // The tanks the cockpit's systems say are gone leave the aircraft.
    if (named_value(drop_tanks_name) == 1.0) model_.drop_external_tanks();
    if (source_) source_->take_controls(model_, dt_s);
    publish();
    if (source_) source_->advance(model_, dt_s, failure_active(engine_failure_key));
}

}  // namespace orvex
