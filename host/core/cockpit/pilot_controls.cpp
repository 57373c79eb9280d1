// The pilot's controls, carried out as the gauges' own clicks are.
#include "host/core/cockpit/pilot_controls.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/core/cockpit/cockpit.h"
#include "host/core/text/numbers.h"
#include "module/sim_numbers.h"

namespace orvex {

namespace {

// Carries out the pilot's commands on a Cockpit and keeps the constant table that turns key names
// into such commands. A key goes through pilot_key to a PilotAction, and apply_pilot_action turns
// that into key events for the simulation or calls on the cockpit, answering with an empty outcome
// or the reason for a refusal. Changing the simulation's source takes a path of its own:
// offered_sources lists the choices and choose_source enforces them, so the two must keep the same
// rule.
constexpr int flap_steps_to_end = 8;  // more than any flap lever has
constexpr double throttle_lever_full = module_scale::extension_full;
// What the module counts as extended above.
constexpr double speed_brake_out_above = module_scale::speed_brake_half_out;

}  // namespace

// Cases that break reach the empty outcome at the end, which means done; a refusal returns its
// text before anything is changed. The switch has no default, so a compiler that warns of
// unhandled enumerators can point out a newly added control.
PilotOutcome apply_pilot_action(Cockpit& cockpit, const PilotAction& action) {
    namespace ke = key_event;
    Simulation& sim = cockpit.sim();
    const auto send = [&](uint32_t event, uint32_t value = 0, int count = 1) {
        for (int i = 0; i < count; ++i) sim.send_key_event(event, value);
    };
    // Clamping comes before scaling, so a negative sum never reaches the cast to unsigned: -0.2
    // gives 0, and 1.3 gives full.
    const auto lever = [](double fraction, double full) {
        return static_cast<uint32_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * full));
    };
    // Shared by the three window commands, so the index is checked in one place before the window
    // is written.
    const auto window = [&](bool open) -> PilotOutcome {
        if (action.index >= cockpit.windows().size()) return {"no such window"};
        cockpit.windows()[action.index].open = open;
        return {};
    };
    switch (action.control) {
        case PilotControl::gear: send(ke::toggle_gear_handle); break;
        case PilotControl::flaps_up: send(ke::flaps_up_one_step); break;
        case PilotControl::flaps_down: send(ke::flaps_down_one_step); break;
        // The lever's position is not read: eight single steps are sent wherever it stands.
        case PilotControl::flaps_retract: send(ke::flaps_up_one_step, 0, flap_steps_to_end); break;
        case PilotControl::flaps_extend: send(ke::flaps_down_one_step, 0, flap_steps_to_end); break;
        case PilotControl::speed_brake: {
            // The lever as the cockpit reads it, moved as the pilot's (the systems gauge's
            // own echo of the lever is no pilot's action), so that the model or the outside
            // simulator is told, not overwritten.
            const bool out =
                sim.module_var(module_var::speed_brake_control_position) > speed_brake_out_above;
            // The comparison above is strict, so a lever exactly at the half-out mark counts as in
            // and is moved out.
            sim.set_speed_brake_lever(out ? 0.0 : 1.0);
            break;
        }
        case PilotControl::parking_brake: send(ke::toggle_parking_brake); break;
        case PilotControl::pause: cockpit.set_paused(!cockpit.paused()); break;
        case PilotControl::window:
            // The bounds test comes first so that a missing window is not read; such an index
            // passes true, and the helper then refuses it.
            return window(action.index >= cockpit.windows().size() ||
                          !cockpit.windows()[action.index].open);
        case PilotControl::window_open: return window(true);
        case PilotControl::window_close: return window(false);
        // Through the panel's own window events, as a gauge's view buttons send them.
        case PilotControl::view_next: send(ke::panel_view_next); break;
        case PilotControl::view_previous: send(ke::panel_view_previous); break;
        case PilotControl::view_reset: send(ke::panel_view_reset); break;
        case PilotControl::key_event: send(action.event, action.event_value); break;
        case PilotControl::throttle:
            send(ke::set_throttle_lever, lever(action.fraction, throttle_lever_full));
            break;
        case PilotControl::throttle_step: {
            // From the lever as the cockpit shows it (the model's, or the outside
            // simulator's as its packets have it).
            const double now = sim.module_var(module_var::throttle_lever_fraction);
            // The step is signed and the sum is clamped by the helper: 0.5 and a step of 1/16 give
            // 0.5625, while 0.97 and the same step stop at 1.
            send(ke::set_throttle_lever, lever(now + action.fraction, throttle_lever_full));
            break;
        }
        case PilotControl::speed_brake_set: sim.set_speed_brake_lever(action.fraction); break;
        case PilotControl::pitch_trim_up: send(ke::pitch_trim_up_one_step); break;
        case PilotControl::pitch_trim_down: send(ke::pitch_trim_down_one_step); break;
        case PilotControl::roll_trim_left: send(ke::roll_trim_left_one_step); break;
        case PilotControl::roll_trim_right: send(ke::roll_trim_right_one_step); break;
        case PilotControl::rudder_trim_left: send(ke::rudder_trim_left_one_step); break;
        case PilotControl::rudder_trim_right: send(ke::rudder_trim_right_one_step); break;
        case PilotControl::pause_set: cockpit.set_paused(action.on); break;
        case PilotControl::night: cockpit.set_night(action.on); break;
        case PilotControl::failure:
            // Tested before the simulation is touched; 0, the key of a PilotAction that sets none,
            // is refused too.
            if (action.failure_key < 1 || action.failure_key > max_failure_key) {
                return {"a failure key is 1 to " + std::to_string(max_failure_key)};
            }
            sim.set_failure(action.failure_key, action.on);
            break;
    }
    return {};
}

