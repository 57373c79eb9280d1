// What the module-file harnesses share: a reading error must name the file ("fuzz module")
// and carry no control character (a file's names reach the terminal escaped), and each part
// of a file is read separately, so that a fault in one does not hide the others.
#pragma once

#include <algorithm>
#include <string_view>

#include "host/core/cockpit/host_error.h"
#include "tests/fuzz/fuzz_support.h"

namespace orvex::fuzz {

inline constexpr std::string_view module_context = "fuzz module";

inline void require_reported(const orvex::HostError& error) {
    const std::string_view message = error.what();
    require(message.starts_with("fuzz module: "), "a reading error names the file");
    require(std::none_of(message.begin(), message.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
            "a reading error carries no control character");
}

template <class Read>
void read_part(Read&& read) {
    try {
        read();
    } catch (const orvex::HostError& error) {
        require_reported(error);
    }
}

}  // namespace orvex::fuzz
