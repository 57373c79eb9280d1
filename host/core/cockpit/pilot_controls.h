// The pilot's commands apart from the gauges' mouse areas, one set for every front end (the
// live cockpit, render, the bench, the pilot's hardware): the classic desktop simulator's
// keys, the levers a joystick or throttle moves, the panel windows and the main view,
// pause, night lighting, failures and the simulation's source. Each acts through the
// operation a click uses (a key event on the host's event path, the cockpit's panel
// windows), so that it reaches the built-in model and an outside simulator's source alike
// and a lever moved takes over from the built-in flight as a click on it does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class Cockpit;

enum class PilotControl {
    gear,             // the gear handle toggled
    flaps_up,         // the flap lever a step up
    flaps_down,       // a step down
    flaps_retract,    // all the way up
    flaps_extend,     // all the way down
    speed_brake,      // toggled: out when in, in when out
    parking_brake,    // toggled
    pause,            // the simulation paused or resumed
    window,           // `index` (0-based, the panel's window order) opened or closed
    key_event,        // `event` with `event_value` sent as a gauge sends it
    throttle,         // the lever to `fraction` (0 idle to 1 full)
    speed_brake_set,  // the speed brake lever to `fraction` (0 in to 1 out)
    pitch_trim_up,    // one step of trim
    pitch_trim_down,
    roll_trim_left,
    roll_trim_right,
    rudder_trim_left,
    rudder_trim_right,
    throttle_step,  // the lever moved by `fraction` from where it stands (negative: back)
    pause_set,      // paused when `on`, running when not
    night,          // night lighting when `on`, day when not
    failure,        // failure `failure_key` (1 to 255) active when `on`, cleared when not
    window_open,    // `index` opened
    window_close,   // `index` closed
    view_next,      // the main view's steps through the panel's views (Cockpit::view_window)
    view_previous,
    view_reset,
};

struct PilotAction {
    PilotControl control = PilotControl::gear;
    double fraction = 0;  // throttle, speed_brake_set, throttle_step
    size_t index = 0;     // window, window_open, window_close
    uint32_t event = 0;   // key_event
    uint32_t event_value = 0;
    bool on = false;          // pause_set, night, failure
    int32_t failure_key = 0;  // failure
};

// What a command came to: done, or refused with why (a window beyond the panel's last, a
// failure key out of range, a source the host does not offer).
struct PilotOutcome {
    std::string refused;
    explicit operator bool() const { return refused.empty(); }
};

// Carries the action out on the cockpit.
PilotOutcome apply_pilot_action(Cockpit& cockpit, const PilotAction& action);

// The keyboard shortcuts of the classic desktop simulator, as the front ends name them:
// a letter, a function key, "/", "Home", "End", "Numpad7", with "Shift+" or "Ctrl+" before.
struct PilotKey {
    std::string_view name;
    PilotAction action;
    std::string_view does;  // for people: "gear handle toggled"
};
// The keys in the order they are listed to the pilot.
[[nodiscard]] std::span<const PilotKey> pilot_keys();
// Shift+1 to Shift+9: the panel windows in their order.
inline constexpr size_t max_windows_by_key = 9;
// The throttle's step on F2 and F3.
inline constexpr double throttle_key_step = 1.0 / 16;
[[nodiscard]] std::optional<PilotAction> pilot_key(std::string_view key);
// The keys a cockpit of that many windows takes (Shift+N only for a window it has).
[[nodiscard]] std::vector<std::string_view> pilot_key_names(size_t windows);

// The simulation's sources a host offers to switch to while it runs: the one it was
// started with and none (FlightGear's port is opened at start, and the built-in flight
// would replace its source); started with none, builtin and none.
[[nodiscard]] std::vector<std::string> offered_sources(const Cockpit& cockpit);
// Switches to the source `text` names (as --sim writes it) when the host offers it.
PilotOutcome choose_source(Cockpit& cockpit, std::string_view text);

}  // namespace orvex
