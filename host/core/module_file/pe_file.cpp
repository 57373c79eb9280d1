// Reading a Windows module file from its bytes. Everything here reads bytes a file supplies:
// every offset and count is checked against what is there, in 64 bits, before it is used.
#include "host/core/module_file/pe_file.h"

#include <algorithm>
#include <utility>

#include "host/core/cockpit/host_error.h"
#include "host/core/cockpit/invariant.h"
#include "host/core/module_file/bounded_bytes.h"
#include "host/core/module_file/gauge_list.h"
#include "host/core/text/printable.h"
#include "host/core/text/utf8.h"
#include "module/gauge_records.h"

namespace orvex {

namespace {

// ---- the file's layout ----------------------------------------------------------------

constexpr uint64_t dos_header_bytes = 64;
// The last four bytes of the 64-byte DOS header, so the check for the whole header covers reading
// them.
constexpr uint64_t dos_new_header_at = 0x3C;
constexpr uint64_t signature_bytes = 4;
constexpr uint64_t file_header_bytes = 20;
constexpr uint64_t section_header_bytes = 40;
constexpr uint64_t data_directory_bytes = 8;
constexpr uint16_t magic_pe32 = 0x10B;
constexpr uint16_t magic_pe32_plus = 0x20B;
constexpr uint32_t export_directory_index = 0;
constexpr uint32_t resource_directory_index = 2;

constexpr uint64_t export_directory_bytes = 40;
constexpr uint64_t resource_table_bytes = 16;
constexpr uint64_t resource_entry_bytes = 8;
constexpr uint64_t resource_data_entry_bytes = 16;
// In the first word of a resource directory entry this bit marks the offset of a name instead of a
// number, in the second word the offset of a further table instead of a data entry. The other 31
// bits are the offset.
constexpr uint32_t resource_high_bit = 0x80000000u;

// Beyond these a file is taken as malformed rather than read on for ever.
constexpr uint64_t max_sections = 96;
// The export ordinal table holds 16-bit indexes, so names cannot reach more entries than this
// anyway.
constexpr uint64_t max_exports = 65536;
constexpr uint64_t max_export_name_bytes = 4096;
constexpr uint64_t max_resource_entries = 1u << 18;  // every directory entry, all levels

// The 32-bit layout of the records a 32-bit host reads (module/gauge_records.h checks the
// same offsets when it is compiled for 32-bit Windows).
constexpr uint64_t pointer_bytes_32 = 4;
constexpr uint64_t linkage_gauge_list_at = 24;
constexpr uint64_t import_table_panels_id_at = 0;
constexpr uint64_t header_name_at = 4;
constexpr uint64_t header_width_at = 44;
constexpr uint64_t header_elements_at = 8;
constexpr uint64_t element_resource_id_at = 4;

// Every section's raw data was checked to lie inside the file when it was made.
uint32_t byte_of(std::span<const std::byte> bytes, uint64_t at) {
    ORVEX_ASSERT(at < bytes.size(), "a section's raw data inside the file");
    return static_cast<uint32_t>(bytes[static_cast<size_t>(at)]);
}

std::string hex(uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    // The body runs before the test, so that 0 gives "0x0". Digits come lowest first and go in at
    // the front: 0x1F adds f, then 1.
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

// Resource names are UTF-16; a unit that pairs with nothing becomes U+FFFD.
std::string utf8_of_utf16(const std::vector<uint16_t>& units) {
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        const uint32_t unit = units[i];
        // A high half is joined to the next unit only when that is a low half: 0xD83D and 0xDE00
        // become U+1F600. A high half that comes last fails the bounds test and is replaced in the
        // branch below.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            append_utf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            // The low half has been used; without this step the loop would meet it again and add a
            // replacement character for it.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            append_utf8(text, replacement_character);
        } else {
            append_utf8(text, unit);
        }
    }
    return text;
}

}  // namespace

// Looks at two bytes and no more, so true says nothing about the rest of the file, which the
// PeFile constructor checks. Fewer than two bytes give false.
bool looks_like_pe(std::span<const std::byte> bytes) {
    return bytes.size() >= 2 && bytes[0] == std::byte{'M'} && bytes[1] == std::byte{'Z'};
}

std::string PeResource::label() const {
    if (name.empty()) return resource.label();
    const std::string numbered = resource.label();  // "TYPE 0": keep the type's part
    // Cutting at the last space keeps a type name that has spaces of its own. A bitmap named LOGO
    // goes from BITMAP 0 to BITMAP "LOGO".
    return numbered.substr(0, numbered.rfind(' ')) + " \"" + name + "\"";
}

