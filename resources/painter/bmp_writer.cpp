// Encoding 24-bit BMP files.
#include "resources/painter/bmp_writer.h"

#include <fstream>
#include <iterator>
#include <string>

#include "resources/painter/painter_error.h"

namespace orvex::painter {

namespace {

// Builds a BMP file in memory and puts bytes on disk when they differ from what is there.
// encode_bmp24 checks the image's size against its dimensions, then appends the two headers and
// the pixel rows in file order. write_if_changed takes bytes of any kind, compares them with the
// existing file and replaces it through a temporary one. The two share no state, and both report
// failure by throwing PainterError.
constexpr uint32_t file_header_bytes = 14;
constexpr uint32_t info_header_bytes = 40;
// 72 / 0.0254 is 2834.6, rounded up.
constexpr int32_t pixels_per_metre = 2835;  // 72 dots per inch

void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Least significant byte first, so 54 is written as 36 00 00 00 in hex.
void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

std::vector<uint8_t> encode_bmp24(const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) {
        throw PainterError("bitmap of " + std::to_string(image.width) + "x" +
                           std::to_string(image.height) + " pixels holds " +
                           std::to_string(image.rgb.size()) + " bytes");
    }
    // Rounds up to a multiple of 4: a width of 5 gives 15 bytes and a row of 16, while a width of
    // 4 stays at 12.
    const uint32_t row_bytes = (static_cast<uint32_t>(image.width) * 3 + 3) / 4 * 4;
    const uint32_t pixel_bytes = row_bytes * static_cast<uint32_t>(image.height);
    const uint32_t offset = file_header_bytes + info_header_bytes;

    std::vector<uint8_t> out;
    out.reserve(offset + pixel_bytes);
    out.push_back('B');
    out.push_back('M');
    // Size of the whole file: a 5x2 image has 2 rows of 16 bytes after 54 of headers, 86 in all.
    put32(out, offset + pixel_bytes);
    put32(out, 0);
    put32(out, offset);

    put32(out, info_header_bytes);
    put32(out, static_cast<uint32_t>(image.width));
    put32(out, static_cast<uint32_t>(image.height));  // positive: rows run bottom-up
    put16(out, 1);                                    // planes
    put16(out, 24);                                   // bits per pixel
    put32(out, 0);                                    // no compression
    put32(out, pixel_bytes);
    put32(out, pixels_per_metre);
    put32(out, pixels_per_metre);
    put32(out, 0);  // colours used: none, there is no palette
    put32(out, 0);

    // The image's rows run from the top, so the last one is written first.
    for (int y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = image.rgb.data() + static_cast<size_t>(y) * image.width * 3;
        for (int x = 0; x < image.width; ++x) {
            out.push_back(row[x * 3 + 2]);  // stored blue, green, red
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3 + 0]);
        }
        // Adds zero to three bytes, bringing each row to the row_bytes that the sizes in the
        // headers were worked out from.
        for (uint32_t pad = static_cast<uint32_t>(image.width) * 3; pad < row_bytes; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

void write_if_changed(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    {
        // The inner block closes this stream before the rename, since Windows may refuse to
        // replace a file that is still open. A file that cannot be opened counts as changed.
        std::ifstream existing(path, std::ios::binary);
        if (existing) {
            const std::vector<uint8_t> old{std::istreambuf_iterator<char>(existing),
                                           std::istreambuf_iterator<char>()};
            // Sizes are compared first because std::equal reads as many bytes as old holds,
            // whatever the length of the new data.
            if (old.size() == bytes.size() && std::equal(old.begin(), old.end(), bytes.begin())) {
                return;
            }
        }
    }
    // Written beside and renamed, so a reader never sees half a file.
    std::filesystem::path temporary = path;
    // Appended to the full name, so a.bmp becomes a.bmp.part in the same directory and the rename
    // stays within one file system.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A failed open shows up here too, because the stream stays in its failed state.
        if (!out) throw PainterError(temporary.string() + ": cannot be written");
    }
    std::error_code error;
    // Replaces an existing file. The error_code form does not throw its own filesystem error, so
    // callers get a PainterError.
    std::filesystem::rename(temporary, path, error);
    if (error) throw PainterError(path.string() + ": " + error.message());
}

}  // namespace orvex::painter
