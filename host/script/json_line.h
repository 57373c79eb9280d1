// Building the bench's one-line JSON answers: numbers that round-trip, lower-case hex.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::json {

// A JSON string literal (input UTF-8).
std::string quote(std::string_view text);
// The shortest decimal that reads back as the same double; null for NaN and infinities.
std::string number(double value);
// "0x" and lower-case hex digits without padding, quoted: "0x4083".
std::string hex(uint32_t word);

// Appends "key":value pairs into one object.
class Object {
public:
    Object& raw(std::string_view key, std::string_view json_value);
    Object& str(std::string_view key, std::string_view text) { return raw(key, quote(text)); }
    Object& num(std::string_view key, double value) { return raw(key, number(value)); }
    Object& boolean(std::string_view key, bool value) { return raw(key, value ? "true" : "false"); }
    [[nodiscard]] std::string done() const { return body_ + "}"; }

private:
    std::string body_ = "{";
};

}  // namespace orvex::json