// ---- headers and sections ---------------------------------------------------------------

PeFile::PeFile(std::span<const std::byte> bytes, std::string context)
    : bytes_(bytes), context_(std::move(context)) {
    // Each step finds the place of the next: the DOS header leads to the PE header, and the
    // optional header's stated size leads to the section table. A PeFile that has been made has
    // passed all these checks, and the methods below lean on that.
    const BoundedBytes in(bytes_, context_, "the end of the file");
    in.need(0, dos_header_bytes, "the DOS header");
    if (!looks_like_pe(bytes_)) fail("not a Windows module (no \"MZ\" at its start)");
    const uint64_t pe_at = in.u32(dos_new_header_at, "the offset of the PE header");
    in.need(pe_at, signature_bytes + file_header_bytes, "the PE header");
    // The letters P and E and two null bytes, read as one little-endian number.
    if (in.u32(pe_at, "the PE signature") != 0x00004550u) {
        fail("no PE signature at offset " + std::to_string(pe_at));
    }
    const uint64_t file_header_at = pe_at + signature_bytes;
    machine_ = in.u16(file_header_at, "the machine");
    const uint64_t section_count = in.u16(file_header_at + 2, "the section count");
    const uint64_t optional_bytes = in.u16(file_header_at + 16, "the optional header's size");
    const uint64_t optional_at = file_header_at + file_header_bytes;
    in.need(optional_at, optional_bytes, "the optional header");
    // The magic number decides which layout and which minimum size apply, so its own two bytes are
    // checked before either is known.
    if (optional_bytes < 2) fail("the optional header is too short for its magic number");

    const uint16_t magic = in.u16(optional_at, "the optional header's magic number");
    uint64_t fixed_bytes = 0;  // the optional header up to its data directories
    if (magic == magic_pe32) {
        is_32bit_ = true;
        fixed_bytes = 96;
        if (optional_bytes < fixed_bytes) fail("the 32-bit optional header is too short");
        image_base_ = in.u32(optional_at + 28, "the image base");
    } else if (magic == magic_pe32_plus) {
        fixed_bytes = 112;
        if (optional_bytes < fixed_bytes) fail("the 64-bit optional header is too short");
        image_base_ = in.u64(optional_at + 24, "the image base");
    } else {
        fail("optional header magic " + hex(magic) + " is neither PE32 nor PE32+");
    }
    // These two offsets hold for both layouts: the 32-bit image base is 4 bytes at 28, the 64-bit
    // one 8 bytes at 24, and both end at 32.
    image_size_ = in.u32(optional_at + 56, "the image size");
    headers_size_ = in.u32(optional_at + 60, "the headers' size");
    // The count is the last fixed field, right before the directories: at offset 92 in the 32-bit
    // layout and 108 in the 64-bit one.
    const uint64_t directory_count = in.u32(optional_at + fixed_bytes - 4, "the directory count");
    // How many whole directories the optional header has room for: 224 bytes in the 32-bit layout
    // give (224 - 96) / 8 = 16. The stated count may be larger, so an index must be below both.
    const uint64_t directories_fit = (optional_bytes - fixed_bytes) / data_directory_bytes;
    const auto directory = [&](uint32_t index) {
        Directory found;
        // A directory the file does not have is no error; found is then returned as it was made.
        if (index < directory_count && index < directories_fit) {
            const uint64_t at = optional_at + fixed_bytes + index * data_directory_bytes;
            found.rva = in.u32(at, "a data directory");
            found.size = in.u32(at + 4, "a data directory");
        }
        return found;
    };
    export_directory_ = directory(export_directory_index);
    resource_directory_ = directory(resource_directory_index);

    if (section_count > max_sections) {
        fail(std::to_string(section_count) + " sections, more than " +
             std::to_string(max_sections));
    }
    // Sections follow the optional header's stated size, whatever number of directories it holds.
    const uint64_t sections_at = optional_at + optional_bytes;
    in.need(sections_at, section_count * section_header_bytes, "the section table");
    for (uint64_t i = 0; i < section_count; ++i) {
        const uint64_t at = sections_at + i * section_header_bytes;
        PeSection section;
        // A name of eight characters fills its field and has no null, so the loop must stop at 8
        // as well.
        for (uint64_t c = 0; c < 8 && bytes_[static_cast<size_t>(at + c)] != std::byte{0}; ++c) {
            section.name += static_cast<char>(bytes_[static_cast<size_t>(at + c)]);
        }
        section.virtual_size = in.u32(at + 8, "a section header");
        section.virtual_address = in.u32(at + 12, "a section header");
        section.raw_size = in.u32(at + 16, "a section header");
        section.raw_offset = in.u32(at + 20, "a section header");
        section.characteristics = in.u32(at + 36, "a section header");
        // A section without raw bytes may state any offset, so its offset is not looked at. For
        // the others this check is what lets u8_at and raw_at use raw_offset without testing it
        // against the file again.
        if (section.raw_size != 0) {
            in.need(section.raw_offset, section.raw_size,
                    "the data of section \"" + printable(section.name) + "\"");
        }
        // The system maps no section past the image's size, and reads nothing there.
        const uint64_t mapped = section.virtual_size != 0 ? section.virtual_size : section.raw_size;
        // A section may end exactly where the image does: 0x1000 bytes at address 0x3000 fit an
        // image of 0x4000 bytes.
        if (uint64_t{section.virtual_address} + mapped > image_size_) {
            fail("section \"" + printable(section.name) + "\" (" + std::to_string(mapped) +
                 " bytes at address " + hex(section.virtual_address) + ") lies past the image's " +
                 std::to_string(image_size_) + " bytes");
        }
        sections_.push_back(std::move(section));
    }
}

