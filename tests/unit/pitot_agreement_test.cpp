// The model's pitot-static air data and the calibrated-airspeed gauge's own relations
// (each with its figure for the sea-level speed of sound) give the same airspeed: what the
// host publishes as indicated airspeed and what the gauge derives from Mach and static
// pressure agree within 0.1 kt over Mach 0.3 to 2.0, subsonic and supersonic, up high.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gauges/flight/speed_instruments.h"
#include "host/core/sim/atmosphere.h"

namespace {

TEST(PitotAgreement, ModelAndGaugeWithinATenthOfAKnotFromMach03To20) {
    double worst_kt = 0;
    for (const double altitude_ft :
         {0.0, 10000.0, 25000.0, orvex::atmosphere::tropopause_ft, 45000.0, 60000.0}) {
        const double pressure_mbar = orvex::atmosphere::standard_at(altitude_ft).pressure_mbar;
        for (int hundredths = 30; hundredths <= 200; ++hundredths) {
            const double mach = hundredths / 100.0;
            const double model_kt = orvex::atmosphere::calibrated_airspeed_kt(
                orvex::atmosphere::impact_pressure_mbar(mach, pressure_mbar));
            const double gauge_kt = calibrated_airspeed_kt_from(mach, pressure_mbar);
            ASSERT_GT(gauge_kt, 0) << "Mach " << mach << " at " << altitude_ft << " ft";
            EXPECT_NEAR(gauge_kt, model_kt, 0.1)
                << "Mach " << mach << " at " << altitude_ft << " ft";
            worst_kt = std::max(worst_kt, std::fabs(gauge_kt - model_kt));
        }
    }
    RecordProperty("worst_difference_kt", std::to_string(worst_kt));  // 0.055 kt
}

}  // namespace
