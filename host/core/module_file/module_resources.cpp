// Reading a module's embedded resources. Everything here reads bytes a module supplies:
// every offset is checked against what is there, in 64 bits, before it is used.
#include "host/core/module_file/module_resources.h"

#include <cstring>

#include "host/core/cockpit/host_error.h"
#include "host/core/cockpit/invariant.h"
#include "host/core/module_file/bounded_bytes.h"
#include "host/core/text/ascii.h"
#include "host/core/text/utf8.h"

namespace orvex {

namespace {

using Bytes = BoundedBytes;

// ---- BMP ---------------------------------------------------------------------------------

constexpr uint64_t file_header_bytes = 14;
constexpr uint32_t core_header_bytes = 12;
constexpr uint32_t info_header_bytes = 40;
constexpr uint32_t max_header_bytes = 124;  // the fifth version's, the longest there is
constexpr uint32_t compression_rgb = 0;
constexpr uint32_t compression_bitfields = 3;
constexpr int64_t max_side_px = 32768;
// The area limit often binds before the side limit: 32768x2048 is exactly 67108864 pixels and
// passes, 32768x2049 does not. At four bytes a pixel the largest decoded picture takes 256 MiB.
constexpr uint64_t max_pixels = uint64_t{64} << 20;

// What is needed to find any pixel, with offsets counted from the start of the bytes given, not
// from the bitmap header. It is filled in stages: read_bmp_header sets size, direction, depth and
// palette entry size, read_colour_masks the alpha flag, read_bmp_layout the rest.
struct BmpLayout {
    int64_t width = 0;
    int64_t height = 0;  // rows, positive
    bool top_down = false;
    uint32_t bits = 0;
    bool with_alpha = false;  // 32-bit with an alpha mask
    uint64_t palette_at = 0;
    // Stays 0 for 24 and 32 bits, so that no palette is added when the pixel offset is computed.
    uint32_t palette_colours = 0;
    // Blue, green, red and a spare byte; the palette after a core header has no spare byte.
    uint32_t palette_entry_bytes = 4;
    uint64_t pixels_at = 0;
};

// What the bitmap header says beyond the layout.
struct BmpHeader {
    uint32_t bytes = 0;
    uint32_t compression = compression_rgb;
    uint32_t colours_used = 0;
};

// The bitmap header at dib (a core header or an info header of 40 to 124 bytes): size,
// direction and depth into the layout, checked to be a bitmap we read.
BmpHeader read_bmp_header(const Bytes& in, uint64_t dib, BmpLayout& layout) {
    BmpHeader header;
    // Both kinds of header begin with their own size, which is also what tells them apart.
    header.bytes = in.u32(dib);
    // Checked before it is quoted: bytes that are no header size are the file's own
    // contents, and a message never echoes those.
    if (header.bytes != core_header_bytes &&
        (header.bytes < info_header_bytes || header.bytes > max_header_bytes)) {
        in.fail(dib == 0 ? "not a bitmap: no 'BM' file header, and no bitmap header of a size "
                           "we read (12, or 40 to 124 bytes)"
                         : "the bitmap header states a size we do not read (12, or 40 to 124 "
                           "bytes)");
    }
    // Covers every field read below: the last one ends at byte 12 of a core header and at byte 36
    // of an info header, which has at least 40.
    in.need(dib, header.bytes, "the " + std::to_string(header.bytes) + "-byte bitmap header");
    uint16_t planes = 0;
    if (header.bytes == core_header_bytes) {
        // A core header's sides are unsigned 16-bit numbers, so it cannot state a negative height
        // and top_down stays false.
        layout.width = in.u16(dib + 4);
        layout.height = in.u16(dib + 6);
        planes = in.u16(dib + 8);
        layout.bits = in.u16(dib + 10);
        layout.palette_entry_bytes = 3;
    } else {
        layout.width = in.i32(dib + 4);
        const int64_t height = in.i32(dib + 8);  // widened: -INT32_MIN fits
        // A negative height means that the first stored row is the top one: -480 becomes 480 rows
        // with top_down set.
        layout.top_down = height < 0;
        layout.height = height < 0 ? -height : height;
        planes = in.u16(dib + 12);
        layout.bits = in.u16(dib + 14);
        header.compression = in.u32(dib + 16);
        header.colours_used = in.u32(dib + 32);
    }
    if (planes != 1) in.fail("bitmap has " + std::to_string(planes) + " planes, not 1");
    // The sides are tested before their product, so the casts see positive numbers of at most
    // 32768 and the product cannot overflow. Later code counts on both sides being positive and
    // fitting an int.
    if (layout.width <= 0 || layout.height <= 0 || layout.width > max_side_px ||
        layout.height > max_side_px ||
        static_cast<uint64_t>(layout.width) * static_cast<uint64_t>(layout.height) > max_pixels) {
        in.fail("bitmap size " + std::to_string(layout.width) + "x" +
                std::to_string(layout.height) + " is empty or too large");
    }
    if (layout.bits != 8 && layout.bits != 24 && layout.bits != 32) {
        in.fail(std::to_string(layout.bits) + " bits per pixel are not read (8, 24 or 32)");
    }
    return header;
}

// A 32-bit bitmap's colour masks, which must be 8 bits each; where what follows the
// header begins.
uint64_t read_colour_masks(const Bytes& in, uint64_t dib, const BmpHeader& header,
                           BmpLayout& layout) {
    uint64_t after_header = dib + header.bytes;
    // Bit fields are taken for 32 bits alone; an 8-bit or 24-bit bitmap that states them falls to
    // the branch below and is refused as compression 3.
    if (header.compression == compression_bitfields && layout.bits == 32) {
        // The masks follow a 40-byte header and are part of the longer ones.
        const uint64_t masks_at = dib + info_header_bytes;
        in.need(masks_at, 12, "the colour masks");
        // These masks put blue in the lowest byte, the same stored order as a 32-bit bitmap
        // without masks, so the pixel readers need just one byte order.
        if (in.u32(masks_at) != 0x00FF0000u || in.u32(masks_at + 4) != 0x0000FF00u ||
            in.u32(masks_at + 8) != 0x000000FFu) {
            in.fail("32-bit colour masks other than 8 bits each of red, green, blue");
        }
        // The alpha mask is a fourth word at header offset 52, so only a header of 56 bytes or
        // more holds it. With a shorter one with_alpha stays false and the pixels come out opaque.
        if (header.bytes >= info_header_bytes + 16) {
            const uint32_t alpha_mask = in.u32(masks_at + 12);
            if (alpha_mask != 0 && alpha_mask != 0xFF000000u) in.fail("an unusual alpha mask");
            layout.with_alpha = alpha_mask == 0xFF000000u;
        }
        // Masks after a 40-byte header push the pixels along by 12 bytes; a longer header already
        // counts them in its own size.
        if (header.bytes == info_header_bytes) after_header += 12;
    } else if (header.compression != compression_rgb) {
        in.fail("compression " + std::to_string(header.compression) + " is not read");
    }
    return after_header;
}

// Finds header, masks, palette and pixels in that order, as each part's place depends on the size
// of those before it. Whether the pixel rows are all there is left to read_whole_bmp_layout.
BmpLayout read_bmp_layout(const Bytes& in) {
    BmpLayout layout;
    uint64_t dib = 0;
    std::optional<uint64_t> stated_pixels_at;
    if (in.size() >= 2 && in.u8(0) == 'B' && in.u8(1) == 'M') {
        in.need(0, file_header_bytes, "the file header");
        dib = file_header_bytes;
        stated_pixels_at = in.u32(10);
    }
    const BmpHeader header = read_bmp_header(in, dib, layout);
    const uint64_t after_header = read_colour_masks(in, dib, header, layout);
    if (layout.bits == 8) {
        // A count of 0 stands for the full 256. A smaller count, say 16, is kept, so that pixel
        // values from 16 up can be refused instead of being looked up past the palette's end.
        layout.palette_colours = header.colours_used != 0 ? header.colours_used : 256;
        if (layout.palette_colours > 256) {
            in.fail("a palette of " + std::to_string(layout.palette_colours) + " colours");
        }
        layout.palette_at = after_header;
        in.need(layout.palette_at, uint64_t{layout.palette_colours} * layout.palette_entry_bytes,
                "the palette");
    }
    // The place a file header states wins over the computed one, which allows a gap before the
    // pixels. A bare bitmap states none, so its pixels follow directly: a 40-byte header and 256
    // four-byte colours put them at 40 + 1024 = 1064.
    layout.pixels_at = stated_pixels_at.value_or(after_header + uint64_t{layout.palette_colours} *
                                                                    layout.palette_entry_bytes);
    return layout;
}

// ---- version block ------------------------------------------------------------------------

constexpr uint32_t fixed_info_signature = 0xFEEF04BD;
constexpr uint64_t fixed_info_bytes = 52;
constexpr uint16_t text_value = 1;

// Rounds up to a multiple of four: 6 gives 8, and 8 stays 8. Offsets are aligned from the start of
// the whole block.
uint64_t align4(uint64_t offset) { return (offset + 3) / 4 * 4; }

// UTF-16 text from at up to its null or end (exclusive); returns the text and the offset
// just past the null (or end when there was none and nulls are not required).
std::pair<std::string, uint64_t> read_utf16(const Bytes& in, uint64_t at, uint64_t end,
                                            bool null_required, std::string_view what) {
    std::string text;
    uint64_t pos = at;
    while (true) {
        // A unit needs two bytes, so a single odd byte left before end counts as the end too.
        if (pos + 2 > end) {
            if (null_required) in.fail(std::string(what) + " has no terminating null");
            return {text, end};
        }
        const uint16_t unit = in.u16(pos);
        pos += 2;
        if (unit == 0) return {text, pos};
        uint32_t code = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high half at the very end gets 0 as its partner, which is outside the low range
            // and fails like any other unpaired half.
            const uint16_t low = pos + 2 <= end ? in.u16(pos) : 0;
            if (low < 0xDC00 || low > 0xDFFF) in.fail(std::string(what) + " is not UTF-16");
            pos += 2;
            // For example 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((uint32_t{unit} - 0xD800) << 10) + (low - 0xDC00u);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            in.fail(std::string(what) + " is not UTF-16");
        }
        append_utf8(text, code);
    }
}

// One record of the block: {length, value length, type, key, padding, value, children}.
struct VersionNode {
    std::string key;
    uint16_t value_length = 0;
    uint16_t type = 0;
    // This offset and the two below count from the start of the whole block, and none of them lies
    // past end once read_node returns.
    uint64_t value_at = 0;
    uint64_t children_at = 0;
    uint64_t end = 0;
};

// Reads the record at the given offset, leaving its value and children as offsets for the caller
// to follow. Nesting is kept by passing each record's end as the limit for the records inside it.
VersionNode read_node(const Bytes& in, uint64_t at, uint64_t parent_end) {
    VersionNode node;
    if (at + 6 > parent_end)
        in.fail("a version record at offset " + std::to_string(at) + " has no room for its header");
    const uint16_t length = in.u16(at);
    node.value_length = in.u16(at + 2);
    node.type = in.u16(at + 4);
    // A length of at least 6 puts every record's end past its start, so for_each_child moves
    // forward each time.
    if (length < 6 || at + length > parent_end) {
        in.fail("the version record at offset " + std::to_string(at) + " states " +
                std::to_string(length) + " bytes, " + std::to_string(parent_end - at) +
                " are there");
    }
    node.end = at + length;
    auto [key, after_key] = read_utf16(in, at + 6, node.end, true, "a version key");
    node.key = std::move(key);
    node.value_at = align4(after_key);
    // A text value counts 16-bit characters, a binary one bytes.
    const uint64_t value_bytes =
        node.type == text_value ? uint64_t{node.value_length} * 2 : node.value_length;
    // Alignment after the key can carry value_at past the record's end, so that is tested first;
    // otherwise the subtraction would wrap.
    if (node.value_at > node.end || value_bytes > node.end - node.value_at) {
        if (node.type != text_value) {
            in.fail("the value of version record \"" + node.key + "\" runs past its record");
        }
        // Some writers count text values in bytes: the text then ends with the record.
        node.value_at = std::min(node.value_at, node.end);
        // How long the value really is cannot be told here, so all the rest of the record is taken
        // as value and none of it as children.
        node.children_at = node.end;
        return node;
    }
    // A record's length may leave out the padding after its value, so the aligned offset is held
    // to the record's end.
    node.children_at = std::min(align4(node.value_at + value_bytes), node.end);
    return node;
}

// The records directly inside node, in order.
template <typename Visit>
void for_each_child(const Bytes& in, const VersionNode& node, Visit&& visit) {
    for (uint64_t at = node.children_at; at < node.end;) {
        const VersionNode child = read_node(in, at, node.end);
        visit(child);
        // Padding between records is not part of a record's length. After the last child this
        // lands on or past node.end, which ends the loop.
        at = align4(child.end);
    }
}

// Each word holds two parts, the upper half first: 0x00010002 and 0x00030004 give 1.2.3.4.
VersionNumber version_of(uint32_t high, uint32_t low) {
    return {static_cast<uint16_t>(high >> 16), static_cast<uint16_t>(high),
            static_cast<uint16_t>(low >> 16), static_cast<uint16_t>(low)};
}

}  // namespace

