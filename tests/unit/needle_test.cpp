// Needle directions from calibration tables: at, between and beyond entries.
#include "geometry/needle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orvex {
namespace {

// The expected angle is not reduced to one turn. A needle past its table may stand at 360 or -45,
// and 360 must not come back as 0, or the needle's movement would jump.
struct NeedleCase {
    const char* what;
    std::vector<NONLINEARITY> table;
    PIXPOINT pivot;
    double value;
    double expected_deg;  // continuous, clockwise from up
};

class NeedleAngle : public testing::TestWithParam<NeedleCase> {};

TEST_P(NeedleAngle, PointsWhereTheTableSays) {
    const NeedleCase& c = GetParam();
    // The tolerance absorbs rounding in the trigonometry and interpolation; what names the failing
    // row.
    EXPECT_NEAR(needle_angle_deg(c.table, c.pivot, c.value), c.expected_deg, 1e-9) << c.what;
}

// Points straight up, right, down and left of a pivot at (100,100).
const std::vector<NONLINEARITY> quarter_table = {
    {100, 0, 0, 0}, {200, 100, 10, 0}, {100, 200, 20, 0}, {0, 100, 30, 0}};
// An entry is a point's x and y followed by the value there. Up at 50 and down at 0 is a half turn
// over 50 units, or 3.6 degrees a unit, so 25 lies at 90 and -250 at 300 * 3.6 = 1080.
const std::vector<NONLINEARITY> descending_table = {{100, 0, 50, 0}, {100, 200, 0, 0}};
// The last two entries share a point, so the final segment has no turn to carry on: 500 stays at
// 90 degrees.
const std::vector<NONLINEARITY> held_end = {{100, 0, 0, 0}, {200, 100, 10, 0}, {200, 100, 20, 0}};
// The same trick at the low end. Between 0 and 10 the needle goes from down (180) to left (270),
// so 5 gives 225.
const std::vector<NONLINEARITY> same_start = {{100, 200, -1, 0}, {100, 200, 0, 0}, {0, 100, 10, 0}};

// Beyond the ends, the slope of the nearest segment continues: the quarter table's last one turns
// 90 degrees in 10 units, so 40 lands on 270 + 90 = 360. Without a table the angle is 90 plus the
// value.
INSTANTIATE_TEST_SUITE_P(
    Tables, NeedleAngle,
    testing::Values(
        NeedleCase{"first entry", quarter_table, {100, 100}, 0, 0},
        NeedleCase{"an entry", quarter_table, {100, 100}, 20, 180},
        NeedleCase{"between entries", quarter_table, {100, 100}, 15, 135},
        NeedleCase{"beyond the last entry carries on", quarter_table, {100, 100}, 40, 360},
        NeedleCase{"before the first entry carries on", quarter_table, {100, 100}, -5, -45},
        NeedleCase{"descending values, at the top", descending_table, {100, 100}, 50, 0},
        NeedleCase{"descending values, between", descending_table, {100, 100}, 25, 90},
        NeedleCase{"descending values, beyond the low end", descending_table, {100, 100}, -50, 360},
        NeedleCase{
            "half-turn two points turn on for ever", descending_table, {100, 100}, -250, 1080},
        NeedleCase{"repeated end point holds the needle", held_end, {100, 100}, 500, 90},
        NeedleCase{"repeated start point holds below", same_start, {100, 100}, -100, 180},
        NeedleCase{"repeated start point, between", same_start, {100, 100}, 5, 225},
        NeedleCase{"no table: value degrees from pointing right", {}, {0, 0}, 30, 120}));

// The turn is measured clockwise from the first direction to the second, never the short way
// round: 10 to 350 is 340, not -20. Opposite directions therefore give +180 in either order.
TEST(NeedleGeometry, OppositePointsTurnHalfClockwise) {
    EXPECT_DOUBLE_EQ(clockwise_turn_deg(90, 270), 180);
    EXPECT_DOUBLE_EQ(clockwise_turn_deg(270, 90), 180);
    EXPECT_DOUBLE_EQ(clockwise_turn_deg(350, 10), 20);
    EXPECT_DOUBLE_EQ(clockwise_turn_deg(10, 350), 340);
}

// Screen y grows downward, so a target with a y of -1 is above the pivot.
TEST(NeedleGeometry, DirectionsOnScreen) {
    EXPECT_DOUBLE_EQ(direction_deg(0, 0, 0, -1), 0);    // up
    EXPECT_DOUBLE_EQ(direction_deg(0, 0, 1, 0), 90);    // right
    EXPECT_DOUBLE_EQ(direction_deg(0, 0, 0, 1), 180);   // down
    EXPECT_DOUBLE_EQ(direction_deg(0, 0, -1, 0), 270);  // left
    EXPECT_DOUBLE_EQ(normalized_deg(-90), 270);
    EXPECT_DOUBLE_EQ(normalized_deg(720), 0);
}

// The reduction's short cuts within a turn of the range give fmod's result to the bit, at
// the edges where a sum could round or keep a sign.
TEST(NeedleGeometry, ReductionAsFmodToTheBit) {
    // std::fmod keeps the sign of its argument, so a negative remainder needs one turn added.
    const auto by_fmod = [](double angle) {
        double reduced = std::fmod(angle, 360.0);
        if (reduced < 0) reduced += 360.0;
        // Adding 360 to a tiny negative such as -1e-17 rounds to exactly 360, which would lie
        // outside the half-open range, so it becomes 0.
        return reduced >= 360.0 ? 0.0 : reduced;
    };
    for (const double angle :
         {-360.0, std::nextafter(-360.0, 0.0), -359.5, -90.25, -1e-300, -1e-17, -0.0, 0.0,
          std::nextafter(360.0, 0.0), 360.0, std::nextafter(360.0, 720.0), 540.125,
          std::nextafter(720.0, 0.0), 720.0, 1000.5, -1000.5}) {
        // Names the angle in any failure below, since the loop shares its assertions between the
        // inputs.
        SCOPED_TRACE(angle);
        const double reduced = normalized_deg(angle);
        // Bits are compared because == holds 0.0 and -0.0 equal. An angle already in range must
        // come back untouched, -0.0 included, while -360 goes through fmod and gives -0.0, which
        // is not below 0 and so keeps its sign.
        EXPECT_EQ(std::bit_cast<uint64_t>(reduced),
                  std::bit_cast<uint64_t>(angle >= 0.0 && angle < 360.0 ? angle : by_fmod(angle)));
        EXPECT_TRUE(reduced >= 0.0 && reduced < 360.0);
    }
}

}  // namespace
}  // namespace orvex
