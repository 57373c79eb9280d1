/*
 * Splits two outputs into lines, pairs them by position and stops at the first pair that
 * disagrees. Each line is tried as JSON; two JSON values are walked together recursively, and the
 * key path grows on the way down so that the difference found can name its place. Numbers go one
 * of two ways, exact when both are whole and within a tolerance otherwise. Two lines that are not
 * JSON must match byte for byte, and JSON against text is a difference in itself. No value means
 * agreement at every level, so a caller passes on the first difference it gets.
 */
#include "tests/tools/bench_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvex::bench_compare {
namespace {

// Keeps the keys in the order the line has them: the order is part of the output.
using Json = nlohmann::ordered_json;

// An integral number as sign and magnitude, so that 2, 2.0 and 2e0 are one value however
// the parser typed them, and integers beyond a double's 53 bits still compare exactly.
struct Whole {
    // Set from value < 0 and therefore false for -0.0; otherwise the defaulted equality below
    // would tell -0.0 from 0.
    bool negative = false;
    std::uint64_t magnitude = 0;
    friend bool operator==(const Whole&, const Whole&) = default;
};

// The first double past the range of uint64_t. Converting it or anything larger is undefined, so
// as_whole refuses from here on.
constexpr double two_to_the_64 = 18446744073709551616.0;

// Integer types pass without a look at the value. A float passes when trunc leaves it unchanged:
// 2.0 does, 179.99999999999997 does not. Infinity would survive trunc, hence isfinite.
bool is_integral(const Json& number) {
    if (!number.is_number_float()) return true;
    const double value = number.get<double>();
    return std::isfinite(value) && std::trunc(value) == value;
}

// No value for a fraction or a whole number too large for 64 bits.
std::optional<Whole> as_whole(const Json& number) {
    if (number.is_number_unsigned()) return Whole{false, number.get<std::uint64_t>()};
    if (number.is_number_integer()) {
        const auto value = number.get<std::int64_t>();
        // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive
        // counterpart int64_t cannot hold: 0 - 2^63 wraps to 2^63.
        const auto magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                         : static_cast<std::uint64_t>(value);
        return Whole{value < 0, magnitude};
    }
    const double value = number.get<double>();
    if (!is_integral(number) || std::fabs(value) >= two_to_the_64) return std::nullopt;
    return Whole{value < 0, static_cast<std::uint64_t>(std::fabs(value))};
}

std::string short_number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

// An empty path gives no leading dot: "" and "angle" make "angle", then "angle" and "x" make
// "angle.x".
std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::optional<LineDifference> compare_numbers(const Json& expected, const Json& actual,
                                              const std::string& path) {
    const std::string values = "expected " + expected.dump() + ", got " + actual.dump();
    // One fractional side is enough to leave the exact route: 180 against 179.99999999999997 goes
    // on to the tolerance, while 10000000000 against 10000000001 differs although the relative
    // tolerance there is 10.
    if (is_integral(expected) && is_integral(actual)) {
        const auto e = as_whole(expected);
        const auto a = as_whole(actual);
        // A number too large for Whole on either side falls back to equality of the doubles.
        const bool same = e && a ? *e == *a : expected.get<double>() == actual.get<double>();
        if (same) return std::nullopt;
        return LineDifference{path, values + " (whole numbers must agree exactly)"};
    }
    const double e = expected.get<double>();
    const double a = actual.get<double>();
    const double difference = std::fabs(e - a);
    // The wider limit wins. Near 100 the relative part is 1e-7 and decides; for 0 against 4e-13 it
    // is only 4e-22, so the floor of 1e-12 decides. They meet at a magnitude of 0.001.
    const double allowed =
        std::max(absolute_tolerance, relative_tolerance * std::max(std::fabs(e), std::fabs(a)));
    if (difference <= allowed) return std::nullopt;
    return LineDifference{path, values + " (difference " + short_number(difference) + ", allowed " +
                                    short_number(allowed) + ")"};
}

std::optional<LineDifference> compare_values(const Json& expected, const Json& actual,
                                             const std::string& path) {
    if (expected.is_number() && actual.is_number()) return compare_numbers(expected, actual, path);
    // Numbers of both kinds have returned above. The string_view makes this a comparison of text,
    // not of two char pointers, and past it both sides have one type.
    if (std::string_view(expected.type_name()) != actual.type_name()) {
        return LineDifference{path, std::string("expected ") + expected.type_name() + " " +
                                        expected.dump() + ", got " + actual.type_name() + " " +
                                        actual.dump()};
    }
    if (expected.is_object()) {
        auto e = expected.items().begin();
        auto a = actual.items().begin();
        // Steps through both objects together. A key out of place is reported under the expected
        // name, so x, y against y, x stops at x.
        for (; e != expected.items().end() && a != actual.items().end(); ++e, ++a) {
            if (e.key() != a.key()) {
                return LineDifference{
                    join(path, e.key()),
                    "expected key \"" + e.key() + "\", got key \"" + a.key() + "\" in its place"};
            }
            if (auto difference = compare_values(e.value(), a.value(), join(path, e.key()))) {
                return difference;
            }
        }
        if (e != expected.items().end()) {
            return LineDifference{join(path, e.key()), "expected key missing"};
        }
        if (a != actual.items().end()) {
            return LineDifference{join(path, a.key()), "key not expected"};
        }
        return std::nullopt;
    }
    if (expected.is_array()) {
        // Elements come before the length: [1,2] against [1,3,4] is reported at [1], not as a
        // wrong count.
        const std::size_t common = std::min(expected.size(), actual.size());
        for (std::size_t i = 0; i < common; ++i) {
            if (auto difference =
                    compare_values(expected[i], actual[i], path + "[" + std::to_string(i) + "]")) {
                return difference;
            }
        }
        if (expected.size() != actual.size()) {
            return LineDifference{path, "expected " + std::to_string(expected.size()) +
                                            " elements, got " + std::to_string(actual.size())};
        }
        return std::nullopt;
    }
    // Strings, booleans and null: exact.
    if (expected == actual) return std::nullopt;
    return LineDifference{path, "expected " + expected.dump() + ", got " + actual.dump()};
}

// The views point into text, which must outlive them. "a\n\n" gives "a" and an empty line; empty
// text gives no lines.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        // npos + 1 would wrap to 0 and remove nothing, so without this exit the loop would not
        // end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

std::optional<LineDifference> compare_line(std::string_view expected, std::string_view actual) {
    // With exceptions off, a line that is not JSON comes back as a discarded value, which is how
    // text lines are told apart below.
    const Json e = Json::parse(expected, nullptr, /*allow_exceptions=*/false);
    const Json a = Json::parse(actual, nullptr, /*allow_exceptions=*/false);
    if (!e.is_discarded() && !a.is_discarded()) return compare_values(e, a, "");
    if (e.is_discarded() != a.is_discarded()) {
        return LineDifference{"", e.is_discarded() ? "expected a line of text, got JSON"
                                                   : "expected JSON, got a line of text"};
    }
    if (expected == actual) return std::nullopt;
    return LineDifference{"", "the lines of text differ"};
}

std::optional<OutputDifference> compare_output(std::string_view expected, std::string_view actual) {
    const auto e = split_lines(expected);
    const auto a = split_lines(actual);
    // Runs to the longer output, so surplus lines are reached once all the shared ones have
    // agreed.
    for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
        OutputDifference found{.line = i + 1, .expected_lines = e.size(), .actual_lines = a.size()};
        if (i < e.size()) found.expected = std::string(e[i]);
        if (i < a.size()) found.actual = std::string(a[i]);
        if (i >= e.size() || i >= a.size()) {
            found.difference.why = i >= e.size() ? "a line more than expected" : "a line missing";
            return found;
        }
        if (auto difference = compare_line(e[i], a[i])) {
            found.difference = std::move(*difference);
            return found;
        }
    }
    return std::nullopt;
}

std::string describe(const OutputDifference& difference) {
    std::string report = "line " + std::to_string(difference.line) + " differs";
    if (!difference.difference.where.empty()) {
        report += " at key \"" + difference.difference.where + "\"";
    }
    report += ": " + difference.difference.why + "\n";
    report += "  expected: " + difference.expected.value_or("(no line)") + "\n";
    report += "  actual:   " + difference.actual.value_or("(no line)") + "\n";
    if (difference.expected_lines != difference.actual_lines) {
        report += "expected " + std::to_string(difference.expected_lines) + " lines, got " +
                  std::to_string(difference.actual_lines) + "\n";
    }
    return report;
}

}  // namespace orvex::bench_compare