// A type name wins over the number. The id must stay last, after a space, because
// PeResource::label cuts it off there to put a name in its place.
std::string ModuleResource::label() const {
    std::string type;
    if (!type_name.empty()) {
        type = type_name;
    } else if (type_id == resource_type_bitmap) {
        type = "BITMAP";
    } else if (type_id == resource_type_version) {
        type = "VERSION";
    } else {
        type = "type " + std::to_string(type_id);
    }
    return type + " " + std::to_string(id);
}

namespace {

// The layout of a bitmap whose pixel rows are all there: what decoding checks first.
BmpLayout read_whole_bmp_layout(const Bytes& in, uint64_t& row_bytes) {
    const BmpLayout layout = read_bmp_layout(in);
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes for the 15 in use.
    row_bytes = (static_cast<uint64_t>(layout.width) * layout.bits + 31) / 32 * 4;
    const uint64_t pixel_bytes = row_bytes * static_cast<uint64_t>(layout.height);
    // The stated offset can be any 32-bit number, so it is tested first; the subtraction after it
    // then cannot wrap.
    if (layout.pixels_at > in.size() || pixel_bytes > in.size() - layout.pixels_at) {
        in.fail("the pixel rows need " + std::to_string(pixel_bytes) + " bytes from offset " +
                std::to_string(layout.pixels_at) + ", the bitmap has " + std::to_string(in.size()) +
                " bytes");
    }
    return layout;
}

// Shared by decode_bmp and the BmpPixels constructor, so that both report a bad index in the same
// words. The y given is the picture's row from the top, not the stored row.
void fail_palette_index(const Bytes& in, int64_t x, int64_t y, uint8_t index,
                        uint32_t palette_colours) {
    in.fail("pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is colour " +
            std::to_string(index) + " of a palette of " + std::to_string(palette_colours));
}

}  // namespace

