// The cockpit's view of its elements: revisions that move exactly when what an element
// shows changes, and instances that one cockpit names, finds and removes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "host/core/instance/mouse_flags.h"
#include "module/sim_numbers.h"
#include "platform/posix/host_platform.h"
#include "tests/support/panel_folder.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

constexpr int32_t quarter_needle_var = 1;  // the Needles gauge's level-1 needle
constexpr int32_t freeze_key = 5;          // freezes that needle

// Lists the revisions in the order of the view, so an index here names the same element as in
// `gauge.view()`. Tests copy the list, raise the entry they expect to move and compare the whole,
// which also shows that the other elements stayed still.
std::vector<uint64_t> revisions(const GaugeInstance& gauge) {
    std::vector<uint64_t> out;
    for (const ElementView& element : gauge.view()) out.push_back(element.revision);
    return out;
}

// `test` is declared first because members are built in that order and `gauge` is placed in its
// cockpit. Each test gets a fresh cockpit with a single Needles gauge.
struct NeedlesCockpit : ::testing::Test {
    TestCockpit test;
    GaugeInstance& gauge =
        test.cockpit.place(test.cockpit.module(ORVEX_FIXTURE_MODULE), "Needles", "");
};

TEST_F(NeedlesCockpit, RevisionsHoldOverUpdatesThatChangeNothing) {
    // The variable is set before the first update, so its change is already counted in the list
    // taken as the baseline.
    test.cockpit.sim().set_module_var(quarter_needle_var, 10);
    test.cockpit.update();
    const std::vector<uint64_t> settled = revisions(gauge);
    test.cockpit.update(25);
    EXPECT_EQ(revisions(gauge), settled);
}

TEST_F(NeedlesCockpit, OnlyTheElementWhoseValueMovesGetsANewRevision) {
    test.cockpit.update();
    // Taken after an update, so that the first showing of the elements does not count as a change.
    std::vector<uint64_t> expected = revisions(gauge);
    test.cockpit.sim().set_module_var(quarter_needle_var, 15);
    test.cockpit.update();
    ++expected[1];
    EXPECT_EQ(revisions(gauge), expected);
    EXPECT_DOUBLE_EQ(std::get<NeedleView>(gauge.view()[1].shows).angle_deg, 135.0);

    // Frozen, the needle shows its last value whatever the variable does.
    test.cockpit.sim().set_failure(freeze_key, true);
    test.cockpit.sim().set_module_var(quarter_needle_var, 25);
    test.cockpit.update(3);
    // The same list as before the freeze: neither the failure nor the new value 25 may count,
    // because the needle still shows the angle for 15.
    EXPECT_EQ(revisions(gauge), expected);
}

TEST_F(NeedlesCockpit, VisibilityAloneMovesTheRevision) {
    test.cockpit.update();
    const uint64_t before = gauge.view()[4].revision;
    test.cockpit.sim().set_failure(7, true);  // hides the level-4 needle, value unchanged
    test.cockpit.update();
    // A hidden element stays in the view with `drawn` false, so the indices of the others do not
    // shift. Hiding it counts as one change although its value is the same.
    EXPECT_FALSE(gauge.view()[4].drawn);
    EXPECT_EQ(gauge.view()[4].revision, before + 1);
}

