// Radio navigation over a round earth: stations and receivers.
#include "host/core/sim/navigation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/core/sim/units.h"

namespace orvex::nav {

namespace {

// In nautical miles, so one degree of arc comes to about 60.04 nm; distance_nm and destination
// share it, so a station placed 10 nm out also measures 10 nm out.
constexpr double earth_radius_nm = 3440.065;
using units::ft_per_nm;
constexpr double rad = units::rad_per_deg;
// Full-scale deflections: a VOR's 10 degrees, a localiser's 2.5, a glide slope's 0.7.
constexpr double vor_full_scale_deg = 10.0;
constexpr double localizer_full_scale_deg = 2.5;
constexpr double glide_slope_full_scale_deg = 0.7;
constexpr double course_full_deflection = 127.0;
constexpr double glide_slope_full_deflection = 119.0;
// A glide slope is received ahead of the antenna within this angle of the course.
constexpr double glide_slope_sector_deg = 10.0;
constexpr double glide_slope_range_nm = 12.0;
constexpr double localizer_sector_deg = 35.0;
constexpr double adf_capture_tenths = 10.0;  // within 1 kHz

// Built once, on the first call, and kept for the life of the program, so the pointers and
// references handed out from it stay valid. The order matters: home_vor and home_ils pick their
// stations by index 0 and 1.
const std::array<Station, 3>& station_table() {
    static const std::array<Station, 3> table = [] {
        const double reciprocal = runway_heading_true_deg + 180.0;
        Station vor;
        vor.kind = StationKind::vor_dme;
        vor.ident = "ORX";
        vor.frequency = 113600;
        // The reciprocal is 322 degrees, so the VOR lies 10 nm from the threshold on a true
        // bearing of 282.
        vor.position = destination(runway_threshold, reciprocal - 40.0, 10.0);
        vor.range_nm = 130.0;
        vor.has_dme = true;

        Station ils;
        ils.kind = StationKind::localizer;
        ils.ident = "IOX";
        ils.frequency = 110300;
        // The localiser stands beyond the runway's far end, the glide slope 300 m in.
        ils.position = destination(runway_threshold, runway_heading_true_deg,
                                   (runway_length_m + 300.0) / 1852.0);
        ils.glide_slope_position =
            destination(runway_threshold, runway_heading_true_deg, 300.0 / 1852.0);
        ils.glide_slope_deg = 3.0;
        // 142 true less 2 of variation gives a front course of 140 magnetic, the frame receive_nav
        // compares in.
        ils.course_mag_deg = runway_heading_true_deg - magnetic_variation_deg;
        ils.range_nm = 25.0;
        ils.has_dme = true;

        Station ndb;
        ndb.kind = StationKind::ndb;
        ndb.ident = "OX";
        ndb.frequency = 3440;
        // Four miles out on the approach side, so an aircraft inbound on the centreline passes
        // over it before the threshold.
        ndb.position = destination(runway_threshold, reciprocal, 4.0);
        ndb.range_nm = 75.0;
        return std::array<Station, 3>{vor, ils, ndb};
    }();
    return table;
}

// The 100 ft under each root keep a little range at ground level: at or below the station it gives
// 1.23 * (10 + 10) = 24.6 nm, and at 10,000 ft about 136 nm, where the VOR's own 130 nm becomes
// the limit.
double line_of_sight_nm(double altitude_ft, double station_elevation_ft) {
    return 1.23 * (std::sqrt(std::max(altitude_ft - station_elevation_ft, 0.0) + 100.0) +
                   std::sqrt(100.0));
}

// DME distance runs along the sloping line, so about 6,076 ft above a station it reads 1 nm, not
// zero.
double slant_nm(const Station& station, const Position& at) {
    const double ground = distance_nm(at.point, station.position);
    const double height = (at.altitude_ft - station.elevation_ft) / ft_per_nm;
    return std::sqrt(ground * ground + height * height);
}

}  // namespace

double signed_angle_deg(double angle_deg) {
    // fmod keeps the sign of its dividend, hence the correction below. 350 becomes 530, then 170,
    // then -10; exactly 180 comes out as -180.
    double a = std::fmod(angle_deg + 180.0, 360.0);
    if (a < 0) a += 360.0;
    return a - 180.0;
}

double heading_angle_deg(double angle_deg) {
    double a = std::fmod(angle_deg, 360.0);
    if (a < 0) a += 360.0;
    // A tiny negative angle plus 360 can round to 360.0 itself, which would break the half-open
    // range.
    return a >= 360.0 ? 0.0 : a;
}

double distance_nm(GeoPoint from, GeoPoint to) {
    const double lat1 = from.lat_deg * rad;
    const double lat2 = to.lat_deg * rad;
    const double dlat = lat2 - lat1;
    const double dlon = (to.lon_deg - from.lon_deg) * rad;
    const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dlon / 2) * std::sin(dlon / 2);
    // Rounding can lift the root just above 1 for points on opposite sides of the earth, and asin
    // would then return NaN.
    return 2.0 * earth_radius_nm * std::asin(std::min(1.0, std::sqrt(h)));
}

double bearing_deg(GeoPoint from, GeoPoint to) {
    const double lat1 = from.lat_deg * rad;
    const double lat2 = to.lat_deg * rad;
    const double dlon = (to.lon_deg - from.lon_deg) * rad;
    // y is the eastward part and x the northward one; atan2 takes the quadrant from their signs,
    // and its negative western angles are folded into 0 to 360 on return.
    const double y = std::sin(dlon) * std::cos(lat2);
    const double x =
        std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dlon);
    return heading_angle_deg(std::atan2(y, x) / rad);
}

