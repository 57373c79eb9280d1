// The bench's one-line JSON answers, written with nlohmann's JSON: keys stay in the order
// they are added, whole numbers print as integers, other numbers with enough digits to
// round-trip, hexadecimal words as lower-case strings.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace orvex::json {

using Value = nlohmann::ordered_json;

// A whole number (within the range a double holds exactly) as an integer; NaN and the
// infinities, which JSON cannot hold, as null.
Value number(double value);
// "0x" and lower-case hex digits without padding: "0x4083".
std::string hex(uint32_t word);
// One line, no blanks; bytes that are not UTF-8 become U+FFFD.
std::string line(const Value& value);

}  // namespace orvex::json
