// Five-digit altitude readouts: "%5.0f ft" within 8 characters, bare digits within 5.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gauges/common/altitude_readout.h"

namespace {

// Eight characters are five for the number, its sign included, and three for " ft", so both "99999
// ft" and "-9999 ft" fill the readout exactly. Buffers add one for the terminator.
constexpr size_t readout_chars = 8;

struct ReadoutCase {
    double altitude_ft;
    const char* expected;
};

class AltitudeReadout : public testing::TestWithParam<ReadoutCase> {};

// The buffer is exactly as long as the widest text, so a sixth digit would push the unit out and
// the comparison would fail.
TEST_P(AltitudeReadout, Formats) {
    const ReadoutCase& c = GetParam();
    char text[readout_chars + 1];
    format_altitude_readout(text, sizeof text, c.altitude_ft, " ft");
    EXPECT_EQ(std::string(text), c.expected) << c.altitude_ft;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AltitudeReadout,
    testing::Values(ReadoutCase{0.0, "    0 ft"}, ReadoutCase{-1200.0, "-1200 ft"},
                    ReadoutCase{1234.6, " 1235 ft"}, ReadoutCase{99999.0, "99999 ft"},
                    // Beyond five digits the readout holds its end value.
                    ReadoutCase{99999.6, "99999 ft"}, ReadoutCase{100000.0, "99999 ft"},
                    ReadoutCase{1e12, "99999 ft"}, ReadoutCase{-9999.4, "-9999 ft"},
                    ReadoutCase{-10000.0, "-9999 ft"}));

// The autopilot's held altitude: the same digits without a unit, within 5 characters.
TEST(AltitudeReadout, BareDigitsKeepToFiveCharacters) {
    // Without a unit the number's five characters are the whole text, so -12000 has to stop at
    // "-9999", with the sign taking one of them.
    constexpr size_t display_chars = 5;
    const ReadoutCase cases[] = {{25000.0, "25000"},  {99999.0, "99999"},  {100000.0, "99999"},
                                 {123456.0, "99999"}, {-12000.0, "-9999"}, {450.4, "  450"}};
    for (const ReadoutCase& c : cases) {
        char text[display_chars + 1];
        format_altitude_readout(text, sizeof text, c.altitude_ft, "");
        EXPECT_EQ(std::string(text), c.expected) << c.altitude_ft;
    }
}

TEST(AltitudeReadout, NeverWritesPastItsBuffer) {
    char text[8];
    std::memset(text, '#', sizeof text);
    // The size passed is smaller than the array, which leaves bytes behind it to inspect: four
    // digits and the terminator fill indices 0 to 4, and index 5 must keep its '#'.
    format_altitude_readout(text, 5, 12345.0, " ft");
    EXPECT_STREQ(text, "1234");
    EXPECT_EQ(text[5], '#');
}

}  // namespace
