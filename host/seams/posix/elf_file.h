// A Linux module file (ELF) read from its bytes, without loading it. dlopen maps a file's
// segments as their headers say, so a file cut short maps past its end, and the first
// touch of a page that is not there ends the process with SIGBUS: the loader checks a
// module here first. `info` reads a module's gauges and resources here too, so that
// showing a module never runs its code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/module_file/module_file.h"
#include "host/core/module_file/module_resources.h"

namespace orvex {

// Whether bytes begin as an ELF file does ("\x7f" "ELF"); the rest is ElfFile's to check.
bool looks_like_elf(std::span<const std::byte> bytes);

// The machine this host runs on, as ELF numbers it (0 where it is not known here).
#if defined(__x86_64__)
inline constexpr uint16_t host_elf_machine = 62;
#elif defined(__aarch64__)
inline constexpr uint16_t host_elf_machine = 183;
#else
inline constexpr uint16_t host_elf_machine = 0;
#endif

struct ElfSegment {
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t address = 0;
    uint64_t file_bytes = 0;
    uint64_t memory_bytes = 0;  // past file_bytes the segment reads 0
};

// The file's headers, checked when it is made: 64-bit little-endian ELF, a shared object
// for this host's machine, every program header and every segment's file bytes inside
// the file, every section header and every section's bytes inside it. The bytes must
// outlive it. Every read checks its addresses in 64 bits and throws HostError naming
// context for anything outside the file or that does not add up.
class ElfFile {
public:
    ElfFile(std::span<const std::byte> bytes, std::string context);

    [[nodiscard]] const std::string& context() const { return context_; }
    [[nodiscard]] const std::vector<ElfSegment>& segments() const { return segments_; }

    // The address of a symbol the file exports (defined, in its dynamic symbol table).
    [[nodiscard]] std::optional<uint64_t> find_export(std::string_view name) const;

    // The image as the dynamic loader would map it: a 32-bit word, a pointer (with the
    // relocation the loader would apply to it, relative to an image loaded at 0), a C
    // string of at most max_bytes before its null, count bytes wholly in the file's data.
    [[nodiscard]] uint32_t u32_at(uint64_t address) const;
    [[nodiscard]] uint64_t pointer_at(uint64_t address) const;
    [[nodiscard]] std::string c_string_at(uint64_t address, uint64_t max_bytes) const;
    [[nodiscard]] std::span<const std::byte> raw_at(uint64_t address, uint64_t count,
                                                    std::string_view what) const;

private:
    struct Section {
        uint32_t type = 0;
        uint32_t link = 0;
        uint64_t offset = 0;
        uint64_t bytes = 0;
        uint64_t entry_bytes = 0;
    };

    [[nodiscard]] uint8_t u8_at(uint64_t address) const;
    [[nodiscard]] uint64_t u64_at(uint64_t address) const;
    [[nodiscard]] const Section* section_of_type(uint32_t type) const;
    void read_relocations();
    void need_in_file(uint64_t offset, uint64_t count, std::string_view what) const;
    [[noreturn]] void fail(const std::string& message) const;

    std::span<const std::byte> bytes_;
    std::string context_;
    std::vector<ElfSegment> segments_;
    std::vector<Section> sections_;
    std::unordered_map<uint64_t, uint64_t> relocated_;  // address -> the pointer it holds
};

using ElfGauge = ModuleGauge;

// The gauge list of a gauge module built for this host, followed from its exported
// Linkage as the host reads it: the headers in catalogue order up to the closing null.
// Throws HostError naming the file when it exports no Linkage or ImportTable, its
// ImportTable asks for no panel services, or a pointer leads outside the image.
std::vector<ElfGauge> read_elf_gauge_list(const ElfFile& file);

// The resources of the directory the module exports (none without one), their bytes the
// file's.
std::vector<ModuleResource> read_elf_resources(const ElfFile& file);

}  // namespace orvex
