// What the cockpit sends FlightGear, as flightgear/Protocol/orvex-input.xml makes FlightGear read
// it: one line of text per UDP datagram, the fields below in order, comma-separated, ended
// by a newline. The relative fields carry a change (FlightGear adds it to the property, a
// bool field of 1 toggles it) where a joystick or FlightGear's own keys move the same
// control; the cockpit owns the rest (radios, transponder, altimeter setting, bugs,
// autopilot modes), and every line carries all of them as the cockpit has them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "host/core/sim/aircraft_model.h"

namespace orvex::flightgear {

enum class InputField : size_t {
    gear_toggle,
    flaps_change,
    speed_brake_change,
    parking_brake_change,
    throttle_change,
    elevator_trim_change,
    aileron_trim_change,
    rudder_trim_change,
    nav1_mhz,
    nav1_course_deg,
    nav2_mhz,
    com1_mhz,
    adf_khz,
    transponder_code,
    altimeter_hpa,
    heading_bug_deg,
    target_altitude_ft,
    heading_mode,
    altitude_mode,
    count
};
inline constexpr size_t input_field_count = static_cast<size_t>(InputField::count);
// The fields before the modes are numbers; the two modes are words.
inline constexpr size_t input_number_count = static_cast<size_t>(InputField::heading_mode);

// Each field's FlightGear property, as the protocol file names it, and whether FlightGear
// adds it (relative) or sets it.
struct InputFieldSpec {
    InputField field;
    std::string_view property;
    bool relative;
};
extern const std::array<InputFieldSpec, input_field_count> input_fields;

// FlightGear's generic autopilot's modes (its /autopilot/locks), as the cockpit's
// autopilot panel engages them: the heading channel (wings level, the heading bug, NAV1)
// and the altitude channel (the held altitude; NAV1's glide slope while one is received).
struct AutopilotModes {
    std::string_view heading;
    std::string_view altitude;
    bool operator==(const AutopilotModes&) const = default;
};
[[nodiscard]] AutopilotModes autopilot_modes(const Autopilot& autopilot, bool glide_slope_received);

// The trims' travel: FlightGear's -1 to 1 is the cockpit's -0.1 to 0.1 radian.
inline constexpr double trim_full_rad = 0.1;

struct InputLine {
    std::array<double, input_number_count> numbers{};
    AutopilotModes modes;
    [[nodiscard]] double operator[](InputField field) const {
        return numbers[static_cast<size_t>(field)];
    }
};

// The line for what the pilot did: the changes from `before` to `after` in the relative
// fields, everything the cockpit owns as `after` has it.
[[nodiscard]] InputLine input_line(const AircraftState& before, const AircraftState& after,
                                   bool glide_slope_received);
// Whether any relative field moves.
[[nodiscard]] bool moves_anything(const InputLine& line);
// As text, with its newline.
[[nodiscard]] std::string format_line(const InputLine& line);

// The flap lever's stops (none, 15 degrees, full) on FlightGear's 0 to 1.
[[nodiscard]] double flap_lever_of_detent(int detent);

}  // namespace orvex::flightgear