// A module may change any field of its records between updates (its gauge callback, or
// another element's): the view follows, and only that element's revision moves.
TEST(Cockpit, ARecordChangedBetweenUpdatesShowsInItsViewAlone) {
    TestCockpit test;
    LoadedModule& module = test.cockpit.module(ORVEX_FIXTURE_MODULE);
    GaugeInstance& kinds = test.cockpit.place(module, "Kinds", "");
    GaugeInstance& needles = test.cockpit.place(module, "Needles", "");
    struct Case {
        const char* what;
        // A reference, because the table covers two gauges and each change has to reach the
        // records of the one it names.
        GaugeInstance& gauge;
        size_t element;                                         // in drawing order
        std::function<void(ELEMENT_HEADER&, int sign)> change;  // +1 there, -1 back
        std::function<double(const ElementView&)> shown;
        double changed;  // what `shown` gives after the change
    };
    const Case cases[] = {
        {"a static image's position", kinds, 0,
         [](ELEMENT_HEADER& e, int sign) { e.position.x += 3 * sign; },
         [](const ElementView& v) { return std::get<StaticView>(v.shows).at.x; }, 3},
        {"an icon's bitmap", kinds, 1,
         [](ELEMENT_HEADER& e, int sign) { e.resource_id += 10 * sign; },
         [](const ElementView& v) { return double(*std::get<IconView>(v.shows).bitmap); }, 220},
        {"a string's colour", kinds, 3,
         [](ELEMENT_HEADER& e, int sign) {
             // The cast from the header holds only because element 3 of Kinds is a string record;
             // `change` and `element` have to be altered together. Adding 0x10 touches the lowest
             // byte of the colour, which the view shows as red.
             reinterpret_cast<ELEMENT_STRING_REC&>(e).fg_color += 0x10 * sign;
         },
         [](const ElementView& v) { return double(std::get<StringView>(v.shows).colour.r); }, 0x10},
        {"a string's face", kinds, 3,
         [](ELEMENT_HEADER& e, int sign) {
             // Only the first letter of the name changes, so the view has to notice a change
             // inside the text. The other sign writes back 'Q'.
             reinterpret_cast<ELEMENT_STRING_REC&>(e).font_name[0] = sign > 0 ? 'R' : 'Q';
         },
         [](const ElementView& v) { return double(std::get<StringView>(v.shows).font_face[0]); },
         'R'},
        {"a moving image's lighting", kinds, 4,
         [](ELEMENT_HEADER& e, int sign) {
             // Sets or clears this one flag and keeps the others, so undoing the change restores
             // the record's flags.
             e.image_flags = sign > 0 ? e.image_flags | IMAGE_USE_LUMINOUS
                                      : e.image_flags & ~IMAGE_USE_LUMINOUS;
         },
         [](const ElementView& v) { return double(v.light); }, double(LightClass::luminous)},
        {"a sprite's texture scale", kinds, 8,
         [](ELEMENT_HEADER& e, int sign) {
             // The shown scale is 2 after adding 1, so the record has to start at 1. This is
             // another reason each change must be undone.
             reinterpret_cast<ELEMENT_SPRITE_REC&>(e).texture_scale_x += 1.0f * float(sign);
         },
         [](const ElementView& v) { return std::get<SpriteView>(v.shows).texture_scale.x; }, 2},
        {"a needle's pivot in its bitmap", needles, 1,
         [](ELEMENT_HEADER& e, int sign) { e.second_point.y += 4 * sign; },
         [](const ElementView& v) { return std::get<NeedleView>(v.shows).bitmap_pivot.y; },
         std::get<NeedleView>(needles.view()[1].shows).bitmap_pivot.y + 4},
    };
    // Brings both gauges to a settled state, so that the first case counts only its own change.
    test.cockpit.update();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The records are taken in drawing order, the same order as the view, so one index serves
        // for the record, its view and its revision.
        ELEMENT_HEADER& record = *elements_in_drawing_order(*c.gauge.header())[c.element];
        // Read afresh for each case, because undoing the previous change moved a revision as well.
        std::vector<uint64_t> expected = revisions(c.gauge);
        c.change(record, +1);
        test.cockpit.update();
        ++expected[c.element];
        EXPECT_EQ(c.shown(c.gauge.view()[c.element]), c.changed);
        EXPECT_EQ(revisions(c.gauge), expected);
        test.cockpit.update();
        EXPECT_EQ(revisions(c.gauge), expected) << "an update that changes nothing";
        c.change(record, -1);  // the records are the module's, shared by later tests
        // Lets the view take in the undone change now. Without this update the next case would see
        // that revision move during its own check and fail.
        test.cockpit.update();
    }
}

TEST(Cockpit, NamesFindsAndRemovesInstances) {
    TestCockpit test;
    LoadedModule& module = test.cockpit.module(ORVEX_FIXTURE_MODULE);
    EXPECT_EQ(&test.cockpit.module(ORVEX_FIXTURE_MODULE), &module) << "a module loads once";
    EXPECT_EQ(test.cockpit.place(module, "Needles", "").name(), "Needles");
    EXPECT_EQ(test.cockpit.place(module, "Needles", "").name(), "Needles#2");
    // A gauge name that the module does not have throws and leaves no instance behind: the single
    // one counted at the end is "Needles#2".
    EXPECT_THROW(test.cockpit.place(module, "Nothing", ""), HostError);
    test.cockpit.destroy("Needles");
    EXPECT_EQ(test.cockpit.find("Needles"), nullptr);
    // Removing the first instance does not rename the second, which keeps its number.
    ASSERT_NE(test.cockpit.find("Needles#2"), nullptr);
    EXPECT_THROW(test.cockpit.destroy("Needles"), HostError);
    EXPECT_EQ(test.cockpit.instances().size(), 1u);
}