// Does all the checking up front, so that rgba, rgba_row and rgba_sampled can read through plain
// pointers without testing palette indexes or file offsets. For 8 bits this means a pass over
// every pixel; for the other depths the layout check is enough.
BmpPixels::BmpPixels(std::span<const std::byte> bytes, std::string_view context) {
    const Bytes in(bytes, context);
    const BmpLayout layout = read_whole_bmp_layout(in, row_bytes_);
    if (layout.bits == 8) {
        // What decoding refuses, refused here too: a colour beyond the palette.
        for (int64_t row = 0; row < layout.height; ++row) {
            const int64_t y = layout.top_down ? row : layout.height - 1 - row;
            const auto* src = reinterpret_cast<const uint8_t*>(
                in.at(layout.pixels_at + static_cast<uint64_t>(row) * row_bytes_));
            for (int64_t x = 0; x < layout.width; ++x) {
                if (src[x] >= layout.palette_colours) {
                    fail_palette_index(in, x, y, src[x], layout.palette_colours);
                }
            }
        }
    }
    bytes_ = reinterpret_cast<const uint8_t*>(bytes.data());
    width_ = static_cast<int>(layout.width);
    height_ = static_cast<int>(layout.height);
    top_down_ = layout.top_down;
    bits_ = layout.bits;
    with_alpha_ = layout.with_alpha;
    palette_at_ = layout.palette_at;
    palette_entry_bytes_ = layout.palette_entry_bytes;
    pixels_at_ = layout.pixels_at;
}