void PeFile::fail(const std::string& message) const { throw HostError(context_ + ": " + message); }

// ---- the mapped image ---------------------------------------------------------------------

namespace {

// A section maps its virtual size (its raw size when none is stated); the file backs the
// start of it, zeros the rest.
uint64_t mapped_bytes(const PeSection& section) {
    return section.virtual_size != 0 ? section.virtual_size : section.raw_size;
}

uint64_t backed_bytes(const PeSection& section) {
    // With a virtual size of 0x1000 and a raw size of 0x200, the file backs 0x200 bytes and the
    // rest are zeros. With the sizes the other way round it also backs 0x200, as raw bytes past
    // the mapped size are not part of the image.
    return std::min<uint64_t>(section.raw_size, mapped_bytes(section));
}

// Null means that no section holds the address, which may then still lie in the headers. If
// sections overlap, the first in the table wins, for need_mapped, u8_at and raw_at alike.
const PeSection* section_holding(const std::vector<PeSection>& sections, uint64_t rva) {
    for (const PeSection& section : sections) {
        if (rva >= section.virtual_address &&
            rva - section.virtual_address < mapped_bytes(section)) {
            return &section;
        }
    }
    return nullptr;
}

}  // namespace

// The whole range must lie in one section or in the headers; one that runs from a section into the
// next is refused even when the two touch. Zeros past a section's file data count as mapped here,
// though raw_at refuses them.
void PeFile::need_mapped(uint64_t rva, uint64_t count, std::string_view what) const {
    bool mapped = false;
    if (const PeSection* section = section_holding(sections_, rva)) {
        mapped = count <= mapped_bytes(*section) - (rva - section->virtual_address);
    } else {
        // The headers are mapped from the start of the file, so there an address is also a file
        // offset and must be inside the file as well as inside the stated headers' size.
        mapped = rva < headers_size_ && count <= uint64_t{headers_size_} - rva &&
                 rva + count <= bytes_.size();
    }
    if (!mapped) {
        fail(std::string(what) + " (" + std::to_string(count) + " bytes at address " + hex(rva) +
             ") lies outside the image's sections");
    }
}

uint8_t PeFile::u8_at(uint64_t rva) const {
    if (const PeSection* section = section_holding(sections_, rva)) {
        const uint64_t offset = rva - section->virtual_address;
        // Mapped but not stored in the file: the loaded image has zeros there.
        if (offset >= backed_bytes(*section)) return 0;
        return static_cast<uint8_t>(byte_of(bytes_, section->raw_offset + offset));
    }
    if (rva < headers_size_ && rva < bytes_.size())
        return static_cast<uint8_t>(byte_of(bytes_, rva));
    fail("address " + hex(rva) + " lies outside the image's sections");
}

uint16_t PeFile::u16_at(uint64_t rva) const {
    // Put together from single bytes, so the address needs no alignment and a value may run from
    // stored bytes into the zeros after them.
    return static_cast<uint16_t>(u8_at(rva) | u8_at(rva + 1) << 8);
}

