// The pilot's hardware map: lines read or refused with a reason, and what the controls'
// reports become (levers only when moved, trims repeated while held, axis ends as buttons).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/input/default_map.h"
#include "host/core/input/input_map.h"
#include "host/seams/posix/posix_seams.h"

namespace orvex::input {
namespace {

// The parser tests and the mapper helper below both come through here. Names such as BTN_TOP
// become numbers by way of evdev_code_of, which the parser is handed as an argument, so an
// expected code like 0x123 checks that lookup together with the parsing.
ReadMap read(std::string_view text) { return read_input_map(text, evdev_code_of); }

TEST(InputMap, GoodLinesBindWhatTheySay) {
    struct Case {
        const char* line;
        ControlId control;
        // Selects which of the next two fields is compared: true checks use against an
        // AxisBinding, false checks action against a ButtonBinding, and the other stays {} unread.
        // An axis end such as ABS_HAT0X- has false here, because it is bound like a button.
        bool axis;
        PilotControl action;  // of a button
        AxisUse use;          // of an axis
    };
    using enum ControlKind;
    const ControlSource dev = ControlSource::device;
    const ControlSource pad = ControlSource::gamepad;
    // A trailing - or + turns the axis into axis_low or axis_high. The tab and the # remark in the
    // ABS_Z row must not become part of the action. For the window and event rows only the kind of
    // action is compared in the loop; their arguments are checked through pressed further down.
    const std::vector<Case> cases{
        {"ABS_THROTTLE throttle invert", {dev, axis, 0x06}, true, {}, AxisUse::throttle},
        {"ABS_Z\tspeed-brake   # the twist", {dev, axis, 0x02}, true, {}, AxisUse::speed_brake},
        {"ABS_HAT0Y pitch-trim dead=0.5", {dev, axis, 0x11}, true, {}, AxisUse::pitch_trim},
        {"ABS_HAT0X- flaps-up", {dev, axis_low, 0x10}, false, PilotControl::flaps_up, {}},
        {"ABS_HAT0X+ flaps-down", {dev, axis_high, 0x10}, false, PilotControl::flaps_down, {}},
        {"BTN_TRIGGER gear", {dev, button, 0x120}, false, PilotControl::gear, {}},
        {"KEY_F1 pause", {dev, button, 59}, false, PilotControl::pause, {}},
        {"BTN_TOP rudder-trim-left",
         {dev, button, 0x123},
         false,
         PilotControl::rudder_trim_left,
         {}},
        {"gamepad.button0 speed-brake", {pad, button, 0}, false, PilotControl::speed_brake, {}},
        {"gamepad.axis3 throttle", {pad, axis, 3}, true, {}, AxisUse::throttle},
        {"gamepad.axis1+ parking-brake",
         {pad, axis_high, 1},
         false,
         PilotControl::parking_brake,
         {}},
        {"gamepad.button255 window 9", {pad, button, 255}, false, PilotControl::window, {}},
        {"gamepad.button16 event 0x1002c", {pad, button, 16}, false, PilotControl::key_event, {}},
        {"BTN_SELECT view-next", {dev, button, 0x13a}, false, PilotControl::view_next, {}},
        {"gamepad.button8 view-reset", {pad, button, 8}, false, PilotControl::view_reset, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ReadMap got = read(c.line);
        // The message is evaluated only when the assertion fails, which is just when errors[0]
        // exists. The size assertion after it guards bindings[0] in the same way.
        ASSERT_TRUE(got.errors.empty()) << got.errors[0].why;
        ASSERT_EQ(got.map.bindings.size(), 1u);
        const Binding& binding = got.map.bindings[0];
        EXPECT_EQ(binding.control, c.control);
        EXPECT_EQ(binding.line, 1);
        if (c.axis) {
            // Asserted before std::get, which would throw on the wrong alternative and hide which
            // kind of binding came back.
            ASSERT_TRUE(std::holds_alternative<AxisBinding>(binding.does));
            EXPECT_EQ(std::get<AxisBinding>(binding.does).use, c.use);
        } else {
            ASSERT_TRUE(std::holds_alternative<ButtonBinding>(binding.does));
            EXPECT_EQ(std::get<ButtonBinding>(binding.does).action.control, c.action);
        }
    }
    // Gives a copy of the one axis binding that a line makes. A refused line makes at(0) throw,
    // and a line bound as a button makes std::get throw, so a wrong parse fails the test instead
    // of reading a binding that is not there.
    const auto option = [](std::string_view line) {
        return std::get<AxisBinding>(read(line).map.bindings.at(0).does);
    };
    EXPECT_TRUE(option("ABS_THROTTLE throttle invert").invert);
    EXPECT_FALSE(option("ABS_THROTTLE throttle").invert);
    EXPECT_DOUBLE_EQ(option("ABS_HAT0Y pitch-trim dead=0.5").dead, 0.5);
    // A trim axis without dead= still gets a dead band, 0.25; the resting check in the trim test
    // further down relies on it.
    EXPECT_DOUBLE_EQ(option("ABS_HAT0Y pitch-trim").dead, 0.25);
    const auto pressed = [](std::string_view line) {
        return std::get<ButtonBinding>(read(line).map.bindings.at(0).does);
    };
    // The map counts windows from 1 and the action from 0, so window 9 is index 8.
    EXPECT_EQ(pressed("gamepad.button1 window 9").action.index, 8u);
    EXPECT_EQ(pressed("BTN_BASE event 0x103ca 50").action.event, 0x103cau);
    EXPECT_EQ(pressed("BTN_BASE event 0x103ca 50").action.event_value, 50u);
    // An event ID may be decimal as well as hexadecimal: 65580 is 65536 + 44, which is 0x1002c.
    EXPECT_EQ(pressed("BTN_BASE event 65580").action.event, 0x1002cu);
    // This flag separates an action that steps again while held from one that acts once per press.
    EXPECT_TRUE(pressed("BTN_BASE pitch-trim-up").repeats);
    EXPECT_FALSE(pressed("BTN_BASE gear").repeats);
}

TEST(InputMap, BadLinesAreLeftOutWithTheirNumberAndWhy) {
    // The second text is only the beginning of the expected reason, so a row may stop early;
    // "dead=" asks for no more than that start. Several rows sit just past a limit: button256
    // after the accepted button255, window 0 and 10 around 1 to 9, event 0x20000 after 0x1ffff,
    // and 4294967296, one more than 32 bits hold.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"BTN_TRIGGER", "a control needs an action"},
        {"ABS_NOSUCH throttle", "'ABS_NOSUCH' is no Linux input code"},
        {"joystick.axis1 throttle", "'joystick.axis1' is no control: a Linux input code"},
        {"gamepad.axis throttle", "'gamepad.axis' is no gamepad control"},
        {"gamepad.button256 gear", "'gamepad.button256' is no gamepad control"},
        {"gamepad.stick0 gear", "'gamepad.stick0' is no gamepad control"},
        {"BTN_TRIGGER+ gear", "'BTN_TRIGGER+': only an axis has ends"},
        {"ABS_X gear",
         "an axis takes throttle, speed-brake, pitch-trim, roll-trim, rudder-trim, not 'gear'"},
        {"BTN_TRIGGER throttle", "'throttle' needs an axis"},
        {"BTN_TRIGGER fly", "a button takes gear, flaps-up,"},
        {"ABS_X throttle backwards", "'backwards' is no axis option (invert)"},
        {"ABS_X roll-trim sideways", "'sideways' is no axis option (invert, dead=FRACTION)"},
        {"ABS_X throttle dead=0.1", "dead= is for the trims' axes"},
        {"ABS_X roll-trim dead=1.5", "dead="},
        {"BTN_TRIGGER gear now", "gear takes nothing more"},
        {"BTN_TRIGGER window", "window takes the window's number, 1 to 9"},
        {"BTN_TRIGGER window 0", "the window is out of range"},
        {"BTN_TRIGGER window 10", "the window is out of range"},
        {"BTN_TRIGGER window two", "the window is no whole number"},
        {"BTN_TRIGGER event", "event takes an ID and a VALUE"},
        {"BTN_TRIGGER event 0x20000", "the event (0x10000 to 0x1ffff) is out of range"},
        {"BTN_TRIGGER event 0x1002g", "the event (0x10000 to 0x1ffff) is no whole number"},
        {"BTN_TRIGGER event 0x1002c 4294967296", "the event's value is out of range"},
    };
    for (const auto& [line, why] : cases) {
        SCOPED_TRACE(line);
        const ReadMap got = read(std::string("# the map\n\n") + line + "\nBTN_THUMB gear\n");
        ASSERT_EQ(got.errors.size(), 1u);
        EXPECT_EQ(got.errors[0].line, 3);
        EXPECT_EQ(got.errors[0].why.substr(0, std::string_view(why).size()), why)
            << got.errors[0].why;
        // The lines around it still count.
        ASSERT_EQ(got.map.bindings.size(), 1u);
        EXPECT_EQ(got.map.bindings[0].line, 4);
    }
    const ReadMap twice = read(
        "BTN_TRIGGER gear\nBTN_TRIGGER flaps-up\ngamepad.axis1- gear\n"
        "gamepad.axis1+ flaps-up\n");
    ASSERT_EQ(twice.errors.size(), 1u);
    EXPECT_EQ(twice.errors[0].line, 2);
    EXPECT_EQ(twice.errors[0].why, "'BTN_TRIGGER' is bound already on line 1");
    EXPECT_EQ(twice.map.bindings.size(), 3u);  // an axis's two ends are two controls
}

TEST(InputMap, TheDefaultMapReadsWhole) {
    const ReadMap got = read(default_map_text());
    // Each error is reported without stopping, so one run shows all the bad lines of the shipped
    // map.
    for (const MapError& error : got.errors) ADD_FAILURE() << error.line << ": " << error.why;
    EXPECT_TRUE(got.map.has(ControlSource::device));
    EXPECT_TRUE(got.map.has(ControlSource::gamepad));
    // The names come back spelled as a map line spells them, with the source in front.
    const std::vector<std::string> pad = got.map.gamepad_controls();
    EXPECT_EQ(pad.front(), "gamepad.button0");
}

// The errors are checked before the map is moved out, and got is not used again. An unexpected
// error fails the test but still returns a mapper, built from the lines that were read.
InputMapper mapper(std::string_view text) {
    ReadMap got = read(text);
    EXPECT_TRUE(got.errors.empty());
    return InputMapper(std::move(got.map));
}

// The value is the place in the axis's travel, from 0 at the low end to 1 at the high end, so a
// centred hat reports 0.5 and not 0.
ControlEvent axis(uint16_t code, double value) {
    return {{ControlSource::device, ControlKind::axis, code}, value};
}
ControlEvent button(uint16_t code, bool down) {
    return {{ControlSource::device, ControlKind::button, code}, down ? 1.0 : 0.0};
}

// Order and repeats are kept, so comparing the result with a one-element vector also checks that
// exactly one action came.
std::vector<PilotControl> controls(const std::vector<PilotAction>& actions) {
    std::vector<PilotControl> out;
    for (const PilotAction& action : actions) out.push_back(action.control);
    return out;
}

// Events carry numbers while the map texts carry names, so these must stay the codes of the names
// used in the maps below.
constexpr uint16_t abs_throttle = 0x06;
constexpr uint16_t abs_hat0y = 0x11;
constexpr uint16_t btn_trigger = 0x120;

TEST(InputMapper, ALeverActsWhenMovedByAStepAndAtItsEnds) {
    InputMapper map = mapper("ABS_THROTTLE throttle invert\nABS_Z speed-brake\n");
    // The first report of a lever acts at once, as there is no earlier position to measure a move
    // from.
    std::vector<PilotAction> got = map.report(axis(abs_throttle, 0.25), 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].control, PilotControl::throttle);
    EXPECT_DOUBLE_EQ(got[0].fraction, 0.75);  // inverted: the low end is full power
    // Trembling by less than a step is no move.
    EXPECT_TRUE(map.report(axis(abs_throttle, 0.25 + 0.5 / 256), 0.1).empty());
    // Two 256ths are enough of a move where half of one was not. Inverted, 1 - (0.25 + 2/256)
    // gives 0.75 - 2/256.
    got = map.report(axis(abs_throttle, 0.25 + 2.0 / 256), 0.2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_DOUBLE_EQ(got[0].fraction, 0.75 - 2.0 / 256);
    // The end itself is reached, however close the last report was.
    map.report(axis(abs_throttle, 0.5 / 256), 0.3);
    // This move is again only half a 256th, the size ignored above, yet it must act: otherwise a
    // lever pushed fully forward could stay just short of full power.
    got = map.report(axis(abs_throttle, 0), 0.4);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_DOUBLE_EQ(got[0].fraction, 1.0);

    // 0x02 is ABS_Z, bound without invert, so 0.9 passes through unchanged.
    got = map.report(axis(0x02, 0.9), 0.5);
    ASSERT_EQ(controls(got), std::vector{PilotControl::speed_brake_set});
    EXPECT_DOUBLE_EQ(got[0].fraction, 0.9);
    EXPECT_TRUE(map.report(axis(0x05, 0.9), 0.5).empty());  // an axis the map leaves alone
}

TEST(InputMapper, TrimsStepAtOnceThenRepeatWhileHeld) {
    InputMapper map = mapper("ABS_HAT0Y pitch-trim\nBTN_TRIGGER roll-trim-left\n");
    // Ticks are placed in fractions of the repeat interval, 1/rate. The halves keep each one away
    // from the instant a step falls due, where rounding could change the count.
    const double rate = InputMapper::trim_steps_per_s;
    // The hat back (its high end): nose up, a step now and then rate a second.
    EXPECT_EQ(controls(map.report(axis(abs_hat0y, 1.0), 10.0)),
              std::vector{PilotControl::pitch_trim_up});
    EXPECT_TRUE(map.tick(10.0 + 0.5 / rate).empty());
    // Steps fall due 1, 2 and 3 intervals after the report at 10.0, so a single tick at 3.5
    // intervals returns all three together.
    EXPECT_EQ(map.tick(10.0 + 3.5 / rate).size(), 3u);
    // Within the dead band about the centre it rests.
    EXPECT_TRUE(map.report(axis(abs_hat0y, 0.6), 11.0).empty());
    // A second has passed since the hat came to rest, and no steps have piled up meanwhile.
    EXPECT_TRUE(map.tick(12.0).empty());
    // Swung the other way: nose down.
    EXPECT_EQ(controls(map.report(axis(abs_hat0y, 0.0), 13.0)),
              std::vector{PilotControl::pitch_trim_down});
    // The repeat is timed from the swing at 13.0, so 1.5 intervals later one further step is due.
    EXPECT_EQ(controls(map.tick(13.0 + 1.5 / rate)), std::vector{PilotControl::pitch_trim_down});
    // Centres the hat, so that its repeats do not mix with the button's in the ticks below.
    map.report(axis(abs_hat0y, 0.5), 14.0);

    EXPECT_EQ(controls(map.report(button(btn_trigger, true), 20.0)),
              std::vector{PilotControl::roll_trim_left});
    EXPECT_TRUE(map.report(button(btn_trigger, true), 20.05).empty());  // said again: no step
    // At 2.5 intervals after the press at 20.0, the steps due at 1 and 2 intervals come out.
    EXPECT_EQ(map.tick(20.0 + 2.5 / rate).size(), 2u);
    map.report(button(btn_trigger, false), 21.0);
    EXPECT_TRUE(map.tick(25.0).empty());

    // Unplugged while held: the trim stops.
    map.report(button(btn_trigger, true), 30.0);
    // An unplugged device sends no button-up, so the hold has to be dropped for the whole source;
    // without this the tick below would go on trimming.
    map.release(ControlSource::device);
    EXPECT_TRUE(map.tick(31.0).empty());
}

TEST(InputMapper, AButtonActsOnItsPressOnlyAndAnAxisEndWithHysteresis) {
    InputMapper map = mapper("BTN_TRIGGER gear\nABS_HAT0Y- flaps-up\nABS_HAT0Y+ flaps-down\n");
    EXPECT_EQ(controls(map.report(button(btn_trigger, true), 0)), std::vector{PilotControl::gear});
    EXPECT_TRUE(map.report(button(btn_trigger, true), 0.1).empty());
    EXPECT_TRUE(map.report(button(btn_trigger, false), 0.2).empty());
    // The release at 0.2 did nothing itself, but it is what makes this a new press.
    EXPECT_EQ(controls(map.report(button(btn_trigger, true), 0.3)),
              std::vector{PilotControl::gear});

    EXPECT_EQ(controls(map.report(axis(abs_hat0y, 0.0), 1)), std::vector{PilotControl::flaps_up});
    EXPECT_TRUE(map.report(axis(abs_hat0y, 0.2), 1.1).empty());  // still beyond the release
    EXPECT_TRUE(map.report(axis(abs_hat0y, 0.5), 1.2).empty());  // let go
    EXPECT_TRUE(map.report(axis(abs_hat0y, 0.3), 1.3).empty());  // not far enough to press
    // Swinging to the other end fires only the control bound to that end, as the two are pressed
    // and released separately.
    EXPECT_EQ(controls(map.report(axis(abs_hat0y, 1.0), 1.4)),
              std::vector{PilotControl::flaps_down});
}

TEST(InputMapper, APageThatStopsConfirmingAHoldIsLetGo) {
    InputMapper map = mapper("gamepad.button12 pitch-trim-down\n");
    const ControlEvent down{{ControlSource::gamepad, ControlKind::button, 12}, 1};
    EXPECT_EQ(map.report(down, 0).size(), 1u);
    map.report(down, 1.0);  // the page says it again
    EXPECT_FALSE(map.tick(2.0).empty());
    // The last confirmation came at 1.0, so the hold ran out at 1.0 + page_hold_s, a second before
    // this tick. The tick at 2.0 does not count as a confirmation.
    EXPECT_TRUE(map.tick(2.0 + InputMapper::page_hold_s).empty());

    // A page closed with a button down: the next page's press is a press.
    InputMapper gear = mapper("gamepad.button0 gear\n");
    const ControlEvent press{{ControlSource::gamepad, ControlKind::button, 0}, 1};
    EXPECT_EQ(gear.report(press, 0).size(), 1u);
    EXPECT_TRUE(gear.report(press, 0.5).empty());  // confirmed while held
    // The press was last confirmed at 0.5, so this one comes 0.1 s after the hold ran out. No tick
    // runs in between, so report itself has to notice the stale hold and take the same event as a
    // new press.
    EXPECT_EQ(gear.report(press, 0.5 + InputMapper::page_hold_s + 0.1).size(), 1u);
}

}  // namespace
}  // namespace orvex::input