// A removed instance's name is the first free one again, the lowest number first; past the
// numbers in use the count goes on.
TEST(Cockpit, PlacingTakesTheFirstFreeNameAfterRemovals) {
    TestCockpit test;
    LoadedModule& module = test.cockpit.module(ORVEX_FIXTURE_MODULE);
    const auto place = [&] { return test.cockpit.place(module, "Needles", "").name(); };
    // Gives the names Needles and Needles#2 to Needles#5.
    for (int k = 0; k < 5; ++k) place();
    test.cockpit.destroy("Needles#4");
    test.cockpit.destroy("Needles#2");
    test.cockpit.destroy("Needles");
    // With the plain name, 2 and 4 free, the next three placements fill those gaps from the lowest
    // up. Then 3 and 5 are still in use, so the fourth goes past them to 6.
    EXPECT_EQ(place(), "Needles");
    EXPECT_EQ(place(), "Needles#2");
    EXPECT_EQ(place(), "Needles#4");
    EXPECT_EQ(place(), "Needles#6");
    test.cockpit.clear();
    EXPECT_EQ(test.cockpit.place(test.cockpit.module(ORVEX_FIXTURE_MODULE), "Needles", "").name(),
              "Needles")
        << "a cleared cockpit names from the start";
}

// ---- a held mouse button ----------------------------------------------------------------

TEST(MouseRepeats, FallDueAtTheDelayThenAtEachInterval) {
    struct Case {
        double before_s;
        double now_s;
        int64_t due;
    };
    // The first repeat falls due 0.5 s after the press and the others every 0.05 s. Held from 0 to
    // 1.0 s that makes 1 + 0.5 / 0.05 = 11. A repeat exactly at the start of the span belongs to
    // the span before, and one exactly at its end counts, so 0.5 to 0.55 gives one. An empty or
    // backward span gives none.
    const Case cases[] = {
        {0, 0.49, 0}, {0.45, 0.5, 1}, {0.5, 0.55, 1}, {0.5, 0.549, 0},
        {0, 1.0, 11}, {0.6, 0.6, 0},  {1.0, 0.5, 0},  {0, 10.5, 201},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mouse_repeats_due(c.before_s, c.now_s), c.due)
            << "held from " << c.before_s << " s to " << c.now_s << " s";
    }
    // Summed over update steps, none slips to the next step or comes twice.
    for (const double rate_hz : {18.0, 60.0, 7.0}) {
        int64_t total = 0;
        const int steps = static_cast<int>(rate_hz * 3);
        for (int i = 1; i <= steps; ++i) {
            // The end of one step and the start of the next come from the same division and are
            // equal to the last bit, so no repeat can fall between two steps.
            total += mouse_repeats_due((i - 1) / rate_hz, i / rate_hz);
        }
        // Three seconds hold 1 + 2.5 / 0.05 = 51 repeats, whatever the rate of the updates.
        EXPECT_EQ(total, 51) << rate_hz << " Hz for 3 s";
    }
}

// The Mice fixture's child at (80, 80, 20, 20) lists the left press, the down repeat and
// the left drag, and reports each as key event 0x11000 + 1 (press), 2 (repeat), 4 (other).
struct HeldMouse : ::testing::Test {
    TestCockpit test;
    Cockpit& cockpit = test.cockpit;
    GaugeInstance& mice = cockpit.place(cockpit.module(ORVEX_FIXTURE_MODULE), "Mice", "");
    // Takes the events out of the simulation, so each call returns only what came since the last
    // one. Key events outside 0x11001 to 0x11004 are passed over, and the rest are given as 1 to
    // 4.
    std::vector<uint32_t> reported() {
        std::vector<uint32_t> ids;
        for (const KeyEvent& event : cockpit.sim().take_key_events().entries) {
            if (event.id > 0x11000 && event.id < 0x11005) ids.push_back(event.id - 0x11000);
        }
        return ids;
    }
};