uint32_t PeFile::u32_at(uint64_t rva) const {
    // Each byte is widened before its shift; as a signed int, a byte of 0x80 or more shifted by 24
    // would not fit.
    return uint32_t{u8_at(rva)} | uint32_t{u8_at(rva + 1)} << 8 | uint32_t{u8_at(rva + 2)} << 16 |
           uint32_t{u8_at(rva + 3)} << 24;
}

std::string PeFile::c_string_at(uint64_t rva, uint64_t max_bytes) const {
    std::string text;
    // One step more than max_bytes leaves room for the null: a text of exactly max_bytes bytes is
    // accepted, one byte longer is not.
    for (uint64_t i = 0; i <= max_bytes; ++i) {
        const uint8_t c = u8_at(rva + i);
        if (c == 0) return text;
        text += static_cast<char>(c);
    }
    fail("the text at address " + hex(rva) + " runs past " + std::to_string(max_bytes) +
         " bytes without its end");
}

// Returns a view into the file's bytes, not a copy, so it lasts only as long as they do. All of
// the range must be stored in the file, since a view cannot supply the zeros that u8_at gives.
std::span<const std::byte> PeFile::raw_at(uint64_t rva, uint64_t count,
                                          std::string_view what) const {
    const PeSection* section = section_holding(sections_, rva);
    if (section != nullptr) {
        const uint64_t offset = rva - section->virtual_address;
        // Testing count first keeps the subtraction from wrapping. With 512 backed bytes and
        // offset 500, a count of 12 passes (500 <= 500) and 13 does not (500 <= 499).
        if (count <= backed_bytes(*section) && offset <= backed_bytes(*section) - count) {
            // Nothing to read: a section with no bytes in the file may give any file offset.
            if (count == 0) return {};
            ORVEX_ASSERT(section->raw_offset + offset + count <= bytes_.size(),
                         "a section's raw data inside the file");
            return bytes_.subspan(static_cast<size_t>(section->raw_offset + offset),
                                  static_cast<size_t>(count));
        }
    } else if (rva < headers_size_ && count <= uint64_t{headers_size_} - rva &&
               rva + count <= bytes_.size()) {
        return bytes_.subspan(static_cast<size_t>(rva), static_cast<size_t>(count));
    }
    fail(std::string(what) + " (" + std::to_string(count) + " bytes at address " + hex(rva) +
         ") is not all in the file's data");
}

uint64_t PeFile::rva_of(uint64_t virtual_address) const {
    // Pointers in the file assume the image is loaded at its stated base: with base 0x10000000,
    // the pointer 0x10002000 is address 0x2000. One just past the image's end is refused. Whether
    // a section lies there is left to the read that follows.
    if (virtual_address < image_base_ || virtual_address - image_base_ >= image_size_) {
        fail("the pointer " + hex(virtual_address) + " leads outside the image (" +
             hex(image_base_) + ", " + std::to_string(image_size_) + " bytes)");
    }
    return virtual_address - image_base_;
}

// ---- exports --------------------------------------------------------------------------------

std::vector<PeExport> PeFile::exports() const {
    std::vector<PeExport> found;
    const Directory directory = export_directory_;
    if (directory.rva == 0 || directory.size == 0) return found;
    need_mapped(directory.rva, export_directory_bytes, "the export directory");
    const uint32_t ordinal_base = u32_at(directory.rva + 16);
    const uint64_t function_count = u32_at(directory.rva + 20);
    const uint64_t name_count = u32_at(directory.rva + 24);
    const uint64_t functions_at = u32_at(directory.rva + 28);
    const uint64_t names_at = u32_at(directory.rva + 32);
    const uint64_t ordinals_at = u32_at(directory.rva + 36);
    // Checked before the tables are walked, so that the file cannot set the length of the loop
    // below without limit.
    if (function_count > max_exports || name_count > max_exports) {
        fail("an export table of " + std::to_string(std::max(function_count, name_count)) +
             " entries, more than " + std::to_string(max_exports));
    }
    // Only named exports are listed; a module that exports by ordinal alone gives an empty list.
    if (name_count == 0) return found;
    // With no functions the table's address means nothing and is not checked. Any name then fails
    // the index test below, as no index is less than 0.
    if (function_count != 0)
        need_mapped(functions_at, function_count * 4, "the export address table");
    need_mapped(names_at, name_count * 4, "the export name table");
    need_mapped(ordinals_at, name_count * 2, "the export ordinal table");
    // Names and ordinals run side by side: entry i of the ordinal table says which address belongs
    // to name i. If it holds 5 and the ordinal base is 1, the export is ordinal 6 at the sixth
    // address.
    for (uint64_t i = 0; i < name_count; ++i) {
        PeExport entry;
        entry.name = c_string_at(u32_at(names_at + i * 4), max_export_name_bytes);
        const uint32_t index = u16_at(ordinals_at + i * 2);
        if (index >= function_count) {
            fail("export \"" + printable(entry.name) + "\" names entry " + std::to_string(index) +
                 " of " + std::to_string(function_count));
        }
        entry.ordinal = ordinal_base + index;
        entry.rva = u32_at(functions_at + uint64_t{index} * 4);
        // An address inside the export directory itself leads to no code or data of this module
        // but to a text naming another module's export.
        entry.forwarded = entry.rva >= directory.rva && entry.rva - directory.rva < directory.size;
        found.push_back(std::move(entry));
    }
    return found;
}

