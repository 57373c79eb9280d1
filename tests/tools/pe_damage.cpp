// Writes a damaged copy of a 32-bit Windows module, for the Windows host's tests of what
// it refuses before LoadLibrary:
//
//   orvex-pe-damage IN OUT export-rva|resource-counts|resource-beyond-image
//
// export-rva: the export directory at address 0x7ffffff0; resource-counts: the resource
// directory's first table claims 0xffff named and 0xffff numbered entries;
// resource-beyond-image: the resource directory 4 KB past the end of the image.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t get(const Bytes& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count; i-- > 0;) value = value << 8 | bytes.at(at + i);
    return value;
}

void put(Bytes& bytes, size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// The file offset of an address of the image, through the section table.
size_t offset_of(const Bytes& bytes, size_t sections_at, uint32_t sections, uint32_t rva) {
    for (uint32_t i = 0; i < sections; ++i) {
        const size_t at = sections_at + 40 * i;
        const uint32_t address = get(bytes, at + 12, 4);
        const uint32_t raw_size = get(bytes, at + 16, 4);
        if (rva >= address && rva - address < raw_size) {
            return get(bytes, at + 20, 4) + (rva - address);
        }
    }
    throw std::out_of_range("the address lies in no section's data");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s IN OUT export-rva|resource-counts|resource-beyond-image\n",
                     argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string_view damage = argv[3];
    try {
        const size_t pe_at = get(bytes, 0x3C, 4);
        const size_t optional_at = pe_at + 24;
        if (get(bytes, pe_at, 4) != 0x4550 || get(bytes, optional_at, 2) != 0x10B) {
            std::fprintf(stderr, "%s is no 32-bit Windows module\n", argv[1]);
            return 1;
        }
        const uint32_t sections = get(bytes, pe_at + 6, 2);
        const size_t sections_at = optional_at + get(bytes, pe_at + 20, 2);
        const size_t export_entry_at = optional_at + 96;
        const size_t resource_entry_at = optional_at + 96 + 16;
        if (damage == "export-rva") {
            put(bytes, export_entry_at, 0x7FFFFFF0, 4);
        } else if (damage == "resource-counts") {
            const size_t root =
                offset_of(bytes, sections_at, sections, get(bytes, resource_entry_at, 4));
            put(bytes, root + 12, 0xFFFF, 2);
            put(bytes, root + 14, 0xFFFF, 2);
        } else if (damage == "resource-beyond-image") {
            put(bytes, resource_entry_at, get(bytes, optional_at + 56, 4) + 0x1000, 4);
        } else {
            std::fprintf(stderr, "unknown damage '%s'\n", argv[3]);
            return 2;
        }
    } catch (const std::out_of_range&) {
        std::fprintf(stderr, "%s is cut short or has no resources\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
