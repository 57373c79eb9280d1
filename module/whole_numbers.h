// Simulator values used as whole numbers (headings, courses, indications, frequencies):
// truncated toward zero, and 0 for a value the 32-bit word cannot hold, NaN included, where
// a bare conversion would be undefined.
#ifndef ORVEX_MODULE_WHOLE_NUMBERS_H
#define ORVEX_MODULE_WHOLE_NUMBERS_H

#include <stdint.h>

#include <limits>

// Signed: -2147483647.9 reads -2147483647; -2147483648 itself and beyond read 0.
constexpr int32_t truncate_to_int(double value) {
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int32_t>(value);
}

// Unsigned: every negative value reads 0, as do 2^32 and beyond.
constexpr uint32_t truncate_to_unsigned(double value) {
    if (!(value >= 0.0 && value < 4294967296.0)) return 0u;
    return static_cast<uint32_t>(value);
}

static_assert(truncate_to_int(123.7) == 123 && truncate_to_int(-0.5) == 0 &&
              truncate_to_int(-359.9) == -359);
static_assert(truncate_to_int(2147483647.9) == 2147483647 &&
              truncate_to_int(-2147483647.9) == -2147483647);
static_assert(truncate_to_int(2147483648.0) == 0 && truncate_to_int(-2147483648.0) == 0);
static_assert(truncate_to_int(std::numeric_limits<double>::quiet_NaN()) == 0 &&
              truncate_to_int(std::numeric_limits<double>::infinity()) == 0);
static_assert(truncate_to_unsigned(2.9) == 2u && truncate_to_unsigned(-0.5) == 0u &&
              truncate_to_unsigned(-1.0) == 0u);
static_assert(truncate_to_unsigned(4294967295.9) == 4294967295u &&
              truncate_to_unsigned(4294967296.0) == 0u);
static_assert(truncate_to_unsigned(std::numeric_limits<double>::quiet_NaN()) == 0u &&
              truncate_to_unsigned(-std::numeric_limits<double>::infinity()) == 0u);

#endif
