// The system's own words for an error code, for messages that name what failed.
#pragma once

#include <cstdint>
#include <string>

namespace orvex {

// "error 193: ... is not a valid Win32 application", without the trailing line break.
std::string system_error_text(uint32_t code);

}  // namespace orvex