TEST_F(HeldMouse, RepeatsOnTheClockWhileHeldAndInTheBox) {
    cockpit.connect();
    // (85, 90) lies in the child's box, which runs from 80 to 100 both ways.
    ASSERT_TRUE(cockpit.mouse_press(mice, 85, 90, MouseButton::left));
    EXPECT_EQ(reported(), std::vector<uint32_t>{1});
    cockpit.update(8);  // 0.44 s at 18 Hz: not yet
    EXPECT_EQ(reported(), std::vector<uint32_t>{});
    cockpit.update(1);  // 0.5 s
    EXPECT_EQ(reported(), std::vector<uint32_t>{2});
    // Paused, the held button still repeats: 0.5 s more is 10 repeats.
    cockpit.set_paused(true);
    // Nine updates at 18 Hz are 0.5 s, so the button is held from 0.5 s to 1.0 s. The repeat at
    // 0.5 s was reported above, and the ten from 0.55 s to 1.0 s follow.
    cockpit.update(9);
    EXPECT_EQ(reported(), std::vector<uint32_t>(10, 2));
    // Moved out of the box: dragged there, no repeats; back in: dragged, repeating again.
    cockpit.mouse_move(50, 50);
    // Half a second outside the box would have been worth ten repeats.
    cockpit.update(9);
    cockpit.mouse_move(90, 90);
    cockpit.mouse_move(90, 90);  // no move, no drag
    cockpit.update(1);
    // One drag for leaving the box and one for coming back, then a single repeat for the last step
    // of 0.056 s: the time spent outside leaves no backlog to make up.
    EXPECT_EQ(reported(), (std::vector<uint32_t>{4, 4, 2}));
    // Released (a flag the child does not list): nothing more.
    cockpit.mouse_release();
    // Over a second without the button, so a repeat still running would certainly show.
    cockpit.update(20);
    EXPECT_EQ(reported(), std::vector<uint32_t>{});
    EXPECT_EQ(cockpit.mouse_held_gauge(), nullptr);
}

TEST_F(HeldMouse, OnlyTheChildThatTookThePressRepeats) {
    cockpit.connect();
    // The right press goes to the callback child at (0, 0), which lists no repeat.
    ASSERT_TRUE(cockpit.mouse_press(mice, 5, 5, MouseButton::right));
    // Two seconds, long enough for 31 repeats if the press were taken as one that repeats.
    cockpit.update(36);
    // The press itself is reported as 3, by the callback child, and nothing follows it.
    EXPECT_EQ(reported(), std::vector<uint32_t>{3});
    // A press no child takes holds nothing that repeats; a new press releases the old one.
    EXPECT_FALSE(cockpit.mouse_press(mice, 85, 90, MouseButton::right));
    cockpit.update(36);
    EXPECT_EQ(reported(), std::vector<uint32_t>{});
    // Removing the gauge lets go of it.
    ASSERT_TRUE(cockpit.mouse_press(mice, 85, 90, MouseButton::left));
    cockpit.destroy("Mice");
    // The gauge is removed with its button still down. The cockpit must forget it at once, because
    // the updates that follow would otherwise repeat into a destroyed instance.
    EXPECT_EQ(cockpit.mouse_held_gauge(), nullptr);
    cockpit.update(36);
}

// ---- panel windows ----------------------------------------------------------------------

// Windows 0 (open), 50 and 225 (closed), declared as the bench declares them.
struct WindowsCockpit : ::testing::Test {
    // The constructor's three declarations fix the indices that the view and the window states
    // use: 0 for ident 0, 1 for ident 50 and 2 for ident 225.
    TestCockpit test;
    Cockpit& cockpit = test.cockpit;

