// Both directions with FlightGear: the pilot's actions in the cockpit go out as lines of
// the input protocol (each to its FlightGear property, as a change or as the value the
// cockpit owns), a control the pilot moved holds against FlightGear's older packets, and
// FlightGear's receivers take the place of the built-in stations.
#include "host/core/sim/flightgear_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/sim/flightgear_source.h"
#include "host/core/sim/radio_encoding.h"
#include "host/core/sim/simulation.h"
#include "module/sim_numbers.h"
#include "tests/unit/flightgear_fakes.h"
#include "tests/unit/flightgear_lines.h"

namespace orvex::flightgear {
namespace {

namespace mv = module_var;
namespace ke = key_event;
constexpr double dt_s = 1.0 / 18.0;

using fakes::KeptSender;
using fakes::QueuedReceiver;

// A line as FlightGear reads it: the words between the commas.
std::vector<std::string> words_of(const std::string& line) {
    EXPECT_TRUE(line.ends_with('\n')) << line;
    return fakes::words_of(line);
}

double number(const std::vector<std::string>& words, InputField field) {
    return std::stod(words.at(static_cast<size_t>(field)));
}

// FlightGear's aircraft in flight at 20000 ft: gear up, flaps up, throttle 0.6, NAV1 on
// 113.60, transponder 7000, altimeter 1013.25.
lines::Values flying(double time_s) {
    auto v = lines::typical_values();
    const auto set = [&](Field field, double value) { v[static_cast<size_t>(field)] = value; };
    set(Field::elapsed_s, time_s);
    set(Field::altitude_ft, 20000);
    set(Field::throttle, 0.6);
    set(Field::gear_down, 0);
    set(Field::parking_brake_norm, 0);
    return v;
}

class FlightGearBothWays : public ::testing::Test {
protected:
    FlightGearBothWays() {
        auto receiver = std::make_unique<QueuedReceiver>();
        fg = receiver.get();
        auto made = std::make_unique<FlightGearSource>(
            std::move(receiver), std::make_unique<KeptSender>(sent), [this] { return now; });
        source = made.get();
        sim.set_source(std::move(made));
        sim.choose(parse_sim_choice("flightgear:5505,5506"));
    }
    // FlightGear's line comes, and the cockpit updates once.
    void deliver(const lines::Values& values) {
        fg->waiting.push_back(lines::line_of(values) + "\n");
        sim.step(dt_s);
    }
    // The line one action sent.
    std::vector<std::string> line_of_action(const std::function<void()>& act) {
        sent.clear();
        act();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? std::vector<std::string>{} : words_of(sent.back());
    }

