// A hand-made 32-bit gauge module (Portable Executable) for the reader's tests and the
// fuzzer's seeds: two exports, three gauge list entries (one header twice), three
// resources. Its sections lie at the same offsets in the file as in the image, so one
// address names both.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex::test::pe {

constexpr uint32_t image_base = 0x10000000;
constexpr uint32_t optional_at = 0x58;
constexpr uint32_t export_directory_entry_at = optional_at + 96;
constexpr uint32_t resource_directory_entry_at = optional_at + 96 + 2 * 8;
constexpr uint32_t sections_at = optional_at + 224;
constexpr uint32_t data_at = 0x1000;  // .data: 0x800 bytes in the file, 0x1000 mapped
constexpr uint32_t data_file_bytes = 0x800;
constexpr uint32_t export_names_at = 0x1050;
constexpr uint32_t export_ordinals_at = 0x1060;
constexpr uint32_t import_table_at = 0x1200;
constexpr uint32_t linkage_at = 0x1300;
constexpr uint32_t gauge_list_at = linkage_at + 24;
constexpr uint32_t first_header_at = 0x1400;
constexpr uint32_t second_header_at = 0x1700;  // a 252-byte header apart from the first
constexpr uint32_t header_name_at = 4;
constexpr uint32_t header_width_at = 44;
constexpr uint32_t zero_filled_at = 0x1900;  // mapped, past the file's data
constexpr uint32_t rsrc_at = 0x2000;

struct Image {
    std::vector<uint8_t> bytes;

    void put(uint64_t at, uint64_t value, int count) {
        if (bytes.size() < at + count) bytes.resize(at + count);
        for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    void u16(uint64_t at, uint32_t value) { put(at, value, 2); }
    void u32(uint64_t at, uint32_t value) { put(at, value, 4); }
    void text(uint64_t at, std::string_view value) {
        for (size_t i = 0; i < value.size(); ++i) put(at + i, static_cast<uint8_t>(value[i]), 1);
        put(at + value.size(), 0, 1);
    }
    void section(int index, std::string_view name, uint32_t rva, uint32_t virtual_size,
                 uint32_t raw_size) {
        const uint64_t at = sections_at + 40 * index;
        for (size_t i = 0; i < name.size(); ++i) put(at + i, static_cast<uint8_t>(name[i]), 1);
        u32(at + 8, virtual_size);
        u32(at + 12, rva);
        u32(at + 16, raw_size);
        u32(at + 20, rva);
    }
    // A resource table at offset (from the start of .rsrc) with entries {name word, target}.
    void resource_table(uint32_t offset, uint16_t named, uint16_t numbered,
                        const std::vector<std::pair<uint32_t, uint32_t>>& entries) {
        u16(rsrc_at + offset + 12, named);
        u16(rsrc_at + offset + 14, numbered);
        for (size_t i = 0; i < entries.size(); ++i) {
            u32(rsrc_at + offset + 16 + 8 * i, entries[i].first);
            u32(rsrc_at + offset + 16 + 8 * i + 4, entries[i].second);
        }
    }
};

constexpr uint32_t table = 0x80000000u;  // a resource entry leading to a table, or named

// Two exports, three gauge list entries (one header twice) and three resources.
inline Image gauge_module(uint32_t rsrc_bytes = 0x400) {
    Image m;
    m.text(0, "MZ");
    m.u32(0x3C, 0x40);
    m.text(0x40, "PE");
    m.u16(0x44, 0x14C);         // i386
    m.u16(0x46, 2);             // sections
    m.u16(0x54, 224);           // optional header
    m.u16(optional_at, 0x10B);  // PE32
    m.u32(optional_at + 28, image_base);
    m.u32(optional_at + 56, rsrc_at + rsrc_bytes);  // image size
    m.u32(optional_at + 60, 0x400);                 // headers
    m.u32(optional_at + 92, 16);                    // directories
    m.u32(export_directory_entry_at, data_at);
    m.u32(export_directory_entry_at + 4, 0x100);
    m.u32(resource_directory_entry_at, rsrc_at);
    m.u32(resource_directory_entry_at + 4, rsrc_bytes);
    m.section(0, ".data", data_at, 0x1000, data_file_bytes);
    m.section(1, ".rsrc", rsrc_at, rsrc_bytes, rsrc_bytes);

    // Exports, sorted by name: ImportTable and Linkage.
    m.u32(data_at + 16, 1);  // ordinal base
    m.u32(data_at + 20, 2);
    m.u32(data_at + 24, 2);
    m.u32(data_at + 28, 0x1040);
    m.u32(data_at + 32, export_names_at);
    m.u32(data_at + 36, export_ordinals_at);
    m.u32(0x1040, import_table_at);
    m.u32(0x1044, linkage_at);
    m.u32(export_names_at, 0x1070);
    m.u32(export_names_at + 4, 0x1080);
    m.u16(export_ordinals_at, 0);
    m.u16(export_ordinals_at + 2, 1);
    m.text(0x1070, "ImportTable");
    m.text(0x1080, "Linkage");

    m.u32(import_table_at, 0x0F);
    m.u32(linkage_at, 0x13);
    m.u32(linkage_at + 20, 0x900);
    m.u32(gauge_list_at, image_base + first_header_at);
    m.u32(gauge_list_at + 4, image_base + second_header_at);
    m.u32(gauge_list_at + 8, image_base + first_header_at);
    m.u32(gauge_list_at + 12, 0);
    m.u32(first_header_at, 800);
    m.u32(first_header_at + header_name_at, image_base + 0x1500);
    m.u32(first_header_at + header_width_at, 50);
    m.u32(second_header_at, 800);
    m.u32(second_header_at + header_name_at, image_base + 0x1510);
    m.u32(second_header_at + header_width_at, static_cast<uint32_t>(-7));
    m.text(0x1500, "Needles");
    m.text(0x1510, "Caf\xe9");  // Windows-1252

    // Resources: WAVE 10, BITMAP 2000, VERSION 1, each in language 1036.
    m.resource_table(0x000, 1, 2,
                     {{table | 0x300, table | 0x028}, {2, table | 0x058}, {16, table | 0x088}});
    m.resource_table(0x028, 0, 1, {{10, table | 0x040}});
    m.resource_table(0x040, 0, 1, {{1036, 0x200}});
    m.resource_table(0x058, 0, 1, {{2000, table | 0x070}});
    m.resource_table(0x070, 0, 1, {{1036, 0x210}});
    m.resource_table(0x088, 0, 1, {{1, table | 0x0A0}});
    m.resource_table(0x0A0, 0, 1, {{1036, 0x220}});
    m.u32(rsrc_at + 0x200, rsrc_at + 0x280);
    m.u32(rsrc_at + 0x204, 4);
    m.u32(rsrc_at + 0x210, rsrc_at + 0x290);
    m.u32(rsrc_at + 0x214, 3);
    m.u32(rsrc_at + 0x220, rsrc_at + 0x2A0);
    m.u32(rsrc_at + 0x224, 0);
    m.text(rsrc_at + 0x280, "RIFF");
    m.text(rsrc_at + 0x290, "BMP");
    m.u16(rsrc_at + 0x300, 4);
    for (int i = 0; i < 4; ++i) m.u16(rsrc_at + 0x302 + 2 * i, static_cast<uint8_t>("WAVE"[i]));
    m.bytes.resize(rsrc_at + rsrc_bytes);
    return m;
}

}  // namespace orvex::test::pe
