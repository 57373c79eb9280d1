// The host's one number reader. Underneath, two that answer nullopt for what they do not
// take: digits alone (window, instance and gamepad numbers, ports, addresses) and decimal
// numbers (panel files). Over them, numbers as the command line, bench scripts and input
// maps give them, read and checked one way for all: decimal, fractional or 0x hexadecimal,
// finite only, and the ranges the host takes for variable numbers, failure keys and update
// counts; each of these throws HostError with a message that quotes what it was given.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace orvex {

// Digits alone in base 10 or 16 (no sign, blank or 0x), at most max_digits of them.
[[nodiscard]] std::optional<uint64_t> digits_value(std::string_view digits, int base = 10,
                                                   size_t max_digits = 19);

// A decimal number: an optional sign, digits and, for a floating type, a fraction and an
// exponent; finite; nothing before or after it.
template <typename Number>
[[nodiscard]] std::optional<Number> decimal_value(std::string_view text) {
    // from_chars takes no plus sign; a written one is read as none.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    Number value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>) {
        // from_chars reads "nan" and "inf": neither is a value anything here can take.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

inline constexpr int32_t max_variable_number = 65535;  // 0 names no variable
inline constexpr int32_t max_failure_key = 255;        // 0 ends a failure list
inline constexpr int32_t max_updates_per_command = 1'000'000;

double read_number(std::string_view word);
int32_t read_whole_number(std::string_view word);
int32_t read_variable_number(std::string_view word);  // 1 to max_variable_number
int32_t read_failure_key(std::string_view word);      // 1 to max_failure_key
int32_t read_update_count(std::string_view word);     // 0 to max_updates_per_command
// A finite number within [least, most].
double read_number_within(std::string_view word, double least, double most, std::string_view what);

}  // namespace orvex