    WindowsCockpit() {
        declare(0, true);
        declare(50, false);
        declare(225, false);
    }
    // Numbers the window by how many there are already, so the number equals its index in
    // `cockpit.windows()`. A test may call this again to add windows after the first three.
    void declare(int32_t ident, bool visible) {
        panel::PanelWindow config;
        config.number = static_cast<int>(cockpit.windows().size());
        config.section = "Window0" + std::to_string(config.number);
        config.ident = ident;
        config.visible = visible;
        cockpit.add_window(std::move(config));
    }
    // The idents come in the order the windows were declared, not the order in which they were
    // opened. Each window must have an ident, since it is read without a check; those made by
    // `declare` do.
    std::vector<int32_t> open() const {
        std::vector<int32_t> idents;
        for (const CockpitWindow& window : cockpit.windows()) {
            if (window.open) idents.push_back(*window.config.ident);
        }
        return idents;
    }
};

TEST_F(WindowsCockpit, EventsAndTheServiceActOnTheWindowOfTheirIdent) {
    struct Step {
        uint32_t event;  // 0: the window service
        uint32_t ident;
        std::vector<int32_t> open;
    };
    // The steps build on one another, and each lists the windows open after it. The last one opens
    // window 0 again and so restores the starting state, which lets the whole table run a second
    // time.
    const Step steps[] = {
        {key_event::panel_window_toggle, 50, {0, 50}},
        {key_event::panel_window_open, 50, {0, 50}},  // open stays open
        {key_event::panel_window_toggle, 0, {50}},
        {key_event::panel_window_close, 50, {}},
        {key_event::panel_window_close, 50, {}},  // closed stays closed
        {key_event::panel_window_open, 225, {225}},
        {0, 225, {}},
        {0, 0, {0}},
    };
    // Events for windows must work whether or not the model runs, so both passes expect the same
    // results.
    for (const bool model_runs : {false, true}) {
        cockpit.sim().set_running(model_runs);
        for (const Step& step : steps) {
            if (step.event == 0) {
                cockpit.sim().toggle_window(step.ident);
            } else {
                cockpit.sim().send_key_event(step.event, step.ident);
            }
            // Checked straight after the call, with no update in between: the windows follow at
            // once.
            EXPECT_EQ(open(), step.open)
                << "event 0x" << std::hex << step.event << " ident " << std::dec << step.ident
                << ", model " << (model_runs ? "on" : "off");
        }
    }
    // Still recorded for the bench, and none of them is the model's to ignore.
    EXPECT_EQ(cockpit.sim().take_key_events().entries.size(), 12u);
    EXPECT_EQ(cockpit.sim().take_window_calls().entries.size(), 4u);
    EXPECT_TRUE(cockpit.sim().ignored_events().empty());
}

TEST_F(WindowsCockpit, AClickOnAButtonGaugeOpensItsWindow) {
    GaugeInstance& button =
        cockpit.place(cockpit.module(ORVEX_FIXTURE_MODULE), "Window_Button", "t225");
    // The parameter "t225" ties the button to the window with ident 225, which is closed until the
    // click.
    cockpit.connect();
    cockpit.mouse_press(button, 5, 5, MouseButton::left);
    cockpit.mouse_release();
    EXPECT_EQ(open(), (std::vector<int32_t>{0, 225}));
}

TEST_F(WindowsCockpit, AMissingIdentIsLeftAloneAndSaidOnce) {
    (void)cockpit.take_diagnostics();
    // Toggle, open and the window service all name the missing 75, and together they earn one
    // message.
    cockpit.sim().send_key_event(key_event::panel_window_toggle, 75);
    cockpit.sim().send_key_event(key_event::panel_window_open, 75);
    cockpit.sim().toggle_window(75);
    // The ident arrives unsigned and is read as a signed number, so 0xffffffff is reported as -1.
    cockpit.sim().send_key_event(key_event::panel_window_close, 0xffffffff);
    EXPECT_EQ(open(), (std::vector<int32_t>{0}));
    const std::vector<panel::Diagnostic> said = cockpit.take_diagnostics();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].message.find("ident 75"), std::string::npos) << said[0].message;
    EXPECT_NE(said[1].message.find("ident -1"), std::string::npos) << said[1].message;
    // Taking the messages does not make the cockpit forget what it has said: another event for 75
    // stays silent.
    cockpit.sim().send_key_event(key_event::panel_window_toggle, 75);
    EXPECT_TRUE(cockpit.take_diagnostics().empty());
}

