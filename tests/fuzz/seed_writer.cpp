// Writes the fuzz seeds that are binary or too long to keep by hand: small bitmaps of each
// depth and header the decoder reads, version blocks, and a panel file with an overlong
// line, a hand-made Windows gauge module. Usage: orvex_fuzz_seed_writer DIR (writes DIR/bmp,
// DIR/version_block, DIR/panel_config, DIR/pe_file).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/pe_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(Bytes& out, uint32_t value) {
    put16(out, value & 0xFFFFu);
    put16(out, value >> 16);
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// ---- bitmaps -----------------------------------------------------------------------------

// A 40-byte (or longer, zero-filled) info header; height negative for rows from the top.
Bytes info_header(uint32_t header_bytes, int32_t width, int32_t height, uint16_t bits,
                  uint32_t compression, uint32_t colours_used) {
    Bytes out;
    put32(out, header_bytes);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, bits);
    put32(out, compression);
    put32(out, 0);  // image size: may be 0 when uncompressed
    put32(out, 2835);
    put32(out, 2835);
    put32(out, colours_used);
    put32(out, 0);
    return out;
}

// Rows of varied pixel bytes (salt sets them apart), each padded to four bytes.
Bytes rows(uint32_t row_bytes, uint32_t row_count, uint32_t used_bytes, uint8_t salt) {
    Bytes out;
    for (uint32_t row = 0; row < row_count; ++row) {
        for (uint32_t i = 0; i < row_bytes; ++i) {
            out.push_back(i < used_bytes ? static_cast<uint8_t>(salt + row * 37 + i * 11) : 0);
        }
    }
    return out;
}

// A whole file: the 14-byte file header before a device-independent bitmap.
Bytes as_file(const Bytes& dib, uint32_t pixels_at_in_dib) {
    Bytes out{'B', 'M'};
    put32(out, static_cast<uint32_t>(14 + dib.size()));
    put32(out, 0);
    put32(out, 14 + pixels_at_in_dib);
    append(out, dib);
    return out;
}

Bytes rgb24_bottom_up() {
    Bytes dib = info_header(40, 3, 2, 24, 0, 0);
    append(dib, rows(12, 2, 9, 0x20));
    return as_file(dib, 40);
}

Bytes rgb24_top_down() {
    Bytes dib = info_header(40, 2, -2, 24, 0, 0);
    Bytes pixels = rows(8, 2, 6, 0x80);
    pixels[0] = pixels[1] = pixels[2] = 0;  // one black pixel
    append(dib, pixels);
    return dib;
}

// Four colours of a shortened palette; the pixels use each of them.
Bytes paletted8() {
    Bytes dib = info_header(40, 5, 2, 8, 0, 4);
    for (uint32_t colour : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu}) put32(dib, colour);
    for (const Bytes& row : {Bytes{0, 1, 2, 3, 0, 0, 0, 0}, Bytes{3, 2, 1, 0, 1, 0, 0, 0}}) {
        append(dib, row);
    }
    return as_file(dib, 40 + 4 * 4);
}

// The old 12-byte header, with three-byte palette entries.
Bytes paletted8_core() {
    Bytes dib;
    put32(dib, 12);
    put16(dib, 3);
    put16(dib, 2);
    put16(dib, 1);
    put16(dib, 8);
    for (int colour = 0; colour < 256; ++colour) {
        dib.push_back(static_cast<uint8_t>(colour));
        dib.push_back(static_cast<uint8_t>(255 - colour));
        dib.push_back(static_cast<uint8_t>(colour * 7));
    }
    append(dib, Bytes{0, 128, 255, 0, 7, 200, 1, 0});
    return dib;
}

// 32 bits with the standard masks after a 40-byte header.
Bytes rgb32_bitfields() {
    Bytes dib = info_header(40, 2, 2, 32, 3, 0);
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu}) put32(dib, mask);
    append(dib, rows(8, 2, 8, 0x40));
    return as_file(dib, 40 + 12);
}

// A 108-byte header whose masks include alpha.
Bytes rgba32_v4() {
    Bytes dib = info_header(108, 2, 1, 32, 3, 0);
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) put32(dib, mask);
    dib.resize(108, 0);
    append(dib, Bytes{1, 2, 3, 0, 0, 0, 0, 255});
    return dib;
}

Bytes rgb32_plain() {
    Bytes dib = info_header(40, 1, 2, 32, 0, 0);
    append(dib, Bytes{10, 20, 30, 40, 50, 60, 70, 80});
    return as_file(dib, 40);
}

// ---- version blocks -------------------------------------------------------------------------

Bytes utf16(std::u16string_view text) {
    Bytes out;
    for (char16_t unit : text) put16(out, unit);
    put16(out, 0);
    return out;
}

