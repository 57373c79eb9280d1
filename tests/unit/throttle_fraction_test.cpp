// The throttle lever's click: the fraction of full power for a height in its slot.
#include "gauges/controls/throttle.h"

#include <gtest/gtest.h>

namespace {

struct FractionCase {
    double y;
    double h;
    double fraction;
};

TEST(ThrottleQuadrantFraction, RunsFromFullAtTheTopToIdleAtTheBottom) {
    const FractionCase cases[] = {
        {0, 329, 1.0},           {164, 329, 165.0 / 329.0},
        {328, 329, 1.0 / 329.0}, {329, 329, 0.0},  // the bottom edge
        {400, 329, 0.0},                           // below the slot: idle, never negative
        {-10, 329, 1.0},                           // above it: full, never more
    };
    for (const FractionCase& c : cases) {
        EXPECT_NEAR(throttle_quadrant_fraction(c.y, c.h), c.fraction, 1e-12) << "y " << c.y;
    }
}

}  // namespace
