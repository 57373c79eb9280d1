// Reading FlightGear's lines of the orvex protocol.
#include "host/core/sim/flightgear_packet.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace orvex::flightgear {

namespace {

// Turns one datagram into a Packet or into the reason it is none. The tag picks the layout, and
// parse_packet then walks the line and the field table side by side, each row giving the range and
// kind its value must meet. The same order serves the readers: a Packet is indexed by Field, and
// the tank lookups add the tank number to the first tank's field. Parsing works on a view into the
// caller's bytes, but the Packet holds only numbers, so it may outlive the datagram.
constexpr size_t tank_field(Field first, size_t tank) { return static_cast<size_t>(first) + tank; }

}  // namespace

// The bounds are what no aircraft reaches: a value beyond one means the line was not made
// by our protocol file (or not by FlightGear), and the cockpit is better without it. The
// flight model clamps what it takes to what its gauges can show.
constexpr std::array<FieldSpec, field_count> fields{{
    {Field::elapsed_s, "/sim/time/elapsed-sec", 0, 1e10},
    {Field::latitude_deg, "/position/latitude-deg", -90, 90},
    {Field::longitude_deg, "/position/longitude-deg", -180, 180},
    {Field::altitude_ft, "/position/altitude-ft", -2000, 1e6},
    {Field::pitch_deg, "/orientation/pitch-deg", -90, 90},
    {Field::roll_deg, "/orientation/roll-deg", -180, 180},
    {Field::heading_true_deg, "/orientation/heading-deg", -360, 360},
    {Field::heading_magnetic_deg, "/orientation/heading-magnetic-deg", -360, 360},
    {Field::indicated_airspeed_kt, "/velocities/airspeed-kt", -2000, 5000},
    {Field::true_airspeed_kt, "/instrumentation/airspeed-indicator/true-speed-kt", -2000, 5000},
    {Field::mach, "/velocities/mach", -10, 20},
    {Field::vertical_speed_ft_s, "/velocities/vertical-speed-fps", -10000, 10000},
    {Field::load_factor_g, "/accelerations/pilot-g", -100, 100},
    {Field::turn_rate_deg_s, "/orientation/yaw-rate-degps", -3600, 3600},
    {Field::roll_rate_deg_s, "/orientation/roll-rate-degps", -3600, 3600},
    {Field::throttle, "/controls/engines/engine/throttle", -1, 1},
    {Field::n1_pct, "/engines/engine/n1", -1000, 1000},
    {Field::n2_pct, "/engines/engine/n2", -1000, 1000},
    {Field::egt_degf, "/engines/engine/egt-degf", -1000, 10000},
    {Field::oil_pressure_psi, "/engines/engine/oil-pressure-psi", -1000, 10000},
    {Field::fuel_flow_gal_h, "/engines/engine/fuel-flow-gph", -1e5, 1e6},
    {Field::tank0_gal, "/consumables/fuel/tank[0]/level-gal_us", -1e6, 1e6},
    {Field::tank1_gal, "/consumables/fuel/tank[1]/level-gal_us", -1e6, 1e6},
    {Field::tank2_gal, "/consumables/fuel/tank[2]/level-gal_us", -1e6, 1e6},
    {Field::tank3_gal, "/consumables/fuel/tank[3]/level-gal_us", -1e6, 1e6},
    {Field::tank4_gal, "/consumables/fuel/tank[4]/level-gal_us", -1e6, 1e6},
    {Field::tank5_gal, "/consumables/fuel/tank[5]/level-gal_us", -1e6, 1e6},
    {Field::tank0_capacity_gal, "/consumables/fuel/tank[0]/capacity-gal_us", -1e6, 1e6},
    {Field::tank1_capacity_gal, "/consumables/fuel/tank[1]/capacity-gal_us", -1e6, 1e6},
    {Field::tank2_capacity_gal, "/consumables/fuel/tank[2]/capacity-gal_us", -1e6, 1e6},
    {Field::tank3_capacity_gal, "/consumables/fuel/tank[3]/capacity-gal_us", -1e6, 1e6},
    {Field::tank4_capacity_gal, "/consumables/fuel/tank[4]/capacity-gal_us", -1e6, 1e6},
    {Field::tank5_capacity_gal, "/consumables/fuel/tank[5]/capacity-gal_us", -1e6, 1e6},
    {Field::nose_gear_norm, "/gear/gear[0]/position-norm", -1, 2},
    {Field::left_gear_norm, "/gear/gear[1]/position-norm", -1, 2},
    {Field::right_gear_norm, "/gear/gear[2]/position-norm", -1, 2},
    {Field::gear_down, "/controls/gear/gear-down", 0, 1, FieldKind::flag},
    {Field::nose_on_ground, "/gear/gear[0]/wow", 0, 1, FieldKind::flag},
    {Field::left_on_ground, "/gear/gear[1]/wow", 0, 1, FieldKind::flag},
    {Field::right_on_ground, "/gear/gear[2]/wow", 0, 1, FieldKind::flag},
    {Field::flaps_norm, "/surface-positions/flap-pos-norm", -1, 2},
    {Field::flap_lever_norm, "/controls/flight/flaps", -1, 2},
    {Field::speed_brake_norm, "/surface-positions/speedbrake-pos-norm", -1, 2},
    {Field::speed_brake_lever_norm, "/controls/flight/speedbrake", -1, 2},
    {Field::parking_brake_norm, "/controls/gear/brake-parking", -1, 2},
    {Field::bus_volts, "/systems/electrical/volts", -1000, 1000},
    {Field::paused, "/sim/freeze/clock", 0, 1, FieldKind::flag},
    {Field::elevator_trim_norm, "/controls/flight/elevator-trim", -2, 2},
    {Field::aileron_trim_norm, "/controls/flight/aileron-trim", -2, 2},
    {Field::rudder_trim_norm, "/controls/flight/rudder-trim", -2, 2},
    {Field::nav1_mhz, "/instrumentation/nav[0]/frequencies/selected-mhz", 0, 1000},
    {Field::nav1_in_range, "/instrumentation/nav[0]/in-range", 0, 1, FieldKind::flag},
    {Field::nav1_deflection_norm, "/instrumentation/nav[0]/heading-needle-deflection-norm", -2, 2},
    {Field::nav1_to, "/instrumentation/nav[0]/to-flag", 0, 1, FieldKind::flag},
    {Field::nav1_from, "/instrumentation/nav[0]/from-flag", 0, 1, FieldKind::flag},
    {Field::nav1_localizer, "/instrumentation/nav[0]/nav-loc", 0, 1, FieldKind::flag},
    {Field::nav1_gs_in_range, "/instrumentation/nav[0]/gs-in-range", 0, 1, FieldKind::flag},
    {Field::nav1_gs_deflection_norm, "/instrumentation/nav[0]/gs-needle-deflection-norm", -2, 2},
    {Field::nav1_dme_in_range, "/instrumentation/nav[0]/dme-in-range", 0, 1, FieldKind::flag},
    {Field::nav1_distance_m, "/instrumentation/nav[0]/nav-distance", -1, 1e8},
    {Field::nav2_mhz, "/instrumentation/nav[1]/frequencies/selected-mhz", 0, 1000},
    {Field::nav2_in_range, "/instrumentation/nav[1]/in-range", 0, 1, FieldKind::flag},
    {Field::nav2_deflection_norm, "/instrumentation/nav[1]/heading-needle-deflection-norm", -2, 2},
    {Field::nav2_to, "/instrumentation/nav[1]/to-flag", 0, 1, FieldKind::flag},
    {Field::nav2_from, "/instrumentation/nav[1]/from-flag", 0, 1, FieldKind::flag},
    {Field::nav2_localizer, "/instrumentation/nav[1]/nav-loc", 0, 1, FieldKind::flag},
    {Field::nav2_gs_in_range, "/instrumentation/nav[1]/gs-in-range", 0, 1, FieldKind::flag},
    {Field::nav2_gs_deflection_norm, "/instrumentation/nav[1]/gs-needle-deflection-norm", -2, 2},
    {Field::nav2_dme_in_range, "/instrumentation/nav[1]/dme-in-range", 0, 1, FieldKind::flag},
    {Field::nav2_distance_m, "/instrumentation/nav[1]/nav-distance", -1, 1e8},
    {Field::com1_mhz, "/instrumentation/comm[0]/frequencies/selected-mhz", 0, 1000},
    {Field::adf_khz, "/instrumentation/adf[0]/frequencies/selected-khz", 0, 10000},
    {Field::adf_in_range, "/instrumentation/adf[0]/in-range", 0, 1, FieldKind::flag},
    {Field::adf_bearing_deg, "/instrumentation/adf[0]/indicated-bearing-deg", -720, 720},
    {Field::transponder_code, "/instrumentation/transponder/id-code", 0, 9999, FieldKind::whole},
    {Field::altimeter_hpa, "/instrumentation/altimeter/setting-hpa", 0, 2000},
}};

