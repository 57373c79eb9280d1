// The calibrated-airspeed computation: both pitot branches and the supersonic iteration.
#include <gtest/gtest.h>

#include <cmath>

#include "gauges/flight/speed_instruments.h"

namespace {

constexpr double sea_level_mbar = 1013.25;

struct CasCase {
    const char* what;
    double mach;
    double pressure_mbar;
    double expected_kt;
    double tolerance_kt;
};

class CalibratedAirspeed : public testing::TestWithParam<CasCase> {};

TEST_P(CalibratedAirspeed, FromMachAndPressure) {
    const CasCase& c = GetParam();
    EXPECT_NEAR(calibrated_airspeed_kt_from(c.mach, c.pressure_mbar), c.expected_kt, c.tolerance_kt)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalibratedAirspeed,
    testing::Values(CasCase{"Mach 0 at sea level", 0.0, sea_level_mbar, 0.0, 0.0},
                    CasCase{"Mach 0.8 with zero pressure", 0.8, 0.0, 0.0, 0.0},
                    CasCase{"Mach 0.5 at sea level", 0.5, sea_level_mbar, 330.74, 0.01},
                    // Mach 1 takes the supersonic pitot branch, lands just above 661.48 and the
                    // iteration returns its starting estimate.
                    CasCase{"exactly Mach 1 at sea level", 1.0, sea_level_mbar, 661.48, 0.0},
                    CasCase{"Mach 1.2 at sea level", 1.2, sea_level_mbar, 793.7, 0.05},
                    // Mach 2 at the tropopause is about 703 kt calibrated.
                    CasCase{"Mach 2 at 36,000 ft", 2.0, 227.3, 703.4, 0.5}));

TEST(CalibratedAirspeed, BranchesMeetAtMachOne) {
    // Both pitot relations give the same impact-pressure ratio at Mach 1, so calibrated
    // airspeed is continuous there.
    const double below = calibrated_airspeed_kt_from(std::nextafter(1.0, 0.0), sea_level_mbar);
    const double at = calibrated_airspeed_kt_from(1.0, sea_level_mbar);
    EXPECT_NEAR(below, at, 1e-4);
}

TEST(CalibratedAirspeed, ExactlyTheSpeedOfSoundIsReturnedAsIs) {
    // Find the pressure whose subsonic result is exactly 661.48 kt at Mach 0.9.
    const double ratio_09 = std::pow(1.0 + 0.81 / 5.0, 3.5) - 1.0;
    double pressure = (std::pow(1.2, 3.5) - 1.0) / ratio_09 * sea_level_mbar;
    for (int i = 0; i < 200 && calibrated_airspeed_kt_from(0.9, pressure) != 661.48; ++i) {
        pressure = calibrated_airspeed_kt_from(0.9, pressure) < 661.48
                       ? std::nextafter(pressure, 1e9)
                       : std::nextafter(pressure, 0.0);
    }
    EXPECT_EQ(calibrated_airspeed_kt_from(0.9, pressure), 661.48);
}

TEST(CalibratedAirspeed, StepBoundGivesFailureValue) {
    // Mach 1.2 at sea level converges in some 36 steps: a bound that cuts it short
    // fails, and a bound reached on the very step that converges fails too.
    int needed = 1;
    while (calibrated_airspeed_kt_from(1.2, sea_level_mbar, needed) == -1.0 && needed < 1000) {
        ++needed;
    }
    EXPECT_GT(needed, 20);
    EXPECT_LT(needed, 60);
    EXPECT_EQ(calibrated_airspeed_kt_from(1.2, sea_level_mbar, needed - 1), -1.0);
    EXPECT_NEAR(calibrated_airspeed_kt_from(1.2, sea_level_mbar, needed), 793.7, 0.05);
    EXPECT_EQ(calibrated_airspeed_kt_from(1.2, sea_level_mbar, 1), -1.0);
}

}  // namespace
