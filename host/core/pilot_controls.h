// The pilot's controls apart from the gauges' mouse areas: the classic desktop simulator's
// keys, the panel windows and the levers a joystick or throttle moves. Each acts through
// the operation a click uses (a key event on the host's event path, the cockpit's panel
// windows), so that it reaches the built-in model and an outside simulator's source alike
// and a lever moved takes over from the built-in flight as a click on it does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvex {

class Cockpit;

enum class PilotControl {
    gear,            // the gear handle toggled
    flaps_up,        // the flap lever a step up
    flaps_down,      // a step down
    flaps_retract,   // all the way up
    flaps_extend,    // all the way down
    speed_brake,     // toggled: out when in, in when out
    parking_brake,   // toggled
    pause,           // the simulation paused or resumed
    window,          // `index` (0-based, the panel's window order) opened or closed
    key_event,       // `event` with `event_value` sent as a gauge sends it
    throttle,        // the lever to `fraction` (0 idle to 1 full)
    speed_brake_set, // the speed brake lever to `fraction` (0 in to 1 out)
    pitch_trim_up,   // one step of trim
    pitch_trim_down,
    roll_trim_left,
    roll_trim_right,
    rudder_trim_left,
    rudder_trim_right,
};

struct PilotAction {
    PilotControl control = PilotControl::gear;
    double fraction = 0;      // throttle, speed_brake_set
    size_t index = 0;         // window
    uint32_t event = 0;       // key_event
    uint32_t event_value = 0;
};

// Carries the action out on the cockpit. False when it names what the cockpit lacks (a
// window beyond its last).
bool apply_pilot_action(Cockpit& cockpit, const PilotAction& action);

// The keyboard shortcuts of the classic desktop simulator the front ends offer: G gear,
// F5 to F8 flaps (up, a step up, a step down, down), / speed brake, P pause, Shift+1 to
// Shift+9 the panel windows in their order.
inline constexpr size_t max_windows_by_key = 9;
[[nodiscard]] std::optional<PilotAction> pilot_key(std::string_view key);

}  // namespace orvex