// Rows missing at the end would be zero-filled and carry elapsed_s as their field, so they fail
// here as well as rows out of place.
constexpr bool fields_in_order() {
    for (size_t i = 0; i < field_count; ++i) {
        if (fields[i].field != static_cast<Field>(i)) return false;
    }
    return true;
}
// Without this match a value would be checked against another field's bounds, since the parser
// picks the row by the value's place in the line.
static_assert(fields_in_order(), "the field table follows the order of the line");

// Relies on the six levels standing next to each other in Field: tank 2 reads position 21 + 2 =
// 23, which is tank2_gal. A tank number of 6 or more gives 0 rather than reading a neighbouring
// field.
double Packet::tank_gal(size_t tank) const {
    return tank < tank_count ? values[tank_field(Field::tank0_gal, tank)] : 0.0;
}

// The capacities are a second unbroken run, starting at position 27, so tank 2 reads position 29.
// A field put inside either run would shift the tanks after it.
double Packet::tank_capacity_gal(size_t tank) const {
    return tank < tank_count ? values[tank_field(Field::tank0_capacity_gal, tank)] : 0.0;
}

std::string_view to_string(Refusal refusal) {
    switch (refusal) {
        case Refusal::short_packet: return "short";
        case Refusal::malformed: return "malformed";
        case Refusal::not_finite: return "not finite";
        case Refusal::starting: return "starting";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler that warns about unhandled enumerators can point out a new one.
    return "refused";
}

// The order of the checks decides which reason is given: size, tag, then the fields from left to
// right, where a bad number or a wrong count ends the parse at once. Start-up lines are recognised
// after that, and a value out of range is reported last of all.
ParseResult parse_packet(std::span<const std::byte> datagram) {
    if (datagram.empty()) return Refused{Refusal::short_packet};
    // Exactly max_packet_bytes is still accepted; one byte more is not.
    if (datagram.size() > max_packet_bytes) return Refused{Refusal::malformed};
    std::string_view line(reinterpret_cast<const char*>(datagram.data()), datagram.size());
    // FlightGear ends each line with the protocol's newline; a line without one is whole too.
    if (line.ends_with('\n')) line.remove_suffix(1);
    // Must follow the newline's removal, since in a line ending "\r\n" the carriage return is last
    // only once the newline is gone.
    if (line.ends_with('\r')) line.remove_suffix(1);

    const size_t tag_end = line.find(',');
    // Without a comma tag_end is npos, and substr then takes the whole line as the tag.
    const std::string_view tag = line.substr(0, tag_end);
    Packet packet;
    packet.radios = tag == protocol_tag;
    // Tested before the missing comma, so a bare "ORVEX2" is reported as short while a bare
    // "hello" is malformed.
    if (!packet.radios && tag != first_layout_tag) return Refused{Refusal::malformed};
    // Has to come before the prefix is removed: npos + 1 wraps to 0, which would leave the tag in
    // place to be read as the first value.
    if (tag_end == std::string_view::npos) return Refused{Refusal::short_packet};
    line.remove_prefix(tag_end + 1);
    // 76 values for the second layout, 46 for the first. The table's first 46 rows serve both, and
    // the values a first-layout line lacks keep the 0 they were initialised with.
    const size_t count = packet.radios ? field_count : first_layout_field_count;

    // Every field read first, its range checked after: FlightGear's start-up lines hold
    // values beyond the ranges, and are known by their time and altitude.
    std::optional<Refused> out_of_range;
    for (size_t i = 0; i < count; ++i) {
        // Counted from 1, because position 0 in a Refused stands for the line as a whole or its
        // tag.
        const size_t position = i + 1;
        const size_t comma = line.find(',');
        const std::string_view word = line.substr(0, comma);
        double value = 0;
        // Reads within the word's bounds, so the datagram needs no terminating zero, and expects a
        // decimal point whatever the locale.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be used up: "12abc" stops at the a and is refused, and so is "12 "
        // with its trailing blank. A number too large for a double, such as 1e999, gives an error
        // and so counts as malformed, not as infinite.
        if (word.empty() || error != std::errc() || end != word.data() + word.size()) {
            return Refused{Refusal::malformed, position};
        }
        // from_chars reads "nan" and "inf" as FlightGear's printf writes them.
        if (!std::isfinite(value)) return Refused{Refusal::not_finite, position};
        const FieldSpec& spec = fields[i];
        // Only the first offending field is remembered, so the position reported is the leftmost.
        // Both bounds are allowed values: a latitude of 90 passes. The comparisons depend on the
        // finite check above, as NaN compares false against either bound and would slip through.
        if (!out_of_range &&
            (value < spec.least || value > spec.most || (spec.flag() && value != 0 && value != 1) ||
             (spec.kind == FieldKind::whole && value != std::trunc(value)))) {
            out_of_range = Refused{Refusal::malformed, position};
        }
        // Stored even when out of range, because the start-up test after the loop reads the time
        // and altitude from the packet.
        packet.values[i] = value;
        const bool last = i + 1 == count;
        if (comma == std::string_view::npos) {
            // The line ended early. The position given is that of the last value present, not of
            // the first one missing.
            if (!last) return Refused{Refusal::short_packet, position};
            break;
        }
        // A comma after the last value is enough to refuse the line, even with nothing behind it.
        if (last) return Refused{Refusal::malformed, position + 1};  // more fields than ours
        line.remove_prefix(comma + 1);
    }
    // Must come before the range result is used: -9999 ft lies below the altitude's least of
    // -2000, so a start-up line has already been marked out of range and would otherwise be
    // counted as malformed. Lines that are cut short or hold a word that is no number never get
    // this far.
    if (packet[Field::elapsed_s] == 0 || packet[Field::altitude_ft] == startup_altitude_ft) {
        return Refused{Refusal::starting};
    }
    // The line is complete and not a start-up line here, so a value outside its bounds now refuses
    // the whole packet; none is clamped or dropped alone.
    if (out_of_range) return *out_of_range;
    return packet;
}

}  // namespace orvex::flightgear
