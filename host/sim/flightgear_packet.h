// What FlightGear sends the cockpit, as flightgear/orvex.xml tells it to: one line of text
// per UDP datagram, the tag "ORVEX1" and then the fields below in order, comma-separated,
// in FlightGear's units. Reading one is pure: bytes in, a packet or the reason it is
// none out, never a read past the datagram.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace orvex::flightgear {

inline constexpr std::string_view protocol_tag = "ORVEX1";
// Far longer than any line the protocol file makes (about 300 bytes): a longer datagram
// is no packet of ours.
inline constexpr size_t max_packet_bytes = 2048;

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
    count
};
inline constexpr size_t field_count = static_cast<size_t>(Field::count);
inline constexpr size_t tank_count = 6;

// Each field's FlightGear property (as the protocol file names it) and the values a
// packet may hold there: outside them the line is not what the protocol file sends.
// A flag takes exactly 0 or 1.
struct FieldSpec {
    Field field;
    std::string_view property;
    double least;
    double most;
    bool flag = false;
};
extern const std::array<FieldSpec, field_count> fields;

struct Packet {
    std::array<double, field_count> values{};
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
};
[[nodiscard]] std::string_view to_string(Refusal refusal);

struct Refused {
    Refusal reason;
    size_t position = 0;  // N for the Nth value, 0 for the line as a whole or its tag
};

using ParseResult = std::variant<Packet, Refused>;
[[nodiscard]] ParseResult parse_packet(std::span<const std::byte> datagram);

}  // namespace orvex::flightgear
