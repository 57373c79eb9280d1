// Reading a Linux module file from its bytes. Everything here reads bytes a file supplies:
// every offset and count is checked against what is there, in 64 bits, before it is used.
#include "host/seams/posix/elf_file.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "host/core/cockpit/host_error.h"
#include "host/core/cockpit/invariant.h"
#include "host/core/module_file/bounded_bytes.h"
#include "host/core/module_file/gauge_list.h"
#include "host/core/text/printable.h"
#include "module/gauge_records.h"
#include "platform/posix/resource_directory.h"

namespace orvex {

namespace {

// ---- the file's layout (64-bit ELF) ---------------------------------------------------

constexpr uint64_t file_header_bytes = 64;
constexpr uint64_t program_header_bytes = 56;
constexpr uint64_t section_header_bytes = 64;
constexpr uint64_t symbol_bytes = 24;
constexpr uint64_t rela_bytes = 24;
constexpr uint8_t class_64 = 2;
constexpr uint8_t little_endian = 1;
constexpr uint16_t type_shared_object = 3;
constexpr uint32_t segment_load = 1;
constexpr uint32_t section_nobits = 8;
constexpr uint32_t section_rela = 4;
constexpr uint32_t section_dynsym = 11;
constexpr uint16_t program_count_escape = 0xFFFF;  // the count lies elsewhere: not taken

// The relocations that fill the pointers a module's records hold.
#if defined(__aarch64__)
constexpr uint32_t relocation_relative = 1027;
constexpr uint32_t relocation_absolute = 257;
#else
constexpr uint32_t relocation_relative = 8;
constexpr uint32_t relocation_absolute = 1;
#endif

// Beyond these a file is taken as malformed rather than read on for ever.
constexpr uint64_t max_segments = 256;
constexpr uint64_t max_sections = 65535;
constexpr uint64_t max_symbol_name_bytes = 4096;
constexpr uint64_t max_type_name_bytes = 255;
constexpr uint64_t max_resources = 1u << 18;

// The records as this host's build lays them out: a module for this host has the same.
constexpr uint64_t pointer_bytes = sizeof(void*);
static_assert(pointer_bytes == 8, "the reader takes the 64-bit layout of the records");

// Takes the lowest four bits first and inserts each digit at the front: 0x1f0 yields 0, then f,
// then 1. The do-while runs once even for zero, which gives "0x0" and not a bare prefix.
std::string hex(uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

}  // namespace

// The size test comes first, so a file shorter than four bytes answers false without being
// indexed.
bool looks_like_elf(std::span<const std::byte> bytes) {
    return bytes.size() >= 4 && bytes[0] == std::byte{0x7F} && bytes[1] == std::byte{'E'} &&
           bytes[2] == std::byte{'L'} && bytes[3] == std::byte{'F'};
}

// ---- headers, segments and sections ------------------------------------------------------

ElfFile::ElfFile(std::span<const std::byte> bytes, std::string context)
    : bytes_(bytes), context_(std::move(context)) {
    const BoundedBytes in(bytes_, context_, "the end of the file");
    if (!looks_like_elf(bytes_)) fail("not a Linux module (no ELF header at its start)");
    // The header fields read below lie at fixed offsets up to byte 61, inside the 64 bytes proven
    // here.
    need_in_file(0, file_header_bytes, "the ELF header");
    if (in.u8(4) != class_64) fail("not a 64-bit ELF file");
    if (in.u8(5) != little_endian) fail("not a little-endian ELF file");
    if (in.u16(16) != type_shared_object)
        fail("not a shared library (ELF type " + std::to_string(in.u16(16)) + ")");
    const uint16_t machine = in.u16(18);
    // A host_elf_machine of 0 switches this test off, and a module for whatever processor passes
    // it.
    if (host_elf_machine != 0 && machine != host_elf_machine) {
        fail("built for another processor (ELF machine " + std::to_string(machine) +
             ", this host's is " + std::to_string(host_elf_machine) + ")");
    }
    const uint64_t program_at = in.u64(32);
    const uint64_t section_at = in.u64(40);
    const uint64_t program_entry_bytes = in.u16(54);
    const uint64_t program_count = in.u16(56);
    const uint64_t section_entry_bytes = in.u16(58);
    const uint64_t section_count = in.u16(60);

    if (program_count == 0) fail("no program headers");
    if (program_count == program_count_escape || program_count > max_segments) {
        fail(std::to_string(program_count) + " program headers, more than " +
             std::to_string(max_segments));
    }
    if (program_entry_bytes != program_header_bytes) {
        fail("program headers of " + std::to_string(program_entry_bytes) + " bytes, not " +
             std::to_string(program_header_bytes));
    }
    // The count is at most 256 and the entry size is 56 by now, so the product is at most 14336
    // and cannot overflow.
    need_in_file(program_at, program_count * program_header_bytes, "the program headers");
    bool loads = false;
    for (uint64_t i = 0; i < program_count; ++i) {
        const uint64_t at = program_at + i * program_header_bytes;
        ElfSegment segment;
        segment.type = in.u32(at);
        segment.offset = in.u64(at + 8);
        segment.address = in.u64(at + 16);
        segment.file_bytes = in.u64(at + 32);
        segment.memory_bytes = in.u64(at + 40);
        const std::string what = "segment " + std::to_string(i + 1) + "'s data";
        // Checked for segments of whatever type, before one is kept. u8_at and raw_at assert on
        // this instead of testing the file's end again.
        need_in_file(segment.offset, segment.file_bytes, what);
        if (segment.type == segment_load) {
            loads = true;
            if (segment.file_bytes > segment.memory_bytes) {
                fail(what + ": " + std::to_string(segment.file_bytes) +
                     " bytes in the file, more than the " + std::to_string(segment.memory_bytes) +
                     " it maps");
            }
            // Compared by subtraction, since address plus size could itself wrap around. Once this
            // holds, the end of a kept segment fits in 64 bits.
            if (segment.memory_bytes > ~uint64_t{0} - segment.address) {
                fail(what + " runs past the end of the address space");
            }
            segments_.push_back(segment);
        }
    }
    if (!loads) fail("no loadable segment");

    // A file without section headers is accepted, but it then has no symbols or relocations here:
    // find_export answers nullopt and pointer_at gives the stored bytes.
    if (section_count == 0) return;
    if (section_entry_bytes != section_header_bytes) {
        fail("section headers of " + std::to_string(section_entry_bytes) + " bytes, not " +
             std::to_string(section_header_bytes));
    }
    static_assert(max_sections >= 0xFFFF, "any count the header can state");
    need_in_file(section_at, section_count * section_header_bytes, "the section headers");
    for (uint64_t i = 0; i < section_count; ++i) {
        const uint64_t at = section_at + i * section_header_bytes;
        Section section;
        section.type = in.u32(at + 4);
        section.offset = in.u64(at + 24);
        section.bytes = in.u64(at + 32);
        section.link = in.u32(at + 40);
        section.entry_bytes = in.u64(at + 56);
        // A section of this type takes no room in the file, so its offset and size may point past
        // the end. They stay unchecked, and code that follows a link to a section must look at its
        // type before reading its data.
        if (section.type != section_nobits) {
            need_in_file(section.offset, section.bytes, "section " + std::to_string(i) + "'s data");
        }
        // Sections are kept in file order with none left out, because the link fields are indexes
        // into this vector.
        sections_.push_back(section);
    }
    // Runs after the loop because a relocation section may link to a symbol table that comes later
    // in the file.
    read_relocations();
}

void ElfFile::fail(const std::string& message) const { throw HostError(context_ + ": " + message); }

void ElfFile::need_in_file(uint64_t offset, uint64_t count, std::string_view what) const {
    // Subtracting after the first test avoids a sum that could wrap. In a file of 100 bytes, 20
    // bytes at offset 90 fail because 20 is more than the 10 that remain.
    if (offset > bytes_.size() || count > bytes_.size() - offset) {
        fail(std::string(what) + " (" + std::to_string(count) + " bytes at offset " +
             std::to_string(offset) + ") runs past the end of the file (" +
             std::to_string(bytes_.size()) + " bytes): the file is cut short or damaged");
    }
}

const ElfFile::Section* ElfFile::section_of_type(uint32_t type) const {
    for (const Section& section : sections_) {
        if (section.type == type) return &section;
    }
    return nullptr;
}

// ---- the mapped image --------------------------------------------------------------------

namespace {

// The first segment that covers the address wins. The range is half open: one at 0x1000 with 0x200
// bytes holds 0x11ff but not 0x1200. The lower bound is tested first so that the subtraction
// cannot wrap.
const ElfSegment* segment_holding(const std::vector<ElfSegment>& segments, uint64_t address) {
    for (const ElfSegment& segment : segments) {
        if (address >= segment.address && address - segment.address < segment.memory_bytes) {
            return &segment;
        }
    }
    return nullptr;
}

}  // namespace

uint8_t ElfFile::u8_at(uint64_t address) const {
    const ElfSegment* segment = segment_holding(segments_, address);
    if (segment == nullptr) fail("address " + hex(address) + " lies outside the image's segments");
    const uint64_t offset = address - segment->address;
    // Memory past the file's bytes is zero-filled when a module is loaded, so it reads as zero
    // here. With 0x100 bytes in the file and 0x180 in memory, offset 0x120 gives 0 and offset
    // 0x180 is already refused above.
    if (offset >= segment->file_bytes) return 0;
    ORVEX_ASSERT(segment->offset + offset < bytes_.size(),
                 "a segment's file bytes inside the file (checked when it was made)");
    return static_cast<uint8_t>(bytes_[static_cast<size_t>(segment->offset + offset)]);
}

uint32_t ElfFile::u32_at(uint64_t address) const {
    uint32_t value = 0;
    // Goes from the highest byte down, so the bytes 78 56 34 12 give 0x12345678 whatever the
    // host's byte order. Looking up each byte by itself also lets a value run from a segment's
    // file bytes into its zero tail.
    for (uint64_t i = 4; i-- > 0;) value = value << 8 | u8_at(address + i);
    return value;
}

uint64_t ElfFile::u64_at(uint64_t address) const {
    return u32_at(address) | uint64_t{u32_at(address + 4)} << 32;
}

// A relocated value wins over the stored bytes, because the loader fills such pointers at load
// time and the file may hold zero in their place. Pointer fields of the records must be read
// through here: u64_at would take a filled-in pointer for null. The match is on the exact address
// where the pointer starts.
uint64_t ElfFile::pointer_at(uint64_t address) const {
    if (const auto found = relocated_.find(address); found != relocated_.end()) {
        return found->second;
    }
    return u64_at(address);
}

std::string ElfFile::c_string_at(uint64_t address, uint64_t max_bytes) const {
    std::string text;
    // The bound is inclusive to leave room for the terminator: with a limit of 255, a text of 255
    // characters passes when its zero is at index 255, and a 256th character fails.
    for (uint64_t i = 0; i <= max_bytes; ++i) {
        const uint8_t c = u8_at(address + i);
        if (c == 0) return text;
        text += static_cast<char>(c);
    }
    fail("the text at address " + hex(address) + " runs past " + std::to_string(max_bytes) +
         " bytes without its end");
}

// Gives a view into the file's bytes, not a copy, so those bytes must outlive what is returned.
std::span<const std::byte> ElfFile::raw_at(uint64_t address, uint64_t count,
                                           std::string_view what) const {
    if (const ElfSegment* segment = segment_holding(segments_, address)) {
        const uint64_t offset = address - segment->address;
        // The size is compared first so that the subtraction cannot wrap. Unlike u8_at, this
        // refuses a range that reaches into the zero tail, since the file has no bytes there to
        // point at.
        if (count <= segment->file_bytes && offset <= segment->file_bytes - count) {
            ORVEX_ASSERT(segment->offset + offset + count <= bytes_.size(),
                         "a segment's file bytes inside the file (checked when it was made)");
            return bytes_.subspan(static_cast<size_t>(segment->offset + offset),
                                  static_cast<size_t>(count));
        }
    }
    fail(std::string(what) + " (" + std::to_string(count) + " bytes at address " + hex(address) +
         ") is not all in the file's data");
}

// ---- symbols and relocations ---------------------------------------------------------------

std::optional<uint64_t> ElfFile::find_export(std::string_view name) const {
    const Section* symbols = section_of_type(section_dynsym);
    if (symbols == nullptr) return std::nullopt;
    // The loop below steps by a fixed 24 bytes and the link is used as an index, so both are
    // settled first.
    if (symbols->entry_bytes != symbol_bytes || symbols->link >= sections_.size()) {
        fail("a dynamic symbol table that does not add up");
    }
    const Section& names = sections_[symbols->link];
    // The constructor did not check the extent of such a section against the file, so its offset
    // must not be followed.
    if (names.type == section_nobits) fail("a dynamic symbol table without its names");
    const BoundedBytes in(bytes_, context_, "the end of the file");
    for (uint64_t i = 0; i < symbols->bytes / symbol_bytes; ++i) {
        const uint64_t at = symbols->offset + i * symbol_bytes;
        const uint64_t name_at = in.u32(at);
        const uint16_t section_index = in.u16(at + 6);
        if (section_index == 0 || name_at >= names.bytes) continue;  // undefined, or no name
        // The name ends inside its table.
        const uint64_t room = std::min(names.bytes - name_at, max_symbol_name_bytes);
        const auto* first = reinterpret_cast<const char*>(in.at(names.offset + name_at));
        // The search for the terminator stops after room bytes, and a name without one comes out
        // exactly room long. The size test on the next line then rejects it: a table ending in
        // "Linkage" with no zero gives room 7 and size 7, which is no match.
        const std::string_view candidate(first, strnlen(first, static_cast<size_t>(room)));
        if (candidate == name && candidate.size() < room) return in.u64(at + 8);
    }
    return std::nullopt;
}

void ElfFile::read_relocations() {
    const BoundedBytes in(bytes_, context_, "the end of the file");
    for (const Section& section : sections_) {
        if (section.type != section_rela) continue;
        if (section.entry_bytes != rela_bytes) fail("relocations that do not add up");
        // Without a linked dynamic symbol table this stays null: absolute relocations are then
        // passed over, while relative ones, which need no symbol, are still recorded.
        const Section* symbols =
            section.link < sections_.size() && sections_[section.link].type == section_dynsym
                ? &sections_[section.link]
                : nullptr;
        for (uint64_t i = 0; i < section.bytes / rela_bytes; ++i) {
            const uint64_t at = section.offset + i * rela_bytes;
            const uint64_t address = in.u64(at);
            const uint64_t info = in.u64(at + 8);
            const uint64_t addend = in.u64(at + 16);
            // The low 32 bits hold the type and the high 32 the symbol's index: 0x0000000500000001
            // is type 1 with symbol 5.
            const uint32_t type = static_cast<uint32_t>(info);
            if (type == relocation_relative) {
                // Addresses here are the file's own, as if it were loaded at 0, so the addend is
                // already the target. A later relocation of the same address replaces an earlier
                // one.
                relocated_[address] = addend;
            } else if (type == relocation_absolute && symbols != nullptr) {
                // A symbol of the module's own: its address plus the addend.
                const uint64_t symbol = info >> 32;
                // An index past the table is skipped, not refused, and the pointer keeps the value
                // stored in the file.
                if (symbol >= symbols->bytes / symbol_bytes) continue;
                const uint64_t symbol_at = symbols->offset + symbol * symbol_bytes;
                // Section index 0 marks a symbol that another library defines. Its address is
                // known only at load time, so nothing is recorded and pointer_at falls back to the
                // stored bytes.
                if (in.u16(symbol_at + 6) == 0) continue;
                relocated_[address] = in.u64(symbol_at + 8) + addend;
            }
        }
    }
}

// ---- the gauge list and the resources --------------------------------------------------------

namespace {

// Puts the file's context in front as ElfFile::fail does, so errors from these free functions read
// like those of the class.
[[noreturn]] void fail_reading(const ElfFile& file, const std::string& message) {
    throw HostError(file.context() + ": " + message);
}

}  // namespace

// Finds the two exported records and hands their addresses to walk_gauge_list, together with an
// adapter for reading the file and the places of the fields it needs. The offsets come from the
// record types compiled into this host, so a change to those types changes what is read here.
std::vector<ElfGauge> read_elf_gauge_list(const ElfFile& file) {
    // Addresses are the file's own; a null pointer is 0.
    struct Image : ModuleFileReads<ElfFile> {
        std::optional<uint64_t> pointer(uint64_t at) const {
            // Goes through pointer_at so that pointers filled by relocation are seen. A null
            // becomes nullopt, which keeps address 0 from being followed as a record.
            const uint64_t to = file.pointer_at(at);
            return to != 0 ? std::optional(to) : std::nullopt;
        }
    };
    const Image image{{file}};
    const std::optional<uint64_t> linkage = file.find_export("Linkage");
    const std::optional<uint64_t> imports = file.find_export("ImportTable");
    // Must stay ahead of the walk: both optionals are dereferenced below without a further test,
    // which relies on this call not returning when either export is absent.
    require_gauge_exports(image, linkage.has_value(), imports.has_value());
    constexpr GaugeListLayout layout{
        .pointer_bytes = pointer_bytes,
        .linkage_gauge_list_at = offsetof(GAUGESLINKAGE, gauge_header_ptr),
        .import_table_panels_id_at = offsetof(GAUGESIMPORT, panels_id),
        .header_name_at = offsetof(GAUGEHDR, gauge_name),
        .header_width_at = offsetof(GAUGEHDR, size_x_mm),
        .header_elements_at = offsetof(GAUGEHDR, elements_list),
        .element_resource_id_at = offsetof(ELEMENT_HEADER, resource_id),
    };
    return walk_gauge_list(image, *linkage, *imports, layout);
}

// A module without the directory export, or with a count of zero, simply has no resources and
// gives an empty list. Once a count is stated, an entry that does not add up throws, and no
// partial list is returned.
std::vector<ModuleResource> read_elf_resources(const ElfFile& file) {
    std::vector<ModuleResource> resources;
    const std::optional<uint64_t> directory = file.find_export("ResourceDirectory");
    if (!directory) return resources;
    const uint64_t count = file.u32_at(*directory + offsetof(MODULE_RESOURCE_DIRECTORY, count));
    if (count == 0) return resources;
    // Tested before the loop, so a damaged count cannot make it run through billions of entries.
    if (count > max_resources) {
        fail_reading(file, "a resource directory of " + std::to_string(count) +
                               " entries, more than " + std::to_string(max_resources));
    }
    const uint64_t entries =
        file.pointer_at(*directory + offsetof(MODULE_RESOURCE_DIRECTORY, entries));
    if (entries == 0) {
        fail_reading(
            file, "resource directory: " + std::to_string(count) + " entries stated, none given");
    }
    for (uint64_t i = 0; i < count; ++i) {
        // The entries form one array of records, so entry i starts i record sizes after the first.
        const uint64_t at = entries + i * sizeof(MODULE_RESOURCE);
        ModuleResource resource;
        resource.type_id = file.u32_at(at + offsetof(MODULE_RESOURCE, type_id));
        resource.id = file.u32_at(at + offsetof(MODULE_RESOURCE, id));
        resource.language = file.u32_at(at + offsetof(MODULE_RESOURCE, language));
        // A null type name is allowed and leaves the field as it was constructed. A name that is
        // given may have at most 255 characters, or c_string_at throws.
        if (const uint64_t type_name = file.pointer_at(at + offsetof(MODULE_RESOURCE, type_name))) {
            resource.type_name = file.c_string_at(type_name, max_type_name_bytes);
        }
        const uint64_t bytes = file.pointer_at(at + offsetof(MODULE_RESOURCE, bytes));
        const uint64_t size = file.u32_at(at + offsetof(MODULE_RESOURCE, size));
        // A null pointer is accepted with a size of 0: that resource stays in the list with no
        // bytes set. Null with a stated size is an error.
        if (bytes == 0 && size != 0) {
            fail_reading(file, "resource directory entry " + std::to_string(i) + " (" +
                                   printable(resource.label()) + "): " + std::to_string(size) +
                                   " bytes stated, none given");
        }
        // The test is on the pointer, not the size, so an empty resource with an address still
        // goes through raw_at and must point into a loadable segment.
        if (bytes != 0) {
            resource.bytes =
                file.raw_at(bytes, size, "the data of resource " + printable(resource.label()));
        }
        resources.push_back(std::move(resource));
    }
    return resources;
}

}  // namespace orvex