const uint8_t* BmpPixels::row_bytes_at(int y) const {
    ORVEX_ASSERT(y >= 0 && y < height_, "a row within the bitmap");
    // In a bottom-up bitmap of 10 rows, picture row 0 is stored row 9 and picture row 9 is stored
    // row 0.
    const int64_t row = top_down_ ? y : int64_t{height_} - 1 - y;
    return bytes_ + pixels_at_ + static_cast<uint64_t>(row) * row_bytes_;
}

void BmpPixels::rgba(int x, int y, uint8_t* out) const {
    ORVEX_ASSERT(x >= 0 && x < width_, "a pixel within the bitmap");
    const uint8_t* src = row_bytes_at(y);
    if (bits_ == 8) {
        // The index needs no test here, because the constructor refused any pixel beyond the
        // palette.
        const uint8_t* entry = bytes_ + palette_at_ + uint64_t{src[x]} * palette_entry_bytes_;
        out[0] = entry[2];
        out[1] = entry[1];
        out[2] = entry[0];
        out[3] = 255;
        return;
    }
    const uint8_t* p = src + static_cast<size_t>(x) * (bits_ / 8);
    out[0] = p[2];
    out[1] = p[1];
    out[2] = p[0];
    // The fourth byte counts as alpha only when the header declared a mask for it; otherwise it
    // has no set meaning, and using it could make the whole picture transparent.
    out[3] = with_alpha_ ? p[3] : 255;
}

