// Writing the version block: nested records of {length, value length, type, key, value,
// children}, each key UTF-16 and every record and value aligned to 4 bytes.
#include "resources/embedder/version_block.h"

#include <cstdio>
#include <stdexcept>

namespace orvex::embed {

namespace {

// Serialises a VersionFields into the bytes of a version resource. build_version_block drives a
// Writer that appends little-endian numbers and text to one byte vector, opening a record, writing
// its value and children, then closing it. A record's length is unknown until its children are
// written, so open leaves a zero there and close fills it in; inner records must therefore be
// closed before outer ones. Keys and string values pass through utf16_of, and bad text or excess
// length ends the build with std::invalid_argument.
constexpr uint32_t fixed_info_signature = 0xFEEF04BD;
constexpr uint32_t fixed_info_structure_version = 0x00010000;
constexpr uint32_t fixed_info_flags_mask = 0x3F;
// The type also sets the unit of the value length: binary values count bytes, as with the 4 of
// Translation.
constexpr uint16_t binary_value = 0;
constexpr uint16_t text_value = 1;

// Decodes one character per pass: the lead byte gives the number of continuation bytes and the top
// bits, and each continuation byte adds six more. The bytes E2 82 AC go 0x02, 0x82, 0x20AC, the
// euro sign.
std::u16string utf16_of(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (byte < 0x80) {
            code = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            code = byte & 0x1F;
            extra = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            code = byte & 0x0F;
            extra = 2;
        } else if ((byte & 0xF8) == 0xF0) {
            code = byte & 0x07;
            extra = 3;
        } else {
            // A continuation byte (0x80 to 0xBF) in lead position lands here, as does 0xF8 and
            // above.
            throw std::invalid_argument("'" + text + "' is not UTF-8");
        }
        // i + extra is the index of the character's last byte, so this must come before the loop
        // below reads that far.
        if (extra > 0 && i + extra >= text.size()) {
            throw std::invalid_argument("'" + text + "' ends inside a character");
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) throw std::invalid_argument("'" + text + "' is not UTF-8");
            code = (code << 6) | (next & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        // Four-byte forms can reach 0x1FFFFF, beyond Unicode's end, and surrogate values are
        // reserved for the pairs made below.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            throw std::invalid_argument("'" + text + "' holds a character UTF-16 cannot carry");
        }
        if (code >= 0x10000) {
            // Characters past 0xFFFF become a surrogate pair of ten bits each: 0x1F600 leaves
            // 0xF600, which gives 0xD83D and 0xDE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

// Marks are offsets and not pointers, since the vector may move as it grows. Alignment is counted
// from the vector's start, which is also where the root record begins.
class Writer {
public:
    void u16(uint16_t value) {
        bytes_.push_back(static_cast<uint8_t>(value));
        bytes_.push_back(static_cast<uint8_t>(value >> 8));
    }
    void u32(uint32_t value) {
        u16(static_cast<uint16_t>(value));
        u16(static_cast<uint16_t>(value >> 16));
    }
    void text(const std::u16string& text) {  // with its terminating null
        for (const char16_t c : text) u16(c);
        u16(0);
    }
    void align() {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    }
    [[nodiscard]] size_t size() const { return bytes_.size(); }

    // Starts a record; the returned mark closes it.
    size_t open(const std::string& key, uint16_t value_length, uint16_t type) {
        align();
        // Taken after the padding, so those bytes count in the enclosing record's length but not
        // in this one's.
        const size_t start = bytes_.size();
        u16(0);  // length, set when closed
        u16(value_length);
        u16(type);
        text(utf16_of(key));
        // Puts the value on a 4-byte boundary. For the root, 6 header bytes and 32 of key make 38,
        // so the value starts at 40.
        align();
        return start;
    }
    void close(size_t start) {
        const size_t length = bytes_.size() - start;
        if (length > 0xFFFF) throw std::invalid_argument("version block longer than 65535 bytes");
        // Low byte first, matching u16.
        bytes_[start] = static_cast<uint8_t>(length);
        bytes_[start + 1] = static_cast<uint8_t>(length >> 8);
    }
    // Empties the writer, so it comes last.
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

uint32_t high_low(uint16_t high, uint16_t low) { return (uint32_t{high} << 16) | low; }

}  // namespace

std::vector<uint8_t> build_version_block(const VersionFields& fields) {
    // Must match the thirteen u32 calls that follow.
    constexpr uint16_t fixed_info_bytes = 13 * 4;
    Writer out;
    const size_t root = out.open("VS_VERSION_INFO", fixed_info_bytes, binary_value);
    out.u32(fixed_info_signature);
    out.u32(fixed_info_structure_version);
    out.u32(high_low(fields.fixed_file_version[0], fields.fixed_file_version[1]));
    out.u32(high_low(fields.fixed_file_version[2], fields.fixed_file_version[3]));
    out.u32(high_low(fields.fixed_product_version[0], fields.fixed_product_version[1]));
    out.u32(high_low(fields.fixed_product_version[2], fields.fixed_product_version[3]));
    out.u32(fixed_info_flags_mask);
    out.u32(0);  // flags: a release build
    out.u32(fields.file_os);
    out.u32(fields.file_type);
    out.u32(0);  // subtype
    out.u32(0);  // date, high and low
    out.u32(0);

    const size_t string_info = out.open("StringFileInfo", 0, text_value);
    char table_key[9];
    // Eight hex digits and a null fill the nine bytes: language 0x040C with code page 0x04E4 gives
    // "040c04e4".
    std::snprintf(table_key, sizeof table_key, "%04x%04x", fields.language, fields.code_page);
    const size_t table = out.open(table_key, 0, text_value);
    for (const auto& [key, value] : fields.strings) {
        const std::u16string wide = utf16_of(value);
        // Keeps the cast below from wrapping: 65535 characters plus the null would become 0. It
        // also names the key at fault, which the length check in close cannot.
        if (wide.size() + 1 > 0xFFFF) throw std::invalid_argument("value of " + key + " too long");
        // A text value's length counts 16-bit characters, its null included.
        const size_t entry = out.open(key, static_cast<uint16_t>(wide.size() + 1), text_value);
        out.text(wide);
        out.close(entry);
    }
    out.close(table);
    out.close(string_info);

    const size_t var_info = out.open("VarFileInfo", 0, text_value);
    const size_t translation = out.open("Translation", 4, binary_value);
    // Language then code page, the same pair and order as the table key, so that a reader can
    // build the key from this value.
    out.u16(fields.language);
    out.u16(fields.code_page);
    out.close(translation);
    out.close(var_info);
    out.close(root);
    return out.take();
}

}  // namespace orvex::embed
