// The aircraft's simulation variables as the panel services see them: module variables by
// number, named variables, the calculator's A: variables, key events, window toggles and
// active failures; and a small aircraft model that drives them while the simulation runs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/sim/aircraft_model.h"
#include "host/core/sim/atmosphere.h"
#include "host/core/sim/bounded_log.h"
#include "host/core/sim/calculator.h"
#include "host/core/sim/sim_source.h"

namespace orvex {

struct KeyEvent {
    uint32_t id = 0;
    uint32_t value = 0;
};

// What the gauges ask of the panel windows, by key event or by the window service: a
// window by ident, or a step of the main view.
enum class WindowAction { toggle, open, close, view_reset, view_next, view_previous };

// The window action a key event stands for, if any.
std::optional<WindowAction> window_action_of(uint32_t event_id);

// A window the gauges toggled, as the bench lists them.
struct WindowCall {
    uint32_t window_id = 0;
};

class Simulation {
public:
    // Module variables: unset ones read 0.
    [[nodiscard]] double module_var(int32_t number) const;
    void set_module_var(int32_t number, double value);
    // Where that variable's value lives for as long as the simulation (an unset one is
    // made, reading 0): a reader placed once reads it without a lookup at every update.
    [[nodiscard]] const double& module_var_slot(int32_t number) { return slot_for(number); }

    // Named variables: ids start at 1 and live as long as the simulation. A gauge asks for
    // one by name (check_named_variable); a set by name makes one no gauge asked for.
    int32_t check_named_variable(std::string_view name);
    // Whether a gauge has asked for it, or the model reads it.
    [[nodiscard]] bool named_variable_known(std::string_view name) const;
    [[nodiscard]] double named_value(int32_t id) const;
    void set_named_value(int32_t id, double value);
    [[nodiscard]] double named_value(std::string_view name) const;
    void set_named_value(std::string_view name, double value);

    // A: variables of the calculator, by upper-case name with its index as written.
    [[nodiscard]] double a_var(std::string_view name, std::string_view unit) const;
    void set_a_var(std::string_view name, double value);
    // Calculator code run against the A: variables. Each expression is read once and its
    // variables found once (up to calculator_codes_kept expressions: code is the module's
    // data; any further one is read at every call).
    struct Calculated {
        double value = 0.0;  // top of the stack; 0 when it is empty or the code is bad
        bool ok = true;
    };
    static constexpr size_t calculator_codes_kept = 1024;
    [[nodiscard]] Calculated calculate(std::string_view code);

    // What the gauges send, kept for a front end to take: the latest key_events_kept and
    // window_calls_kept of each, with a count of the older ones let go.
    static constexpr size_t key_events_kept = 4096;
    static constexpr size_t window_calls_kept = 4096;
    void send_key_event(uint32_t id, uint32_t value);
    void toggle_window(uint32_t window_id);
    BoundedLog<KeyEvent>::Taken take_key_events() { return key_events_.take(); }
    BoundedLog<WindowCall>::Taken take_window_calls() { return window_calls_.take(); }
    // Who carries out window actions (the cockpit keeps the windows): called for every
    // window event and window call whether or not the model runs. The value is the
    // event's (a window's ident; 0 for the view steps).
    using WindowActionHandler = std::function<void(WindowAction, uint32_t value)>;
    void on_window_action(WindowActionHandler handler) { window_handler_ = std::move(handler); }

    // The pilot's speed brake lever, 0 in to 1 out (the speed brake key, a hardware axis):
    // the speed-brake control variable that the cockpit's systems gauge reads, and with the
    // model running the aircraft's lever, passed on to the source as a pilot's action.
    void set_speed_brake_lever(double fraction);

    // Failure keys currently active.
    void set_failure(int32_t key, bool active);

    // Held (while running), a step derives every variable from the aircraft's state as it
    // stands and moves nothing: no flight, no systems, so that what a set put there stays.
    void set_held(bool held) { held_ = held; }
    [[nodiscard]] bool held() const { return held_; }
    [[nodiscard]] bool failure_active(int32_t key) const { return failures_.contains(key); }
    [[nodiscard]] bool any_failure_active() const { return !failures_.empty(); }

