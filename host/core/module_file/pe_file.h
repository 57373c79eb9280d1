// A Windows module file (Portable Executable) read from its bytes, without loading it: its
// sections, exports and resources, and the gauge list a 32-bit gauge module exports. Lets
// a host on any system tell what a Windows gauge module holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/module_file/module_file.h"
#include "host/core/module_file/module_resources.h"

namespace orvex {

// Whether bytes begin as a Windows module does ("MZ"); the rest is PeFile's to check.
bool looks_like_pe(std::span<const std::byte> bytes);

struct PeSection {
    std::string name;
    uint32_t virtual_address = 0;
    uint32_t virtual_size = 0;  // mapped bytes; past the raw data they read 0
    uint32_t raw_offset = 0;
    uint32_t raw_size = 0;
    uint32_t characteristics = 0;  // what it holds and how it is mapped (code, data, writable)

    static constexpr uint32_t holds_code = 0x00000020;
    static constexpr uint32_t executable = 0x20000000;
    [[nodiscard]] bool is_code() const {
        return (characteristics & (holds_code | executable)) != 0;
    }
};

struct PeExport {
    std::string name;
    uint32_t ordinal = 0;
    uint32_t rva = 0;
    bool forwarded = false;  // the RVA names another module's export, not data or code
};

// A resource as the module carries it. Most are numbered; a resource named by text has
// its name in name (and id 0).
struct PeResource {
    ModuleResource resource;
    std::string name;

    // "BITMAP 2000", "WAVE 10", as ModuleResource::label; "WAVE \"CLICK\"" for a name.
    [[nodiscard]] std::string label() const;
};

// The file's headers and sections, checked when it is made; the bytes must outlive it.
// Every read checks its offsets, in 64 bits, against what the file holds, and throws
// HostError naming context for anything that lies outside it or does not add up.
class PeFile {
public:
    PeFile(std::span<const std::byte> bytes, std::string context);

    [[nodiscard]] bool is_32bit() const { return is_32bit_; }
    [[nodiscard]] uint16_t machine() const { return machine_; }
    [[nodiscard]] uint64_t image_base() const { return image_base_; }
    [[nodiscard]] const std::vector<PeSection>& sections() const { return sections_; }
    [[nodiscard]] const std::string& context() const { return context_; }

    // Every named export, in the file's (sorted) order.
    [[nodiscard]] std::vector<PeExport> exports() const;
    [[nodiscard]] std::optional<PeExport> find_export(std::string_view name) const;
    // Every resource, in the resource directory's order.
    [[nodiscard]] std::vector<PeResource> resources() const;

    // The image as the system would map it: a 32-bit little-endian word, or a C string of
    // at most max_bytes before its null, at an address relative to the image base.
    [[nodiscard]] uint32_t u32_at(uint64_t rva) const;
    [[nodiscard]] std::string c_string_at(uint64_t rva, uint64_t max_bytes) const;
    // A pointer the file holds, as an address relative to the image base.
    [[nodiscard]] uint64_t rva_of(uint64_t virtual_address) const;

private:
    struct Directory {
        uint32_t rva = 0;
        uint32_t size = 0;
    };
    class ResourceWalk;

    [[nodiscard]] uint8_t u8_at(uint64_t rva) const;
    [[nodiscard]] uint16_t u16_at(uint64_t rva) const;
    // count bytes from rva, lying wholly in the file's data of one section (or its headers).
    [[nodiscard]] std::span<const std::byte> raw_at(uint64_t rva, uint64_t count,
                                                    std::string_view what) const;
    // Throws unless count bytes from rva are mapped (file data or zero fill).
    void need_mapped(uint64_t rva, uint64_t count, std::string_view what) const;
    [[noreturn]] void fail(const std::string& message) const;

    std::span<const std::byte> bytes_;
    std::string context_;
    bool is_32bit_ = false;
    uint16_t machine_ = 0;
    uint64_t image_base_ = 0;
    uint32_t image_size_ = 0;
    uint32_t headers_size_ = 0;
    Directory export_directory_;
    Directory resource_directory_;
    std::vector<PeSection> sections_;
};

using PeGauge = ModuleGauge;

// The gauge list of a 32-bit gauge module, followed from its exported Linkage as a 32-bit
// host reads it: the headers in catalogue order up to the closing null. Throws HostError
// naming the file when it exports no Linkage or ImportTable, its ImportTable asks for no
// panel services, or a pointer leads outside the image.
std::vector<PeGauge> read_pe_gauge_list(const PeFile& file);

}  // namespace orvex