void pad4(Bytes& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

// One record: length, value length, type, key, padding, value, padding, children.
Bytes record(std::u16string_view key, uint16_t type, const Bytes& value, uint16_t value_length,
             const std::vector<Bytes>& children = {}) {
    Bytes out(6, 0);
    append(out, utf16(key));
    pad4(out);
    append(out, value);
    for (const Bytes& child : children) {
        pad4(out);
        append(out, child);
    }
    out[0] = static_cast<uint8_t>(out.size());
    out[1] = static_cast<uint8_t>(out.size() >> 8);
    out[2] = static_cast<uint8_t>(value_length);
    out[3] = static_cast<uint8_t>(value_length >> 8);
    out[4] = static_cast<uint8_t>(type);
    return out;
}

Bytes text_record(std::u16string_view key, std::u16string_view text) {
    const Bytes value = utf16(text);
    return record(key, 1, value, static_cast<uint16_t>(value.size() / 2));
}

Bytes fixed_info() {
    Bytes out;
    for (uint32_t word : {0xFEEF04BDu, 0x00010000u, 0x00010002u, 0x00030004u, 0x00010000u,
                          0x00000000u, 0x3Fu, 0u, 0x4u, 0x2u, 0u, 0u, 0u}) {
        put32(out, word);
    }
    return out;
}

Bytes translation(std::initializer_list<uint32_t> pairs) {
    Bytes value;
    for (uint32_t pair : pairs) put32(value, pair);
    return record(u"VarFileInfo", 1, {}, 0,
                  {record(u"Translation", 0, value, static_cast<uint16_t>(value.size()))});
}

Bytes fixed_only() { return record(u"VS_VERSION_INFO", 0, fixed_info(), 52); }

Bytes strings_and_translation() {
    const Bytes table =
        record(u"040c04e4", 1, {}, 0,
               {text_record(u"FileVersion", u"1.2.3.4"), text_record(u"ProductVersion", u"1.0"),
                text_record(u"CompanyName", u"Orvex \u00e9t\u00e9 \U0001F6E9"),
                text_record(u"Comments", u"")});
    return record(u"VS_VERSION_INFO", 0, fixed_info(), 52,
                  {record(u"StringFileInfo", 1, {}, 0, {table}), translation({0x04E4040Cu})});
}

// What other writers do: a text value counted in bytes, a second string table (the first
// speaks), a value without its null, an unknown block, two translations.
Bytes odd_writers() {
    const Bytes counted_in_bytes = utf16(u"2.0");
    const Bytes first = record(u"040904b0", 1, {}, 0,
                               {record(u"FileVersion", 1, counted_in_bytes,
                                       static_cast<uint16_t>(counted_in_bytes.size())),
                                record(u"ProductName", 1, Bytes{'O', 0, 'k', 0}, 2)});
    const Bytes second = record(u"040c04e4", 1, {}, 0, {text_record(u"FileVersion", u"9")});
    return record(
        u"VS_VERSION_INFO", 0, fixed_info(), 52,
        {record(u"Unknown", 1, {}, 0), record(u"StringFileInfo", 1, {}, 0, {first, second}),
         translation({0x04B00409u, 0x04E4040Cu})});
}

// ---- panel files --------------------------------------------------------------------------

// A title line over the reader's 4096-byte limit between lines that are read.
Bytes long_line_panel() {
    std::string text = "[Window Titles]\nWindow00=Main\nWindow01=";
    text.append(5000, 'T');
    text += "\n[Window00]\nsize_mm=100,50\n[Window01]\nsize_mm=20\n";
    return Bytes(text.begin(), text.end());
}

bool write(const std::filesystem::path& file, const Bytes& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    bool ok = true;
    ok &= write(dir / "bmp/rgb24_bottom_up.bmp", rgb24_bottom_up());
    ok &= write(dir / "bmp/rgb24_top_down.dib", rgb24_top_down());
    ok &= write(dir / "bmp/paletted8.bmp", paletted8());
    ok &= write(dir / "bmp/paletted8_core.dib", paletted8_core());
    ok &= write(dir / "bmp/rgb32_bitfields.bmp", rgb32_bitfields());
    ok &= write(dir / "bmp/rgba32_v4.dib", rgba32_v4());
    ok &= write(dir / "bmp/rgb32_plain.bmp", rgb32_plain());
    ok &= write(dir / "version_block/fixed_only.seed", fixed_only());
    ok &= write(dir / "version_block/strings_and_translation.seed", strings_and_translation());
    ok &= write(dir / "version_block/odd_writers.seed", odd_writers());
    ok &= write(dir / "panel_config/long_line.cfg", long_line_panel());
    ok &= write(dir / "pe_file/gauge_module.dll", orvex::test::pe::gauge_module().bytes);
    return ok ? 0 : 1;
}
