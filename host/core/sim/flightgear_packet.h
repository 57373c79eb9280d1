// What FlightGear sends the cockpit, as flightgear/Protocol/orvex.xml tells it to: one line of text
// per UDP datagram, the tag "ORVEX2" and then the fields below in order, comma-separated,
// in FlightGear's units. The first layout, "ORVEX1", ends at the bus voltage (a protocol
// file installed before the radios came); its lines are read too. Reading one is pure:
// bytes in, a packet or the reason it is none out, never a read past the datagram.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace orvex::flightgear {

inline constexpr std::string_view protocol_tag = "ORVEX2";
inline constexpr std::string_view first_layout_tag = "ORVEX1";
// Far longer than any line the protocol file makes (about 300 bytes): a longer datagram
// is no packet of ours.
inline constexpr size_t max_packet_bytes = 2048;
// The altitude FlightGear sends before its flight model has placed the aircraft.
inline constexpr double startup_altitude_ft = -9999.0;

// The fields in the order they come, named with FlightGear's units.
enum class Field : size_t {
    elapsed_s,
    latitude_deg,
    longitude_deg,
    altitude_ft,
    pitch_deg,
    roll_deg,
    heading_true_deg,
    heading_magnetic_deg,
    indicated_airspeed_kt,
    true_airspeed_kt,
    mach,
    vertical_speed_ft_s,
    load_factor_g,
    turn_rate_deg_s,
    roll_rate_deg_s,
    throttle,
    n1_pct,
    n2_pct,
    egt_degf,
    oil_pressure_psi,
    fuel_flow_gal_h,
    tank0_gal,
    tank1_gal,
    tank2_gal,
    tank3_gal,
    tank4_gal,
    tank5_gal,
    tank0_capacity_gal,
    tank1_capacity_gal,
    tank2_capacity_gal,
    tank3_capacity_gal,
    tank4_capacity_gal,
    tank5_capacity_gal,
    nose_gear_norm,
    left_gear_norm,
    right_gear_norm,
    gear_down,
    nose_on_ground,
    left_on_ground,
    right_on_ground,
    flaps_norm,
    flap_lever_norm,
    speed_brake_norm,
    speed_brake_lever_norm,
    parking_brake_norm,
    bus_volts,
    // ---- the second layout's: pause, trims, radios --------------------------------------
    paused,
    elevator_trim_norm,
    aileron_trim_norm,
    rudder_trim_norm,
    nav1_mhz,
    nav1_in_range,
    nav1_deflection_norm,
    nav1_to,
    nav1_from,
    nav1_localizer,
    nav1_gs_in_range,
    nav1_gs_deflection_norm,
    nav1_dme_in_range,
    nav1_distance_m,
    nav2_mhz,
    nav2_in_range,
    nav2_deflection_norm,
    nav2_to,
    nav2_from,
    nav2_localizer,
    nav2_gs_in_range,
    nav2_gs_deflection_norm,
    nav2_dme_in_range,
    nav2_distance_m,
    com1_mhz,
    adf_khz,
    adf_in_range,
    adf_bearing_deg,
    transponder_code,
    altimeter_hpa,
    count
};
inline constexpr size_t field_count = static_cast<size_t>(Field::count);
// The first layout's lines end at the bus voltage.
inline constexpr size_t first_layout_field_count = static_cast<size_t>(Field::paused);
inline constexpr size_t tank_count = 6;

// Each field's FlightGear property (as the protocol file names it) and the values a
// packet may hold there: outside them the line is not what the protocol file sends.
// A flag takes exactly 0 or 1; a whole field (FlightGear's int) a whole number.
enum class FieldKind { number, flag, whole };
struct FieldSpec {
    Field field;
    std::string_view property;
    double least;
    double most;
    FieldKind kind = FieldKind::number;
    [[nodiscard]] constexpr bool flag() const { return kind == FieldKind::flag; }
};
extern const std::array<FieldSpec, field_count> fields;

struct Packet {
    std::array<double, field_count> values{};
    // The line had the second layout's fields (radios, trims, pause); a first-layout line
    // reads 0 in them.
    bool radios = false;
    [[nodiscard]] double operator[](Field field) const {
        return values[static_cast<size_t>(field)];
    }
    [[nodiscard]] double tank_gal(size_t tank) const;
    [[nodiscard]] double tank_capacity_gal(size_t tank) const;
};

// Why a datagram is no packet.
enum class Refusal {
    short_packet,  // empty, or fewer fields than the protocol has
    malformed,     // not our tag, a field that is no number, out of its range, extra fields,
                   // or longer than max_packet_bytes
    not_finite,    // a field is NaN or infinite
    starting,      // one of FlightGear's start-up lines (elapsed time 0, or the altitude
                   // -9999 ft it gives before the aircraft is placed): no error
};
[[nodiscard]] std::string_view to_string(Refusal refusal);

struct Refused {
    Refusal reason;
    size_t position = 0;  // N for the Nth value, 0 for the line as a whole or its tag
};

using ParseResult = std::variant<Packet, Refused>;
[[nodiscard]] ParseResult parse_packet(std::span<const std::byte> datagram);

}  // namespace orvex::flightgear