TEST_F(WindowsCockpit, TheViewStepsThroughTheMainPanelsInOrderAndWraps) {
    // Two main panels among the sub-panels: the steps take only them.
    declare(175, false);
    declare(10, false);
    struct Step {
        uint32_t event;
        std::vector<int32_t> open;
        size_t view;
    };
    // Each step opens the panel it reaches and closes the one it leaves. With two main panels,
    // next and previous both wrap to the other one, and a reset returns to the first or stays
    // there.
    const Step steps[] = {
        {key_event::panel_view_next, {175}, 3},     {key_event::panel_view_next, {0}, 0},
        {key_event::panel_view_previous, {175}, 3}, {key_event::panel_view_previous, {0}, 0},
        {key_event::panel_view_next, {175}, 3},     {key_event::panel_view_reset, {0}, 0},
        {key_event::panel_view_reset, {0}, 0},
    };
    ASSERT_EQ(cockpit.view_window(), 0u);
    for (const Step& step : steps) {
        cockpit.sim().send_key_event(step.event, 0);
        EXPECT_EQ(open(), step.open) << "event 0x" << std::hex << step.event;
        EXPECT_EQ(cockpit.view_window(), step.view);
    }
    // A sub-panel opened apart from the view keeps its state as the view moves on.
    cockpit.sim().send_key_event(key_event::panel_window_open, 225);
    cockpit.sim().send_key_event(key_event::panel_view_next, 0);
    // The step replaces 0 by 175 and leaves 225 open. 225 comes first because it was declared
    // before 175.
    EXPECT_EQ(open(), (std::vector<int32_t>{225, 175}));
}

TEST_F(WindowsCockpit, WithOneMainPanelTheStepsKeepItOpenAndTheSubPanelsAlone) {
    cockpit.sim().send_key_event(key_event::panel_window_open, 50);
    for (const uint32_t event : {key_event::panel_view_next, key_event::panel_view_previous,
                                 key_event::panel_view_reset}) {
        // With nothing else to step to, next and previous wrap around to window 0 itself, which
        // must not be closed on the way.
        cockpit.sim().send_key_event(event, 0);
        EXPECT_EQ(open(), (std::vector<int32_t>{0, 50})) << "event 0x" << std::hex << event;
        EXPECT_EQ(cockpit.view_window(), 0u);
    }
}

TEST_F(WindowsCockpit, AStationsWindowsAreLentAndReadBack) {
    const Cockpit::WindowStates own = cockpit.window_states();
    // The entries go by index: window 0 closed, 50 open. The view may name window 0 even though
    // that window is closed.
    cockpit.set_window_states({{false, true}, 0});  // 225 past the entries: closed
    EXPECT_EQ(open(), (std::vector<int32_t>{50}));
    EXPECT_EQ(cockpit.view_window(), 0u);
    cockpit.sim().send_key_event(key_event::panel_window_toggle, 225);
    // Two toggles of a missing ident give two entries below, unlike the message about it, which is
    // given once.
    cockpit.sim().send_key_event(key_event::panel_window_toggle, 75);
    cockpit.sim().send_key_event(key_event::panel_window_toggle, 75);
    const Cockpit::WindowStates after = cockpit.window_states();
    // The states read back have an entry for each window, although only two were handed in.
    EXPECT_EQ(after.open, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(cockpit.take_missing_idents(), (std::vector<int32_t>{75, 75})) << "each time";
    EXPECT_TRUE(cockpit.take_missing_idents().empty());
    // Handing back the states read at the start closes 50 and 225 again and reopens window 0.
    cockpit.set_window_states(own);
    EXPECT_EQ(open(), (std::vector<int32_t>{0}));
    // A view that is a sub-panel, or no window, is none.
    cockpit.set_window_states({{true, true, true}, 1});
    EXPECT_FALSE(cockpit.view_window());
    cockpit.set_window_states({{true}, 7});
    EXPECT_FALSE(cockpit.view_window());
}

TEST(CockpitWindows, WithoutWindowsTheViewHasNothingToShow) {
    TestCockpit test;
    test.cockpit.sim().send_key_event(key_event::panel_view_next, 0);
    test.cockpit.sim().send_key_event(key_event::panel_window_toggle, 50);
    EXPECT_FALSE(test.cockpit.view_window());
    // A missing ident is worth a message only where there are windows to look among.
    EXPECT_TRUE(test.cockpit.take_diagnostics().empty()) << "no panel, nothing to say";
}

TEST(CockpitWindows, APanelsWindowsStartAsVisibleSays) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "cockpit_windows_panel";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, destroyed at the end of the statement, so the file is written and
    // closed before the panel is loaded.
    std::ofstream(dir / "panel.cfg") << "[Window Titles]\nWindow00=First\nWindow01=Second\n"
                                        "[Window00]\nsize_mm=10,10\nvisible=0\n"
                                        "[Window01]\nsize_mm=10,10\n"
                                        "[VCockpit01]\nsize_mm=10,10\n";
    TestCockpit test;
    test.cockpit.load_panel(dir / "panel.cfg", dir);
    ASSERT_EQ(test.cockpit.windows().size(), 2u);
    EXPECT_FALSE(test.cockpit.windows()[0].open);
    // Window01 has no `visible` line and starts open, as does the virtual cockpit.
    EXPECT_TRUE(test.cockpit.windows()[1].open);
    EXPECT_TRUE(test.cockpit.virtual_cockpits().at(0).open);
    EXPECT_EQ(test.cockpit.view_window(), 1u) << "the first window open";
    // Neither window has an ident, yet the step moves between them: it opens the first and closes
    // the second.
    test.cockpit.sim().send_key_event(key_event::panel_view_previous, 0);
    EXPECT_TRUE(test.cockpit.windows()[0].open);
    EXPECT_FALSE(test.cockpit.windows()[1].open);
}

