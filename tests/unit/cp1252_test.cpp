// Windows-1252 decoding: ASCII, the 0x80-0x9F table, its holes and Latin-1 above it.
#include "host/core/text/cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvex {
namespace {

TEST(Cp1252, DecodesToUtf8) {
    using namespace std::string_view_literals;
    const std::pair<std::string_view, std::string_view> cases[] = {
        {""sv, ""sv},
        {"Flaps 20\x7f"sv, "Flaps 20\x7f"sv},
        {"a\0b"sv, "a\0b"sv},  // the length is the caller's, not a terminator
        {"20\xb0"sv, "20°"sv},
        {"\x80"sv, "€"sv},
        {"\x8a\x91\x99\x9f"sv, "Š‘™Ÿ"sv},
        {"\x81\x8d\x8f\x90\x9d"sv, "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"sv},
        {"\xa0\xe9\xff"sv, "\u00a0éÿ"sv},
    };
    for (const auto& [bytes, utf8] : cases) {
        EXPECT_EQ(cp1252_to_utf8(bytes), utf8) << testing::PrintToString(std::string(bytes));
    }
}

}  // namespace
}  // namespace orvex
