// The rolling-drum arithmetic: digits hold, then roll over during the last span before a
// carry, for the parameter sets the altimeter, autopilot and DME drums declare.
#include <gtest/gtest.h>

#include "gauges/common/drums.h"

namespace {

struct DrumCase {
    const char* what;
    double value;
    double place_value;
    double roll_span;
    double modulus;
    double expected;
};

class DrumPosition : public testing::TestWithParam<DrumCase> {};

TEST_P(DrumPosition, HoldsThenRolls) {
    const DrumCase& c = GetParam();
    EXPECT_NEAR(drum_position(c.value, c.place_value, c.roll_span, c.modulus), c.expected, 1e-9)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Altimeter, DrumPosition,
    testing::Values(DrumCase{"1013.25 units", 1013.25, 1, 1, 10, 3.25},
                    DrumCase{"1013.25 tens", 1013.25, 10, 1, 100, 10},
                    DrumCase{"1013.25 hundreds", 1013.25, 100, 1, 1000, 0},
                    DrumCase{"1013.25 thousands", 1013.25, 1000, 1, 10000, 1000},
                    DrumCase{"1013 units exact", 1013.0, 1, 1, 10, 3},
                    DrumCase{"1019.5 tens half-way from 1 to 2", 1019.5, 10, 1, 100, 15},
                    DrumCase{"1009.5 tens half-way from 0 to 1", 1009.5, 10, 1, 100, 5},
                    DrumCase{"1009.5 hundreds hold", 1009.5, 100, 1, 1000, 0},
                    DrumCase{"999.5 hundreds half-way from 9 to 0", 999.5, 100, 1, 1000, 950},
                    DrumCase{"999.5 thousands half-way from 0 to 1", 999.5, 1000, 1, 10000, 500},
                    DrumCase{"negative value wraps into the travel", -0.5, 1, 1, 10, 9.5}));

INSTANTIATE_TEST_SUITE_P(
    ShortSpans, DrumPosition,
    testing::Values(DrumCase{"123.95 units with a tenth-degree span", 123.95, 1, 0.1, 10, 3.5},
                    DrumCase{"123.95 tens hold", 123.95, 10, 1, 100, 20},
                    DrumCase{"123.95 hundreds hold", 123.95, 100, 1, 1000, 100},
                    DrumCase{"29.95 nm units turn continuously", 29.95, 0.1, 0.1, 10, 9.95},
                    DrumCase{"29.95 nm tens half-way from 2 to 3", 29.95, 10, 0.1, 100, 25},
                    DrumCase{"999.99 nm hundreds rolling to 0", 999.99, 100, 0.1, 1000, 990},
                    DrumCase{"999.99 nm tens rolling to 0", 999.99, 10, 0.1, 100, 99},
                    DrumCase{"1000 nm reads 0", 1000, 100, 0.1, 1000, 0}));

// The element carries the parameters: x minimum and maximum are place value and span, and
// the larger y bound is the modulus whichever way the travel runs.
TEST(DrumPositionOf, ReadsTheParametersFromTheElement) {
    ELEMENT_MOVING_IMAGE_REC reversed{};
    reversed.min_x = 10;
    reversed.max_x = 1;
    reversed.min_y = 100;
    reversed.max_y = 0;
    EXPECT_NEAR(drum_position_of(&reversed, 1019.5), 15, 1e-9);

    ELEMENT_MOVING_IMAGE_REC forward{};
    forward.min_x = 1;
    forward.max_x = 0.1;
    forward.min_y = 0;
    forward.max_y = 10;
    EXPECT_NEAR(drum_position_of(&forward, 123.95), 3.5, 1e-9);
}

}  // namespace
