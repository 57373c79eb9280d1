// One-line JSON output for the bench.
#include "host/front/bench/json_line.h"

#include <charconv>
#include <cmath>

namespace orvex::json {

namespace {

// Every whole number up to 2^53 is held exactly by a double.
constexpr double exact_integer_limit = 9007199254740992.0;

}  // namespace

Value number(double value) {
    if (!std::isfinite(value)) return nullptr;
    if (value == std::trunc(value) && std::fabs(value) <= exact_integer_limit) {
        return static_cast<int64_t>(value);  // and no "-0"
    }
    return value;
}

std::string hex(uint32_t word) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, word, 16);
    return "0x" + std::string(buffer, result.ptr);
}

std::string line(const Value& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orvex::json