// Writes width * 4 bytes, so out must have room for them. Padding at the end of the stored row is
// left unread.
void BmpPixels::rgba_row(int y, uint8_t* out) const {
    const uint8_t* src = row_bytes_at(y);
    // One loop per layout: this runs for every pixel of what is converted whole.
    if (bits_ == 8) {
        for (int x = 0; x < width_; ++x, out += 4) {
            const uint8_t* entry = bytes_ + palette_at_ + uint64_t{src[x]} * palette_entry_bytes_;
            out[0] = entry[2];
            out[1] = entry[1];
            out[2] = entry[0];
            out[3] = 255;
        }
    } else if (bits_ == 24) {
        for (int x = 0; x < width_; ++x, out += 4, src += 3) {
            out[0] = src[2];
            out[1] = src[1];
            out[2] = src[0];
            out[3] = 255;
        }
    } else {
        for (int x = 0; x < width_; ++x, out += 4, src += 4) {
            out[0] = src[2];
            out[1] = src[1];
            out[2] = src[0];
            out[3] = with_alpha_ ? src[3] : 255;
        }
    }
}

// Converts the pixels asked for and none between them: first 2, step 3 and count 4 write pixels 2,
// 5, 8 and 11 side by side at out, which needs a row at least 12 wide.
void BmpPixels::rgba_sampled(int y, int first, int step, int count, uint8_t* out) const {
    // The last x is worked out in 64 bits, so that a large count times step cannot overflow before
    // it is compared. With a count of 0, first and step may be anything.
    ORVEX_ASSERT(count == 0 || (first >= 0 && step > 0 &&
                                first + int64_t{count - 1} * step < int64_t{width_}),
                 "pixels within the bitmap");
    const uint8_t* src = row_bytes_at(y);
    if (bits_ == 8) {
        for (int i = 0, x = first; i < count; ++i, x += step, out += 4) {
            const uint8_t* entry = bytes_ + palette_at_ + uint64_t{src[x]} * palette_entry_bytes_;
            out[0] = entry[2];
            out[1] = entry[1];
            out[2] = entry[0];
            out[3] = 255;
        }
        return;
    }
    const size_t pixel_bytes = bits_ / 8;
    for (int i = 0, x = first; i < count; ++i, x += step, out += 4) {
        const uint8_t* p = src + pixel_bytes * static_cast<size_t>(x);
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        out[3] = with_alpha_ ? p[3] : 255;
    }
}

// Goes through BmpPixels instead of the header alone, so that missing rows or a bad palette index
// fail here as they do in decode_bmp. For 8 bits that costs a pass over all the pixels.
std::pair<int, int> bmp_size(std::span<const std::byte> bytes, std::string_view context) {
    const BmpPixels pixels(bytes, context);
    return {pixels.width(), pixels.height()};
}

