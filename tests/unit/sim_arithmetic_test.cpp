// The aircraft model's pure arithmetic: the standard atmosphere and the pitot, radio
// frequencies in their BCD encodings with the radios' steps, and the receivers' geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "host/core/sim/atmosphere.h"
#include "host/core/sim/navigation.h"
#include "host/core/sim/radio_encoding.h"

namespace {

using namespace orvex;

TEST(StandardAtmosphere, KnownLevels) {
    struct Level {
        double altitude_ft, temperature_k, pressure_mbar, density_kg_m3;
    };
    // 36,089.24 ft is the tropopause, where the falling temperature of the lower layer meets the
    // constant 216.65 K above, so the rows cover both layers and their border.
    for (const Level& l :
         {Level{0, 288.15, 1013.25, 1.225}, Level{10000, 268.34, 696.8, 0.9046},
          Level{36089.24, 216.65, 226.32, 0.3639}, Level{50000, 216.65, 116.0, 0.1865}}) {
        const atmosphere::Layer layer = atmosphere::standard_at(l.altitude_ft);
        EXPECT_NEAR(layer.temperature_k, l.temperature_k, 0.01) << l.altitude_ft;
        // Pressure and density get relative tolerances because they shrink with height: 0.1
        // percent is about 1 mbar at sea level but 0.12 mbar at 50,000 ft.
        EXPECT_NEAR(layer.pressure_mbar, l.pressure_mbar, l.pressure_mbar * 1e-3) << l.altitude_ft;
        EXPECT_NEAR(layer.density_kg_m3, l.density_kg_m3, l.density_kg_m3 * 2e-3) << l.altitude_ft;
        // The pressure altitude is the inverse, in both layers.
        EXPECT_NEAR(atmosphere::pressure_altitude_ft(layer.pressure_mbar), l.altitude_ft, 0.5);
    }
    // The speed of sound goes with the square root of the temperature: 661.48 x sqrt(216.65 /
    // 288.15) is about 573.6 kt.
    EXPECT_NEAR(atmosphere::standard_at(0).sound_speed_kt, 661.48, 0.01);
    EXPECT_NEAR(atmosphere::standard_at(40000).sound_speed_kt, 573.6, 0.2);
}

TEST(StandardAtmosphere, PitotOnBothSidesOfMachOne) {
    // The isentropic and the Rayleigh impact pressures meet at Mach 1.
    const double below = atmosphere::impact_pressure_mbar(1.0, 500.0);
    // The smallest useful step past Mach 1 selects the other formula. Both should give 500 x
    // (1.2^3.5 - 1), about 446.5 mbar, so a jump between them would show.
    const double above = atmosphere::impact_pressure_mbar(1.0 + 1e-9, 500.0);
    EXPECT_NEAR(below, above, 1e-3);
    struct Case {
        double altitude_ft, tas_kt, mach, indicated_kt, tolerance_kt;
    };
    // At sea level the indicated speed equals the true speed, below and above Mach 1. At the
    // tropopause Mach 2 is 1147.7 kt true but 702.6 indicated. The row at rest has a tolerance of
    // 0, so it must give exactly zero and no NaN.
    for (const Case& c : {Case{0, 330.74, 0.5, 330.74, 0.01}, Case{0, 661.48, 1.0, 661.48, 0.01},
                          Case{0, 793.78, 1.2, 793.7, 0.1}, Case{36089.24, 1147.7, 2.0, 702.6, 0.2},
                          Case{36089.24, 0, 0, 0, 0}}) {
        const AirData air = standard_air_data(c.altitude_ft, c.tas_kt);
        EXPECT_NEAR(air.mach, c.mach, 1e-3) << c.tas_kt;
        EXPECT_NEAR(air.indicated_airspeed_kt, c.indicated_kt, c.tolerance_kt) << c.tas_kt;
    }
}

TEST(RadioEncoding, BcdBothWays) {
    EXPECT_EQ(radio::bcd_of(1095), 0x1095u);
    EXPECT_EQ(radio::decimal_of_bcd(0x1095), 1095u);
    EXPECT_EQ(radio::decimal_of_bcd(0x00af), 99u);  // groups above 9 read as 9
    // The leading 1 of the megahertz is dropped and four digits are kept: 110.950 MHz becomes
    // 1095. In 118.025 the final 5 has no place and is cut off, not rounded.
    EXPECT_EQ(radio::frequency_bcd(110950), 0x1095u);
    EXPECT_EQ(radio::frequency_bcd(108000), 0x0800u);
    EXPECT_EQ(radio::frequency_bcd(118025), 0x1802u);  // two decimals kept
    EXPECT_EQ(radio::frequency_bcd(136975), 0x3697u);
    // ADF frequencies are in tenths of a kilohertz and need two words. 3445 is 344.5 kHz: 0x0344
    // holds hundreds, tens and units, and 0x005 the tenth. For 1750.0 kHz the thousands digit goes
    // into the second word, as 0x100.
    EXPECT_EQ(radio::adf_frequency_bcd(3445), 0x0344u);
    EXPECT_EQ(radio::adf_thousands_and_tenths(3445), 0x005u);
    EXPECT_EQ(radio::adf_frequency_bcd(17500), 0x0750u);
    EXPECT_EQ(radio::adf_thousands_and_tenths(17500), 0x100u);
    EXPECT_EQ(radio::adf_tenths_of_event(0x4100), 4100);
    // An event value above the band is held at its top.
    EXPECT_EQ(radio::adf_tenths_of_event(0x99999), radio::adf_highest_tenths);
    EXPECT_EQ(radio::transponder_bcd(7000), 0x7000u);
}

TEST(RadioEncoding, Steps) {
    // The field from holds the result of the step and to the expected value: the functions have
    // already run when the table is built.
    struct Step {
        const char* what;
        int32_t from, to;
    };
    // Each radio has its own rule at the edges. NAV whole and fraction wrap separately, so 110.95
    // goes to 110.00 and not to 111.00. COM channels carry into the megahertz and wrap between
    // 136.975 and 118.000. The ADF neither wraps nor overshoots: 17495 + 10 stops at 17500.
    const Step steps[] = {
        {"NAV whole up", radio::nav_whole_mhz_step(110950, 1), 111950},
        {"NAV whole up wraps", radio::nav_whole_mhz_step(117500, 1), 108500},
        {"NAV whole down wraps", radio::nav_whole_mhz_step(108050, -1), 117050},
        {"NAV fraction up", radio::nav_fraction_step(110900, 1), 110950},
        {"NAV fraction up wraps, no carry", radio::nav_fraction_step(110950, 1), 110000},
        {"NAV fraction down wraps", radio::nav_fraction_step(110000, -1), 110950},
        {"COM channel up carries", radio::com_channel_step(118975, 1), 119000},
        {"COM channel down carries", radio::com_channel_step(119000, -1), 118975},
        {"COM channel wraps at the top", radio::com_channel_step(136975, 1), 118000},
        {"COM channel wraps at the bottom", radio::com_channel_step(118000, -1), 136975},
        {"COM whole wraps", radio::com_whole_mhz_step(136500, 1), 118500},
        {"ADF tenth carries", radio::adf_step(4099, 1), 4100},
        {"ADF held at the top", radio::adf_step(17495, 10), 17500},
        {"ADF held at the bottom", radio::adf_step(2005, -10), 2000},
    };
    for (const Step& step : steps) EXPECT_EQ(step.from, step.to) << step.what;
    // Digit 0 is the leftmost. Transponder digits are octal and turn without a carry, so 7 goes up
    // to 0, 0 goes down to 7, and the neighbours stay as they are.
    EXPECT_EQ(radio::transponder_digit_step(0x7000, 0, 1), 0x0000u);
    EXPECT_EQ(radio::transponder_digit_step(0x7000, 3, -1), 0x7007u);
    EXPECT_EQ(radio::transponder_digit_step(0x1234, 2, 1), 0x1244u);
    EXPECT_EQ(radio::transponder_digit_step(0x1234, 4, 1), 0x1234u);  // no such digit
}

TEST(Navigation, GreatCircle) {
    const nav::GeoPoint origin{0, 0};
    EXPECT_NEAR(nav::distance_nm(origin, {1, 0}), 60.04, 0.05);
    EXPECT_NEAR(nav::bearing_deg(origin, {0, 1}), 90.0, 1e-9);
    // Destination is checked against distance and bearing, its inverses, so an error in the shared
    // geometry has to be caught by the two fixed values above.
    const nav::GeoPoint out = nav::destination(nav::runway_threshold, 222.0, 17.5);
    EXPECT_NEAR(nav::distance_nm(nav::runway_threshold, out), 17.5, 1e-6);
    EXPECT_NEAR(nav::bearing_deg(nav::runway_threshold, out), 222.0, 1e-6);
    // The signed form suits differences around zero, the heading form compass readings.
    EXPECT_DOUBLE_EQ(nav::signed_angle_deg(350), -10);
    EXPECT_DOUBLE_EQ(nav::heading_angle_deg(-10), 350);
}

// The VOR's deflection at known positions: on a radial of the station, off the selected
// course by a known angle, TO and FROM.
TEST(Navigation, VorDeflection) {
    const nav::Station& vor = nav::home_vor();
    struct Case {
        double radial_mag, course_mag, deviation;
        int to_from;
    };
    // Full scale is 127 at 10 degrees, so 5 degrees gives 63.5. To_from is 1 for TO and 2 for
    // FROM. Radial 95 with course 270 is 5 degrees off the reciprocal, which reverses the sign.
    // Radial 200 is 110 degrees from course 90, thus on the TO side and 70 degrees off the line,
    // and is held at 127.
    for (const Case& c : {Case{90, 90, 0, 2}, Case{95, 90, -63.5, 2}, Case{85, 90, 63.5, 2},
                          Case{95, 270, 63.5, 1}, Case{90, 100, 127, 2}, Case{200, 90, -127, 1}}) {
        // Radials are magnetic while destination takes a true bearing, hence the variation.
        const nav::GeoPoint at =
            nav::destination(vor.position, c.radial_mag + nav::magnetic_variation_deg, 20.0);
        const nav::NavIndication shown = nav::receive_nav(&vor, {at, 20000, 0}, c.course_mag);
        ASSERT_TRUE(shown.received);
        EXPECT_NEAR(shown.course_deviation, c.deviation, 0.05)
            << c.radial_mag << " " << c.course_mag;
        EXPECT_EQ(shown.to_from, c.to_from) << c.radial_mag << " " << c.course_mag;
        // DME measures the slant range: 20,000 ft is 3.29 nm, and with 20 nm along the ground that
        // makes about 20.27.
        EXPECT_NEAR(shown.dme_nm, std::hypot(20.0, 20000 / 6076.12), 0.01);
    }
    // Out of range: nothing.
    const nav::GeoPoint far = nav::destination(vor.position, 0, 200);
    // At 40,000 ft height is no obstacle, so it is the 200 nm that ends reception.
    EXPECT_FALSE(nav::receive_nav(&vor, {far, 40000, 0}, 0).received);
}

TEST(Navigation, IlsOnAndOffThePath) {
    const nav::Station& ils = nav::home_ils();
    const double inbound = nav::runway_heading_true_deg;
    // Six miles out on the centre line, on the 3-degree path: centred.
    const nav::GeoPoint on_line = nav::destination(ils.glide_slope_position, inbound + 180, 6.0);
    // The path rises from the glide slope's position, from which on_line was also measured, so the
    // height is tan(3 degrees) x 6 nm, about 1911 ft.
    const double on_path_ft = std::tan(3.0 * 3.14159265358979 / 180) * 6.0 * 6076.12;
    // The selected course is 0, far from needed here: on a localizer the deviation comes from the
    // beam and not from the course selector.
    nav::NavIndication shown = nav::receive_nav(&ils, {on_line, on_path_ft, inbound}, 0);
    ASSERT_TRUE(shown.localizer && shown.glide_slope_received);
    EXPECT_NEAR(shown.course_deviation, 0, 2.0);
    EXPECT_NEAR(shown.glide_slope_deviation, 0, 0.5);
    // Low: the path is above (the bar up, negative); high: below.
    EXPECT_LT(nav::receive_nav(&ils, {on_line, on_path_ft - 300, inbound}, 0).glide_slope_deviation,
              -50);
    // 300 ft at 6 nm is close to half a degree, enough for more than 50 units either way.
    EXPECT_GT(nav::receive_nav(&ils, {on_line, on_path_ft + 300, inbound}, 0).glide_slope_deviation,
              50);
    // Left of the centre line (looking in): the course is to the right.
    const nav::GeoPoint left = nav::destination(on_line, inbound - 90, 0.2);
    EXPECT_GT(nav::receive_nav(&ils, {left, on_path_ft, inbound}, 0).course_deviation, 40);
    // The NDB on the approach, dead ahead of an aircraft flying the centre line at 10 nm.
    const nav::GeoPoint ten_out = nav::destination(nav::runway_threshold, inbound + 180, 10.0);
    const nav::AdfIndication adf = nav::receive_adf(3440, {ten_out, 3000, inbound});
    ASSERT_TRUE(adf.received);
    // The angle is made signed first, since a bearing just left of the nose reads near 360 and
    // would miss 0.
    EXPECT_NEAR(nav::signed_angle_deg(adf.relative_bearing_deg), 0, 0.2);
    EXPECT_FALSE(nav::receive_adf(3600, {ten_out, 3000, inbound}).received);
}

}  // namespace