    Simulation sim;
    QueuedReceiver* fg = nullptr;
    FlightGearSource* source = nullptr;
    std::vector<std::string> sent;
    FeedClock::time_point now{};
};

// The protocol file we ship makes FlightGear read the fields the cockpit sends, in order,
// with the semantics FlightGear 2020.3 gives them (tried with the real program: a relative
// bool chunk of 1 toggles its property and 0 leaves it; a relative float is added and held
// to <min> and <max>; a string chunk sets its text, an empty one the empty text).
TEST(FlightGearInputProtocolFile, ReadsTheFieldsTheCockpitSends) {
    std::ifstream in(ORVEX_FLIGHTGEAR_INPUT_PROTOCOL);
    ASSERT_TRUE(in) << ORVEX_FLIGHTGEAR_INPUT_PROTOCOL;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const size_t input = text.find("<input>");
    ASSERT_NE(input, std::string::npos);
    EXPECT_EQ(text.find("<output>"), std::string::npos);
    const std::regex chunk(R"(<chunk>([\s\S]*?)</chunk>)");
    const auto tag = [](const std::string& body, const std::string& name) {
        std::smatch found;
        return std::regex_search(body, found, std::regex("<" + name + ">([^<]*)</" + name + ">"))
                   ? found[1].str()
                   : std::string();
    };
    size_t i = 0;
    for (auto it =
             std::sregex_iterator(text.begin() + static_cast<ptrdiff_t>(input), text.end(), chunk);
         it != std::sregex_iterator(); ++it, ++i) {
        ASSERT_LT(i, input_field_count);
        const std::string body = (*it)[1];
        const InputFieldSpec& spec = input_fields[i];
        const auto field = spec.field;
        EXPECT_EQ(tag(body, "node"), spec.property) << "field " << i + 1;
        EXPECT_EQ(tag(body, "relative"), spec.relative ? "true" : "") << spec.property;
        const std::string type = field == InputField::gear_toggle        ? "bool"
                                 : field == InputField::transponder_code ? "int"
                                 : i >= input_number_count               ? "string"
                                                                         : "float";
        EXPECT_EQ(tag(body, "type"), type) << spec.property;
        if (spec.relative && type == "float") {
            // A change never takes the control beyond its travel.
            EXPECT_EQ(tag(body, "max"), "1") << spec.property;
            EXPECT_TRUE(tag(body, "min") == "0" || tag(body, "min") == "-1") << spec.property;
        }
    }
    EXPECT_EQ(i, input_field_count);
    lines::expect_readable_protocol_file(text);
}

// What each of the cockpit's controls sends: a change of the property where FlightGear's
// own controls move it too, the value where the cockpit owns it; nothing else moves.
TEST_F(FlightGearBothWays, EachPilotActionGoesOutAsItsProperty) {
    deliver(flying(10));
    // The first packet: FlightGear learns what the cockpit owns, and moves nothing.
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> first = words_of(sent[0]);
    ASSERT_EQ(first.size(), input_field_count);
    EXPECT_EQ(number(first, InputField::nav1_mhz), 113.6);  // FlightGear's, as it came
    EXPECT_EQ(number(first, InputField::transponder_code), 7000);
    EXPECT_EQ(number(first, InputField::nav1_course_deg), 320);  // the cockpit's
    EXPECT_FALSE(moves_anything(input_line(sim.model().state(), sim.model().state(), false)));
    sent.clear();
    sim.step(dt_s);
    EXPECT_TRUE(sent.empty()) << "nothing moved, nothing sent";

    const auto event = [&](uint32_t id, uint32_t value = 0) {
        return [this, id, value] { sim.send_key_event(id, value); };
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        InputField field;
        double value;
    };
    const Case cases[] = {
        {"gear handle", event(ke::toggle_gear_handle), InputField::gear_toggle, 1},
        {"a flap step down", event(ke::flaps_down_one_step), InputField::flaps_change, 1.0 / 3},
        {"another flap step", event(ke::flaps_down_one_step), InputField::flaps_change, 2.0 / 3},
        {"a flap step up", event(ke::flaps_up_one_step), InputField::flaps_change, -2.0 / 3},
        {"speed brake out", [&] { sim.set_speed_brake_lever(1); }, InputField::speed_brake_change,
         1},
        {"parking brake", event(ke::toggle_parking_brake), InputField::parking_brake_change, 1},
        {"throttle to half", event(ke::set_throttle_lever, 8192), InputField::throttle_change,
         -0.1},
        {"throttle on from there", event(ke::set_throttle_lever, 16384),
         InputField::throttle_change, 0.5},
        {"pitch trim up", event(ke::pitch_trim_up_one_step), InputField::elevator_trim_change,
         -0.03},
        {"roll trim right", event(ke::roll_trim_right_one_step), InputField::aileron_trim_change,
         0.02},
        {"rudder trim left", event(ke::rudder_trim_left_one_step), InputField::rudder_trim_change,
         -0.02},
        {"NAV1 a megahertz up", event(ke::nav1_whole_mhz_up), InputField::nav1_mhz, 114.6},
        {"NAV1 50 kHz up", event(ke::nav1_fraction_up), InputField::nav1_mhz, 114.65},
        {"NAV1 course", event(ke::set_nav1_selected_course, 45), InputField::nav1_course_deg, 45},
        {"NAV2 50 kHz down", event(ke::nav2_fraction_down), InputField::nav2_mhz, 110.25},
        {"COM1 a channel up", event(ke::com1_channel_up), InputField::com1_mhz, 121.525},
        {"ADF a kilohertz up", event(ke::adf_whole_khz_up), InputField::adf_khz, 345},
        {"ADF set", event(ke::set_adf_frequency, 0x4100), InputField::adf_khz, 410},
        {"transponder thousands down", event(ke::transponder_thousands_down),
         InputField::transponder_code, 6000},
        {"altimeter up", event(ke::barometric_setting_up), InputField::altimeter_hpa, 1014.25},
        {"heading bug", event(ke::set_heading_marker, 270), InputField::heading_bug_deg, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> words = line_of_action(c.act);
        ASSERT_EQ(words.size(), input_field_count) << c.what;
        EXPECT_NEAR(number(words, c.field), c.value, 1e-6) << c.what;
        for (size_t i = 0; i < input_number_count; ++i) {
            if (input_fields[i].relative && input_fields[i].field != c.field) {
                EXPECT_EQ(words[i], "0") << c.what << ": " << input_fields[i].property;
            }
        }
        sim.step(dt_s);  // FlightGear's older packet comes again: the control holds
    }

    // The autopilot: its modes as FlightGear's generic autopilot names them.
    // The main switch alone engages no channel of FlightGear's: nothing to send.
    sent.clear();
    sim.send_key_event(ke::autopilot_master_toggle, 0);
    EXPECT_TRUE(sent.empty());
    std::vector<std::string> words = line_of_action(event(ke::autopilot_heading_hold_on));
    EXPECT_EQ(words[static_cast<size_t>(InputField::heading_mode)], "dg-heading-hold");
    EXPECT_EQ(number(words, InputField::heading_bug_deg), 270);
    words = line_of_action(event(ke::autopilot_altitude_hold_toggle));
    EXPECT_EQ(words[static_cast<size_t>(InputField::altitude_mode)], "altitude-hold");
    EXPECT_EQ(number(words, InputField::target_altitude_ft), 20000);
    words = line_of_action(event(ke::autopilot_nav_hold_on));
    EXPECT_EQ(words[static_cast<size_t>(InputField::heading_mode)], "nav1-hold");
    words = line_of_action(event(ke::autopilot_master_toggle));
    EXPECT_EQ(words[static_cast<size_t>(InputField::heading_mode)], "");
    EXPECT_EQ(words[static_cast<size_t>(InputField::altitude_mode)], "");

    // What is the cockpit's alone sends nothing: a gyro set, an identification tone, and
    // the systems gauge's echo of the speed brake.
    sent.clear();
    sim.send_key_event(ke::set_gyro_heading, 90);
    sim.send_key_event(ke::nav1_identification_audio_on, 0);
    sim.send_key_event(ke::speed_brake_command, 820);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(source->sent().failed, 0u);
}

// On the ground the squat switch keeps the gear down: the handle does not move, and
// FlightGear is not told to raise it.
TEST_F(FlightGearBothWays, TheSquatSwitchKeepsTheGearDownOnTheGround) {
    auto ground = flying(10);
    ground[static_cast<size_t>(Field::gear_down)] = 1;
    ground[static_cast<size_t>(Field::left_on_ground)] = 1;
    deliver(ground);
    sent.clear();
    sim.send_key_event(ke::toggle_gear_handle, 0);
    EXPECT_TRUE(sent.empty());
}

// A control the pilot moved shows what the pilot made of it while FlightGear's older
// packets still come, until FlightGear shows it; then FlightGear's own changes show again.
// One FlightGear never takes goes back to FlightGear's after hold_for.
TEST_F(FlightGearBothWays, AControlThePilotMovedHoldsUntilFlightGearShowsIt) {
    deliver(flying(10));
    const auto nav1_shown = [&] { return sim.module_var(mv::nav1_active_frequency_bcd); };
    EXPECT_EQ(nav1_shown(), radio::frequency_bcd(113600));
    sim.send_key_event(ke::nav1_whole_mhz_up, 0);
    sim.send_key_event(ke::nav1_whole_mhz_up,
                       0);  // a second click before FlightGear took the first
    deliver(flying(10.05));
    EXPECT_EQ(nav1_shown(), radio::frequency_bcd(115600));
    EXPECT_NEAR(std::stod(words_of(sent.back())[static_cast<size_t>(InputField::nav1_mhz)]), 115.6,
                1e-9);
    auto tuned = flying(10.1);
    tuned[static_cast<size_t>(Field::nav1_mhz)] = 115.6;
    deliver(tuned);
    EXPECT_EQ(nav1_shown(), radio::frequency_bcd(115600));
    tuned[static_cast<size_t>(Field::elapsed_s)] = 10.15;
    tuned[static_cast<size_t>(Field::nav1_mhz)] = 116.8;  // tuned in FlightGear's own dialog
    deliver(tuned);
    EXPECT_EQ(nav1_shown(), radio::frequency_bcd(116800));

    // A throttle move FlightGear never shows: after hold_for, FlightGear's again.
    sim.send_key_event(ke::set_throttle_lever, 16384);
    deliver(flying(10.2));
    EXPECT_DOUBLE_EQ(sim.model().state().throttle, 1);
    now += hold_for;
    deliver(flying(10.25));
    EXPECT_DOUBLE_EQ(sim.model().state().throttle, 0.6);
}

// With the second layout the cockpit shows FlightGear's receivers, wherever it flies: the
// course needle, TO/FROM, DME, glide slope and the ADF's bearing as FlightGear's; near the
// built-in stations too, where FlightGear says it hears nothing.
TEST_F(FlightGearBothWays, FlightGearsRadiosReplaceTheBuiltInStations) {
    auto v = flying(10);
    const auto set = [&](Field field, double value) { v[static_cast<size_t>(field)] = value; };
    // San Francisco's VOR-DME (115.80) 10 nm out, the needle a quarter right, TO; ILS
    // 109.55 on NAV2; an NDB at 30 degrees right.
    set(Field::latitude_deg, 37.45);
    set(Field::longitude_deg, -122.3);
    set(Field::nav1_mhz, 115.8);
    set(Field::nav1_deflection_norm, 0.25);
    set(Field::nav2_mhz, 109.55);
    set(Field::com1_mhz, 118.85);
    set(Field::adf_khz, 379);
    set(Field::transponder_code, 4512);
    deliver(v);
    const auto var = [&](int32_t number) { return sim.module_var(number); };
    EXPECT_EQ(var(mv::nav1_active_frequency_bcd), radio::frequency_bcd(115800));
    EXPECT_EQ(var(mv::nav2_active_frequency_bcd), radio::frequency_bcd(109550));
    EXPECT_EQ(var(mv::com1_active_frequency_bcd), radio::frequency_bcd(118850));
    EXPECT_EQ(var(mv::adf_frequency_bcd), radio::adf_frequency_bcd(3790));
    EXPECT_EQ(var(mv::transponder_code_bcd), 0x4512);
    EXPECT_DOUBLE_EQ(var(mv::nav1_course_deviation), 0.25 * 127);
    EXPECT_EQ(var(mv::nav1_to_from_indication), 1);
    EXPECT_DOUBLE_EQ(var(mv::dme_distance_nm), 10);
    EXPECT_EQ(var(mv::dme_signal), 1);
    EXPECT_EQ(var(mv::nav1_station_flags), 1 | 2);
    EXPECT_EQ(var(mv::nav1_glide_slope_received), 0);
    EXPECT_DOUBLE_EQ(var(mv::adf_relative_bearing_deg), 30);
    EXPECT_GT(var(mv::adf_signal_strength), 255);

    // An ILS: the localiser and its glide slope, the path above (FlightGear's needle up).
    set(Field::elapsed_s, 10.05);
    set(Field::nav1_localizer, 1);
    set(Field::nav1_gs_in_range, 1);
    set(Field::nav1_gs_deflection_norm, 0.5);
    deliver(v);
    EXPECT_EQ(var(mv::nav1_glide_slope_received), 1);
    EXPECT_DOUBLE_EQ(var(mv::nav1_glide_slope_deviation), -0.5 * 119);
    EXPECT_EQ(var(mv::nav1_station_flags), 1 | 2 | 4 | 8);

    // At the built-in VOR, tuned to it, but FlightGear hears nothing there: no signal.
    set(Field::elapsed_s, 10.1);
    set(Field::latitude_deg, nav::home_vor().position.lat_deg);
    set(Field::longitude_deg, nav::home_vor().position.lon_deg);
    set(Field::nav1_mhz, nav::home_vor().frequency / 1000.0);
    set(Field::nav1_in_range, 0);
    set(Field::nav1_dme_in_range, 0);
    set(Field::adf_in_range, 0);
    deliver(v);
    EXPECT_EQ(var(mv::nav1_station_flags), 0);
    EXPECT_EQ(var(mv::nav1_to_from_indication), 0);
    EXPECT_EQ(var(mv::dme_signal), -1);
    EXPECT_LT(var(mv::adf_signal_strength), 255);
}

}  // namespace
}  // namespace orvex::flightgear
