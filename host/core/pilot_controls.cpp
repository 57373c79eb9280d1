// The pilot's controls, carried out as the gauges' own clicks are.
#include "host/core/pilot_controls.h"

#include <algorithm>
#include <cmath>

#include "host/core/cockpit.h"
#include "module/sim_numbers.h"

namespace orvex {

namespace {

// Turns key names into actions and carries actions out on the cockpit. pilot_key only builds a
// PilotAction and touches nothing; apply_pilot_action then sends key events to the simulation,
// moves its speed brake lever, or changes the cockpit's pause and window state. Nothing is
// remembered here between calls, so a toggle either reads the present state first or sends an
// event that toggles.
constexpr int flap_steps_to_end = 8;  // more than any flap lever has
constexpr double throttle_lever_full = module_scale::extension_full;
// What the module counts as extended above.
constexpr double speed_brake_out_above = 8190;

}  // namespace

bool apply_pilot_action(Cockpit& cockpit, const PilotAction& action) {
    namespace ke = key_event;
    Simulation& sim = cockpit.sim();
    const auto send = [&](uint32_t event, uint32_t value = 0, int count = 1) {
        for (int i = 0; i < count; ++i) sim.send_key_event(event, value);
    };
    const auto lever = [](double fraction, double full) {
        // Clamping comes before the conversion because a negative value would become a huge
        // unsigned one. A fraction of 1.3 gives the full value and -0.2 gives 0.
        return static_cast<uint32_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * full));
    };
    switch (action.control) {
        case PilotControl::gear: send(ke::toggle_gear_handle); break;
        case PilotControl::flaps_up: send(ke::flaps_up_one_step); break;
        case PilotControl::flaps_down: send(ke::flaps_down_one_step); break;
        // Repeating the single step reaches the end from any starting position, so the lever need
        // not be read first.
        case PilotControl::flaps_retract: send(ke::flaps_up_one_step, 0, flap_steps_to_end); break;
        case PilotControl::flaps_extend: send(ke::flaps_down_one_step, 0, flap_steps_to_end); break;
        case PilotControl::speed_brake: {
            // The lever as the cockpit reads it, moved as the pilot's (the systems gauge's
            // own echo of the lever is no pilot's action), so that the model or the outside
            // simulator is told, not overwritten.
            const bool out =
                sim.module_var(module_var::speed_brake_control_position) > speed_brake_out_above;
            // A reading of exactly 8190 or less counts as in, so a lever only slightly out is
            // extended fully by the first toggle and retracted by the next one that reads it above
            // 8190.
            sim.set_speed_brake_lever(out ? 0.0 : 1.0);
            break;
        }
        case PilotControl::parking_brake: send(ke::toggle_parking_brake); break;
        case PilotControl::pause: cockpit.set_paused(!cockpit.paused()); break;
        case PilotControl::window: {
            // The index is unsigned, so this one comparison covers the whole range: with three
            // windows, index 3 is refused before anything changes. This is the only way the
            // function returns false.
            if (action.index >= cockpit.windows().size()) return false;
            CockpitWindow& window = cockpit.windows()[action.index];
            window.open = !window.open;
            break;
        }
        case PilotControl::key_event: send(action.event, action.event_value); break;
        case PilotControl::throttle:
            send(ke::set_throttle_lever, lever(action.fraction, throttle_lever_full));
            break;
        // The lever call takes the fraction itself, unlike the throttle event, which needs it
        // scaled to an integer.
        case PilotControl::speed_brake_set: sim.set_speed_brake_lever(action.fraction); break;
        case PilotControl::pitch_trim_up: send(ke::pitch_trim_up_one_step); break;
        case PilotControl::pitch_trim_down: send(ke::pitch_trim_down_one_step); break;
        case PilotControl::roll_trim_left: send(ke::roll_trim_left_one_step); break;
        case PilotControl::roll_trim_right: send(ke::roll_trim_right_one_step); break;
        case PilotControl::rudder_trim_left: send(ke::rudder_trim_left_one_step); break;
        case PilotControl::rudder_trim_right: send(ke::rudder_trim_right_one_step); break;
    }
    // True means the action was passed on; it does not tell whether the simulation responded to
    // it.
    return true;
}

std::optional<PilotAction> pilot_key(std::string_view key) {
    // The fields other than control keep their defaults, which these actions do not use.
    const auto plain = [](PilotControl control) { return PilotAction{control}; };
    // Names are matched exactly and with case, so "g" is no shortcut.
    if (key == "G") return plain(PilotControl::gear);
    if (key == "F5") return plain(PilotControl::flaps_retract);
    if (key == "F6") return plain(PilotControl::flaps_up);
    if (key == "F7") return plain(PilotControl::flaps_down);
    if (key == "F8") return plain(PilotControl::flaps_extend);
    if (key == "/") return plain(PilotControl::speed_brake);
    if (key == "P") return plain(PilotControl::pause);
    constexpr std::string_view shift = "Shift+";
    // The length test comes first, so "Shift+10" is refused instead of being taken by its last
    // digit, and "Shift+0" falls below the range.
    if (key.size() == shift.size() + 1 && key.starts_with(shift) && key.back() >= '1' &&
        key.back() <= '0' + static_cast<int>(max_windows_by_key)) {
        PilotAction action{PilotControl::window};
        // "Shift+1" gives index 0 and "Shift+9" gives 8. Whether the panel has that window is left
        // to apply_pilot_action.
        action.index = static_cast<size_t>(key.back() - '1');
        return action;
    }
    return std::nullopt;
}

}  // namespace orvex
