// libFuzzer harness for the version-block reader (`orvex-panel info`): every length is the
// module's word, so any bytes must give either a HostError naming the block or texts that
// are UTF-8 and translations that lie inside the input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/core/cockpit/host_error.h"
#include "host/core/module_file/module_resources.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using orvex::fuzz::require;

// Well-formed UTF-8 as the reader writes it: shortest forms, no surrogates, up to U+10FFFF.
bool is_utf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3Fu);
        }
        constexpr uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvex::VersionInfo info;
    try {
        info = orvex::parse_version_block(std::as_bytes(std::span(data, size)), "fuzz version");
    } catch (const orvex::HostError& error) {
        require(std::string_view(error.what()).starts_with("fuzz version: "),
                "a reading error names the block");
        return 0;
    }
    require(is_utf8(info.string_table), "the table key is UTF-8");
    for (const auto& [key, value] : info.strings) {
        require(is_utf8(key) && is_utf8(value), "every string is UTF-8");
    }
    // Each translation is four bytes of the input.
    require(info.translations.size() * 4 <= size, "translations lie inside the input");
    const auto found = info.strings.find("FileVersion");
    require(info.file_version == (found != info.strings.end() ? found->second : std::string()),
            "the file version is the table's FileVersion");
    const std::string text = orvex::version_text(info.fixed_file_version);
    require(text.size() >= 7 && text.size() <= 23, "a version prints as four numbers");
    return 0;
}
