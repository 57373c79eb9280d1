// The lines the cockpit sends FlightGear.
#include "host/core/sim/flightgear_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "host/core/sim/radio_encoding.h"

namespace orvex::flightgear {

namespace {

// Works out what to tell FlightGear from two aircraft states and writes it as one line of text.
// The line starts as numbers indexed by InputField plus two mode words: relative fields hold the
// difference between the states, the rest hold the later state's value. The field table gives each
// position its property and says whether it is relative, which is how moves_anything tells a moved
// control from a value that is merely repeated. Nothing is kept between calls, so the caller
// supplies both states and decides whether a line is worth sending.
constexpr std::array<double, 3> flap_stops{0.0, 1.0 / 3.0, 1.0};

}  // namespace

// The header's extern declaration gives this constexpr table external linkage; without it the
// table would be private to this file. Rows are looked up by position, so a new field needs its
// row at the place its enumerator has.
constexpr std::array<InputFieldSpec, input_field_count> input_fields{{
    {InputField::gear_toggle, "/controls/gear/gear-down", true},
    {InputField::flaps_change, "/controls/flight/flaps", true},
    {InputField::speed_brake_change, "/controls/flight/speedbrake", true},
    {InputField::parking_brake_change, "/controls/gear/brake-parking", true},
    {InputField::throttle_change, "/controls/engines/engine/throttle", true},
    {InputField::elevator_trim_change, "/controls/flight/elevator-trim", true},
    {InputField::aileron_trim_change, "/controls/flight/aileron-trim", true},
    {InputField::rudder_trim_change, "/controls/flight/rudder-trim", true},
    {InputField::nav1_mhz, "/instrumentation/nav[0]/frequencies/selected-mhz", false},
    {InputField::nav1_course_deg, "/instrumentation/nav[0]/radials/selected-deg", false},
    {InputField::nav2_mhz, "/instrumentation/nav[1]/frequencies/selected-mhz", false},
    {InputField::com1_mhz, "/instrumentation/comm[0]/frequencies/selected-mhz", false},
    {InputField::adf_khz, "/instrumentation/adf[0]/frequencies/selected-khz", false},
    {InputField::transponder_code, "/instrumentation/transponder/id-code", false},
    {InputField::altimeter_hpa, "/instrumentation/altimeter/setting-hpa", false},
    {InputField::heading_bug_deg, "/autopilot/settings/heading-bug-deg", false},
    {InputField::target_altitude_ft, "/autopilot/settings/target-altitude-ft", false},
    {InputField::heading_mode, "/autopilot/locks/heading", false},
    {InputField::altitude_mode, "/autopilot/locks/altitude", false},
}};

namespace {

// A row left out at the end would be zero-filled and read as gear_toggle, so a missing row fails
// this check just as a swapped one does.
constexpr bool input_fields_in_order() {
    for (size_t i = 0; i < input_field_count; ++i) {
        if (input_fields[i].field != static_cast<InputField>(i)) return false;
    }
    return true;
}
static_assert(input_fields_in_order(), "the field table follows the order of the line");

}  // namespace

// Detents outside 0 to 2 go to the nearest stop: -1 gives 0.0 and 5 gives 1.0, so the index stays
// inside the table.
double flap_lever_of_detent(int detent) {
    return flap_stops[static_cast<size_t>(std::clamp(detent, 0, 2))];
}

// The order of the tests is the priority: heading hold beats NAV hold, which beats wings level,
// and altitude hold beats the glide slope. The channels are chosen apart, so heading and NAV hold
// together with a glide slope give dg-heading-hold with gs1-hold. With the master off, or no mode
// engaged, a word stays empty.
AutopilotModes autopilot_modes(const Autopilot& ap, bool glide_slope_received) {
    if (!ap.master) return {};
    AutopilotModes modes;
    if (ap.heading_hold) {
        modes.heading = "dg-heading-hold";
    } else if (ap.nav_hold) {
        modes.heading = "nav1-hold";
    } else if (ap.basic) {
        modes.heading = "wing-leveler";
    }
    if (ap.altitude_hold) {
        modes.altitude = "altitude-hold";
    } else if (ap.nav_hold && glide_slope_received) {
        modes.altitude = "gs1-hold";
    }
    return modes;
}

// Passing the same state twice gives zero changes but still every value the cockpit owns. Going
// from detent 1 to 2 sends 1 - 1/3, about 0.667; pitch trim from 0.02 to 0.03 rad sends -0.1;
// releasing the parking brake sends -1.
InputLine input_line(const AircraftState& before, const AircraftState& after,
                     bool glide_slope_received) {
    InputLine line;
    // The array ends before heading_mode, so a mode field given here would write past its end; the
    // modes are set on their own below.
    const auto set = [&](InputField field, double value) {
        line.numbers[static_cast<size_t>(field)] = value;
    };
    set(InputField::gear_toggle, before.gear_handle_down != after.gear_handle_down ? 1 : 0);
    set(InputField::flaps_change,
        flap_lever_of_detent(after.flap_detent) - flap_lever_of_detent(before.flap_detent));
    set(InputField::speed_brake_change,
        after.speed_brake_lever_fraction - before.speed_brake_lever_fraction);
    set(InputField::parking_brake_change, after.parking_brake_set == before.parking_brake_set ? 0
                                          : after.parking_brake_set                           ? 1
                                                                                              : -1);
    set(InputField::throttle_change, after.throttle - before.throttle);
    // FlightGear's elevator trim is positive nose down; the cockpit's pitch trim nose up.
    set(InputField::elevator_trim_change,
        -(after.pitch_trim_rad - before.pitch_trim_rad) / trim_full_rad);
    set(InputField::aileron_trim_change,
        (after.roll_trim_rad - before.roll_trim_rad) / trim_full_rad);
    set(InputField::rudder_trim_change,
        (after.rudder_trim_rad - before.rudder_trim_rad) / trim_full_rad);
    set(InputField::nav1_mhz, after.nav1_khz / 1000.0);
    set(InputField::nav1_course_deg, after.nav1_course_deg);
    set(InputField::nav2_mhz, after.nav2_khz / 1000.0);
    set(InputField::com1_mhz, after.com1_khz / 1000.0);
    set(InputField::adf_khz, after.adf_tenths_khz / 10.0);
    set(InputField::transponder_code, after.transponder_code);
    set(InputField::altimeter_hpa, after.barometer_mbar);
    set(InputField::heading_bug_deg, after.heading_marker_deg);
    set(InputField::target_altitude_ft, after.autopilot.held_altitude_ft);
    line.modes = autopilot_modes(after.autopilot, glide_slope_received);
    return line;
}

// A retuned radio or a new autopilot mode does not count here, so a caller that cares about those
// must compare them itself.
bool moves_anything(const InputLine& line) {
    for (size_t i = 0; i < input_number_count; ++i) {
        if (input_fields[i].relative && line.numbers[i] != 0) return true;
    }
    return false;
}

std::string format_line(const InputLine& line) {
    std::string text;
    for (size_t i = 0; i < input_number_count; ++i) {
        // Changes worked out in binary (0.1 - 0.3) are rounded to what they mean, so that
        // the line stays short; FlightGear reads the decimals with strtod.
        const double value = std::round(line.numbers[i] * 1e6) / 1e6;
        // The shortest form of a double needs at most 24 characters, so 32 hold it and to_chars
        // cannot run out of room. It also ignores the locale, so a decimal comma can never be
        // mistaken for a separator.
        std::array<char, 32> word{};
        // An unchanged pitch trim comes out as negative zero through its sign flip; the test on 0
        // writes it as "0" instead of "-0".
        const auto written =
            std::to_chars(word.data(), word.data() + word.size(), value == 0 ? 0.0 : value);
        text.append(word.data(), written.ptr);
        text += ',';
    }
    // The last number has already put its comma before this word. An empty mode still keeps its
    // place: with both empty the line ends in two commas and the newline.
    text += line.modes.heading;
    text += ',';
    text += line.modes.altitude;
    text += '\n';
    return text;
}

}  // namespace orvex::flightgear
