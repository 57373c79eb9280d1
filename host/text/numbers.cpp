// Reading numbers from the command line and bench scripts.
#include "host/text/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "host/core/host_error.h"
#include "host/text/printable.h"

namespace orvex {

namespace {

// A limit as people write it: 0.05, 1000, not 0.050000.
std::string limit_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

[[noreturn]] void refuse(std::string_view what, std::string_view word) {
    throw HostError(std::string(what) + ": '" + printable(word) + "'");
}

// Both limits are allowed values. A word that is no whole number is refused by read_whole_number
// first, with its own message.
int32_t whole_within(std::string_view word, int32_t least, int32_t most, std::string_view what) {
    const int32_t value = read_whole_number(word);
    if (value < least || value > most) {
        throw HostError(std::string(what) + " must be " + std::to_string(least) + " to " +
                        std::to_string(most) + ", not " + std::to_string(value));
    }
    return value;
}

}  // namespace

double read_number(std::string_view word) {
    std::string_view digits = word;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Hexadecimal is read apart, with the sign already taken off, so "-0x10" gives -16. A bare
    // "0x" is too short for this branch and fails below, where the decimal reading stops at the x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        uint64_t value = 0;
        const char* end = digits.data() + digits.size();
        const auto result = std::from_chars(digits.data() + 2, end, value, 16);
        // The 64-bit value leaves room to see that 0x1ffffffff exceeds 32 bits; longer words that
        // overflow even that set the error code.
        if (result.ec != std::errc() || result.ptr != end || value > 0xffffffffu) {
            refuse("not a number", word);
        }
        const double magnitude = static_cast<double>(value);
        return negative ? -magnitude : magnitude;
    }
    double value = 0;
    const char* end = word.data() + word.size();
    // from_chars takes a leading minus but not a plus, so the plus is skipped here.
    const char* start = word.data() + (!word.empty() && word.front() == '+' ? 1 : 0);
    const auto result = std::from_chars(start, end, value);
    // from_chars reads "nan" and "inf": neither is a value any gauge or option can take.
    if (word.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        refuse("not a number", word);
    }
    return value;
}

int32_t read_whole_number(std::string_view word) {
    const double value = read_number(word);
    // The range is tested before the cast, because converting an out-of-range double to int32_t is
    // undefined. Any spelling of a whole value passes, so "1e3" is 1000, while 0xffffffff is
    // refused rather than read as -1.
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

double read_number_within(std::string_view word, double least, double most,
                          std::string_view what) {
    const double value = read_number(word);
    // read_number returns only finite values, so no NaN can slip past these two comparisons.
    if (value < least || value > most) {
        throw HostError(std::string(what) + " must be " + limit_text(least) + " to " +
                        limit_text(most) + ", not '" + printable(word) + "'");
    }
    return value;
}

}  // namespace orvex
