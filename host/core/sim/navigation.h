// Radio navigation over a round earth: the stations near the home field (a VOR-DME, an
// ILS with localiser and glide slope, an NDB) and what a receiver tuned to one of them
// indicates at a position: deviations, TO/FROM, distance, relative bearing.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvex::nav {

struct GeoPoint {
    double lat_deg = 0;
    double lon_deg = 0;
};

[[nodiscard]] double distance_nm(GeoPoint from, GeoPoint to);
// The initial great-circle bearing, degrees true 0 to 360.
[[nodiscard]] double bearing_deg(GeoPoint from, GeoPoint to);
[[nodiscard]] GeoPoint destination(GeoPoint from, double bearing_deg, double distance_nm);
// An angle brought into [-180, 180).
[[nodiscard]] double signed_angle_deg(double angle_deg);
// An angle brought into [0, 360).
[[nodiscard]] double heading_angle_deg(double angle_deg);

enum class StationKind { vor_dme, localizer, ndb };

struct Station {
    StationKind kind = StationKind::vor_dme;
    std::string_view ident;
    // NAV stations in kilohertz (113600), NDBs in tenths of a kilohertz (3440).
    int32_t frequency = 0;
    GeoPoint position;
    double elevation_ft = 0;
    double range_nm = 0;
    // A localiser's front course, degrees magnetic; its glide slope's antenna and angle.
    double course_mag_deg = 0;
    GeoPoint glide_slope_position;
    double glide_slope_deg = 0;
    bool has_dme = false;
};

// Degrees east; magnetic = true - variation.
inline constexpr double magnetic_variation_deg = 2.0;

// The home field: runway 14 (142 degrees true) at sea level, and its stations.
inline constexpr GeoPoint runway_threshold{43.600, 1.400};
inline constexpr double runway_heading_true_deg = 142.0;
inline constexpr double runway_length_m = 3000.0;
inline constexpr double field_elevation_ft = 0.0;
[[nodiscard]] std::span<const Station> stations();
[[nodiscard]] const Station& home_vor();
[[nodiscard]] const Station& home_ils();

// Where the aircraft is, for the receivers.
struct Position {
    GeoPoint point;
    double altitude_ft = 0;
    double heading_true_deg = 0;
};

// What a NAV receiver shows.
struct NavIndication {
    bool received = false;
    bool localizer = false;
    // -127 (the course is far left) to +127 (far right).
    double course_deviation = 0;
    // -119 (the glide path is far above) to +119 (far below).
    double glide_slope_deviation = 0;
    bool glide_slope_received = false;
    // 0 none, 1 TO, 2 FROM.
    int to_from = 0;
    bool dme_received = false;
    double dme_nm = 0;
    // The bearing from the station, degrees magnetic (the radial).
    double radial_mag_deg = 0;
};

// The station a NAV receiver on that frequency hears, if any, and what it shows with the
// selected course (VOR) or its own course (localiser).
[[nodiscard]] const Station* nav_station_on(int32_t khz);
[[nodiscard]] NavIndication receive_nav(const Station* station, const Position& at,
                                        double selected_course_mag_deg);

struct AdfIndication {
    bool received = false;
    // Clockwise from the nose.
    double relative_bearing_deg = 0;
};
[[nodiscard]] AdfIndication receive_adf(int32_t tenths_khz, const Position& at);

}  // namespace orvex::nav
