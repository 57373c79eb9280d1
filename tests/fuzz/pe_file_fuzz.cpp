// libFuzzer harness for the Windows module reader (`orvex-panel info`, and the Windows
// host's check before LoadLibrary): any bytes must give either a HostError that names the
// file and carries no control character (a file's names reach the terminal escaped), or
// sections, exports, resources and a gauge list that lie inside the input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/core/cockpit/host_error.h"
#include "host/core/module_file/pe_file.h"
#include "module/gauge_records.h"
#include "tests/fuzz/module_reading.h"

using orvex::fuzz::read_part;
using orvex::fuzz::require;
using orvex::fuzz::require_reported;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::byte> bytes = std::as_bytes(std::span(data, size));
    try {
        const orvex::PeFile file(bytes, std::string(orvex::fuzz::module_context));
        for (const orvex::PeSection& section : file.sections()) {
            require(
                section.raw_size == 0 || uint64_t{section.raw_offset} + section.raw_size <= size,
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
