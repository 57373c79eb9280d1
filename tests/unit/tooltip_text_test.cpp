// Tooltip texts: argument conversions, calculator conditionals, and inserts left as written.
#include "host/core/instance/tooltip_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace orvex {
namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf_value = std::numeric_limits<double>::infinity();

// Texts here are written as a module holds them: Windows-1252, so "\xb0" is the degree sign.
struct TooltipCase {
    const char* text;
    // Each argument is a number or a text, and an insert's %1 means the first of them.
    std::vector<TooltipArgument> arguments;
    std::string expected;  // UTF-8
};

// The default is an empty lookup, enough for tables whose texts read no A: variable. The trace
// names the text of a failing row.
void expect_all(std::span<const TooltipCase> cases, const AVariableLookup& lookup = {}) {
    for (const TooltipCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format_tooltip_text(c.text, c.arguments, lookup), c.expected);
    }
}

TEST(TooltipText, FormatsTheModulesInserts) {
    // Integer conversions cut towards zero, so 793.7 gives 793 and -0.9 gives 0 without a sign,
    // while f rounds 1.26 to 1.3. A width counts the decimal point: 07.3f turns 8.5 into the seven
    // characters 008.500. An argument may go unused or be shown twice.
    const TooltipCase cases[] = {
        {"Calibrated airspeed (%1!d! kts)", {793.7}, "Calibrated airspeed (793 kts)"},
        {"Calibrated airspeed (%1!d! kts)", {-1.0}, "Calibrated airspeed (-1 kts)"},
        {"Calibrated airspeed (%1!d! kts)", {-0.9}, "Calibrated airspeed (0 kts)"},
        {"Machmeter (%1!04.2f! mach)", {0.85}, "Machmeter (0.85 mach)"},
        {"Navigation Radio NAV1 - %1!07.3f! MHz", {110.95}, "Navigation Radio NAV1 - 110.950 MHz"},
        {"Navigation Radio NAV1 - %1!07.3f! MHz", {8.5}, "Navigation Radio NAV1 - 008.500 MHz"},
        {"Tone switch (%2!s!)", {1.0, std::string("on"), 2.0}, "Tone switch (on)"},
        {"G meter (%1!2.1f! g)", {1.26}, "G meter (1.3 g)"},
        {"Desired heading (%1!d!\xb0)", {270.0}, "Desired heading (270°)"},
        {"Fuel gauge %1!s! (%2!d! kg)",
         {std::string("\xabmain\xbb"), 1250.0},
         "Fuel gauge «main» (1250 kg)"},
        {"%1!s!", {std::string("DME 12.4 NM")}, "DME 12.4 NM"},
        {"Selected VOR 1 course (%1!d!\xb0) %1!d!", {123.0}, "Selected VOR 1 course (123°) 123"},
    };
    expect_all(cases);
}

TEST(TooltipText, AppliesPrintfConversions) {
    // Unsigned and hexadecimal conversions differ from C for negative numbers: they show a minus
    // sign and the magnitude, so -255 becomes -ff rather than a wrapped value. The sign and the 0x
    // count towards the width, which makes -0x000ff exactly eight characters.
    const TooltipCase cases[] = {
        {"%1!+d!", {5.0}, "+5"},
        {"%1! d!", {5.0}, " 5"},
        {"%1!-5d!|", {42.0}, "42   |"},
        {"%1!05d!", {-42.0}, "-0042"},
        {"%1!.3d!", {7.0}, "007"},
        {"%1!i!", {12.9}, "12"},
        {"%1!u!", {3.9}, "3"},
        {"%1!+u!", {3.0}, "3"},
        {"%1!u!", {-3.9}, "-3"},
        {"%1!x!", {255.9}, "ff"},
        {"%1!#X!", {255.0}, "0XFF"},
        {"%1!x!", {-255.0}, "-ff"},
        {"%1!#08x!", {-255.0}, "-0x000ff"},
        {"%1!6x!|%1!-6x!|", {-255.0}, "   -ff|-ff   |"},
        {"%1!f!", {2.5}, "2.500000"},
        {"%1!#.0f!", {3.0}, "3."},
        {"%1!e!", {1234.5}, "1.234500e+03"},
        {"%1!.2E!", {1234.5}, "1.23E+03"},
        {"%1!g!", {0.0001}, "0.0001"},
        {"%1!G!", {0.00001}, "1E-05"},
        {"%1!F!", {inf_value}, "INF"},
        {"%1!---5d!|", {1.0}, "1    |"},  // repeated flags are still flags
    };
    expect_all(cases);
}

