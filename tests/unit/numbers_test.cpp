// The host's number reader: digits alone, decimal numbers, and the checked numbers of the
// command line, bench scripts and input maps built on them.
#include <gtest/gtest.h>

#include <optional>

#include "host/core/cockpit/host_error.h"
#include "host/core/text/numbers.h"

namespace orvex {
namespace {

// The digit limit counts leading zeros too and is separate from the 64-bit overflow check: 12345
// fails with a limit of 4 although its value is small. Signs, blanks, a point and a 0x prefix are
// refused, even in base 16.
TEST(Numbers, DigitsAloneWithinTheirCount) {
    struct Case {
        const char* text;
        int base;
        size_t max_digits;
        std::optional<uint64_t> value;
    };
    for (const Case& c : {
             Case{"0", 10, 19, 0},
             Case{"02", 10, 4, 2},
             Case{"65535", 10, 19, 65535},
             Case{"18446744073709551615", 10, 20, UINT64_MAX},
             Case{"18446744073709551616", 10, 20, std::nullopt},  // past 64 bits
             Case{"12345", 10, 4, std::nullopt},                  // too many digits
             Case{"ff", 16, 10, 0xff},
             Case{"FF", 16, 10, 0xff},
             Case{"ff", 10, 10, std::nullopt},
             Case{"", 10, 19, std::nullopt},
             Case{"+1", 10, 19, std::nullopt},
             Case{"-1", 10, 19, std::nullopt},
             Case{" 1", 10, 19, std::nullopt},
             Case{"1 ", 10, 19, std::nullopt},
             Case{"0x10", 16, 19, std::nullopt},
             Case{"1.0", 10, 19, std::nullopt},
         }) {
        // The quotes around the text make an empty string or a stray blank visible in the failure
        // message.
        EXPECT_EQ(digits_value(c.text, c.base, c.max_digits), c.value) << '"' << c.text << '"';
    }
}

// One leading sign is allowed, and the whole text must be consumed. The integer form takes no
// fraction or exponent, so 1e3 is refused there while 2.5e1 is a valid double.
TEST(Numbers, DecimalNumbersSignedFiniteAndWhole) {
    EXPECT_EQ(decimal_value<int>("+12"), 12);
    EXPECT_EQ(decimal_value<int>("-12"), -12);
    EXPECT_EQ(decimal_value<double>("2.5e1"), 25.0);
    EXPECT_EQ(decimal_value<double>("+.5"), 0.5);
    for (const char* refused : {"", "+", "+-1", "++1", "1.5", "1e3", "0x10", " 1", "1,"}) {
        EXPECT_EQ(decimal_value<int>(refused), std::nullopt) << '"' << refused << '"';
    }
    // Texts that a general floating-point parser may take as infinity or not-a-number are refused,
    // as is 1e999, which overflows a double.
    for (const char* refused : {"inf", "-inf", "nan", "1e999", "+-1", "1.5.", "0x10"}) {
        EXPECT_EQ(decimal_value<double>(refused), std::nullopt) << '"' << refused << '"';
    }
}

// A sign goes before the 0x prefix, and hexadecimal values end at 32 bits: 0xffffffff is read,
// 0x100000000 is refused. A prefix with no digits after it is an error as well.
TEST(Numbers, CheckedNumbersTakeHexadecimalAndSayWhatTheyRefuse) {
    EXPECT_EQ(read_number("0x10"), 16.0);
    EXPECT_EQ(read_number("-0x10"), -16.0);
    EXPECT_EQ(read_number("0xffffffff"), 4294967295.0);
    EXPECT_EQ(read_number("+2.5"), 2.5);
    EXPECT_EQ(read_whole_number("-7"), -7);
    for (const char* refused : {"0x100000000", "0x", "+-5", "nan", "1e999", "", "12a"}) {
        EXPECT_THROW((void)read_number(refused), HostError) << '"' << refused << '"';
    }
    // A try block rather than EXPECT_THROW, because the wording of the message is checked too.
    try {
        (void)read_variable_number("70000");
        // Reached only when the call returns without throwing.
        ADD_FAILURE() << "70000 taken as a variable number";
    } catch (const HostError& e) {
        EXPECT_STREQ(e.what(), "a variable number must be 1 to 65535, not 70000");
    }
}

}  // namespace
}  // namespace orvex
