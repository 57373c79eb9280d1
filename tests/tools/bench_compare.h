// Compares the bench's output with its expected lines by value, not by text: the same
// script must pass on another build (32-bit, another math library) whose doubles differ
// in the last digits or print in another equivalent form.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::bench_compare {

// Fractional numbers agree when they differ by at most this much relative to the larger,
// or by at most the absolute floor near zero. Numbers integral on both sides (counts,
// truncations, ids, pixel offsets) must agree exactly.
inline constexpr double relative_tolerance = 1e-9;
inline constexpr double absolute_tolerance = 1e-12;

struct LineDifference {
    std::string where;  // the key path in the line ("angle", "offset[1]"); empty: the whole line
    std::string why;
};

// Both lines JSON: same structure, keys in the same order, strings, booleans and null
// exact, numbers as above. Otherwise the lines compare as text.
std::optional<LineDifference> compare_line(std::string_view expected, std::string_view actual);

struct OutputDifference {
    std::size_t line = 0;                 // 1-based
    std::optional<std::string> expected;  // no value: the expected output has no such line
    std::optional<std::string> actual;
    std::size_t expected_lines = 0;
    std::size_t actual_lines = 0;
    LineDifference difference;
};

// Line by line; a trailing newline ends the last line, a carriage return before a newline
// is not part of the line. The first differing line, or no value when the outputs agree.
std::optional<OutputDifference> compare_output(std::string_view expected, std::string_view actual);

// A report for a person: the line number, both lines, where in the line and why.
std::string describe(const OutputDifference& difference);

}  // namespace orvex::bench_compare
