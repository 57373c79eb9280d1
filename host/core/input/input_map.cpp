// The pilot's hardware map: reading it, and the controls' reports turned into actions.
#include "host/core/input/input_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "host/core/cockpit/host_error.h"
#include "host/core/text/numbers.h"
#include "host/core/text/printable.h"

namespace orvex::input {

namespace {

// Reads the text map that binds hardware controls to pilot actions, and turns the reports of those
// controls into PilotActions for the caller to carry out. read_input_map parses line by line,
// collecting bindings and errors side by side. InputMapper passes each report through note_report
// and then through the matching bindings, which either give an action at once or start a held trim
// that tick repeats. Held trims, button states and the last lever places sent live in the mapper
// between calls, so report and tick need times from the same clock.
constexpr std::string_view gamepad_prefix = "gamepad.";
constexpr uint16_t max_gamepad_index = 255;
// Key events are the simulator's 0x10000 and up.
constexpr uint32_t first_key_event = 0x10000;
constexpr uint32_t last_key_event = 0x1ffff;

struct AxisName {
    std::string_view name;
    AxisUse use;
};
// The table serves both the lookup and the error text, so a new entry is accepted and listed at
// once. The array's size must follow the entries: a larger one would leave entries with empty
// names.
constexpr std::array<AxisName, 5> axis_uses{{
    {"throttle", AxisUse::throttle},
    {"speed-brake", AxisUse::speed_brake},
    {"pitch-trim", AxisUse::pitch_trim},
    {"roll-trim", AxisUse::roll_trim},
    {"rudder-trim", AxisUse::rudder_trim},
}};

struct ButtonName {
    std::string_view name;
    PilotControl control;
    // True for actions sent again and again while the button is held; the others act once on each
    // press.
    bool repeats = false;
};
// Only the trims repeat. "speed-brake" is in both tables: on a button it toggles the brake, on an
// axis it moves the lever.
constexpr std::array<ButtonName, 17> button_uses{{
    {"gear", PilotControl::gear},
    {"flaps-up", PilotControl::flaps_up},
    {"flaps-down", PilotControl::flaps_down},
    {"flaps-retract", PilotControl::flaps_retract},
    {"flaps-extend", PilotControl::flaps_extend},
    {"speed-brake", PilotControl::speed_brake},
    {"parking-brake", PilotControl::parking_brake},
    {"pause", PilotControl::pause},
    {"view-next", PilotControl::view_next},
    {"view-previous", PilotControl::view_previous},
    {"view-reset", PilotControl::view_reset},
    {"pitch-trim-up", PilotControl::pitch_trim_up, true},
    {"pitch-trim-down", PilotControl::pitch_trim_down, true},
    {"roll-trim-left", PilotControl::roll_trim_left, true},
    {"roll-trim-right", PilotControl::roll_trim_right, true},
    {"rudder-trim-left", PilotControl::rudder_trim_left, true},
    {"rudder-trim-right", PilotControl::rudder_trim_right, true},
}};

std::string words(std::span<const std::string_view> names) {
    std::string out;
    for (const std::string_view name : names) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

std::string axis_actions() {
    std::vector<std::string_view> names;
    for (const AxisName& a : axis_uses) names.push_back(a.name);
    return words(names);
}

// window and event take arguments and are not in the table, so their forms are added by hand to
// complete the error text.
std::string button_actions() {
    std::vector<std::string_view> names;
    for (const ButtonName& b : button_uses) names.push_back(b.name);
    names.push_back("window N");
    names.push_back("event ID [VALUE]");
    return words(names);
}

// Blank-separated words of a line, its comment cut off.
std::vector<std::string_view> split(std::string_view line) {
    // Without a '#', find gives npos and substr keeps the whole line. The mark cuts anywhere, even
    // inside a word.
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
        const size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
        // Trailing blanks end the loop with nothing between start and at; the test keeps an empty
        // word out. Carriage returns count as blanks, so lines ending in CR LF read the same.
        if (at > start) out.push_back(line.substr(start, at - start));
    }
    return out;
}

// An axis end written after the control: ABS_HAT0Y-, gamepad.axis1+.
ControlKind end_of(std::string_view& name) {
    // The sign is cut from the caller's own view, leaving the bare name for the lookup: "1-"
    // becomes "1" with axis_low, while "1" stays as it is and means the whole axis.
    if (name.ends_with('-')) {
        name.remove_suffix(1);
        return ControlKind::axis_low;
    }
    if (name.ends_with('+')) {
        name.remove_suffix(1);
        return ControlKind::axis_high;
    }
    return ControlKind::axis;
}

// Gamepad names are decoded here by their number; other names need code_of to find the code. A
// name that fits neither is refused with HostError.
ControlId read_control(std::string_view text, const CodeOfName& code_of) {
    if (text.starts_with(gamepad_prefix)) {
        if (const auto control = gamepad_control(text)) return *control;
        throw HostError("'" + printable(text) +
                        "' is no gamepad control (gamepad.axisN, gamepad.axisN-, gamepad.axisN+ "
                        "or gamepad.buttonN, N 0 to 255)");
    }
    std::string_view name = text;
    ControlKind kind = end_of(name);
    if (name.starts_with("ABS_")) {
        // kind is the axis or one of its ends
    } else if (name.starts_with("BTN_") || name.starts_with("KEY_")) {
        // Any kind but axis here means that a sign was written after the name. Once that is
        // excluded, the kind is set to button.
        if (kind != ControlKind::axis) {
            throw HostError("'" + printable(text) + "': only an axis has ends");
        }
        kind = ControlKind::button;
    } else {
        throw HostError("'" + printable(text) +
                        "' is no control: a Linux input code (ABS_..., BTN_..., KEY_...) or "
                        "gamepad.axisN / gamepad.buttonN");
    }
    // An empty code_of resolves no names, so each device control is then refused. An axis end asks
    // for the code of its whole axis, and the end itself is kept in the kind.
    const std::optional<uint16_t> code =
        code_of
            ? code_of(kind == ControlKind::button ? ControlKind::button : ControlKind::axis, name)
            : std::nullopt;
    if (!code) throw HostError("'" + printable(name) + "' is no Linux input code");
    return {ControlSource::device, kind, *code};
}

uint32_t read_whole(std::string_view text, uint32_t low, uint32_t high, const char* what) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    const auto digits = digits_value(text, base, 10);
    if (!digits) throw HostError(std::string(what) + " is no whole number");
    // Compared in 64 bits before narrowing, so 4294967296 is refused and does not wrap to 0. Both
    // limits are themselves allowed.
    const uint64_t value = *digits;
    if (value < low || value > high) {
        throw HostError(std::string(what) + " is out of range");
    }
    return static_cast<uint32_t>(value);
}

AxisBinding read_axis(std::string_view action, std::span<const std::string_view> rest) {
    const auto use = std::find_if(axis_uses.begin(), axis_uses.end(),
                                  [&](const AxisName& a) { return a.name == action; });
    if (use == axis_uses.end()) {
        throw HostError("an axis takes " + axis_actions() + ", not '" + printable(action) + "'");
    }
    AxisBinding binding{use->use};
    // Only trims rest at a centre that needs a dead zone; a lever uses its whole travel.
    const bool trims = use->use == AxisUse::pitch_trim || use->use == AxisUse::roll_trim ||
                       use->use == AxisUse::rudder_trim;
    for (const std::string_view option : rest) {
        if (option == "invert") {
            binding.invert = true;
        } else if (option.starts_with("dead=")) {
            if (!trims) throw HostError("dead= is for the trims' axes");
            // The upper limit leaves some travel at both ends: with dead=0.95 the trim still runs
            // below 0.025 and above 0.975 of the axis.
            binding.dead = read_number_within(option.substr(5), 0.0, 0.95, "dead=");
        } else {
            throw HostError("'" + printable(option) + "' is no axis option (invert" +
                            std::string(trims ? ", dead=FRACTION" : "") + ")");
        }
    }
    return binding;
}

// window and event are handled before the table because they take arguments; an action found in
// the table refuses any further word.
ButtonBinding read_button(std::string_view action, std::span<const std::string_view> rest) {
    ButtonBinding binding;
    if (action == "window") {
        if (rest.size() != 1) throw HostError("window takes the window's number, 1 to 9");
        binding.action.control = PilotControl::window;
        // The map counts windows from 1 and the action from 0, so "window 3" gives index 2. The
        // lower limit of 1 keeps the subtraction from wrapping.
        binding.action.index =
            read_whole(rest[0], 1, static_cast<uint32_t>(max_windows_by_key), "the window") - 1;
        return binding;
    }
    if (action == "event") {
        if (rest.empty() || rest.size() > 2) throw HostError("event takes an ID and a VALUE");
        binding.action.control = PilotControl::key_event;
        binding.action.event =
            read_whole(rest[0], first_key_event, last_key_event, "the event (0x10000 to 0x1ffff)");
        // Without a VALUE the action keeps its default of 0.
        if (rest.size() == 2) {
            binding.action.event_value = read_whole(rest[1], 0, UINT32_MAX, "the event's value");
        }
        return binding;
    }
    const auto use = std::find_if(button_uses.begin(), button_uses.end(),
                                  [&](const ButtonName& b) { return b.name == action; });
    if (use == button_uses.end()) {
        // A name known only as an axis action, such as "throttle", gets an answer that says so in
        // place of the list of button actions.
        const bool for_axis = std::any_of(axis_uses.begin(), axis_uses.end(),
                                          [&](const AxisName& a) { return a.name == action; });
        throw HostError(for_axis ? "'" + printable(action) + "' needs an axis"
                                 : "a button takes " + button_actions() + ", not '" +
                                       printable(action) + "'");
    }
    if (!rest.empty()) throw HostError(std::string(use->name) + " takes nothing more");
    binding.action.control = use->control;
    binding.repeats = use->repeats;
    return binding;
}

// Writes the gamepad spelling without looking at the source, so callers must pass gamepad controls
// only. The result has the form that gamepad_control reads, such as gamepad.axis1-.
std::string control_name(const ControlId& control) {
    std::string name = control.kind == ControlKind::button ? "button" : "axis";
    name = std::string(gamepad_prefix) + name + std::to_string(control.code);
    if (control.kind == ControlKind::axis_low) name += '-';
    if (control.kind == ControlKind::axis_high) name += '+';
    return name;
}

// Reports come for the whole axis, so a binding to one end must match them too. Buttons are
// excluded because a button and an axis may carry the same code.
bool same_axis(const ControlId& a, const ControlId& b) {
    return a.source == b.source && a.code == b.code && a.kind != ControlKind::button &&
           b.kind != ControlKind::button;
}

}  // namespace