TEST(CockpitWindows, ACommandAGaugeSendsAsThePanelLoadsWaitsForEveryWindow) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "cockpit_windows_installation";
    std::filesystem::create_directories(dir / "gauges");
    const std::filesystem::path fixture(ORVEX_FIXTURE_MODULE);
    // The folder may still hold the module from an earlier run, and without the overwrite option
    // the copy would then throw.
    std::filesystem::copy_file(fixture, dir / "gauges" / fixture.filename(),
                               std::filesystem::copy_options::overwrite_existing);
    // The gauge of Window00 closes Window01 at its installation, before Window01 is loaded.
    std::ofstream(dir / "panel.cfg") << "[Window Titles]\nWindow00=Main\nWindow01=Radios\n"
                                        "[Window00]\nsize_mm=40,40\nident=0\n"
                                        "gauge00=Fixture!Window_Button, 0, 0, 20, 20, i50\n"
                                        "[Window01]\nsize_mm=10,10\nident=50\n";
    TestCockpit test;
    test.cockpit.load_panel(dir / "panel.cfg", dir);
    ASSERT_EQ(test.cockpit.windows().size(), 2u);
    EXPECT_TRUE(test.cockpit.windows()[0].open);
    // The parameter "i50" makes the gauge send its command while Window00 loads, when no window
    // has ident 50 yet. The command has to be kept until all are loaded; carried out at once it
    // would find nothing, and Window01 would stay open.
    EXPECT_FALSE(test.cockpit.windows()[1].open);
    // The command that waited must not be reported as naming a missing ident either.
    EXPECT_TRUE(test.cockpit.take_diagnostics().empty());
}

