// Lines of the FlightGear protocol for tests: a jet in a cruise climb, written field by
// field in the shortest form that reads back exactly.
#pragma once

#include <array>
#include <charconv>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/core/sim/flightgear_packet.h"

namespace orvex::flightgear::lines {

using Values = std::array<double, field_count>;

inline Values typical_values() {
    return {100.0, 48.7, 2.1, 12000, 2.5, -10, 250, 249, 350, 420, 0.68, 25, 1.1, -1.5, 0, 0.8, 92,
            95, 1100, 45, 800, 100, 100, 300, 300, 150, 150, 120, 120, 400, 400, 160, 160, 0, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 28,
            // paused, trims
            0, 0.05, 0, -0.02,
            // NAV1: 113.60 MHz in range, needle, TO, no localiser, no glide slope, DME 10 nm
            113.6, 1, 0.25, 1, 0, 0, 0, 0, 1, 18520,
            // NAV2: 110.30 MHz, out of range
            110.3, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            // COM1, ADF 344 kHz in range at 30 degrees, transponder 7000, altimeter
            121.5, 344, 1, 30, 7000, 1013.25};
}

inline std::vector<std::string> words_of(const Values& values) {
    std::vector<std::string> words;
    for (const double value : values) {
        std::array<char, 32> text{};
        const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
        words.emplace_back(text.data(), written.ptr);
    }
    return words;
}

// "ORVEX2,w1,w2,...", no line end.
inline std::string join(const std::vector<std::string>& words) {
    std::string line(protocol_tag);
    for (const std::string& word : words) line += "," + word;
    return line;
}

inline std::string line_of(const Values& values) { return join(words_of(values)); }

// What lets FlightGear read a protocol file of ours: text, comma-separated, a line at a
// time (FlightGear reads its input a line at a time: the separator ends in a newline), and
// an XML comment without a double hyphen (FlightGear would not read the file).
inline void expect_readable_protocol_file(const std::string& text) {
    EXPECT_NE(text.find("<binary_mode>false</binary_mode>"), std::string::npos);
    EXPECT_NE(text.find("<var_separator>,</var_separator>"), std::string::npos);
    EXPECT_NE(text.find("<line_separator>newline</line_separator>"), std::string::npos);
    const size_t comment = text.find("<!--");
    ASSERT_NE(comment, std::string::npos);
    EXPECT_EQ(text.find("--", comment + 4), text.find("-->", comment + 4));
}

}  // namespace orvex::flightgear::lines