TEST(TooltipText, KeepsIntegerConversionsSaneForAnyNumber) {
    // Numbers beyond the signed 64-bit range stop at its ends, since converting them directly is
    // undefined in C++. That holds for u too: 1e19 would fit an unsigned 64-bit integer but still
    // gives 2^63 - 1. The hexadecimal row needs the magnitude 2^63, which a signed 64-bit integer
    // cannot hold. NaN and infinity are shown as words, padded to the width.
    const TooltipCase cases[] = {
        {"%1!d!", {nan_value}, "nan"},
        {"%1!d!", {inf_value}, "inf"},
        {"%1!5d!", {-inf_value}, " -inf"},
        {"%1!X!", {inf_value}, "INF"},
        {"%1!d!", {1e300}, "9223372036854775807"},
        {"%1!d!", {-1e300}, "-9223372036854775808"},
        {"%1!x!", {-1e300}, "-8000000000000000"},
        {"%1!u!", {1e19}, "9223372036854775807"},
    };
    expect_all(cases);
}

TEST(TooltipText, CapsWidthAndPrecision) {
    // Both width and precision stop at 64, hence 63 spaces before a single digit. The long row of
    // nines does not fit a 32-bit integer, so reading the digits must not overflow before the cap
    // applies.
    const TooltipCase cases[] = {
        {"%1!1000d!", {1.0}, std::string(63, ' ') + "1"},
        {"%1!99999999999999999999d!", {1.0}, std::string(63, ' ') + "1"},
        {"%1!.100f!", {1.0}, "1." + std::string(64, '0')},
        {"%1!.1000s!", {std::string(100, 'a')}, std::string(64, 'a')},
    };
    expect_all(cases);
}

TEST(TooltipText, ShowsTextAsTextAndNumbersForS) {
    // A text argument keeps the width of a numeric conversion but not its precision: .1f leaves
    // "off" whole, whereas .2s cuts "offline" to "of". A number shown with s keeps its width only.
    const TooltipCase cases[] = {
        {"%1!5d!", {std::string("on")}, "   on"},
        {"%1!.1f!", {std::string("off")}, "off"},
        {"%1!-4s!|", {std::string("on")}, "on  |"},
        {"%1!.2s!", {std::string("offline")}, "of"},
        {"%1!s!", {2.5}, "2.5"},
        {"%1!6.1s!", {2.5}, "   2.5"},  // the precision would cut digits: not applied
        {"(%1)", {std::string("on")}, "(on)"},
        {"(%1)", {7.0}, "(7)"},
        {"100%% (%1!d!)", {5.0}, "100% (5)"},
    };
    expect_all(cases);
}

TEST(TooltipText, LeavesBadOrUnmatchedInsertsAsWritten) {
    // A bad insert is copied as it stands and reading goes on after it, so in the row with q
    // followed by d the second insert still gives 4. Arguments count from 1, which makes %0
    // invalid. Forms that printf would accept, such as *, ld and n, are refused here. A stray
    // %{else} or %{end}, or a %!d! with nothing on the stack, is plain text.
    const TooltipCase cases[] = {
        {"(%2!d!)", {1.0}, "(%2!d!)"},
        {"(%0!d!)", {1.0}, "(%0!d!)"},
        {"(%1!d!)", {}, "(%1!d!)"},
        {"(%99999999999999!d!)", {1.0}, "(%99999999999999!d!)"},
        {"(%1!q!)", {1.0}, "(%1!q!)"},
        {"(%1!d)", {1.0}, "(%1!d)"},
        {"(%1!!)", {1.0}, "(%1!!)"},
        {"(%1!*d!)", {1.0}, "(%1!*d!)"},
        {"(%1!ld!)", {1.0}, "(%1!ld!)"},
        {"(%1!dd!)", {1.0}, "(%1!dd!)"},
        {"(%1!5.2.1f!)", {1.0}, "(%1!5.2.1f!)"},
        {"(%1!d kts!)", {1.0}, "(%1!d kts!)"},
        {"(%1!n!)", {1.0}, "(%1!n!)"},
        {"(%1!q!%1!d!)", {4.0}, "(%1!q!4)"},
        {"50% off", {}, "50% off"},
        {"trailing %", {}, "trailing %"},
        {"%{foo} %x", {}, "%{foo} %x"},
        {"a%{else}b%{end}c", {}, "a%{else}b%{end}c"},
        {"empty stack %!d!", {}, "empty stack %!d!"},
        {"%!q!", {}, "%!q!"},
    };
    expect_all(cases);
}

// Calculator inserts read A: variables through the lookup, as the host's simulation does.
class TooltipCalculator : public testing::Test {
protected:
    std::string format(const char* text, std::span<const TooltipArgument> arguments = {}) {
        // The lookup answers from values, gives 0 for a name that is not there, and notes each
        // call. The counter is not reset between calls, so it covers all the texts a test has
        // formatted so far.
        return format_tooltip_text(text, arguments,
                                   [this](std::string_view name, std::string_view unit) {
                                       ++lookups;
                                       last_unit = unit;
                                       const auto found = values.find(std::string(name));
                                       return found == values.end() ? 0.0 : found->second;
                                   });
    }