std::optional<PeExport> PeFile::find_export(std::string_view name) const {
    // The whole export table is read again on each call, so a malformed entry makes this throw
    // even when the wanted name is sound. The list is a temporary, so the match can be moved out
    // of it.
    for (PeExport& entry : exports()) {
        if (entry.name == name) return std::move(entry);
    }
    return std::nullopt;
}

// ---- resources ------------------------------------------------------------------------------

// One walk of the resource directory through its tables (type, name, language) to the data
// entries. Offsets inside the directory are from its start and stay inside it.
class PeFile::ResourceWalk {
public:
    struct Entry {
        uint32_t id = 0;
        std::string name;
        uint32_t target = 0;  // offset of a table (high bit set) or of a data entry
    };

    explicit ResourceWalk(const PeFile& file) : file_(file), directory_(file.resource_directory_) {}

    std::vector<Entry> read_table(uint64_t offset, std::string_view level) {
        // The table's fixed part must be inside the directory before the counts in it can be read,
        // and the counts before the entries can be checked in turn.
        need_inside(offset, resource_table_bytes, "a " + std::string(level) + " table");
        const uint64_t at = directory_.rva + offset;
        // Named and numbered entries are counted apart but stored in one run, and the high bit of
        // the first word tells them apart below, so the counts are simply added.
        const uint64_t count = uint64_t{file_.u16_at(at + 12)} + file_.u16_at(at + 14);
        need_inside(offset + resource_table_bytes, count * resource_entry_bytes,
                    "the entries of a " + std::string(level) + " table");
        // Counted over the whole walk, not per table, because many entries may lead to the same
        // table: 1000 types sharing one table of 1000 names would make a million entries out of
        // about 16 kilobytes.
        entries_seen_ += count;
        if (entries_seen_ > max_resource_entries) {
            file_.fail("more than " + std::to_string(max_resource_entries) +
                       " resource directory entries");
        }
        std::vector<Entry> entries;
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t entry_at = at + resource_table_bytes + i * resource_entry_bytes;
            Entry entry;
            const uint32_t name_word = file_.u32_at(entry_at);
            entry.target = file_.u32_at(entry_at + 4);
            if ((name_word & resource_high_bit) != 0) {
                entry.name = read_name(name_word & ~resource_high_bit);
            } else {
                entry.id = name_word;
            }
            entries.push_back(std::move(entry));
        }
        return entries;
    }

    uint64_t table_of(const Entry& entry, std::string_view level) const {
        // Type and name entries must lead to a further table. The bit that says so is not part of
        // the offset and is taken off below.
        if ((entry.target & resource_high_bit) == 0) {
            file_.fail("a resource " + std::string(level) + " entry leads to data, not to a table");
        }
        return uint64_t{entry.target & ~resource_high_bit};
    }

    // The resource a language entry leads to.
    PeResource resource(const Entry& type, const Entry& named, const Entry& language) const {
        if (!language.name.empty()) file_.fail("a resource language given as a name");
        // The third level must be the last. With the depth fixed, tables that lead back to one
        // another cannot keep the walk going for ever.
        if ((language.target & resource_high_bit) != 0) {
            file_.fail("a resource language entry leads to a table, not to data");
        }
        need_inside(language.target, resource_data_entry_bytes, "a resource data entry");
        const uint64_t entry_at = directory_.rva + language.target;
        PeResource resource;
        resource.resource.type_id = type.name.empty() ? type.id : 0;
        resource.resource.type_name = type.name;
        resource.resource.id = named.id;
        resource.name = named.name;
        resource.resource.language = language.id;
        // The data entry was found by an offset within the directory, but the address it holds
        // counts from the start of the image. The types and names are filled in before this
        // because label() builds the message from them.
        resource.resource.bytes =
            file_.raw_at(file_.u32_at(entry_at), file_.u32_at(entry_at + 4),
                         "the data of resource " + printable(resource.label()));
        return resource;
    }

