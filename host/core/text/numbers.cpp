// Reading numbers from the command line and bench scripts.
#include "host/core/text/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "host/core/cockpit/host_error.h"
#include "host/core/text/printable.h"

namespace orvex {

namespace {

// A limit as people write it: 0.05, 1000, not 0.050000.
std::string limit_text(double value) {
    // Six significant digits at most, so the longest text is like -1.23457e-308 and 32 bytes hold
    // it; a million comes out as 1e+06.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

[[noreturn]] void refuse(std::string_view what, std::string_view word) {
    throw HostError(std::string(what) + ": '" + printable(word) + "'");
}

// The bounds are inclusive. A word that is not a whole number is refused by read_whole_number
// before the range is looked at; the range message gives the value as read, so 0x10000 is reported
// as 65536.
int32_t whole_within(std::string_view word, int32_t least, int32_t most, std::string_view what) {
    const int32_t value = read_whole_number(word);
    if (value < least || value > most) {
        throw HostError(std::string(what) + " must be " + std::to_string(least) + " to " +
                        std::to_string(most) + ", not " + std::to_string(value));
    }
    return value;
}

}  // namespace

std::optional<uint64_t> digits_value(std::string_view digits, int base, size_t max_digits) {
    // Nineteen decimal digits, the default limit, fit in 64 bits whatever they are; with a larger
    // limit from_chars reports the overflow and the answer is nullopt.
    if (digits.empty() || digits.size() > max_digits) return std::nullopt;
    uint64_t value = 0;
    const char* const end = digits.data() + digits.size();
    // Unsigned, from_chars takes no sign; a prefix or blank stops it short of the end.
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

double read_number(std::string_view word) {
    std::string_view digits = word;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        // The sign is taken off here only to find a 0x behind it; the decimal path below gets the
        // whole word, sign included.
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        // The limit is never reached, so leading zeros may be as many as one likes; the value
        // itself is held to 32 bits. For -0x10 the digits are 10, the magnitude 16 and the result
        // -16.
        const auto value = digits_value(digits.substr(2), 16, digits.size());
        if (!value || *value > 0xffffffffu) refuse("not a number", word);
        const double magnitude = static_cast<double>(*value);
        return negative ? -magnitude : magnitude;
    }
    const auto value = decimal_value<double>(word);
    if (!value) refuse("not a number", word);
    return *value;
}

int32_t read_whole_number(std::string_view word) {
    const double value = read_number(word);
    // The range is tested before the cast, which is undefined for a double outside int32_t. 1e3
    // passes as 1000, while 0.5 and 0xffffffff (4294967295) are refused.
    if (value != std::trunc(value) || value < -2147483648.0 || value > 2147483647.0) {
        refuse("not a whole number", word);
    }
    return static_cast<int32_t>(value);
}

int32_t read_variable_number(std::string_view word) {
    return whole_within(word, 1, max_variable_number, "a variable number");
}

int32_t read_failure_key(std::string_view word) {
    return whole_within(word, 1, max_failure_key, "a failure key");
}

int32_t read_update_count(std::string_view word) {
    return whole_within(word, 0, max_updates_per_command, "an update count");
}

double read_number_within(std::string_view word, double least, double most, std::string_view what) {
    const double value = read_number(word);
    if (value < least || value > most) {
        throw HostError(std::string(what) + " must be " + limit_text(least) + " to " +
                        limit_text(most) + ", not '" + printable(word) + "'");
    }
    return value;
}

}  // namespace orvex