    // Keyed by the name as the lookup receives it: an index such as ":1" is part of the key, the
    // unit is not.
    std::map<std::string, double> values;
    int lookups = 0;
    std::string last_unit;
};

// The code pushes the angle, duplicates it and compares the copy with 0. %{if} pops the
// comparison, which leaves the angle for %!d!: at 20 the stack goes from 20, 1 to 20, and the text
// shows 20.
constexpr const char* flaps_text =
    "Flaps lever (flaps are %((A:TRAILING EDGE FLAPS0 LEFT ANGLE,DEGREES) d 0 >)"
    "%{if}%!d!\xb0 down%{else}up%{end})";

TEST_F(TooltipCalculator, ShowsTheFlapsLever) {
    const std::pair<double, const char*> cases[] = {
        {20, "Flaps lever (flaps are 20° down)"},
        {12.7, "Flaps lever (flaps are 12° down)"},
        {0, "Flaps lever (flaps are up)"},
    };
    for (const auto& [angle_deg, expected] : cases) {
        values["TRAILING EDGE FLAPS0 LEFT ANGLE"] = angle_deg;
        EXPECT_EQ(format(flaps_text), expected);
    }
    // The text says DEGREES, so the unit has been put in lower case by the time the lookup sees
    // it.
    EXPECT_EQ(last_unit, "degrees");
}

TEST_F(TooltipCalculator, NestsConditionalsAndSkipsWhatIsNotShown) {
    const TooltipArgument arguments[] = {5.0, std::string("off")};
    // The outer 1 shows A, the inner 0 picks C, then D follows, the outer %{else} skips E, and F
    // is always shown. In the next line the outer branch is skipped, and the inner %{else} must
    // not be taken for the outer one.
    EXPECT_EQ(format("%(1)%{if}A%(0)%{if}B%{else}C%{end}D%{else}E%{end}F"), "ACDF");
    EXPECT_EQ(format("%(0)%{if}A%(1)%{if}B%{else}C%{end}D%{else}E%{end}F"), "EF");
    EXPECT_EQ(format("%(0)%{if}%1!d!%{else}%2!s!%{end}", arguments), "off");
    EXPECT_EQ(format("%{if}yes%{else}no%{end}"), "no");  // an empty stack reads 0
    EXPECT_EQ(format("%(1)%{if}open"), "open");          // a missing %{end} closes at the end
    EXPECT_EQ(format("%(1)%{if}a%{else}b%{else}c%{end}"), "a");  // a second %{else} is text

    // Code in a skipped branch does not run, and an inner %{if} there pops nothing.
    EXPECT_EQ(format("%(3 0)%{if}%((A:EXIT OPEN:1,percent))%{if}%{end}%{end}%!d!"), "3");
    EXPECT_EQ(lookups, 0);
}

TEST_F(TooltipCalculator, KeepsTheStackAcrossInserts) {
    values["EXIT OPEN:1"] = 90;
    EXPECT_EQ(format("%(7)%!d! %!03d!"), "7 007");  // formatting does not pop
    // The two inserts build the stack 1, 2, 3. The first %!d! shows 3 without popping it, %{if}
    // then pops that 3 as true, and the second %!d! shows 2.
    EXPECT_EQ(format("%(1 2)%(3)%!d!%{if}%!d!%{end}"), "32");
    EXPECT_EQ(format("%((A:EXIT OPEN:1,percent) 80 >)%{if}open%{else}shut%{end}"), "open");
    EXPECT_EQ(format("x%(1) y"), "x y");                           // pushing shows nothing
    // The remainder of 90 divided by 3 is 0. The operator's % stands right before the closing
    // bracket and must not be read as the start of another insert.
    EXPECT_EQ(format("%((A:EXIT OPEN:1,percent) 3 %)%!d!"), "0");  // '%' operator before ")"
}

TEST_F(TooltipCalculator, LeavesBadCodeAsWritten) {
    // The + has one operand where it needs two. In the two lines after it the code's closing
    // bracket is missing: in the second of them the ")" closes only the inner bracket.
    EXPECT_EQ(format("x%(1 +)%y"), "x%(1 +)%y");
    EXPECT_EQ(format("x%(1 2"), "x%(1 2");
    EXPECT_EQ(format("x%(1 (2) y"), "x%(1 (2) y");
    EXPECT_EQ(format("%(1 (A:X))%"), "%(1 (A:X))%");  // the calculator wants a unit

    // The tooltip's stack is bounded like the calculator's.
    std::string many;
    // Each insert pushes 200 values, so one fits but two together pass the stack's limit. The
    // first runs and shows nothing, the second is left as written, and %!d! still finds a 1 on the
    // stack.
    for (int i = 0; i < 200; ++i) many += "1 ";
    const std::string first = "%(" + many + ")";
    const std::string second = "%(" + many + ")";
    EXPECT_EQ(format((first + second + "%!d!").c_str()), second + "1");
}

}  // namespace
}  // namespace orvex
