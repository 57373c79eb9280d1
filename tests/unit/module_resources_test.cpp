// The host's resource readers (directory, BMP, version block) on hand-made and malformed
// bytes, and on the resources the module actually ships.
#include "host/core/module_file/module_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/loader/module_loader.h"
#include "host/seams/posix/exported_resources.h"
#include "module/catalogue.h"
#include "platform/posix/resource_directory.h"
#include "resources/embedder/version_block.h"
#include "resources/painter/bmp_writer.h"

// Checks the module's resource handling from raw bytes up to finished pictures. Small specs are
// turned into bitmap bytes in memory, sound or deliberately broken, and the decoder, the size
// reader and the in-place pixel reader must agree on the pixels or on the refusal. Hand-made
// directories and a written-then-read version block exercise lookup and parsing alone. The later
// tests go through the directory declared here, which the module exports, and compare it with the
// resource list, the bitmap manifest and the painted files on disk. The last ones follow the
// gauges' own element trees to tie needle geometry to the pixels of the shipped pictures.
extern "C" const MODULE_RESOURCE_DIRECTORY ResourceDirectory;

namespace {

using orvex::HostError;

// ---- hand-made bitmaps ---------------------------------------------------------------------

struct BmpSpec {
    // False gives the bare bitmap header and data, with no 14-byte "BM" header in front.
    bool file_header = true;
    // Written as stated, even when it is a lie: build still emits the 40 basic bytes when this
    // says 20, which is how unreadable header sizes are made.
    uint32_t header_bytes = 40;
    int32_t width = 3;
    // Positive for rows stored bottom first, negative for top first.
    int32_t height = 2;
    uint16_t planes = 1;
    uint16_t bits = 24;
    uint32_t compression = 0;
    // Zero leaves the palette size to the bit depth, as the bitmap format defines it.
    uint32_t colours_used = 0;
    std::vector<uint32_t> masks;   // right after the first 40 header bytes
    std::vector<uint8_t> palette;  // blue, green, red, 0 per colour
    std::vector<uint8_t> pixels;   // the stored rows, padding included
    // Unset, build points at the byte after header, masks and palette. A value overrides that,
    // right or wrong, and goes only into the file header, so it has no effect without one.
    std::optional<uint32_t> pixel_offset;
};

// Appends the lowest bytes of value, least significant first, as bitmap files store numbers:
// put(out, 0x0102, 2) appends 02 then 01. Higher bytes are dropped silently, and bytes must not
// exceed 8, the width of value.
void put(std::vector<std::byte>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

// Lays out the spec in file order: header, masks, palette, pixels, then puts the file header in
// front if wanted. Nothing is checked or corrected here, because the malformed cases need the
// contradictions to reach the reader intact.
std::vector<std::byte> build(const BmpSpec& spec) {
    std::vector<std::byte> dib;
    put(dib, spec.header_bytes, 4);
    // The cast keeps the bit pattern of a negative size, so a height of -2 is stored as
    // 0xFFFFFFFE.
    put(dib, static_cast<uint32_t>(spec.width), 4);
    put(dib, static_cast<uint32_t>(spec.height), 4);
    put(dib, spec.planes, 2);
    put(dib, spec.bits, 2);
    put(dib, spec.compression, 4);
    put(dib, spec.pixels.size(), 4);
    put(dib, 2835, 4);
    put(dib, 2835, 4);
    put(dib, spec.colours_used, 4);
    put(dib, 0, 4);
    // With a 40-byte header the masks follow it; with 108 they fill bytes 40 to 55 inside it, and
    // the zeros appended next complete it to 108. The bound of 4096 on that filling keeps a stated
    // size of 0xFFFFFFFF from being built for real.
    for (const uint32_t mask : spec.masks) put(dib, mask, 4);
    while (dib.size() < spec.header_bytes && spec.header_bytes < 4096) put(dib, 0, 1);
    for (const uint8_t b : spec.palette) put(dib, b, 1);
    // Taken before the pixels are appended, so dib.size() is still the distance to them: 14 + 40 =
    // 54 for a plain 24-bit image, 62 with a palette of two colours.
    const uint64_t offset = spec.pixel_offset.value_or(14 + dib.size());
    for (const uint8_t b : spec.pixels) put(dib, b, 1);
    if (!spec.file_header) return dib;
    std::vector<std::byte> file;
    put(file, 'B', 1);
    put(file, 'M', 1);
    // The whole file's size, counting the 14 bytes of this header, which dib does not hold.
    put(file, 14 + dib.size(), 4);
    put(file, 0, 4);
    put(file, offset, 4);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

// 3x2 pixels, bottom row stored first, each row padded from 9 to 12 bytes.
BmpSpec colours_3x2() {
    // Size, depth and header come from the defaults of BmpSpec, so the bytes below must stay two
    // rows of 12.
    BmpSpec spec;
    spec.pixels = {
        // bottom row: blue, green, red as stored (B, G, R)
        255,
        0,
        0,
        0,
        255,
        0,
        0,
        0,
        255,
        0,
        0,
        0,
        // top row: black, white, grey
        0,
        0,
        0,
        255,
        255,
        255,
        10,
        20,
        30,
        0,
        0,
        0,
    };
    return spec;
}

// The same picture as decode_bmp must return it: top row first, no padding, red before blue, and
// alpha 255. The stored bytes 10, 20, 30 thus become 30, 20, 10, 255.
std::vector<uint8_t> rgba_of_colours_3x2() {
    return {0, 0, 0,   255, 255, 255, 255, 255, 30,  20, 10, 255,   // top row
            0, 0, 255, 255, 0,   255, 0,   255, 255, 0,  0,  255};  // bottom row
}

TEST(DecodeBmp, ReadsRowsBottomUpTopDownAndWithoutFileHeader) {
    const std::vector<uint8_t> expected = rgba_of_colours_3x2();

    const orvex::RgbaImage bottom_up = orvex::decode_bmp(build(colours_3x2()), "test");
    EXPECT_EQ(bottom_up.width, 3);
    EXPECT_EQ(bottom_up.height, 2);
    EXPECT_EQ(bottom_up.pixels, expected);

    BmpSpec top_down = colours_3x2();
    // A negative height says the top row is stored first. The two 12-byte rows are swapped to
    // match, so the picture, and with it the expected pixels, stays the same.
    top_down.height = -2;
    std::swap_ranges(top_down.pixels.begin(), top_down.pixels.begin() + 12,
                     top_down.pixels.begin() + 12);
    EXPECT_EQ(orvex::decode_bmp(build(top_down), "test").pixels, expected);

    BmpSpec bare = colours_3x2();
    // With no file header there is no stored pixel offset, so the reader has to work out from the
    // bitmap header where the rows begin.
    bare.file_header = false;
    EXPECT_EQ(orvex::decode_bmp(build(bare), "test").pixels, expected);
}

// Of each row, every step-th pixel from first, as rgba_sampled reads them, must be those of
// the whole row, for every step and start.
void expect_sampled_as_row(const orvex::BmpPixels& pixels, int y, const uint8_t* row) {
    const int width = pixels.width();
    for (int step = 1; step <= width; ++step) {
        for (int first = 0; first < step && first < width; ++first) {
            // The quotient rounded up, which is how many pixels first, first + step, ... still lie
            // inside the row. Width 3 and step 2 give 2 from pixel 0 (pixels 0 and 2) but 1 from
            // pixel 1. One more would read past the row.
            const int count = (width - first + step - 1) / step;
            std::vector<uint8_t> sampled(static_cast<size_t>(count) * 4);
            pixels.rgba_sampled(y, first, step, count, sampled.data());
            for (int i = 0; i < count; ++i) {
                // Compares the four bytes of one pixel at a time, so a failure can name the pixel
                // and the step.
                EXPECT_EQ(std::memcmp(&sampled[static_cast<size_t>(i) * 4],
                                      row + static_cast<size_t>(first + i * step) * 4, 4),
                          0)
                    << "row " << y << " pixel " << first + i * step << " every " << step;
            }
        }
    }
}

// A bitmap's pixels as BmpPixels reads them where they lie, rows top first.
std::vector<uint8_t> read_in_place(const std::vector<std::byte>& bytes) {
    // The bytes are a reference to the caller's vector. The tests pass the temporary from build
    // directly, which works because it lives until the whole call has returned.
    const orvex::BmpPixels pixels(bytes, "test");
    std::vector<uint8_t> out(static_cast<size_t>(pixels.width()) * pixels.height() * 4);
    for (int y = 0; y < pixels.height(); ++y) {
        uint8_t* row = out.data() + static_cast<size_t>(y) * pixels.width() * 4;
        // Fills this row of out first, since the sampled reads are then judged against it.
        // Agreement with decode_bmp is left to the caller, which compares the returned pixels.
        pixels.rgba_row(y, row);
        expect_sampled_as_row(pixels, y, row);
    }
    return out;
}

TEST(DecodeBmp, ReadsPalettedAndThirtyTwoBitPixels) {
    BmpSpec paletted;
    paletted.width = 2;
    paletted.height = 1;
    paletted.bits = 8;
    paletted.colours_used = 2;
    // Two entries stored blue, green, red, 0. Pixel index 1 picks 50, 100, 150 and comes out as
    // 150, 100, 50, 255; index 0 gives 200, 0, 0, 255.
    paletted.palette = {0, 0, 200, 0, 50, 100, 150, 0};
    // Two one-byte indices, then two bytes of padding to bring the row to a multiple of four.
    paletted.pixels = {1, 0, 0, 0};
    EXPECT_EQ(read_in_place(build(paletted)), orvex::decode_bmp(build(paletted), "test").pixels);
    EXPECT_EQ(orvex::decode_bmp(build(paletted), "test").pixels,
              (std::vector<uint8_t>{150, 100, 50, 255, 200, 0, 0, 255}));

    BmpSpec plain32;
    plain32.width = 1;
    plain32.height = 1;
    plain32.bits = 32;
    plain32.pixels = {1, 2, 3, 0};  // the fourth byte means nothing without an alpha mask
    EXPECT_EQ(read_in_place(build(plain32)), orvex::decode_bmp(build(plain32), "test").pixels);
    EXPECT_EQ(orvex::decode_bmp(build(plain32), "test").pixels,
              (std::vector<uint8_t>{3, 2, 1, 255}));

    BmpSpec with_alpha = plain32;
    // 108 bytes leave room in the header for a fourth mask, the one for alpha, after red, green
    // and blue. Compression 3 is what says that masks are in use.
    with_alpha.header_bytes = 108;
    with_alpha.compression = 3;
    with_alpha.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // Read as one little-endian number this is 0x4D030201. The red mask picks 03, green 02, blue
    // 01 and alpha 4D, which is 77, so here the fourth byte does count.
    with_alpha.pixels = {1, 2, 3, 77};
    EXPECT_EQ(read_in_place(build(with_alpha)),
              orvex::decode_bmp(build(with_alpha), "test").pixels);
    EXPECT_EQ(orvex::decode_bmp(build(with_alpha), "test").pixels,
              (std::vector<uint8_t>{3, 2, 1, 77}));
}

TEST(DecodeBmp, MakesOnlyPureBlackTransparent) {
    orvex::RgbaImage image = orvex::decode_bmp(build(colours_3x2()), "test");
    // Changes the image in place and touches alpha only where red, green and blue are all 0. The
    // near-black grey and the pure blue at (0, 1), which has two zero channels, must stay opaque.
    orvex::make_black_transparent(image);
    EXPECT_EQ(image.pixel(0, 0)[3], 0);    // (0,0,0)
    EXPECT_EQ(image.pixel(2, 0)[3], 255);  // (30,20,10)
    EXPECT_EQ(image.pixel(0, 1)[3], 255);
}

// One broken bitmap: the spec is built, cut bytes are dropped from its end, and reading the rest
// must fail with message in the text.
struct Malformed {
    const char* name;
    BmpSpec spec;
    size_t cut = 0;       // bytes taken off the end
    const char* message;  // a part of the error's text
};

// Takes the spec by value, so each case alters its own copy and good stays whole for the next one.
BmpSpec with(BmpSpec spec, auto change) {
    change(spec);
    return spec;
}

TEST(DecodeBmp, RejectsMalformedBitmapsWithContext) {
    const BmpSpec good = colours_3x2();
    // The cuts count back from a good file of 14 + 40 + 24 = 78 bytes. Taking 1 leaves 23 of the
    // 24 pixel bytes, taking 44 leaves 20 of the 40 header bytes, and taking 65 leaves 13 bytes,
    // one short of a file header. INT32_MIN has a case of its own because its negation does not
    // fit in 32 bits.
    const Malformed cases[] = {
        {"pixel rows cut short", good, 1, "pixel rows need 24 bytes"},
        {"header cut short", good, 24 + 20, "40-byte bitmap header"},
        {"file header cut short", good, 24 + 40 + 1, "file header"},
        {"pixels stated past the end", with(good, [](BmpSpec& s) { s.pixel_offset = 1000; }), 0,
         "from offset 1000"},
        {"width times height overflows",
         with(good, [](BmpSpec& s) { s.width = s.height = 0x7FFFFFFF; }), 0, "too large"},
        {"height INT32_MIN", with(good, [](BmpSpec& s) { s.height = INT32_MIN; }), 0, "too large"},
        {"zero width", with(good, [](BmpSpec& s) { s.width = 0; }), 0, "empty"},
        {"two planes", with(good, [](BmpSpec& s) { s.planes = 2; }), 0, "2 planes"},
        {"run-length compression", with(good, [](BmpSpec& s) { s.compression = 1; }), 0,
         "compression 1"},
        {"16 bits per pixel", with(good, [](BmpSpec& s) { s.bits = 16; }), 0, "16 bits"},
        {"header of 0xFFFFFFFF bytes", with(good, [](BmpSpec& s) { s.header_bytes = 0xFFFFFFFF; }),
         0, "bitmap header"},
        {"header of 20 bytes", with(good, [](BmpSpec& s) { s.header_bytes = 20; }), 0,
         "a size we do not read (12, or 40 to 124 bytes)"},
        {"palette of 300 colours",
         with(good,
              [](BmpSpec& s) {
                  // Eight bits can index 256 colours at most, so a count of 300 contradicts the
                  // depth.
                  s.bits = 8;
                  s.colours_used = 300;
              }),
         0, "300 colours"},
        {"palette shorter than stated",
         with(good,
              [](BmpSpec& s) {
                  // 200 colours would take 800 bytes, and with the pixels cleared nothing follows
                  // the header. Leftover pixel bytes would otherwise be there to be taken for
                  // palette entries.
                  s.bits = 8;
                  s.colours_used = 200;
                  s.pixels.clear();
              }),
         0, "the palette"},
        {"index past the palette",
         with(good,
              [](BmpSpec& s) {
                  // A sound one-pixel image apart from its index: 5, where only 0 and 1 exist. The
                  // size-only reading must refuse it as well, so it too has to look at the pixels.
                  s.bits = 8;
                  s.width = 1;
                  s.height = 1;
                  s.colours_used = 2;
                  s.palette = {0, 0, 0, 0, 1, 1, 1, 0};
                  s.pixels = {5, 0, 0, 0};
              }),
         0, "colour 5 of a palette of 2"},
        {"odd colour masks",
         with(good,
              [](BmpSpec& s) {
                  // The masks are a 5-6-5 layout, meant for 16-bit pixels, stated for 32-bit ones.
                  s.bits = 32;
                  s.compression = 3;
                  s.masks = {0xF800, 0x07E0, 0x001F};
              }),
         0, "colour masks"},
    };
    for (const Malformed& bad : cases) {
        SCOPED_TRACE(bad.name);
        std::vector<std::byte> bytes = build(bad.spec);
        // The subtraction below is unsigned: a cut larger than the file would wrap round to an
        // enormous size, so the test stops here instead.
        ASSERT_LE(bad.cut, bytes.size());
        bytes.resize(bytes.size() - bad.cut);
        // Reading only the size refuses the same bitmaps with the same words.
        for (const bool size_only : {false, true}) {
            SCOPED_TRACE(size_only ? "size" : "decode");
            try {
                if (size_only) {
                    (void)orvex::bmp_size(bytes, "Orvex_Instr.gau BITMAP 9");
                } else {
                    orvex::decode_bmp(bytes, "Orvex_Instr.gau BITMAP 9");
                }
                // Reached only when nothing was thrown. It records a failure without leaving the
                // loop, so the remaining cases still run.
                ADD_FAILURE() << "read";
            } catch (const HostError& error) {
                const std::string message = error.what();
                // The caller's label has to stand in the message with a colon after it, since that
                // is what tells a user which resource of which file is broken.
                EXPECT_NE(message.find("Orvex_Instr.gau BITMAP 9: "), std::string::npos) << message;
                EXPECT_NE(message.find(bad.message), std::string::npos) << message;
            }
        }
    }
    // No bytes at all must raise the same error type, before any header field is read.
    EXPECT_THROW(orvex::decode_bmp({}, "empty"), HostError);
    EXPECT_THROW((void)orvex::bmp_size({}, "empty"), HostError);
}

// What is not a bitmap gets a message that says so and never quotes the bytes: a text
// file's first word read as a header size is the file's contents.
TEST(DecodeBmp, NeverQuotesTheBytesOfWhatIsNoBitmap) {
    struct NoBitmap {
        const char* name;
        std::string bytes;
        const char* message;
        // The forms cover the same four bytes as text, as hexadecimal and as the decimal of the
        // little-endian number: "root" is 0x746f6f72, or 1953460082. The 32 in the first list is
        // the length of that text.
        std::vector<std::string> never;  // in no form in the message
    };
    // The second input needs its explicit length of 18, because a string built from the literal
    // alone would end at the first zero byte. Its file header is well formed, so the reader gets
    // as far as the header size made of four letters A.
    const NoBitmap cases[] = {
        {"a text file",
         "root:x:0:0:root:/root:/bin/bash\n",
         "not a bitmap",
         {"root", "1953460082", "746f6f72", "32"}},
        {"a file header over a header size of 0x41414141",
         std::string("BM\x30\0\0\0\0\0\0\0\x36\0\0\0AAAA", 18) + std::string(30, 'A'),
         "the bitmap header states a size we do not read",
         {"1094795585", "41414141", "AAAA"}},
    };
    for (const NoBitmap& bad : cases) {
        SCOPED_TRACE(bad.name);
        try {
            // Views the string's own bytes without a copy, so the embedded zeros reach the reader
            // too.
            orvex::decode_bmp(std::as_bytes(std::span(bad.bytes)), "panel/x.bmp");
            ADD_FAILURE() << "decoded";
        } catch (const HostError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(bad.message), std::string::npos) << message;
            for (const std::string& never : bad.never) {
                EXPECT_EQ(message.find(never), std::string::npos) << never << " in " << message;
            }
        }
    }
}

TEST(DecodeBmp, ReadsWhatThePainterWrites) {
    // Every padding a row can need (widths 1 to 4), pure black kept as the transparent colour.
    for (int width = 1; width <= 4; ++width) {
        orvex::painter::RgbImage image{width, 3, {}};
        // The factor 37 spreads the values, wrapping at 256, so neighbouring bytes differ and a
        // swapped channel, a shifted row or a flipped picture shows up.
        for (int i = 0; i < width * 3 * 3; ++i) image.rgb.push_back(static_cast<uint8_t>(i * 37));
        // Makes the first pixel pure black, to prove that writing and reading leave that colour
        // exactly 0, 0, 0.
        image.rgb[0] = image.rgb[1] = image.rgb[2] = 0;
        const std::vector<uint8_t> file = orvex::painter::encode_bmp24(image);
        const orvex::RgbaImage decoded = orvex::decode_bmp(
            {reinterpret_cast<const std::byte*>(file.data()), file.size()}, "painted");
        ASSERT_EQ(decoded.width, width);
        ASSERT_EQ(decoded.height, 3);
        for (int i = 0; i < width * 3; ++i) {
            for (int c = 0; c < 3; ++c) {
                // Both sides run top row first with red first, but with four bytes per pixel on
                // the left and three on the right. Alpha is not compared, as the painter's image
                // has none.
                EXPECT_EQ(decoded.pixels[static_cast<size_t>(i) * 4 + c], image.rgb[i * 3 + c])
                    << "width " << width << " pixel " << i;
            }
        }
    }
}

// ---- the directory ---------------------------------------------------------------------------

TEST(ResourceDirectory, FindsByNumberAndByNameWithoutRegardToCase) {
    const unsigned char bitmap[] = {1, 2, 3};
    const unsigned char wave[] = {4, 5};
    // Bitmap 10 and "WAVE" 10 share a number on purpose: a lookup that ignored the type would
    // return the wrong bytes. A type is given either as a number with a null name, or as a name
    // with the number 0.
    const MODULE_RESOURCE entries[] = {
        {RESOURCE_TYPE_BITMAP, nullptr, 10, RESOURCE_LANGUAGE_FRENCH, bitmap, 3},
        {0, "WAVE", 10, RESOURCE_LANGUAGE_FRENCH, wave, 2},
        {RESOURCE_TYPE_BITMAP, nullptr, 20, RESOURCE_LANGUAGE_FRENCH, nullptr, 0},
    };
    const MODULE_RESOURCE_DIRECTORY directory{3, entries};

    // The third entry has no bytes and states a length of 0. That is consistent, so it is listed
    // like the others.
    EXPECT_EQ(orvex::list_resources(&directory).size(), 3u);
    const auto numbered = orvex::find_resource(&directory, RESOURCE_TYPE_BITMAP, 10);
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->bytes.size(), 3u);
    EXPECT_EQ(numbered->label(), "BITMAP 10");
    // Asked for in lower case, it is still found, and the label below keeps the spelling of the
    // directory.
    const auto named = orvex::find_resource(&directory, "wave", 10);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->bytes.size(), 2u);
    EXPECT_EQ(named->label(), "WAVE 10");
    // The number 20 does exist, but as a bitmap, so type and number have to match together.
    EXPECT_FALSE(orvex::find_resource(&directory, "WAVE", 20));
    EXPECT_FALSE(orvex::find_resource(&directory, RESOURCE_TYPE_BITMAP, 30));
    // A null directory counts as one without resources, not as an error.
    EXPECT_TRUE(orvex::list_resources(nullptr).empty());
}