namespace {

constexpr PilotAction plain(PilotControl control) { return PilotAction{.control = control}; }
constexpr PilotAction throttle_to(double fraction) {
    return PilotAction{.control = PilotControl::throttle, .fraction = fraction};
}
constexpr PilotAction throttle_by(double fraction) {
    return PilotAction{.control = PilotControl::throttle_step, .fraction = fraction};
}
// Indices count from 0 while the keys count from 1, so Shift+1 carries index 0.
constexpr PilotAction window_key(size_t index) {
    return PilotAction{.control = PilotControl::window, .index = index};
}

constexpr uint32_t autopilot_master = key_event::autopilot_master_toggle;
using C = PilotControl;
// The order here is the order shown to the pilot. The window keys must stay last, because the
// assertion below reads the final entry. Two names may carry the same action, as Numpad7 and Home
// do.
constexpr std::array keys{
    PilotKey{"G", plain(C::gear), "gear handle toggled"},
    PilotKey{"F5", plain(C::flaps_retract), "flaps fully up"},
    PilotKey{"F6", plain(C::flaps_up), "flaps a step up"},
    PilotKey{"F7", plain(C::flaps_down), "flaps a step down"},
    PilotKey{"F8", plain(C::flaps_extend), "flaps fully down"},
    PilotKey{"/", plain(C::speed_brake), "speed brake out or in"},
    PilotKey{"Ctrl+.", plain(C::parking_brake), "parking brake set or released"},
    PilotKey{"F1", throttle_to(0), "throttle to idle"},
    PilotKey{"F2", throttle_by(-throttle_key_step), "throttle a step back"},
    PilotKey{"F3", throttle_by(throttle_key_step), "throttle a step forward"},
    PilotKey{"F4", throttle_to(1), "throttle to full"},
    PilotKey{"Numpad7", plain(C::pitch_trim_down), "pitch trim a step nose down"},
    PilotKey{"Home", plain(C::pitch_trim_down), "pitch trim a step nose down"},
    PilotKey{"Numpad1", plain(C::pitch_trim_up), "pitch trim a step nose up"},
    PilotKey{"End", plain(C::pitch_trim_up), "pitch trim a step nose up"},
    PilotKey{"Ctrl+Numpad4", plain(C::roll_trim_left), "roll trim a step left"},
    PilotKey{"Ctrl+Numpad6", plain(C::roll_trim_right), "roll trim a step right"},
    PilotKey{"Ctrl+Numpad0", plain(C::rudder_trim_left), "rudder trim a step left"},
    PilotKey{"Ctrl+NumpadEnter", plain(C::rudder_trim_right), "rudder trim a step right"},
    PilotKey{"Z", PilotAction{.control = C::key_event, .event = autopilot_master},
             "autopilot master switched"},
    PilotKey{"P", plain(C::pause), "simulation paused or resumed"},
    PilotKey{"Shift+1", window_key(0), "window 1 opened or closed"},
    PilotKey{"Shift+2", window_key(1), "window 2 opened or closed"},
    PilotKey{"Shift+3", window_key(2), "window 3 opened or closed"},
    PilotKey{"Shift+4", window_key(3), "window 4 opened or closed"},
    PilotKey{"Shift+5", window_key(4), "window 5 opened or closed"},
    PilotKey{"Shift+6", window_key(5), "window 6 opened or closed"},
    PilotKey{"Shift+7", window_key(6), "window 7 opened or closed"},
    PilotKey{"Shift+8", window_key(7), "window 8 opened or closed"},
    PilotKey{"Shift+9", window_key(8), "window 9 opened or closed"},
};
// The last entry is Shift+9 with index 8, and 8 + 1 must equal the limit, so that the table and
// the constant change together.
static_assert(keys.back().action.index + 1 == max_windows_by_key);

}  // namespace