    // The aircraft model: off by default, so that only explicit sets change variables.
    // Running, each step lets the source take the controls, derives every variable the
    // cockpit reads from the aircraft's state as it stands, then lets the source move the
    // aircraft on; a variable the model drives is overwritten at every step. The source is the
    // built-in flight unless a front end chose another.
    Simulation();
    // Its sinks and caches point into itself.
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;
    // Turned on, the variables are derived at once, so that gauges connected before the
    // first update (the systems gauge reads the tank capacities then) see the aircraft.
    void set_running(bool running);
    [[nodiscard]] bool running() const { return running_; }
    void set_source(std::unique_ptr<SimSource> source) { source_ = std::move(source); }
    // Runs the model with the built-in flight (builtin), not at all (none), or with
    // FlightGear's source, which the front end has set (flightgear).
    void choose(const SimChoice& choice);
    void step(double dt_s);
    [[nodiscard]] AircraftModel& model() { return model_; }
    [[nodiscard]] const AircraftModel& model() const { return model_; }
    // Every variable derived from the aircraft's state now, without moving it.
    void publish();
    // Event ids the model has no effect for, each once, in the order they first came.
    [[nodiscard]] const std::vector<uint32_t>& ignored_events() const { return ignored_; }

private:
    void apply_event(const KeyEvent& event);
    // The entry of that A: variable, its key and value, set to the value.
    std::pair<const std::string, double>& put_a_var(std::string_view upper_name, double value);

    // Module variables by number: the numbers gauges use (below dense_module_vars) in a
    // table read without a lookup, any other in a map; neither moves a value once made.
    static constexpr int32_t dense_module_vars = 65536;
    double& slot_for(int32_t number) {
        return number >= 0 && number < dense_module_vars
                   ? dense_module_vars_[static_cast<size_t>(number)]
                   : sparse_module_vars_[number];
    }
    std::vector<double> dense_module_vars_ = std::vector<double>(dense_module_vars);
    std::unordered_map<int32_t, double> sparse_module_vars_;
    int32_t named_id(std::string_view name);             // made if new
    std::vector<std::pair<std::string, double>> named_;  // id = index + 1
    std::set<std::string, std::less<>> asked_names_;     // by a gauge
    bool held_ = false;
    std::map<std::string, double, std::less<>> a_vars_;
    struct CompiledCode {
        CalculatorProgram program;
        std::vector<const double*> slots;  // into a_vars_, found when the variable is
    };
    Calculated run(const CalculatorProgram& program, std::vector<const double*>& slots);
    struct CodeHash {
        using is_transparent = void;
        size_t operator()(std::string_view code) const {
            return std::hash<std::string_view>{}(code);
        }
    };
    std::unordered_map<std::string, CompiledCode, CodeHash, std::equal_to<>> calculator_codes_;
    // The expressions last run, by where the module keeps their text: a call from the same
    // place with the same text (compared whole, as a buffer may be written again) finds its
    // code without hashing. Map nodes never move.
    struct RecentCode {
        const char* data = nullptr;
        size_t size = 0;
        std::pair<const std::string, CompiledCode>* entry = nullptr;
    };
    static constexpr size_t recent_codes_kept = 16;
    std::array<RecentCode, recent_codes_kept> recent_codes_{};
    size_t recent_code_next_ = 0;
    [[nodiscard]] CompiledCode* recent_code(std::string_view code);
    std::vector<double> calculator_values_;
    std::vector<double> calculator_stack_;
    BoundedLog<KeyEvent> key_events_{key_events_kept};
    BoundedLog<WindowCall> window_calls_{window_calls_kept};
    std::set<int32_t> failures_;
    WindowActionHandler window_handler_;
    std::vector<uint32_t> ignored_;
    bool running_ = false;
    AircraftModel model_;
    std::unique_ptr<SimSource> source_;
    VariableSink sink_;
    // Where each derived variable lives, in the order the model publishes them: map nodes
    // never move, so later steps write through these without a lookup; a variable out of
    // order is looked up and the order learnt again from there. (A module variable in the
    // table is written in its place and not kept here.)
    struct ModuleSlot {
        int32_t number = 0;
        double* value = nullptr;
    };
    struct NamedSlot {
        std::string_view name;  // the map's own key
        double* value = nullptr;
    };
    std::vector<ModuleSlot> module_slots_;
    std::vector<NamedSlot> a_slots_;
    size_t module_cursor_ = 0;
    size_t a_cursor_ = 0;
};

}  // namespace orvex
