/*
 * Turns a Windows error code into one line of text. The number comes first, so a code the system
 * has no words for still gives "error N".
 */
#include "host/seams/win32/system_error_text.h"

#include <windows.h>

#include <array>
#include <string_view>

namespace orvex {

std::string system_error_text(uint32_t code) {
    std::array<char, 512> text{};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       text.data(), static_cast<DWORD>(text.size()), nullptr);
    std::string_view message(text.data(), length);
    // System messages end in a full stop and a line break: "Access is denied.\r\n" for code 5
    // becomes "error 5: Access is denied".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.remove_suffix(1);
    }
    std::string result = "error " + std::to_string(code);
    if (!message.empty()) result.append(": ").append(message);
    return result;
}

}  // namespace orvex
