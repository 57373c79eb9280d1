// libFuzzer harness for the Linux module reader (the check before dlopen, and `info`): any
// bytes must give either a HostError that names the file and carries no control
// character, or segments inside the file, resources whose bytes lie inside it and a gauge
// list no longer than the list holds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/core/cockpit/host_error.h"
#include "host/seams/posix/elf_file.h"
#include "module/gauge_records.h"
#include "tests/fuzz/module_reading.h"

using orvex::fuzz::read_part;
using orvex::fuzz::require;
using orvex::fuzz::require_reported;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::byte> bytes = std::as_bytes(std::span(data, size));
    try {
        const orvex::ElfFile file(bytes, std::string(orvex::fuzz::module_context));
        for (const orvex::ElfSegment& segment : file.segments()) {
            require(segment.offset <= size && segment.file_bytes <= size - segment.offset,
                    "a segment's data lies inside the file");
        }
        read_part([&] {
            require(orvex::read_elf_gauge_list(file).size() <= GAUGE_LIST_CAPACITY,
                    "no more gauges than the list holds");
        });
        read_part([&] {
            for (const orvex::ModuleResource& resource : orvex::read_elf_resources(file)) {
                const std::span<const std::byte> held = resource.bytes;
                require(held.empty() || (held.data() >= bytes.data() &&
                                         held.data() + held.size() <= bytes.data() + size),
                        "a resource's bytes lie inside the file");
            }
        });
    } catch (const orvex::HostError& error) {
        require_reported(error);
    }
    return 0;
}
