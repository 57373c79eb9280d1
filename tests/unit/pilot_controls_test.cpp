// The pilot's controls on the shipped cockpit with the aircraft model running: each acts as
// the click on its gauge does, through the key events the gauges send (so an outside
// simulator's source is told too) and the cockpit's panel windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/core/pilot_controls.h"
#include "module/sim_numbers.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

// The aircraft standing still while its systems run: nothing flies the controls but the
// pilot.
class SystemsOnly final : public SimSource {
public:
    void advance(AircraftModel& model, double dt_s, bool engine_failure) override {
        model.run_systems(dt_s, engine_failure);
    }
    [[nodiscard]] std::string_view name() const override { return "systems only"; }
};

struct ShippedCockpit : ::testing::Test {
    void SetUp() override {
        const std::filesystem::path module(ORVEX_MODULE_PATH);
        test.cockpit.load_panel(std::filesystem::path(ORVEX_PANELS_DIR) / "default/panel.cfg",
                                module.parent_path());
        test.cockpit.sim().set_source(std::make_unique<SystemsOnly>());
        test.cockpit.sim().set_running(true);
        test.cockpit.connect();
        // In the air, where the squat switch lets the gear go up.
        test.cockpit.sim().set_a_var("PLANE ALTITUDE", 10000);
        test.cockpit.update(1);
    }
    [[nodiscard]] double var(int32_t number) { return test.cockpit.sim().module_var(number); }
    void act(PilotAction action, double seconds = 0.5) {
        ASSERT_TRUE(apply_pilot_action(test.cockpit, action));
        test.cockpit.update(static_cast<int>(seconds * test.cockpit.update_rate_hz()));
    }
    TestCockpit test;
};

namespace mv = module_var;

TEST_F(ShippedCockpit, LeversGoWhereTheyArePut) {
    PilotAction throttle{PilotControl::throttle};
    throttle.fraction = 0.25;
    act(throttle);
    EXPECT_NEAR(var(mv::throttle_lever_fraction), 0.25, 1e-4);
    throttle.fraction = 1.5;  // beyond the end: the end
    act(throttle);
    EXPECT_DOUBLE_EQ(var(mv::throttle_lever_fraction), 1.0);

    // The speed brake, as the systems gauge takes its lever: out beyond the middle.
    PilotAction brake{PilotControl::speed_brake_set};
    brake.fraction = 0.8;
    act(brake, 2);
    EXPECT_GT(var(mv::speed_brake_position), 16000);
    brake.fraction = 0;
    act(brake, 2);
    EXPECT_LT(var(mv::speed_brake_position), 1000);
}

TEST_F(ShippedCockpit, TogglesAndStepsActOnTheModel) {
    EXPECT_EQ(var(mv::gear_handle_position), 1);
    act({PilotControl::gear});
    EXPECT_EQ(var(mv::gear_handle_position), 0);

    // The speed brake key: out, then in again (the module's lever, not a variable written
    // behind the model's back, which its next step would overwrite).
    act({PilotControl::speed_brake}, 2);
    EXPECT_GT(var(mv::speed_brake_position), 16000);
    act({PilotControl::speed_brake}, 2);
    EXPECT_LT(var(mv::speed_brake_position), 1000);

    act({PilotControl::flaps_extend}, 12);
    EXPECT_EQ(var(mv::flap_handle_position), 16384);
    act({PilotControl::flaps_up});
    EXPECT_NEAR(var(mv::flap_handle_position), 16384.0 / 3, 1);
    act({PilotControl::flaps_retract});
    EXPECT_EQ(var(mv::flap_handle_position), 0);

    const double trim = var(mv::pitch_trim_rad);
    act({PilotControl::pitch_trim_up});
    act({PilotControl::pitch_trim_up});
    EXPECT_GT(var(mv::pitch_trim_rad), trim);

    PilotAction master{PilotControl::key_event};
    master.event = key_event::autopilot_master_toggle;
    act(master);
    EXPECT_EQ(var(mv::autopilot_master), 1);

    act({PilotControl::pause});
    EXPECT_TRUE(test.cockpit.paused());
}

TEST_F(ShippedCockpit, AWindowOpensAndClosesByItsPlaceAndOneBeyondIsRefused) {
    const auto& windows = test.cockpit.windows();
    ASSERT_GE(windows.size(), 7u);
    PilotAction throttle_console{PilotControl::window};
    throttle_console.index = 6;
    EXPECT_FALSE(windows[6].open);
    act(throttle_console);
    EXPECT_TRUE(windows[6].open);
    act(throttle_console);
    EXPECT_FALSE(windows[6].open);
    PilotAction beyond{PilotControl::window};
    beyond.index = windows.size();
    EXPECT_FALSE(apply_pilot_action(test.cockpit, beyond));
}

TEST(PilotKeys, TheClassicKeysNameTheirControls) {
    EXPECT_EQ(pilot_key("G")->control, PilotControl::gear);
    EXPECT_EQ(pilot_key("F5")->control, PilotControl::flaps_retract);
    EXPECT_EQ(pilot_key("F8")->control, PilotControl::flaps_extend);
    EXPECT_EQ(pilot_key("/")->control, PilotControl::speed_brake);
    EXPECT_EQ(pilot_key("Shift+3")->index, 2u);
    EXPECT_FALSE(pilot_key("Shift+0"));
    EXPECT_FALSE(pilot_key("Shift+10"));
    EXPECT_FALSE(pilot_key("g"));
}

}  // namespace
}  // namespace orvex
