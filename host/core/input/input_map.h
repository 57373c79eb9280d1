// The pilot's hardware: which axis or button of a game controller does what. A map is a
// text file of lines
//
//     CONTROL ACTION [ARGUMENT] [OPTION...]      # a comment
//
// CONTROL is a Linux input code of a device on the host (ABS_Z, ABS_HAT0Y, BTN_TRIGGER,
// KEY_F1, as the kernel names them), an axis taken as two buttons (ABS_HAT0Y- at its low
// end, ABS_HAT0Y+ at its high end), or a control of a game controller that the browser's
// Gamepad interface reports (gamepad.axis3, gamepad.button0, gamepad.axis1- and +, in the
// standard layout's numbering). Axes take throttle, speed-brake (0 at the low end to 1 at
// the high end; `invert` turns that round) and pitch-trim, roll-trim, rudder-trim (the
// trim moves on while the axis is off its centre by more than `dead=FRACTION` of its half
// travel, 0.25 unless given). Buttons take gear, flaps-up, flaps-down, flaps-retract,
// flaps-extend, speed-brake (toggled), parking-brake, pause, window N (the panel's Nth
// window, as Shift+N), view-next, view-previous, view-reset (the main view's steps through
// the panel's main panels), event ID [VALUE] (a key event, as a gauge sends it) and the trims'
// steps pitch-trim-up, pitch-trim-down, roll-trim-left, roll-trim-right,
// rudder-trim-left, rudder-trim-right (repeated while held).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/core/cockpit/pilot_controls.h"

namespace orvex::input {

// Where a control is read: a Linux input device on the host, or the page's game controller.
enum class ControlSource : uint8_t { device, gamepad };
// An axis, a button, or one end of an axis taken as a button.
enum class ControlKind : uint8_t { axis, button, axis_low, axis_high };

struct ControlId {
    ControlSource source = ControlSource::device;
    ControlKind kind = ControlKind::button;
    uint16_t code = 0;  // the input code (EV_ABS or EV_KEY), or the Gamepad index
    friend bool operator==(const ControlId&, const ControlId&) = default;
};

// How an axis acts.
enum class AxisUse : uint8_t { throttle, speed_brake, pitch_trim, roll_trim, rudder_trim };

struct AxisBinding {
    AxisUse use = AxisUse::throttle;
    bool invert = false;
    double dead = 0.25;  // trims: the share of the half travel about the centre that rests
};

// What a button does when pressed; trim steps repeat while it is held.
struct ButtonBinding {
    PilotAction action;
    bool repeats = false;
};

struct Binding {
    ControlId control;
    std::variant<AxisBinding, ButtonBinding> does;
    int line = 0;
};

struct InputMap {
    std::vector<Binding> bindings;
    [[nodiscard]] bool has(ControlSource source) const;
    // The page's controls the map binds, by name ("gamepad.axis3"), for the page to watch.
    [[nodiscard]] std::vector<std::string> gamepad_controls() const;
};

struct MapError {
    int line = 0;
    std::string why;
};

// The Linux input code of a name: an EV_ABS code for an axis, an EV_KEY one for a button.
using CodeOfName = std::function<std::optional<uint16_t>(ControlKind kind, std::string_view name)>;

// Reads a map; a bad line is left out and said with its number. `code_of` resolves the
// devices' code names.
struct ReadMap {
    InputMap map;
    std::vector<MapError> errors;
};
[[nodiscard]] ReadMap read_input_map(std::string_view text, const CodeOfName& code_of);

// A page's control by name ("gamepad.button0", "gamepad.axis1-"): nullopt for anything else.
[[nodiscard]] std::optional<ControlId> gamepad_control(std::string_view name);

// What a control reports: an axis's place in its travel (0 at its low end, 1 at its high
// end), a button's 0 (up) or 1 (down).
struct ControlEvent {
    ControlId control;
    double value = 0;
};

// Turns what controls report into the pilot's actions. An axis that sets a lever acts when
// it is reported moved by at least a step (a report comes only when a control moves: a
// controller at rest takes nothing from the pilot's clicks), and at its ends; one that trims, and a
// trim button, step the trim at once and then trim_steps_per_s while held.
class InputMapper {
public:
    static constexpr double trim_steps_per_s = 10;
    static constexpr double lever_step = 1.0 / 256;  // the throttle
    static constexpr double speed_brake_step = 1.0 / 64;
    // An axis end taken as a button is down beyond these (of the half travel) and up again
    // within the lower, so that a trembling hat does not chatter.
    static constexpr double end_down_beyond = 0.5;
    static constexpr double end_up_within = 0.3;
    // The page says again every half second what its controls hold: a hold it has not
    // confirmed for this long is let go (the page was closed with a trim button down).
    static constexpr double page_hold_s = 1.5;

    explicit InputMapper(InputMap map) : map_(std::move(map)) {}
    [[nodiscard]] const InputMap& map() const { return map_; }

    // What the control's new value does at time now_s (seconds on any steady clock). A
    // button said down again while down does nothing more; a page's button not said down
    // for page_hold_s is up again.
    std::vector<PilotAction> report(const ControlEvent& event, double now_s);
    // The repeated steps of what is held, up to now_s.
    std::vector<PilotAction> tick(double now_s);
    // Lets go of everything one source holds (the page went away, a device was unplugged).
    void release(ControlSource source);

private:
    struct Held {
        ControlId control;
        PilotAction action;
        double since_s = 0;
        long sent = 0;
        double confirmed_s = 0;
    };
    struct ButtonState {
        ControlId control;
        bool down = false;
        double confirmed_s = 0;
    };
    struct AxisState {
        ControlId control;
        std::optional<double> sent;  // the lever's fraction last sent
        bool end_down = false;
    };
    AxisState& axis_state(const ControlId& control);
    bool note_report(const ControlEvent& event, double value, double now_s);
    void axis(const ControlId& control, const AxisBinding& axis, double value, double now_s,
              std::vector<PilotAction>& out);
    void hold(const ControlId& control, const PilotAction& action, double now_s,
              std::vector<PilotAction>& out);
    void let_go(const ControlId& control);
    void button(const ControlId& control, bool down, const ButtonBinding& binding, double now_s,
                std::vector<PilotAction>& out);

    InputMap map_;
    std::vector<Held> held_;
    std::vector<AxisState> axes_;
    std::vector<ButtonState> buttons_;
};

}  // namespace orvex::input