// A removed instance leaves every window that showed it, a virtual cockpit's too: what a
// window lists is always a placed instance.
TEST(CockpitWindows, ARemovedInstanceLeavesEveryWindowThatShowedIt) {
    testing_support::PanelFolder folder;
    folder.copy_module(ORVEX_FIXTURE_MODULE, "gauges/Fixture.gau");
    folder.write_panel(
        "[Window Titles]\nWindow00=Main\n"
        "[Window00]\nsize_mm=100,100\ngauge00=Fixture!Needles, 0, 0, 50\n"
        "[VCockpit01]\nsize_mm=100,100\ngauge00=Fixture!Needles, 0, 0, 50\n");
    TestCockpit test;
    test.cockpit.load_panel(folder.panel_file(), folder.host());
    // Turns the ids that a window lists into names. An id without an instance shows as
    // "(removed)", so a leftover entry fails the comparison instead of going unseen.
    const auto names = [&test](const CockpitWindow& window) {
        std::vector<std::string> shown;
        for (const WindowGauge& gauge : window.gauges) {
            const GaugeInstance* instance = test.cockpit.instance(gauge.instance);
            shown.push_back(instance != nullptr ? instance->name() : "(removed)");
        }
        return shown;
    };
    // The ordinary window's gauge is placed first and takes the plain name; the virtual cockpit's
    // gets the second.
    ASSERT_EQ(names(test.cockpit.virtual_cockpits().at(0)), std::vector<std::string>{"Needles#2"});
    // Copied before the removal, because the entry it comes from leaves the list with the
    // instance.
    const InstanceId removed = test.cockpit.virtual_cockpits()[0].gauges[0].instance;
    test.cockpit.destroy("Needles#2");
    EXPECT_EQ(names(test.cockpit.windows().at(0)), std::vector<std::string>{"Needles"});
    EXPECT_EQ(names(test.cockpit.virtual_cockpits().at(0)), std::vector<std::string>{});
    // An id kept elsewhere finds nothing, however the names and numbers are given again.
    EXPECT_EQ(test.cockpit.instance(removed), nullptr);
    // The new instance takes the freed name "Needles#2" but not the old id, so the kept id still
    // finds nothing.
    test.cockpit.place(test.cockpit.module(ORVEX_FIXTURE_MODULE), "Needles", "");
    EXPECT_EQ(test.cockpit.instance(removed), nullptr);
    test.cockpit.clear();
    EXPECT_EQ(test.cockpit.place(test.cockpit.module(ORVEX_FIXTURE_MODULE), "Needles", "").name(),
              "Needles");
    // Clearing starts the names over, but not the ids: one given before the clear must not reach
    // an instance placed after it.
    EXPECT_EQ(test.cockpit.instance(removed), nullptr);
}

// The host's sound setting decides where live sounds go; the bench's recorded routes
// record whatever the setting.
TEST(SoundRoutes, TheSettingTakesEffectOnEveryRoute) {
    struct Case {
        Audible audible;
        SoundRoute route;
        PLATFORM_SOUND_OUTPUT output;
    };
    // Only the live route follows the setting. The recorded routes give the same output whether or
    // not sound is audible, and the route without a device gives none even when the setting is
    // speakers.
    const Case cases[] = {
        {Audible::speakers, SoundRoute::live, PLATFORM_SOUND_OUTPUT_SPEAKERS},
        {Audible::nowhere, SoundRoute::live, PLATFORM_SOUND_OUTPUT_NONE},
        {Audible::speakers, SoundRoute::recorded_pcm, PLATFORM_SOUND_OUTPUT_RECORDED_PCM},
        {Audible::nowhere, SoundRoute::recorded_any, PLATFORM_SOUND_OUTPUT_RECORDED_ANY},
        {Audible::speakers, SoundRoute::no_device, PLATFORM_SOUND_OUTPUT_NONE},
    };
    for (const Case& c : cases) {
        const auto router = make_platform_sound_router(c.audible);
        router->route(c.route);
        EXPECT_EQ(platform_sound_selected_output(), c.output)
            << "setting " << static_cast<int>(c.audible) << ", route " << static_cast<int>(c.route);
    }
}

TEST(SoundRoutes, ABenchRunThatIsHeardStillRecordsItsPlays) {
    // OpenAL's silent backend stands in for speakers, so the heard voices really play.
    setenv("ALSOFT_DRIVERS", "null", 1);
    const auto loader = make_dlopen_loader();
    const auto heard = make_platform_sound_router(Audible::speakers);
    // The loader and the router are declared before the cockpit, so they are destroyed after it
    // and outlive its use of them.
    Cockpit cockpit(*loader, *heard);
    // A recorded route chosen on a router whose setting is speakers: the plays are to be both
    // heard and noted.
    cockpit.sound().route(SoundRoute::recorded_any);
    GaugeInstance& gauge = cockpit.place(cockpit.module(ORVEX_FIXTURE_MODULE), "Click_Sound", "");
    cockpit.connect();
    cockpit.update();
    (void)cockpit.sound().take_plays();
    gauge.mouse(10, 10, mouse_flag::left_press);
    const std::vector<RecordedPlay> plays = cockpit.sound().take_plays();
    // Plays noted before the click were taken out beforehand, so the one left is the click's own.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].gauge, "Click_Sound");
}

}  // namespace
}  // namespace orvex