RgbaImage decode_bmp(std::span<const std::byte> bytes, std::string_view context) {
    const Bytes in(bytes, context);
    uint64_t row_bytes = 0;
    const BmpLayout layout = read_whole_bmp_layout(in, row_bytes);

    RgbaImage image;
    image.width = static_cast<int>(layout.width);
    image.height = static_cast<int>(layout.height);
    // The pixel rows are known to be present by now, so a header with a false size cannot make
    // this allocate more than four times the bytes those rows take.
    image.pixels.resize(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) * 4);
    for (int64_t row = 0; row < layout.height; ++row) {
        const int64_t y = layout.top_down ? row : layout.height - 1 - row;
        const auto* src = reinterpret_cast<const uint8_t*>(
            in.at(layout.pixels_at + static_cast<uint64_t>(row) * row_bytes));
        // Rows are read in stored order and written at their place in the picture, so the image
        // runs from the top whichever way the file does.
        uint8_t* out = image.pixels.data() + static_cast<size_t>(y) * image.width * 4;
        for (int64_t x = 0; x < layout.width; ++x, out += 4) {
            if (layout.bits == 8) {
                const uint8_t index = src[x];
                if (index >= layout.palette_colours) {
                    fail_palette_index(in, x, y, index, layout.palette_colours);
                }
                const uint64_t entry =
                    layout.palette_at + uint64_t{index} * layout.palette_entry_bytes;
                out[0] = in.u8(entry + 2);
                out[1] = in.u8(entry + 1);
                out[2] = in.u8(entry);
                out[3] = 255;
            } else {
                const uint8_t* p = src + x * (layout.bits / 8);
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                out[3] = layout.with_alpha ? p[3] : 255;
            }
        }
    }
    return image;
}

// Only alpha changes, and only for exact black: (0,0,1) keeps the alpha it had.
void make_black_transparent(RgbaImage& image) {
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        if (image.pixels[i] == 0 && image.pixels[i + 1] == 0 && image.pixels[i + 2] == 0) {
            image.pixels[i + 3] = 0;
        }
    }
}

// The outermost record carries the fixed information as its value and the string and translation
// blocks as children; the strings themselves lie two levels further down, inside a table.
VersionInfo parse_version_block(std::span<const std::byte> bytes, std::string_view context) {
    const Bytes in(bytes, context);
    const VersionNode root = read_node(in, 0, in.size());
    if (root.key != "VS_VERSION_INFO") {
        in.fail("the version block starts with \"" + root.key + "\", not \"VS_VERSION_INFO\"");
    }
    // A longer value is accepted. The reads below end at byte 40, within the 52 asked for.
    if (root.value_length < fixed_info_bytes) {
        in.fail("the fixed file information is " + std::to_string(root.value_length) +
                " bytes, not " + std::to_string(fixed_info_bytes));
    }
    const uint64_t fixed = root.value_at;
    if (in.u32(fixed) != fixed_info_signature) {
        in.fail("the fixed file information lacks its signature 0xFEEF04BD");
    }
    VersionInfo info;
    info.fixed_file_version = version_of(in.u32(fixed + 8), in.u32(fixed + 12));
    info.fixed_product_version = version_of(in.u32(fixed + 16), in.u32(fixed + 20));
    info.file_os = in.u32(fixed + 32);
    info.file_type = in.u32(fixed + 36);

    for_each_child(in, root, [&](const VersionNode& block) {
        if (block.key == "StringFileInfo") {
            for_each_child(in, block, [&](const VersionNode& table) {
                if (!info.string_table.empty()) return;  // the first table speaks
                // Storing the key is what makes the test above pass over later tables, so that
                // strings of two languages are not mixed.
                info.string_table = table.key;
                for_each_child(in, table, [&](const VersionNode& entry) {
                    // Read up to a null or the record's end, not by the stated value length, which
                    // may count characters or bytes. A key that comes twice keeps its last value.
                    info.strings[entry.key] =
                        read_utf16(in, entry.value_at, entry.end, false, entry.key).first;
                });
            });
        } else if (block.key == "VarFileInfo") {
            for_each_child(in, block, [&](const VersionNode& var) {
                if (var.key != "Translation") return;
                // Each translation takes four bytes, so a value of 8 gives two pairs, and a
                // remainder under four is dropped. The limit at var.end matters for a record
                // marked as text, whose value length read_node may have let run past the record.
                for (uint64_t at = var.value_at;
                     at + 4 <= var.value_at + var.value_length && at + 4 <= var.end; at += 4) {
                    info.translations.emplace_back(in.u16(at), in.u16(at + 2));
                }
            });
        }
    });
    // The two versions given as text are copies out of strings, and stay empty when the table has
    // no such entry.
    if (const auto found = info.strings.find("FileVersion"); found != info.strings.end()) {
        info.file_version = found->second;
    }
    if (const auto found = info.strings.find("ProductVersion"); found != info.strings.end()) {
        info.product_version = found->second;
    }
    return info;
}

std::string version_text(const VersionNumber& version) {
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
           std::to_string(version[2]) + "." + std::to_string(version[3]);
}

}  // namespace orvex
