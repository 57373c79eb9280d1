// The pilot's hardware with FlightGear flying the aircraft: a joystick's lever, buttons and
// hat, read through the default map onto the shipped cockpit, go out to FlightGear as the
// same lines a click on the gauges sends.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/cockpit/pilot_controls.h"
#include "host/core/input/default_map.h"
#include "host/seams/posix/posix_seams.h"
#include "host/core/sim/flightgear_input.h"
#include "host/core/sim/flightgear_source.h"
#include "module/sim_numbers.h"
#include "tests/support/test_cockpit.h"
#include "tests/unit/flightgear_fakes.h"
#include "tests/unit/flightgear_lines.h"

namespace orvex {
namespace {

using flightgear::InputField;
using flightgear::fakes::field;
using flightgear::fakes::KeptSender;
using flightgear::fakes::QueuedReceiver;
using flightgear::fakes::words_of;

// Linux input codes of the default map's joystick.
constexpr uint16_t abs_throttle = 0x06;
constexpr uint16_t abs_hat0y = 0x11;
constexpr uint16_t btn_thumb = 0x121;
constexpr uint16_t btn_top2 = 0x124;

TEST(HardwareWithFlightGear, TheDefaultMapsJoystickSendsFlightGearWhatClicksSend) {
    TestCockpit test;
    const std::filesystem::path module(ORVEX_MODULE_PATH);
    test.cockpit.load_panel(std::filesystem::path(ORVEX_PANELS_DIR) / "default/panel.cfg",
                            module.parent_path());
    auto receiver = std::make_unique<QueuedReceiver>();
    QueuedReceiver& fg = *receiver;
    std::vector<std::string> sent;
    flightgear::FeedClock::time_point now{};
    test.cockpit.sim().set_source(std::make_unique<flightgear::FlightGearSource>(
        std::move(receiver), std::make_unique<KeptSender>(sent), [&] { return now; }));
    test.cockpit.sim().choose(parse_sim_choice("flightgear:5505,5506"));
    test.cockpit.connect();
    // FlightGear's jet at 12,000 ft, gear up, throttle at 0.8.
    auto values = flightgear::lines::typical_values();
    fg.waiting.push_back(flightgear::lines::line_of(values) + "\n");
    test.cockpit.update(1);
    ASSERT_FALSE(sent.empty()) << "FlightGear's first packet is answered";

    input::ReadMap map = input::read_input_map(input::default_map_text(), evdev_code_of);
    ASSERT_TRUE(map.errors.empty());
    input::InputMapper mapper(std::move(map.map));
    const auto report = [&](input::ControlKind kind, uint16_t code, double value) {
        sent.clear();
        for (const PilotAction& action :
             mapper.report({{input::ControlSource::device, kind, code}, value}, 0)) {
            EXPECT_TRUE(apply_pilot_action(test.cockpit, action));
        }
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? std::vector<std::string>{} : words_of(sent.back());
    };
    using enum input::ControlKind;
    // The lever pushed to its forward end (the low one): full power, 0.2 on from FlightGear's.
    std::vector<std::string> line = report(axis, abs_throttle, 0);
    EXPECT_NEAR(field(line, InputField::throttle_change), 0.2, 1e-6);
    line = report(button, btn_thumb, 1);
    EXPECT_EQ(field(line, InputField::gear_toggle), 1);
    // The speed brake out, from FlightGear's lever (in): the little that the cockpit's
    // systems gauge holds open while the drop tanks are on is the cockpit's, not FlightGear's.
    line = report(button, btn_top2, 1);
    EXPECT_NEAR(field(line, InputField::speed_brake_change), 1, 1e-6);
    line = report(axis, abs_hat0y, 1);  // the hat back: nose up, FlightGear's negative
    EXPECT_LT(field(line, InputField::elevator_trim_change), 0);
    // What only the cockpit keeps is not FlightGear's: a window.
    sent.clear();
    PilotAction window{PilotControl::window};
    window.index = 6;
    apply_pilot_action(test.cockpit, window);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace orvex
