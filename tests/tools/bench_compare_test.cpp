// The bench comparer: what it lets through and what it catches, and how it reports.
#include <gtest/gtest.h>

#include <string_view>

#include "tests/tools/bench_compare.h"

namespace orvex::bench_compare {
namespace {

// One call of compare_line and the outcome it must have. The name appears in the trace of a
// failure, and where is checked only when a difference comes back.
struct LineCase {
    std::string_view name;
    std::string_view expected;
    std::string_view actual;
    bool agree;
    std::string_view where = "";  // the reported key when they do not agree
};

constexpr LineCase line_cases[] = {
    {"identical", R"({"gauge":"Machmeter","level":1,"angle":97.3940086425983})",
     R"({"gauge":"Machmeter","level":1,"angle":97.3940086425983})", true},
    {"last digits of a double", R"({"angle":97.3940086425983})", R"({"angle":97.39400864259835})",
     true},
    {"just within the relative tolerance", R"({"angle":100})", R"({"angle":100.00000009})", true},
    {"outside the relative tolerance", R"({"angle":97.3940086425983})",
     R"({"angle":97.3940096425983})", false, "angle"},
    {"near zero within the absolute floor", R"({"value":0})", R"({"value":-4e-13})", true},
    {"near zero beyond the absolute floor", R"({"value":0})", R"({"value":1e-11})", false, "value"},
    {"integer against a nearly integral double", R"({"angle":180})",
     R"({"angle":179.99999999999997})", true},
    // Whole on both sides: a count or a truncation, exact even where the tolerance is wider.
    {"whole numbers one apart", R"({"value":10000000000})", R"({"value":10000000001})", false,
     "value"},
    {"whole numbers beyond 53 bits", R"({"value":9007199254740993})",
     R"({"value":9007199254740992})", false, "value"},
    {"whole number written as a double", R"({"offset":[0,-148]})", R"({"offset":[0,-148.0]})",
     true},
    {"exponent against plain digits", R"({"value":1e-04})", R"({"value":0.0001})", true},
    {"large exponent against plain digits", R"({"value":1e+15})", R"({"value":1000000000000000})",
     true},
    {"negative zero", R"({"value":-0})", R"({"value":0})", true},
    {"key order", R"({"x":1,"y":2})", R"({"y":2,"x":1})", false, "x"},
    {"key missing", R"({"x":1,"y":2})", R"({"x":1})", false, "y"},
    {"key added", R"({"x":1})", R"({"x":1,"y":2})", false, "y"},
    {"string difference", R"~({"tooltip":"Machmeter (0.85 mach)"})~",
     R"~({"tooltip":"Machmeter (0.86 mach)"})~", false, "tooltip"},
    {"number written as a string", R"({"value":1})", R"({"value":"1"})", false, "value"},
    {"null against a string", R"({"tooltip":null})", R"({"tooltip":""})", false, "tooltip"},
    {"boolean", R"({"drawn":true})", R"({"drawn":false})", false, "drawn"},
    {"nested array element", R"({"events":[["0x10069",0],["0x1006a",1]]})",
     R"({"events":[["0x10069",0],["0x1006a",2]]})", false, "events[1][1]"},
    {"array length", R"({"catalogue":["Airspeed","Machmeter"]})", R"({"catalogue":["Airspeed"]})",
     false, "catalogue"},
    {"text lines alike", "not json here", "not json here", true},
    {"text lines differ", "not json here", "not json  here", false},
    {"text against JSON", "1 2", "12", false},
};

// Expectations that do not abort let the remaining rows run after a failure, and the trace tells
// which row it was.
TEST(BenchCompare, LinesByValue) {
    for (const LineCase& c : line_cases) {
        SCOPED_TRACE(c.name);
        const auto difference = compare_line(c.expected, c.actual);
        // Streams the reason, so a difference reported for a row that should agree explains
        // itself.
        EXPECT_EQ(!difference.has_value(), c.agree) << (difference ? difference->why : "");
        if (difference) {
            EXPECT_EQ(difference->where, c.where) << difference->why;
        }
    }
}

TEST(BenchCompare, OutputsLineByLine) {
    constexpr std::string_view expected = "{\"a\":1}\n{\"b\":2.5}\n{\"c\":3}\n";
    EXPECT_FALSE(compare_output(expected, expected));
    // Another platform's line ends and a missing final newline are not differences.
    EXPECT_FALSE(compare_output(expected, "{\"a\":1}\r\n{\"b\":2.5}\r\n{\"c\":3}"));
    // No lines on either side, so the loop in compare_output has nothing to visit.
    EXPECT_FALSE(compare_output("", ""));

    const auto changed = compare_output(expected, "{\"a\":1}\n{\"b\":2.6}\n{\"c\":4}\n");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->line, 2u);
    EXPECT_EQ(changed->expected, "{\"b\":2.5}");
    EXPECT_EQ(changed->actual, "{\"b\":2.6}");
    EXPECT_EQ(changed->difference.where, "b");
    // The 26 characters end at the colon, which leaves the wording of the reason out of the test.
    EXPECT_EQ(describe(*changed).substr(0, 26), "line 2 differs at key \"b\":");

    const auto shorter = compare_output(expected, "{\"a\":1}\n{\"b\":2.5}\n");
    ASSERT_TRUE(shorter);
    EXPECT_EQ(shorter->line, 3u);
    EXPECT_EQ(shorter->actual, std::nullopt);
    EXPECT_NE(describe(*shorter).find("expected 3 lines, got 2"), std::string::npos);

    // A string_view cannot be joined with +, hence the std::string. That temporary is gone after
    // this statement, but the result stays usable because it holds its lines as strings of its
    // own.
    const auto longer = compare_output(expected, std::string(expected) + "{\"d\":4}\n");
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->line, 4u);
    EXPECT_EQ(longer->expected, std::nullopt);
    // A blank line is a line.
    EXPECT_TRUE(compare_output(expected, std::string(expected) + "\n"));
}

}  // namespace
}  // namespace orvex::bench_compare