// A count or a length above zero promises memory behind the pointer. When the pointer is null,
// both listing and finding must throw before anything follows it.
TEST(ResourceDirectory, RejectsEntriesWithoutTheirBytes) {
    const MODULE_RESOURCE_DIRECTORY no_entries{2, nullptr};
    EXPECT_THROW(orvex::list_resources(&no_entries), HostError);
    const MODULE_RESOURCE missing[] = {{RESOURCE_TYPE_BITMAP, nullptr, 1, 1036, nullptr, 54}};
    const MODULE_RESOURCE_DIRECTORY no_bytes{1, missing};
    EXPECT_THROW(orvex::find_resource(&no_bytes, RESOURCE_TYPE_BITMAP, 1), HostError);
}

// ---- version blocks ----------------------------------------------------------------------------

std::span<const std::byte> as_bytes(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()};
}

TEST(VersionBlock, RoundTripsThroughWriterAndReader) {
    orvex::embed::VersionFields fields;
    // 65535 is the largest value one 16-bit part can hold, so a part cut short or read as signed
    // would show.
    fields.fixed_file_version = {2, 7, 1, 65535};
    fields.fixed_product_version = {3, 0, 0, 1};
    fields.language = 0x0409;
    fields.code_page = 0x04B0;
    // Keys of odd and even lengths move every later record's padding.
    fields.strings = {{"FileVersion", "2.7.1"},
                      {"A", ""},
                      {"ProductName", "Orvex Instruments \xC3\xA9\xE2\x82\xAC\xF0\x9F\x9B\xA9"},
                      {"ProductVersion", "3"}};
    const std::vector<uint8_t> block = orvex::embed::build_version_block(fields);
    const orvex::VersionInfo info = orvex::parse_version_block(as_bytes(block), "test");
    EXPECT_EQ(info.fixed_file_version, fields.fixed_file_version);
    EXPECT_EQ(info.fixed_product_version, fields.fixed_product_version);
    EXPECT_EQ(info.file_version, "2.7.1");
    EXPECT_EQ(info.product_version, "3");
    // The table's key is language and code page, each as four lower-case hexadecimal digits:
    // 0x0409 and 0x04B0 give 040904b0.
    EXPECT_EQ(info.string_table, "040904b0");
    // An empty value must come back as a present key with an empty string; at() would throw if the
    // key had been dropped.
    EXPECT_EQ(info.strings.at("A"), "");
    // The name holds characters of two, three and four UTF-8 bytes. The last one takes a surrogate
    // pair in the block's UTF-16, so both directions of the conversion are exercised.
    EXPECT_EQ(info.strings.at("ProductName"), fields.strings[2].second);
    EXPECT_EQ(info.translations, (std::vector<std::pair<uint16_t, uint16_t>>{{0x0409, 0x04B0}}));
    EXPECT_EQ(block.size() % 4, 0u);
}