private:
    void need_inside(uint64_t offset, uint64_t count, const std::string& what) const {
        // The offset is tested first so that the subtraction cannot wrap.
        if (offset > directory_.size || count > directory_.size - offset) {
            file_.fail(what + " at offset " + std::to_string(offset) +
                       " of the resource directory lies past its " +
                       std::to_string(directory_.size) + " bytes");
        }
    }

    // A name: its length in UTF-16 units, then the units.
    std::string read_name(uint64_t name_offset) const {
        need_inside(name_offset, 2, "a resource name");
        const uint64_t length = file_.u16_at(directory_.rva + name_offset);
        need_inside(name_offset + 2, length * 2, "a resource name");
        std::vector<uint16_t> units(static_cast<size_t>(length));
        for (uint64_t c = 0; c < length; ++c) {
            units[static_cast<size_t>(c)] = file_.u16_at(directory_.rva + name_offset + 2 + c * 2);
        }
        std::string name = utf8_of_utf16(units);
        // An empty name is how Entry and PeResource mark something that goes by number, so a name
        // that is really empty would be mistaken for that.
        if (name.empty()) file_.fail("a resource with an empty name");
        return name;
    }

    const PeFile& file_;
    const Directory directory_;
    uint64_t entries_seen_ = 0;
};

std::vector<PeResource> PeFile::resources() const {
    std::vector<PeResource> found;
    const Directory directory = resource_directory_;
    if (directory.rva == 0 || directory.size == 0) return found;
    // The directory is checked as mapped in one go, so that the walk need only test its offsets
    // against the directory's size.
    need_mapped(directory.rva, directory.size, "the resource directory");
    ResourceWalk walk(*this);
    // Offset 0 is the root table. Results come in the order of the file's entries, all languages
    // of one name before the next name.
    for (const auto& type : walk.read_table(0, "type")) {
        for (const auto& named : walk.read_table(walk.table_of(type, "type"), "name")) {
            for (const auto& language : walk.read_table(walk.table_of(named, "name"), "language")) {
                found.push_back(walk.resource(type, named, language));
            }
        }
    }
    return found;
}

// ---- the gauge list -------------------------------------------------------------------------

std::vector<PeGauge> read_pe_gauge_list(const PeFile& file) {
    // Pointers are 32-bit virtual addresses, read at the image's relative addresses.
    struct Image : ModuleFileReads<PeFile> {
        // A null pointer comes back as nullopt; any other value must lead into the image, or
        // rva_of throws.
        std::optional<uint64_t> pointer(uint64_t at) const {
            const uint32_t va = file.u32_at(at);
            return va != 0 ? std::optional(file.rva_of(va)) : std::nullopt;
        }
    };
    const Image image{{file}};
    const std::optional<PeExport> linkage = file.find_export("Linkage");
    const std::optional<PeExport> imports = file.find_export("ImportTable");
    // This has to come before linkage and imports are dereferenced below, which is undefined for
    // an empty optional.
    require_gauge_exports(image, linkage.has_value(), imports.has_value());
    // A forwarded export's address leads to the text of the forward, so reading gauge records
    // there would make no sense.
    if (linkage->forwarded || imports->forwarded) {
        image.fail("not a gauge module (its Linkage or ImportTable is another module's)");
    }
    // The offsets in the layout below and the 4-byte read in pointer() hold for 32-bit records
    // only.
    if (!file.is_32bit()) image.fail("a 64-bit module: its gauge list is not read");
    constexpr GaugeListLayout layout{
        .pointer_bytes = pointer_bytes_32,
        .linkage_gauge_list_at = linkage_gauge_list_at,
        .import_table_panels_id_at = import_table_panels_id_at,
        .header_name_at = header_name_at,
        .header_width_at = header_width_at,
        .header_elements_at = header_elements_at,
        .element_resource_id_at = element_resource_id_at,
    };
    // Export addresses already count from the start of the image, so unlike the pointers inside
    // the records they do not go through rva_of.
    return walk_gauge_list(image, linkage->rva, imports->rva, layout);
}

}  // namespace orvex
