// The readers of the panel buttons' command language: keywords before a comment, numbers
// as atoi reads them but held at the 32-bit limits, panel and help names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "module/panel_commands.h"

namespace {

constexpr int32_t int_max = std::numeric_limits<int32_t>::max();
constexpr int32_t int_min = std::numeric_limits<int32_t>::min();

// The C library's atoi serves as the reference, but only for values that fit an int: beyond that
// range its behaviour is undefined, so the next test uses fixed expectations.
TEST(PanelCommands, NumbersInRangeReadAsAtoiReadsThem) {
    for (const char* text : {"0", "42", " \t\n\v\f\r+17x", "-0", "-12 34", "0009", "12abc", "abc",
                             "", "-", "+", "- 5", "2147483647", "-2147483648"}) {
        EXPECT_EQ(read_leading_int(text), std::atoi(text)) << '"' << text << '"';
    }
}

// Holding differs from wrapping: 4294967296 is 2^32 and would wrap to 0 in 32 bits, yet the
// largest value is expected. Text after the digits does not matter.
TEST(PanelCommands, NumbersBeyond32BitsHoldAtTheLimits) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"2147483648", int_max},        {"99999999999999999999999999", int_max},
        {"-2147483649", int_min},       {"-99999999999999999999999999", int_min},
        {"  +4294967296tail", int_max},
    };
    for (const auto& c : cases) EXPECT_EQ(read_leading_int(c.text), c.expected) << c.text;
    // A null text reads as 0, the same as text without digits.
    EXPECT_EQ(read_leading_int(nullptr), 0);
}

TEST(PanelCommands, KeywordsBeforeTheFirstCommentCharacter) {
    const char* text = "o10 t50";
    // The result points into the caller's text at the keyword letter itself, so the number begins
    // one character later.
    EXPECT_EQ(find_keyword(text, 't'), text + 4);
    EXPECT_EQ(find_keyword(text, 'c'), nullptr);
    // A slash, a hash or an apostrophe ends the search, even when it directly follows another
    // character.
    for (const char* commented : {"x/t50", "x#t50", "x't50"}) {
        EXPECT_EQ(find_keyword(commented, 't'), nullptr) << commented;
    }
    EXPECT_EQ(find_keyword(nullptr, 't'), nullptr);
    EXPECT_EQ(find_keyword("", 't'), nullptr);
    // A bound stops the search before it.
    EXPECT_EQ(find_keyword_before(text, text + 4, 't'), nullptr);
    // The bound is exclusive: the t sits at offset 4, so a bound of 4 hides it and 5 includes it.
    EXPECT_EQ(find_keyword_before(text, text + 5, 't'), text + 4);
}

// A missing or empty text gives -1, which keeps it apart from 0, the main panel's number and also
// the result for an unknown word such as RADIO. Known names may have text after them, so
// GPS_PANELS still gives 225; otherwise the leading number is read.
TEST(PanelCommands, PanelNamesAndNumbers) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"ANNUNCIATOR_PANEL", 125},
        {"ANNUNCIATOR2_PANEL", 150},
        {"IFR_MAIN_PANEL", 175},
        {"MAIN_PANEL c5", 0},
        {"GPS_PANELS", 225},
        {"  -7", -7},
        {"RADIO", 0},
        {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_panel_ident(c.text), c.expected) << c.text;
    EXPECT_EQ(parse_panel_ident(nullptr), -1);
}

// 0xA000 is 40960, the lowest number accepted, and anything lower gives 0. The comparison has to
// happen before a conversion to unsigned: -50000 would otherwise turn into 4294917296 and pass.
// Oversized numbers are first held at 2147483647.
TEST(PanelCommands, HelpNamesAndNumbersFrom0xA000) {
    const struct {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"TOGGLE_COLLECTIVE_WINDOW", 0xAB8Bu},
        {"TOGGLE_RADIO_WINDOWS", 0xAB86u},
        {"40960", 40960u},
        {"40959", 0u},
        {"-50000", 0u},
        {"99999999999", 2147483647u},
        {"", 0u},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_help_ident(c.text), c.expected) << c.text;
    EXPECT_EQ(parse_help_ident(nullptr), 0u);
}

}  // namespace