// The span views a constant with static storage, so it stays valid as long as the program runs.
std::span<const PilotKey> pilot_keys() { return keys; }

// Names match exactly, case included: "G" finds the gear, "g" finds nothing.
std::optional<PilotAction> pilot_key(std::string_view key) {
    for (const PilotKey& entry : keys) {
        if (entry.name == key) return entry.action;
    }
    return std::nullopt;
}

// With two windows, Shift+1 and Shift+2 (indices 0 and 1) stay and Shift+3 to Shift+9 are left
// out; keys for other commands are kept whatever the count. The names point into the constant
// table, so they outlive the vector.
std::vector<std::string_view> pilot_key_names(size_t windows) {
    std::vector<std::string_view> names;
    for (const PilotKey& entry : keys) {
        if (entry.action.control == PilotControl::window && entry.action.index >= windows) continue;
        names.push_back(entry.name);
    }
    return names;
}

// The answer depends on the source chosen at start, not on the one running now, so switching to
// none does not shorten the list.
std::vector<std::string> offered_sources(const Cockpit& cockpit) {
    const SimChoice& started = cockpit.started_source();
    if (started.kind == SimKind::flightgear) return {started.text, "none"};
    return {"builtin", "none"};
}

// Parses, checks the offer and only then switches, so a refusal leaves the running source alone.
// Text that cannot be parsed comes back as a refusal, not as an exception.
PilotOutcome choose_source(Cockpit& cockpit, std::string_view text) {
    SimChoice choice;
    try {
        choice = parse_sim_choice(text);
    } catch (const HostError& error) {
        return {error.what()};
    }
    const SimChoice& started = cockpit.started_source();
    const bool fed = started.kind == SimKind::flightgear;
    // FlightGear's by its port, whatever else its text says.
    const bool offered = choice.kind == SimKind::none ||
                         (fed ? choice.kind == SimKind::flightgear &&
                                    choice.address == started.address && choice.port == started.port
                              : choice.kind == SimKind::builtin);
    // None is accepted in both cases. A host started on FlightGear refuses builtin, and one
    // started on builtin or none refuses FlightGear.
    if (!offered) {
        return {"this host offers " + (fed ? started.text : std::string("builtin")) + " and none"};
    }
    cockpit.switch_source(choice);
    return {};
}

}  // namespace orvex
