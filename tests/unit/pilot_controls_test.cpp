// The pilot's controls on the shipped cockpit with the aircraft model running: each acts as
// the click on its gauge does, through the key events the gauges send (so an outside
// simulator's source is told too) and the cockpit's panel windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/core/cockpit/pilot_controls.h"
#include "host/core/sim/flightgear_source.h"
#include "module/sim_numbers.h"
#include "tests/support/test_cockpit.h"
#include "tests/unit/flightgear_fakes.h"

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
    void act(const PilotAction& action, double seconds = 0.5) {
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

TEST_F(ShippedCockpit, WindowsOpenAndCloseAsToldAndNightPauseAndFailuresAreSet) {
    const auto& windows = test.cockpit.windows();
    PilotAction open{PilotControl::window_open};
    open.index = 6;
    act(open);
    act(open);  // open stays open
    EXPECT_TRUE(windows[6].open);
    PilotAction close{PilotControl::window_close};
    close.index = 6;
    act(close);
    act(close);
    EXPECT_FALSE(windows[6].open);
    close.index = windows.size();
    EXPECT_EQ(apply_pilot_action(test.cockpit, close).refused, "no such window");

    act({.control = PilotControl::night, .on = true});
    EXPECT_TRUE(test.cockpit.night());
    act({.control = PilotControl::night, .on = false});
    EXPECT_FALSE(test.cockpit.night());
    act({.control = PilotControl::pause_set, .on = true});
    act({.control = PilotControl::pause_set, .on = true});
    EXPECT_TRUE(test.cockpit.paused());
    act({.control = PilotControl::pause_set, .on = false});
    EXPECT_FALSE(test.cockpit.paused());

    act({.control = PilotControl::failure, .on = true, .failure_key = 3});
    act({.control = PilotControl::failure, .on = true, .failure_key = 255});
    EXPECT_TRUE(test.cockpit.sim().failure_active(3));
    act({.control = PilotControl::failure, .on = false, .failure_key = 3});
    EXPECT_FALSE(test.cockpit.sim().failure_active(3));
    EXPECT_TRUE(test.cockpit.sim().failure_active(255));
    for (const int32_t key : {0, 256, -1}) {
        EXPECT_FALSE(apply_pilot_action(
            test.cockpit, {.control = PilotControl::failure, .on = true, .failure_key = key}))
            << key;
        EXPECT_FALSE(test.cockpit.sim().failure_active(key));
    }
}

// The source switches: started with none or the built-in flight, a host offers builtin and
// none, and the flight goes on where it stood when it comes back; started with FlightGear,
// its port and none, never the built-in flight that would replace FlightGear's source.
TEST(SimSources, AHostSwitchesAmongWhatItOffersAndTheFlightGoesOnWhereItStood) {
    TestCockpit test;
    Cockpit& cockpit = test.cockpit;
    cockpit.start_source(parse_sim_choice("none"));
    EXPECT_EQ(offered_sources(cockpit), (std::vector<std::string>{"builtin", "none"}));
    EXPECT_FALSE(cockpit.sim().running());
    ASSERT_TRUE(choose_source(cockpit, "builtin"));
    EXPECT_TRUE(cockpit.sim().running());
    EXPECT_EQ(cockpit.source().text, "builtin");
    cockpit.update(static_cast<int>(60 * cockpit.update_rate_hz()));
    const double climbed_ft = cockpit.sim().model().state().altitude_ft;
    ASSERT_TRUE(choose_source(cockpit, "none"));
    EXPECT_FALSE(cockpit.sim().running());
    cockpit.update(10);
    ASSERT_TRUE(choose_source(cockpit, "builtin"));
    EXPECT_DOUBLE_EQ(cockpit.sim().model().state().altitude_ft, climbed_ft);
    EXPECT_EQ(choose_source(cockpit, "flightgear:5505").refused,
              "this host offers builtin and none");
    EXPECT_NE(choose_source(cockpit, "elsewhere").refused.find("expected builtin"),
              std::string::npos);
    EXPECT_EQ(cockpit.source().text, "builtin");
    EXPECT_EQ(cockpit.started_source().text, "none");
}

TEST(SimSources, AHostStartedWithFlightGearOffersItsPortAndNone) {
    TestCockpit test;
    Cockpit& cockpit = test.cockpit;
    std::vector<std::string> sent;
    cockpit.sim().set_source(std::make_unique<flightgear::FlightGearSource>(
        std::make_unique<flightgear::fakes::QueuedReceiver>(),
        std::make_unique<flightgear::fakes::KeptSender>(sent)));
    cockpit.start_source(parse_sim_choice("flightgear:5505,5506"));
    EXPECT_EQ(offered_sources(cockpit), (std::vector<std::string>{"flightgear:5505,5506", "none"}));
    const std::string offers = "this host offers flightgear:5505,5506 and none";
    EXPECT_EQ(choose_source(cockpit, "builtin").refused, offers);
    EXPECT_EQ(choose_source(cockpit, "flightgear:5506").refused, offers);
    EXPECT_EQ(choose_source(cockpit, "flightgear:0.0.0.0:5505").refused, offers);
    ASSERT_TRUE(choose_source(cockpit, "none"));
    EXPECT_FALSE(cockpit.sim().running());
    // Its port however the text names it; FlightGear's source is still the one running.
    ASSERT_TRUE(choose_source(cockpit, "flightgear:127.0.0.1:5505"));
    EXPECT_TRUE(cockpit.sim().running());
    EXPECT_EQ(cockpit.source().text, "flightgear:127.0.0.1:5505");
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
