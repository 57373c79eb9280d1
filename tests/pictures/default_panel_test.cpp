// The default cockpit as it ships: every gauge of the module placed somewhere (but the buttons
// of windows it lacks), each inside its window and none covering another, and every button
// it shows finds its window.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

// Loads the panel configuration afresh for each test, with the module's own directory passed
// beside it, and turns every reported diagnostic into a test failure. The tests then walk the same
// path: windows, the gauges in each, and the cockpit instance that a gauge refers to. One compares
// names with the module's catalogue, one compares boxes in pairs, and one presses buttons after
// connecting and updating the cockpit.
struct DefaultPanel : testing::Test {
    TestCockpit test;

    void SetUp() override {
        const std::filesystem::path module = ORVEX_MODULE_PATH;
        test.cockpit.load_panel(
            std::filesystem::path(ORVEX_SOURCE_DIR) / "panels/default/panel.cfg",
            module.parent_path());
        // ADD_FAILURE does not stop the loop, so one run lists every diagnostic taken here.
        for (const panel::Diagnostic& d : test.cockpit.take_diagnostics()) {
            ADD_FAILURE() << panel::to_string(d);
        }
    }

    std::string label(const CockpitWindow& window, const WindowGauge& gauge) const {
        return window.config.section + ":" + test.cockpit.instance(gauge.instance)->name();
    }
};

TEST_F(DefaultPanel, PlacesEveryGaugeOfTheModule) {
    std::set<std::string> placed;
    std::vector<std::string> catalogue;
    for (const CockpitWindow& window : test.cockpit.windows()) {
        for (const WindowGauge& gauge : window.gauges) {
            placed.insert(test.cockpit.instance(gauge.instance)->header()->gauge_name);
            // The catalogue comes from the module of the first gauge met, so the comparison below
            // covers that module's gauges only.
            if (catalogue.empty()) catalogue = gauge.module->module.gauge_names();
        }
    }
    // With an empty catalogue the loop below would check nothing and the test would pass, so this
    // stops it.
    ASSERT_FALSE(catalogue.empty());
    // The buttons of windows this cockpit does not have are left off: a button shown does
    // something.
    const std::set<std::string> left_off{"GPS_Toggle", "Map_Toggle", "Kneeboard_Toggle",
                                         "ATC_Toggle"};
    for (const std::string& name : catalogue) {
        if (left_off.contains(name)) {
            EXPECT_FALSE(placed.contains(name)) << name << " opens nothing in this cockpit";
        } else {
            EXPECT_TRUE(placed.contains(name)) << name << " is on no window of the default panel";
        }
    }
}

TEST_F(DefaultPanel, GaugesStayInsideTheirWindowsAndApart) {
    // Boxes that only touch are apart: the grid puts neighbours edge to edge.
    constexpr double touch_mm = 1e-6;
    for (const CockpitWindow& window : test.cockpit.windows()) {
        const std::vector<WindowGauge>& gauges = window.gauges;
        for (size_t i = 0; i < gauges.size(); ++i) {
            const panel::GaugeBox& a = gauges[i].box;
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= window.design_width + touch_mm &&
                        a.y + a.height <= window.design_height + touch_mm)
                << label(window, gauges[i]) << " at " << a.x << "," << a.y << " size " << a.width
                << "x" << a.height << " leaves its " << window.design_width << "x"
                << window.design_height << " window";
            // Starting at i + 1 compares each pair once and never a gauge with itself.
            for (size_t j = i + 1; j < gauges.size(); ++j) {
                const panel::GaugeBox& b = gauges[j].box;
                // Two boxes are apart when one ends before the other begins on at least one axis.
                // A box at x 0 with width 100 and one at x 100 pass, since 100 is no more than 100
                // plus the tolerance.
                const bool apart =
                    a.x + a.width <= b.x + touch_mm || b.x + b.width <= a.x + touch_mm ||
                    a.y + a.height <= b.y + touch_mm || b.y + b.height <= a.y + touch_mm;
                EXPECT_TRUE(apart)
                    << label(window, gauges[i]) << " overlaps " << label(window, gauges[j]);
            }
        }
    }
}

TEST_F(DefaultPanel, EveryButtonFindsTheWindowItOpens) {
    test.cockpit.connect();
    test.cockpit.update(1);
    (void)test.cockpit.take_missing_idents();
    // Idents reported while connecting and updating were taken and dropped just above, so that
    // they are not blamed on the first button pressed.
    int buttons = 0;
    for (const CockpitWindow& window : test.cockpit.windows()) {
        for (const WindowGauge& gauge : window.gauges) {
            GaugeInstance& instance = *test.cockpit.instance(gauge.instance);
            const std::string name = instance.header()->gauge_name;
            // Buttons are recognised by gauge name alone. A button with another kind of name is
            // skipped here and must be added to this condition to be tested.
            if (!name.ends_with("_Toggle") && name != "Fuel_Zoom" && name != "Close_Subpanel") {
                continue;
            }
            ++buttons;
            // The middle of the button's area, pressed and released.
            test.cockpit.mouse_press(instance, 9, 9, MouseButton::left);
            test.cockpit.mouse_release();
            EXPECT_EQ(test.cockpit.take_missing_idents(), std::vector<int32_t>{})
                << label(window, gauge) << " names a window the panel lacks";
        }
    }
    // The exact count shows that the name filter still finds the buttons; with no match the loop
    // would pass untested. Adding or removing a button on the panel means changing this number.
    EXPECT_EQ(buttons, 13);
    EXPECT_TRUE(test.cockpit.take_diagnostics().empty());
}

}  // namespace
}  // namespace orvex
