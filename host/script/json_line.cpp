// One-line JSON output for the bench.
#include "host/script/json_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvex::json {

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string number(double value) {
    if (!std::isfinite(value)) return "null";
    if (value == 0.0) return "0";  // and no "-0"
    // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of
    // room and its error code needs no test.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string hex(uint32_t word) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, word, 16);
    return "\"0x" + std::string(buffer, result.ptr) + "\"";
}

Object& Object::raw(std::string_view key, std::string_view json_value) {
    // The body starts as a lone brace, so a length of 1 means no pair yet and no comma.
    if (body_.size() > 1) body_ += ',';
    body_ += quote(key);
    body_ += ':';
    body_ += json_value;
    return *this;
}

}  // namespace orvex::json
