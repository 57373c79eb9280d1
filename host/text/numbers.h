// Numbers as the command line and bench scripts give them, read and checked one way for
// both: decimal, fractional or 0x hexadecimal, finite only, and the ranges the host takes
// for variable numbers, failure keys and update counts. Each reader throws HostError with
// a message that quotes what it was given.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex {

inline constexpr int32_t max_variable_number = 65535;  // 0 names no variable
inline constexpr int32_t max_failure_key = 255;        // 0 ends a failure list
inline constexpr int32_t max_updates_per_command = 1'000'000;

double read_number(std::string_view word);
int32_t read_whole_number(std::string_view word);
int32_t read_variable_number(std::string_view word);  // 1 to max_variable_number
int32_t read_failure_key(std::string_view word);      // 1 to max_failure_key
int32_t read_update_count(std::string_view word);     // 0 to max_updates_per_command
// A finite number within [least, most].
double read_number_within(std::string_view word, double least, double most,
                          std::string_view what);

}  // namespace orvex
