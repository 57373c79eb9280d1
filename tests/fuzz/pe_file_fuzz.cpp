// libFuzzer harness for the Windows module reader (`orvex-panel info`, and the Windows
// host's check before LoadLibrary): any bytes must give either a HostError that names the
// file and carries no control character (a file's names reach the terminal escaped), or
// sections, exports, resources and a gauge list that lie inside the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/core/host_error.h"
#include "host/resources/pe_file.h"
#include "module/gauge_records.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using orvex::fuzz::require;

constexpr std::string_view context = "fuzz module";

void require_reported(const orvex::HostError& error) {
    const std::string_view message = error.what();
    require(message.starts_with("fuzz module: "), "a reading error names the file");
    require(std::none_of(message.begin(), message.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
            "a reading error carries no control character");
}

// Each part read separately, so that a fault in one does not hide the others.
template <class Read>
void read_part(Read&& read) {
    try {
        read();
    } catch (const orvex::HostError& error) {
        require_reported(error);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::byte> bytes = std::as_bytes(std::span(data, size));
    try {
        const orvex::PeFile file(bytes, std::string(context));
        for (const orvex::PeSection& section : file.sections()) {
            require(section.raw_size == 0 ||
                        uint64_t{section.raw_offset} + section.raw_size <= size,
                    "a section's data lies inside the file");
        }
        read_part([&] {
            for (const orvex::PeExport& entry : file.exports()) {
                require(entry.name.size() <= 4096, "export names are bounded");
            }
        });
        read_part([&] {
            for (const orvex::PeResource& resource : file.resources()) {
                const std::span<const std::byte> held = resource.resource.bytes;
                require(held.empty() || (held.data() >= bytes.data() &&
                                         held.data() + held.size() <= bytes.data() + size),
                        "a resource's bytes lie inside the file");
            }
        });
        read_part([&] {
            require(orvex::read_pe_gauge_list(file).size() <= GAUGE_LIST_CAPACITY,
                    "no more gauges than the list holds");
        });
    } catch (const orvex::HostError& error) {
        require_reported(error);
    }
    return 0;
}