GeoPoint destination(GeoPoint from, double bearing, double distance) {
    const double lat1 = from.lat_deg * rad;
    const double lon1 = from.lon_deg * rad;
    const double d = distance / earth_radius_nm;
    const double b = bearing * rad;
    const double lat2 =
        std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(b));
    // The longitude is not folded back into 180 east or west; distance_nm and bearing_deg use it
    // only inside sines and cosines, where whole turns drop out.
    const double lon2 = lon1 + std::atan2(std::sin(b) * std::sin(d) * std::cos(lat1),
                                          std::cos(d) - std::sin(lat1) * std::sin(lat2));
    return {lat2 / rad, lon2 / rad};
}

std::span<const Station> stations() { return station_table(); }
const Station& home_vor() { return station_table()[0]; }
const Station& home_ils() { return station_table()[1]; }

const Station* nav_station_on(int32_t khz) {
    for (const Station& station : station_table()) {
        // NDBs are passed over because their frequencies are in another unit. The match is exact,
        // without the tolerance receive_adf allows, and null means no station, which receive_nav
        // accepts.
        if (station.kind != StationKind::ndb && station.frequency == khz) return &station;
    }
    return nullptr;
}

NavIndication receive_nav(const Station* station, const Position& at,
                          double selected_course_mag_deg) {
    NavIndication shown;
    if (station == nullptr) return shown;
    const double ground_nm = distance_nm(at.point, station->position);
    // The shorter of the station's range and the line of sight counts, so a low aircraft loses the
    // VOR well inside 130 nm.
    const double range =
        std::min(station->range_nm, line_of_sight_nm(at.altitude_ft, station->elevation_ft));
    if (ground_nm > range) return shown;
    const double radial =
        heading_angle_deg(bearing_deg(station->position, at.point) - magnetic_variation_deg);
    // Radial and DME are filled in before the localiser's sector is checked, so outside that
    // sector they still show while received stays false.
    shown.radial_mag_deg = radial;
    if (station->has_dme) {
        shown.dme_received = true;
        shown.dme_nm = slant_nm(*station, at);
    }
    if (station->kind == StationKind::localizer) {
        // The localiser is heard in its front sector; the aircraft approaching on the
        // course has the antenna ahead, on the course's bearing.
        const double to_station = heading_angle_deg(radial + 180.0);
        // On the centreline the radial is 320, the bearing to the station 140 and the offset 0.
        // Right of the course the bearing falls to 139, say: -1 / 2.5 * 127 = -50.8, the course to
        // the left.
        const double off = signed_angle_deg(to_station - station->course_mag_deg);
        if (std::abs(off) > localizer_sector_deg) return shown;
        shown.received = true;
        shown.localizer = true;
        shown.to_from = 1;
        shown.course_deviation = std::clamp(off / localizer_full_scale_deg * course_full_deflection,
                                            -course_full_deflection, course_full_deflection);
        const double gs_nm = distance_nm(at.point, station->glide_slope_position);
        const double gs_bearing = heading_angle_deg(
            bearing_deg(at.point, station->glide_slope_position) - magnetic_variation_deg);
        const double gs_off = signed_angle_deg(gs_bearing - station->course_mag_deg);
        // Measured from the glide slope's own antenna. Once past it the bearing swings round by
        // about 180 degrees, and the sector test drops the signal.
        if (gs_nm <= glide_slope_range_nm && std::abs(gs_off) <= glide_slope_sector_deg) {
            shown.glide_slope_received = true;
            const double height_ft = at.altitude_ft - station->elevation_ft;
            const double angle_deg = std::atan2(height_ft, std::max(gs_nm * ft_per_nm, 1.0)) / rad;
            // Positive when the aircraft is above the path. At 5 nm and 1,700 ft the angle is
            // about 3.2 degrees, 0.2 above the path, which gives about +34.
            shown.glide_slope_deviation =
                std::clamp((angle_deg - station->glide_slope_deg) / glide_slope_full_scale_deg *
                               glide_slope_full_deflection,
                           -glide_slope_full_deflection, glide_slope_full_deflection);
        }
        return shown;
    }
    shown.received = true;
    const double from_off = signed_angle_deg(radial - selected_course_mag_deg);
    double deviation_deg = 0;
    // The side of the station decides the sign. With course 090, radial 095 shows FROM and -5
    // degrees (-63.5), while radial 275 shows TO and +5 degrees (+63.5); heading along the course,
    // the needle points to the course in both cases.
    if (std::abs(from_off) < 90.0) {
        shown.to_from = 2;
        deviation_deg = -from_off;
    } else {
        shown.to_from = 1;
        deviation_deg = signed_angle_deg(radial + 180.0 - selected_course_mag_deg);
    }
    shown.course_deviation = std::clamp(deviation_deg / vor_full_scale_deg * course_full_deflection,
                                        -course_full_deflection, course_full_deflection);
    return shown;
}

AdfIndication receive_adf(int32_t tenths_khz, const Position& at) {
    AdfIndication shown;
    for (const Station& station : station_table()) {
        if (station.kind != StationKind::ndb) continue;
        // Exactly 1 kHz off still counts: 3430 to 3450 all hear the NDB on 3440.
        if (std::abs(station.frequency - tenths_khz) > adf_capture_tenths) continue;
        if (distance_nm(at.point, station.position) > station.range_nm) continue;
        shown.received = true;
        // Both angles are true, so variation plays no part. Bearing 010 on heading 350 gives -340,
        // folded to 20 degrees right of the nose.
        shown.relative_bearing_deg =
            heading_angle_deg(bearing_deg(at.point, station.position) - at.heading_true_deg);
        return shown;
    }
    return shown;
}

}  // namespace orvex::nav
