// The green altitude readout: "%5.0f ft", held within the element's 8 characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gauges/common/altitude_readout.h"

namespace {

constexpr size_t readout_chars = 8;

struct ReadoutCase {
    double altitude_ft;
    const char* expected;
};

class AltitudeReadout : public testing::TestWithParam<ReadoutCase> {};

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

TEST(AltitudeReadout, NeverWritesPastItsBuffer) {
    char text[8];
    std::memset(text, '#', sizeof text);
    format_altitude_readout(text, 5, 12345.0, " ft");
    EXPECT_STREQ(text, "1234");
    EXPECT_EQ(text[5], '#');
}

}  // namespace