bool InputMap::has(ControlSource source) const {
    return std::any_of(bindings.begin(), bindings.end(),
                       [&](const Binding& b) { return b.control.source == source; });
}

std::vector<std::string> InputMap::gamepad_controls() const {
    std::vector<std::string> names;
    for (const Binding& binding : bindings) {
        if (binding.control.source != ControlSource::gamepad) continue;
        ControlId control = binding.control;
        // Ends are folded into their axis, so bindings of gamepad.axis1- and gamepad.axis1+ give
        // the single name gamepad.axis1, at the place of the first.
        if (control.kind != ControlKind::button) control.kind = ControlKind::axis;
        const std::string name = control_name(control);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// Answers nothing for a bad name and does not throw, which leaves the wording of the error to the
// caller.
std::optional<ControlId> gamepad_control(std::string_view name) {
    if (!name.starts_with(gamepad_prefix)) return std::nullopt;
    name.remove_prefix(gamepad_prefix.size());
    ControlKind kind = ControlKind::button;
    if (name.starts_with("axis")) {
        name.remove_prefix(4);
        kind = end_of(name);
    } else if (name.starts_with("button")) {
        name.remove_prefix(6);
    } else {
        return std::nullopt;
    }
    const auto index = digits_value(name, 10, 3);
    // The range is checked before the index is narrowed to 16 bits.
    if (!index || *index > max_gamepad_index) return std::nullopt;
    return ControlId{ControlSource::gamepad, kind, static_cast<uint16_t>(*index)};
}

// A bad line is recorded with its number and skipped, and reading goes on, so the result can hold
// usable bindings and errors together.
ReadMap read_input_map(std::string_view text, const CodeOfName& code_of) {
    ReadMap out;
    int number = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so that the numbers match the file.
        ++number;
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The last line may lack a newline: for "ab", end is 2 and end + 1 would pass the end of
        // the text, so the minimum removes just 2.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::vector<std::string_view> parts = split(line);
        if (parts.empty()) continue;
        try {
            if (parts.size() < 2) throw HostError("a control needs an action");
            const ControlId control = read_control(parts[0], code_of);
            const std::span<const std::string_view> rest(parts.begin() + 2, parts.end());
            Binding binding{control, AxisBinding{}, number};
            // An axis end is read as a button, since it can only be pressed or let go.
            // InputMapper::report relies on this pairing when it picks the binding's type by the
            // control's kind.
            if (control.kind == ControlKind::axis) {
                binding.does = read_axis(parts[1], rest);
            } else {
                binding.does = read_button(parts[1], rest);
            }
            // Only lines read without error are stored, so a refused line does not occupy its
            // control and a later line may still bind it.
            const auto taken = std::find_if(out.map.bindings.begin(), out.map.bindings.end(),
                                            [&](const Binding& b) { return b.control == control; });
            if (taken != out.map.bindings.end()) {
                throw HostError("'" + printable(parts[0]) + "' is bound already on line " +
                                std::to_string(taken->line));
            }
            out.map.bindings.push_back(std::move(binding));
        } catch (const HostError& error) {
            out.errors.push_back({number, error.what()});
        }
    }
    return out;
}

// Finds the control's state or adds a new one. States are kept per bound control, so the two ends
// of an axis each remember their own press. Use the reference before asking for another control,
// as adding a state may move the others.
InputMapper::AxisState& InputMapper::axis_state(const ControlId& control) {
    for (AxisState& state : axes_) {
        if (state.control == control) return state;
    }
    return axes_.emplace_back(AxisState{control});
}

// Starts a repeating action: the first is given at once and counted as sent, and tick gives the
// rest. Reports that repeat the same direction return early, so they neither add steps nor restart
// the clock.
void InputMapper::hold(const ControlId& control, const PilotAction& action, double now_s,
                       std::vector<PilotAction>& out) {
    for (const Held& held : held_) {
        if (held.control == control && held.action.control == action.control) return;
    }
    let_go(control);  // a trim axis swung from one side to the other
    held_.push_back({control, action, now_s, 1, now_s});
    out.push_back(action);
}

// Gives no action: a trim stops because tick no longer finds it. Letting go of a control that is
// not held does nothing.
void InputMapper::let_go(const ControlId& control) {
    std::erase_if(held_, [&](const Held& held) { return held.control == control; });
}

void InputMapper::button(const ControlId& control, bool down, const ButtonBinding& binding,
                         double now_s, std::vector<PilotAction>& out) {
    // An action that does not repeat belongs to the press; its release gives nothing.
    if (!binding.repeats) {
        if (down) out.push_back(binding.action);
        return;
    }
    if (down) {
        hold(control, binding.action, now_s, out);
    } else {
        let_go(control);
    }
}

// Notes that the report's control still answers; for a button, whether it changed (a
// report of a button as it already was does nothing).
bool InputMapper::note_report(const ControlEvent& event, double value, double now_s) {
    // Matched by source, code and button or axis, not by the whole control, so that a report of an
    // axis also confirms a hold started by one of its ends.
    for (Held& held : held_) {
        if (held.control.source == event.control.source &&
            held.control.code == event.control.code &&
            (held.control.kind == ControlKind::button) ==
                (event.control.kind == ControlKind::button)) {
            held.confirmed_s = now_s;
        }
    }
    // Axis reports go on even when unchanged, because the axis code makes its own comparison with
    // what it sent or holds.
    if (event.control.kind != ControlKind::button) return true;
    const bool down = value >= 0.5;
    auto state = std::find_if(buttons_.begin(), buttons_.end(),
                              [&](const ButtonState& b) { return b.control == event.control; });
    if (state == buttons_.end()) state = buttons_.insert(buttons_.end(), {event.control});
    if (state->control.source == ControlSource::gamepad &&
        now_s - state->confirmed_s > page_hold_s) {
        state->down = false;  // the page that held it went away
    }
    // Set after the timeout test, which needs the time of the report before this one.
    state->confirmed_s = now_s;
    if (state->down == down) return false;
    state->down = down;
    return true;
}

// A whole axis at `value`: a lever follows it in steps, a trim is held off its centre.
void InputMapper::axis(const ControlId& control, const AxisBinding& axis, double value,
                       double now_s, std::vector<PilotAction>& out) {
    AxisState& state = axis_state(control);
    // Inverting mirrors the travel: 0.2 becomes 0.8.
    const double place = axis.invert ? 1.0 - value : value;
    if (axis.use == AxisUse::throttle || axis.use == AxisUse::speed_brake) {
        const double step = axis.use == AxisUse::throttle ? lever_step : speed_brake_step;
        const bool at_end = place <= 0.0 || place >= 1.0;
        // The first report is always sent. After that, a move smaller than a step is passed over
        // unless it arrives at an end: from 0.99 to 1 is sent whatever the step, so full and idle
        // can be reached, while a second report of 1 is not.
        if (state.sent && std::abs(place - *state.sent) < step &&
            !(at_end && place != *state.sent)) {
            return;
        }
        // Comparing with the last place sent, not the last reported, lets a slow movement add up
        // until it makes a step.
        state.sent = place;
        PilotAction action{axis.use == AxisUse::throttle ? PilotControl::throttle
                                                         : PilotControl::speed_brake_set};
        action.fraction = place;
        out.push_back(action);
        return;
    }
    // Turns 0 to 1 into -1 to 1 around the centre: 0.5 gives 0 and 0.75 gives 0.5.
    const double off = place * 2 - 1;
    // The limit itself counts as centred, so even a dead zone of 0 lets go at the exact centre.
    if (std::abs(off) <= axis.dead) {
        let_go(control);
        return;
    }
    PilotControl direction = PilotControl::pitch_trim_up;
    // The levers have returned above, so the default case can only be the rudder trim.
    switch (axis.use) {
        case AxisUse::pitch_trim:
            direction = off > 0 ? PilotControl::pitch_trim_up : PilotControl::pitch_trim_down;
            break;
        case AxisUse::roll_trim:
            direction = off > 0 ? PilotControl::roll_trim_right : PilotControl::roll_trim_left;
            break;
        default:
            direction = off > 0 ? PilotControl::rudder_trim_right : PilotControl::rudder_trim_left;
            break;
    }
    // Called for every report outside the dead zone; only the side matters, so a further
    // deflection does not trim faster.
    hold(control, PilotAction{direction}, now_s, out);
}

std::vector<PilotAction> InputMapper::report(const ControlEvent& event, double now_s) {
    std::vector<PilotAction> out;
    // Values are brought into 0 to 1 here, once for all the code below, which counts on that
    // range; NaN and infinities count as 0.
    const double value = std::isfinite(event.value) ? std::clamp(event.value, 0.0, 1.0) : 0.0;
    // Runs once per report, before the bindings, so an unchanged button stops here and does not
    // fire again.
    if (!note_report(event, value, now_s)) return out;
    for (const Binding& binding : map_.bindings) {
        const ControlId& control = binding.control;
        if (event.control.kind == ControlKind::button) {
            if (!(control == event.control)) continue;
            button(control, value >= 0.5, std::get<ButtonBinding>(binding.does), now_s, out);
            continue;
        }
        if (!same_axis(control, event.control)) continue;
        if (control.kind == ControlKind::axis) {
            axis(control, std::get<AxisBinding>(binding.does), value, now_s, out);
            continue;
        }
        // One end of the axis as a button.
        AxisState& state = axis_state(control);
        // The distance from the centre towards this end, negative on the other side: for the low
        // end, a value of 0.1 gives 0.4, which the next line doubles to 0.8.
        const double off = control.kind == ControlKind::axis_low ? 0.5 - value : value - 0.5;
        // A press and a release use different limits, so a value trembling around one of them does
        // not give a run of presses, provided end_up_within is the smaller.
        const bool down = state.end_down ? off * 2 > end_up_within : off * 2 > end_down_beyond;
        if (down != state.end_down) {
            state.end_down = down;
            // Passes the end, not the reported axis, so that a held trim is filed under the end
            // that started it and is let go by the same one.
            button(control, down, std::get<ButtonBinding>(binding.does), now_s, out);
        }
    }
    return out;
}

std::vector<PilotAction> InputMapper::tick(double now_s) {
    std::vector<PilotAction> out;
    // Done before the steps are counted, so a gamepad that has stopped reporting gets no further
    // steps. Holds from a device do not expire; they last until let go or released.
    std::erase_if(held_, [&](const Held& held) {
        return held.control.source == ControlSource::gamepad &&
               now_s - held.confirmed_s > page_hold_s;
    });
    for (Held& held : held_) {
        // The total due since the hold began, with the first one included. If the rate were 4 a
        // second, 0.6 s would give 1 + floor(2.4) = 3, so two more would follow the one already
        // sent.
        const auto due =
            1 + static_cast<long>(std::floor((now_s - held.since_s) * trim_steps_per_s));
        // Counting against the total keeps the rate independent of how often tick is called; a
        // late call sends the missed steps together.
        for (; held.sent < due; ++held.sent) out.push_back(held.action);
    }
    return out;
}

// Forgets the source's holds, axis states and button states without giving any action. With the
// last lever places gone, the first lever report afterwards is sent even if the lever has not
// moved.
void InputMapper::release(ControlSource source) {
    std::erase_if(held_, [&](const Held& held) { return held.control.source == source; });
    std::erase_if(axes_, [&](const AxisState& state) { return state.control.source == source; });
    std::erase_if(buttons_,
                  [&](const ButtonState& state) { return state.control.source == source; });
}

}  // namespace orvex::input