// ---- what the module ships ----------------------------------------------------------------------

orvex::ModuleResource shipped(uint32_t type, uint32_t id) {
    auto resource = orvex::find_resource(&ResourceDirectory, type, id);
    if (!resource) {
        throw std::runtime_error("the module carries no resource of type " + std::to_string(type) +
                                 " and id " + std::to_string(id));
    }
    return *resource;
}

TEST(ShippedResources, CarryEveryListedResourceInFrench) {
    for (const orvex::ModuleResource& resource : orvex::list_resources(&ResourceDirectory)) {
        EXPECT_EQ(resource.language, RESOURCE_LANGUAGE_FRENCH) << resource.label();
    }
    std::ifstream list(ORVEX_RESOURCE_LIST);
    ASSERT_TRUE(list);
    std::string line;
    int listed = 0;
    while (std::getline(list, line)) {
        // Drops a trailing comment. Without a '#', find returns npos and substr keeps the whole
        // line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string type;
        uint32_t id = 0;
        // Blank and comment-only lines yield no words and are skipped, and so is a line that lacks
        // a readable number after its type.
        if (!(words >> type >> id)) continue;
        ++listed;
        // BITMAP and VERSION are looked up by their numeric types; a different word is taken as a
        // type name, as with "WAVE".
        const auto found = type == "BITMAP"
                               ? orvex::find_resource(&ResourceDirectory, RESOURCE_TYPE_BITMAP, id)
                           : type == "VERSION"
                               ? orvex::find_resource(&ResourceDirectory, RESOURCE_TYPE_VERSION, id)
                               : orvex::find_resource(&ResourceDirectory, type, id);
        EXPECT_TRUE(found.has_value()) << type << " " << id << " is listed but not embedded";
    }
    // The loop shows that what is listed is embedded. Equal counts show the other direction: an
    // extra resource that the list does not mention would make the directory longer.
    EXPECT_EQ(orvex::list_resources(&ResourceDirectory).size(), static_cast<size_t>(listed));
}

TEST(ShippedResources, BitmapsHaveThePaintedSizes) {
    std::ifstream manifest(ORVEX_BITMAP_MANIFEST);
    ASSERT_TRUE(manifest);
    std::string line;
    int bitmaps = 0;
    while (std::getline(manifest, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        uint32_t id = 0;
        int width = 0, height = 0;
        // A line that is neither blank nor a comment must begin with number, width and height. A
        // damaged manifest stops the test instead of quietly checking fewer bitmaps.
        ASSERT_TRUE(words >> id >> width >> height) << line;
        const auto resource = orvex::find_resource(&ResourceDirectory, RESOURCE_TYPE_BITMAP, id);
        ASSERT_TRUE(resource) << "bitmap " << id;
        const orvex::RgbaImage image = orvex::decode_bmp(resource->bytes, resource->label());
        // The size reader works separately from the decoder, so the two answers are compared
        // before either is held against the manifest.
        EXPECT_EQ(orvex::bmp_size(resource->bytes, resource->label()),
                  std::make_pair(image.width, image.height));
        // Read where they lie, the pixels are the decoded ones, row by row and one by one.
        const orvex::BmpPixels pixels(resource->bytes, resource->label());
        // One buffer of four bytes per pixel, overwritten for each row.
        std::vector<uint8_t> row(static_cast<size_t>(image.width) * 4);
        for (int y = 0; y < image.height; ++y) {
            pixels.rgba_row(y, row.data());
            ASSERT_EQ(std::memcmp(row.data(), image.pixel(0, y), row.size()), 0)
                << "bitmap " << id << " row " << y;
            uint8_t one[4];
            // Moves the probed column along with the row and wraps at the width, so the
            // single-pixel reads do not all fall in one column: row 3 of a 10-pixel-wide bitmap
            // probes 21 % 10 = 1.
            const int x = (y * 7) % image.width;
            pixels.rgba(x, y, one);
            ASSERT_EQ(std::memcmp(one, image.pixel(x, y), 4), 0) << "bitmap " << id;
            // Every third from the second, as a bitmap drawn at a third reads them.
            const int thirds = std::max(0, (image.width - 1 + 2) / 3);
            // The count is (width - 1) / 3 rounded up: a width of 10 gives 3, for pixels 1, 4 and
            // 7, as 10 would be outside. A width of 1 gives 0 and an empty buffer.
            std::vector<uint8_t> sampled(static_cast<size_t>(thirds) * 4);
            pixels.rgba_sampled(y, 1, 3, thirds, sampled.data());
            for (int i = 0; i < thirds; ++i) {
                ASSERT_EQ(
                    std::memcmp(&sampled[static_cast<size_t>(i) * 4], image.pixel(1 + 3 * i, y), 4),
                    0)
                    << "bitmap " << id << " row " << y;
            }
        }
        EXPECT_EQ(image.width, width) << id;
        EXPECT_EQ(image.height, height) << id;
        // Byte for byte what was painted: the embedding's escapes lose nothing.
        std::ifstream painted(std::filesystem::path(ORVEX_BITMAP_MANIFEST).parent_path() /
                                  (std::to_string(id) + ".bmp"),
                              std::ios::binary);
        // If the painted file cannot be opened, this stays empty and the size check below fails.
        // That check also has to come before memcmp, which reads file.size() bytes from both
        // sides.
        const std::vector<char> file{std::istreambuf_iterator<char>(painted), {}};
        ASSERT_EQ(file.size(), resource->bytes.size()) << id;
        EXPECT_EQ(std::memcmp(file.data(), resource->bytes.data(), file.size()), 0) << id;
        ++bitmaps;
    }
    // A manifest without entries would pass the loop untested, so at least one bitmap must have
    // been compared.
    EXPECT_GT(bitmaps, 0);
}

TEST(ShippedResources, VersionBlockNamesTheProduct) {
    // The reference is bound to a returned temporary, whose life it extends to the end of the
    // test.
    const orvex::ModuleResource& block = shipped(RESOURCE_TYPE_VERSION, 1);
    const orvex::VersionInfo info = orvex::parse_version_block(block.bytes, block.label());
    EXPECT_EQ(info.file_version, "1.0.0");
    EXPECT_EQ(info.product_version, "1.0.0");
    // The block states the version twice, as text and as four fixed numbers. They are stored
    // separately, so both are checked, the numbers with their fourth part.
    EXPECT_EQ(orvex::version_text(info.fixed_file_version), "1.0.0.0");
    EXPECT_EQ(orvex::version_text(info.fixed_product_version), "1.0.0.0");
    EXPECT_EQ(info.strings.at("FileDescription"), "Flight Simulator 2004 Gauge");
    EXPECT_EQ(info.strings.at("ProductName"), "Orvex Instruments");
    EXPECT_EQ(info.string_table, "040c04e4");
    EXPECT_EQ(info.translations, (std::vector<std::pair<uint16_t, uint16_t>>{{0x040C, 0x04E4}}));
}

TEST(ShippedResources, DamagedVersionBlocksAreRefused) {
    const orvex::ModuleResource& block = shipped(RESOURCE_TYPE_VERSION, 1);
    // A copy of our own, since the tests below write into it and the embedded resource is const.
    const std::vector<std::byte> good(block.bytes.begin(), block.bytes.end());
    // Any cut leaves the root's stated length past the end.
    for (size_t size = 0; size < good.size(); ++size) {
        EXPECT_THROW(orvex::parse_version_block({good.data(), size}, "cut"), HostError) << size;
    }
    // Returns a fresh copy with one byte replaced, so the damages do not add up. at() throws a
    // different exception type than HostError for an offset past the end, so a block too short for
    // a case fails the test.
    const auto damaged = [&](size_t at, uint8_t value) {
        std::vector<std::byte> bytes = good;
        bytes.at(at) = static_cast<std::byte>(value);
        return bytes;
    };
    // 0: root length; 40: the fixed information's signature (after key and padding);
    // 92: the StringFileInfo record's length.
    EXPECT_THROW(orvex::parse_version_block(damaged(0, 4), "short root"), HostError);
    // The offset follows from the layout: 6 bytes of length, value length and type, then the key
    // of 15 characters and its terminator in 32 bytes, which ends at 38 and is padded to 40. The
    // fixed information takes 52 bytes, hence 92 for the next record.
    EXPECT_THROW(orvex::parse_version_block(damaged(40, 0), "signature"), HostError);
    // Byte 93 is the high half of the length at 92, so 0xFF states at least 65280 bytes for a
    // child that must fit inside its parent.
    EXPECT_THROW(orvex::parse_version_block(damaged(93, 0xFF), "child too long"), HostError);
    EXPECT_THROW(orvex::parse_version_block(damaged(6, 'X'), "wrong key"), HostError);
    std::vector<std::byte> unpaired = good;
    // Byte 7 is the high half of the first key character. With the low half left alone, V becomes
    // 0xD856, which has no meaning without a second surrogate after it.
    unpaired.at(7) = static_cast<std::byte>(0xD8);  // first key character a lone surrogate
    EXPECT_THROW(orvex::parse_version_block(unpaired, "surrogate"), HostError);
}

// ---- the painted pictures follow the host's conventions
// -------------------------------------------

orvex::RgbaImage shipped_bitmap(uint32_t id) {
    const orvex::ModuleResource& resource = shipped(RESOURCE_TYPE_BITMAP, id);
    return orvex::decode_bmp(resource.bytes, resource.label());
}

// Ignores alpha: in these pictures black stands for transparent, and only an exact 0, 0, 0 counts.
bool is_black(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
// The plain mean of the three channels, from 0 to 255, rounded down: 30, 20, 10 gives 20.
int brightness(const uint8_t* p) { return (p[0] + p[1] + p[2]) / 3; }

struct Dial {
    const GAUGEHDR* gauge;
    // How many first-child steps lead down from the gauge's first element to the needle.
    int level;  // of the needle
    // Bitmap numbers in the module's directory, passed to shipped_bitmap.
    uint32_t face, needle, cover;
};

// The first two gauges share their pictures, but each has its own element tree and so is checked
// on its own.
const Dial dials[] = {
    {&Airspeed, 1, 2000, 2010, 2020},
    {&Calibrated_Airspeed, 1, 2000, 2010, 2020},
    {&Machmeter, 1, 2070, 2080, 2090},
};

// Follows first children only, dial.level times from the first element. The cast is unchecked: it
// relies on the header being at the start of the record and on level being right, because another
// kind of element there would be read as a needle. Each step also needs the element to have a
// child.
const ELEMENT_NEEDLE_REC& needle_of(const Dial& dial) {
    ELEMENT_HEADER* element = dial.gauge->elements_list[0];
    for (int level = 0; level < dial.level; ++level) element = element->children[0];
    return *reinterpret_cast<const ELEMENT_NEEDLE_REC*>(element);
}

TEST(ShippedPictures, EveryTablePointHasAMarkWhereTheNeedleTipLies) {
    for (const Dial& dial : dials) {
        SCOPED_TRACE(dial.gauge->gauge_name);
        const ELEMENT_NEEDLE_REC& needle = needle_of(dial);
        const orvex::RgbaImage face = shipped_bitmap(dial.face);
        const orvex::RgbaImage pointer = shipped_bitmap(dial.needle);
        // The needle picture points right, so its reach is the part to the right of the pivot: a
        // width of 100 with the pivot at 10 reaches 90 pixels.
        const double tip = pointer.width - needle.header.second_point.x;
        const double px = needle.header.position.x;
        const double py = needle.header.position.y;
        for (uint32_t i = 0; i < needle.nonlinearity_count; ++i) {
            const NONLINEARITY& entry = needle.nonlinearity[i];
            // A table entry gives a point that fixes the needle's direction, at whatever distance.
            // Dividing by the distance leaves the direction alone, so an entry must not coincide
            // with the pivot, where the length would be 0.
            const double length = std::hypot(entry.x - px, entry.y - py);
            // Looks two pixels inside the tip. With the pivot at (100, 100), an entry at (130,
            // 140) and a tip of 82, the length is 50 and the point at radius 80 is (148, 164).
            const int x = static_cast<int>(std::floor(px + (entry.x - px) / length * (tip - 2)));
            const int y = static_cast<int>(std::floor(py + (entry.y - py) / length * (tip - 2)));
            EXPECT_GT(brightness(face.pixel(x, y)), 100)
                << "no mark for value " << entry.value << " at (" << x << "," << y << ")";
        }
        EXPECT_TRUE(is_black(face.pixel(0, 0))) << "the face's corners are transparent";
        // A point about 28 pixels from the pivot must be opaque, so a face that is black
        // throughout cannot pass the corner check alone.
        EXPECT_FALSE(is_black(face.pixel(static_cast<int>(px) + 20, static_cast<int>(py) + 20)));
    }
}

TEST(ShippedPictures, NeedlesPointRightFromTheirPivot) {
    for (const Dial& dial : dials) {
        SCOPED_TRACE(dial.gauge->gauge_name);
        const ELEMENT_NEEDLE_REC& needle = needle_of(dial);
        const orvex::RgbaImage pointer = shipped_bitmap(dial.needle);
        // second_point is the pivot within the needle's own picture, whereas position, used for
        // the faces and covers, is where that pivot sits on the dial.
        const int px = needle.header.second_point.x;
        const int py = needle.header.second_point.y;
        EXPECT_FALSE(is_black(pointer.pixel(px, py)));
        // These two samples lie on the pivot's row, near the right end and halfway there, so a
        // needle drawn in another direction would miss them.
        EXPECT_GT(brightness(pointer.pixel(pointer.width - 10, py)), 180) << "white tip, far right";
        EXPECT_GT(brightness(pointer.pixel((px + pointer.width) / 2, py)), 200);
        // Above the tip the picture must be transparent: the needle is narrow there and does not
        // fill its rectangle.
        EXPECT_TRUE(is_black(pointer.pixel(pointer.width - 4, 1)));
        EXPECT_TRUE(is_black(pointer.pixel(0, 0)));
    }
}

TEST(ShippedPictures, CoversAreTransparentButForTheirBezel) {
    for (const Dial& dial : dials) {
        SCOPED_TRACE(dial.gauge->gauge_name);
        const ELEMENT_NEEDLE_REC& needle = needle_of(dial);
        const orvex::RgbaImage cover = shipped_bitmap(dial.cover);
        const int px = needle.header.position.x;
        const int py = needle.header.position.y;
        // The distance from the centre to the nearest edge of the cover, which keeps the bezel
        // samples inside the picture even when it is not square or centred. A centre of (100, 100)
        // in 200 by 190 pixels gives 90.
        const int room = std::min({px, py, cover.width - px, cover.height - py});
        EXPECT_TRUE(is_black(cover.pixel(px, py)));
        // A second point, some 67 pixels from the centre, shows that the opening is wide and not
        // just a hole at the pivot.
        EXPECT_TRUE(is_black(cover.pixel(px + 60, py + 30)));
        // Five pixels short of that distance, where the bezel must be opaque. Below and to the
        // left are both tried, so a ring missing on one of those sides is noticed.
        EXPECT_FALSE(is_black(cover.pixel(px, py + room - 5))) << "bezel below the centre";
        EXPECT_FALSE(is_black(cover.pixel(px - room + 5, py))) << "bezel left of the centre";
    }
}

}  // namespace
