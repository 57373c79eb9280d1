// orvex-record-walk [--all] MODULE: walks a built 32-bit Windows gauge module's records
// from its Linkage export, as a simulator reads them, and checks what the simulator relies
// on. The offsets below are the simulator's published 32-bit layout, written here on their
// own and not taken from the module's header, so that a record the header gets wrong shows.
// The file is read through the host's bounded PE reader, which only finds sections,
// exports and words. Prints the problems found (the first 60, or all with --all), then how
// many records it walked; exits 1 when anything is wrong, 2 when the file cannot be read as
// a module at all.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/core/cockpit/host_error.h"
#include "host/core/module_file/pe_file.h"

namespace {

// ---- the published layout ------------------------------------------------------------------

constexpr uint32_t pointer_bytes = 4;

namespace linkage {
constexpr uint32_t module_id = 0;
constexpr uint32_t module_init = 4;
constexpr uint32_t module_deinit = 8;
constexpr uint32_t module_version = 20;
// The list is part of the structure, not a pointer to one: entry n, counted from 0, is read at 24
// + 4 * n, so the third lies at +32.
constexpr uint32_t gauge_list = 24;
constexpr uint32_t expected_id = 0x13;
constexpr uint32_t expected_version = 0x900;
}  // namespace linkage

namespace header {
// The whole record, 63 words. walk_header makes sure that all of it lies in data before it reads a
// field.
constexpr uint32_t bytes = 252;
constexpr uint32_t version = 0;
constexpr uint32_t name = 4;
constexpr uint32_t elements = 8;
constexpr uint32_t first_legacy_routine = 12;  // query ... kill
// The start of the last slot, not the end of the range: 12 to 36 in steps of 4 are seven slots,
// and their 28 bytes are 36 + 4 - 12.
constexpr uint32_t last_legacy_routine = 36;
constexpr uint32_t size_x_mm = 44;
constexpr uint32_t size_y_mm = 48;
constexpr uint32_t mouse = 80;
constexpr uint32_t callback = 84;
constexpr uint32_t user_data = 88;
constexpr uint32_t parameters = 92;
constexpr uint32_t expected_version = 800;
}  // namespace header

namespace element {
constexpr uint32_t kind = 0;
constexpr uint32_t resource_id = 4;
constexpr uint32_t position = 8;  // x, y
constexpr uint32_t ofs = 24;      // x, y
constexpr uint32_t gauge = 32;
constexpr uint32_t children = 40;
constexpr uint32_t failures = 44;
constexpr uint32_t image_flags = 48;
constexpr uint32_t special = 52;
constexpr uint32_t kinds = 7;
// Sizes in the order of Kind, as are the names below. walk_element indexes both arrays with the
// kind read from the file, so the two arrays, the enum and kinds must change together.
constexpr uint32_t bytes[kinds] = {96, 236, 324, 192, 140, 268, 352};
constexpr const char* names[kinds] = {"static image", "needle",       "string", "slider",
                                      "icon",         "moving image", "sprite"};
enum Kind : uint32_t { static_image, needle, string, slider, icon, moving_image, sprite };
}  // namespace element

namespace module_var {
constexpr uint32_t id = 0;  // the rest of its 28 bytes is the host's
}

namespace needle {
constexpr uint32_t source_var = 60;
constexpr uint32_t table = 112;
constexpr uint32_t table_size = 116;
constexpr uint32_t max_degrees_per_tick = 120;
constexpr uint32_t update_cb = 224;
}  // namespace needle

namespace string {
// Three variables 28 bytes apart. Just the first word of each is filled by the module;
// filled_words leaves the other 24 bytes to be 0.
constexpr uint32_t source_vars[3] = {60, 88, 116};
constexpr uint32_t img_size = 192;  // x, y
constexpr uint32_t fg_color = 208;
constexpr uint32_t bg_color = 212;
constexpr uint32_t hilite_color = 216;
// The characters lie in the record itself, from +248 to +279, with font_weight right behind them.
// There is no pointer to follow.
constexpr uint32_t font_name = 248;
constexpr uint32_t font_name_bytes = 32;
constexpr uint32_t font_weight = 280;
constexpr uint32_t font_charset = 284;  // 1 byte
constexpr uint32_t draw_text_flags = 288;
constexpr uint32_t max_string_length = 292;  // 2 bytes
constexpr uint32_t update_cb = 312;
}  // namespace string

namespace slider {
constexpr uint32_t source_var_x = 60;
// An 8-byte double, as the other fields named scale in these element layouts are; the texture
// scales of a sprite are the exception.
constexpr uint32_t scale_x = 92;
constexpr uint32_t source_var_y = 104;
constexpr uint32_t scale_y = 136;
constexpr uint32_t update_x_cb = 168;
constexpr uint32_t update_y_cb = 172;
}  // namespace slider

namespace icon {
constexpr uint32_t source_var = 60;
constexpr uint32_t switch_type = 92;
constexpr uint32_t switch_count = 96;
constexpr uint32_t scale = 100;
constexpr uint32_t offset = 108;
constexpr uint32_t num_icons = 112;
constexpr uint32_t update_cb = 132;
}  // namespace icon

namespace moving {
constexpr uint32_t source_var_x = 60;
constexpr uint32_t min_x = 92;
constexpr uint32_t max_x = 100;
constexpr uint32_t source_var_y = 112;
constexpr uint32_t min_y = 144;
constexpr uint32_t max_y = 152;
constexpr uint32_t update_x_cb = 244;
constexpr uint32_t update_y_cb = 248;
}  // namespace moving

namespace sprite {
constexpr uint32_t source_var_x = 60;
constexpr uint32_t scale_x = 92;
constexpr uint32_t source_var_y = 100;
constexpr uint32_t scale_y = 132;
constexpr uint32_t source_var_0 = 140;
constexpr uint32_t scale_0 = 172;
// This and the next are 4-byte floats, so they lie 4 apart and are read with word and a bit cast,
// not with number.
constexpr uint32_t texture_scale_x = 180;
constexpr uint32_t texture_scale_y = 184;
constexpr uint32_t update_x_cb = 316;
constexpr uint32_t update_y_cb = 320;
constexpr uint32_t update_0_cb = 324;
}  // namespace sprite

namespace nonlinearity {
// Two 32-bit integers and two doubles: 4 + 4 + 8 + 8 bytes.
constexpr uint32_t bytes = 24;
constexpr uint32_t x = 0;
constexpr uint32_t y = 4;
constexpr uint32_t value = 8;
constexpr uint32_t degrees = 16;
}  // namespace nonlinearity

namespace failure {
constexpr uint32_t bytes = 12;
// Key 0 marks the closing record; the list carries no count.
constexpr uint32_t key = 0;
constexpr uint32_t action = 4;
constexpr uint32_t reserved = 8;
constexpr uint32_t last_action = 3;
}  // namespace failure

namespace mouse {
constexpr uint32_t bytes = 44;
constexpr uint32_t kind = 0;
constexpr uint32_t help_id = 24;
constexpr uint32_t event_id = 32;  // tooltips: the number of arguments
constexpr uint32_t function = 36;  // tooltips: the text
constexpr uint32_t api_data = 40;  // tooltips: the arguments
// The list is flat. parent and end_of_parent enclose the records between them like brackets and
// may nest, and end_of_list closes the whole.
enum Kind : uint32_t { end_of_list, parent, child, end_of_parent, tooltip };
}  // namespace mouse

namespace mouse_arg {
constexpr uint32_t bytes = 72;
constexpr uint32_t numeric_callback = 60;
constexpr uint32_t id_callback = 64;
constexpr uint32_t string_callback = 68;
}  // namespace mouse_arg

// ---- bounds a sound module stays within ------------------------------------------------------

constexpr uint32_t max_gauges = 256;
// Lists that end in a null or a closing record carry no length. A limit like this one ends the
// loop when the terminator is missing and turns that into a reported problem.
constexpr uint32_t max_list_entries = 64;
// Limits the recursion between walk_list and walk_element: levels 0 to 64 are walked, level 65 is
// reported.
constexpr uint32_t max_depth = 64;
constexpr uint32_t max_mouse_records = 1024;
constexpr uint32_t max_table_entries = 256;
constexpr uint32_t max_failures = 64;
constexpr uint32_t max_tooltip_arguments = 16;
constexpr uint32_t max_name_bytes = 64;
constexpr uint32_t max_tooltip_bytes = 512;
constexpr uint32_t max_width_mm = 1000;
constexpr uint32_t max_icons = 64;
constexpr double max_pixel = 10000;

// Which bits of each 32-bit word of a record the module may set; every other word is the
// host's (or unused) and must be 0 in the file.
using FilledWords = std::map<uint32_t, uint32_t>;
// The mask for a word the module may fill completely. Narrower fields get a mask of their own in
// filled_words.
constexpr uint32_t whole = 0xFFFFFFFFu;

// Works in whole words, so at and bytes should be multiples of 4: with 6 bytes it would mark 8.
void fill(FilledWords& words, uint32_t at, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; i += 4) words[at + i] = whole;
}

// The words all kinds share. Those at 16, 20, 36 and 56 are left out, so zero_outside requires
// them to be 0 in each element. The two 8-byte fills are pairs of x and y.
FilledWords element_head_words() {
    FilledWords words;
    for (uint32_t at : {element::kind, element::resource_id, element::gauge, element::children,
                        element::failures, element::image_flags, element::special}) {
        fill(words, at, 4);
    }
    fill(words, element::position, 8);
    fill(words, element::ofs, 8);
    return words;
}

// Adds the words of the kind's own part to the shared ones. A field that gets an offset above but
// no entry here is reported by zero_outside as soon as a module sets it.
FilledWords filled_words(uint32_t kind) {
    FilledWords words = element_head_words();
    switch (kind) {
        case element::needle:
            for (uint32_t at : {needle::source_var, needle::table, needle::table_size,
                                needle::max_degrees_per_tick, needle::update_cb}) {
                fill(words, at, 4);
            }
            break;
        case element::string:
            for (uint32_t at : string::source_vars) fill(words, at, 4);
            fill(words, string::img_size, 8);
            for (uint32_t at : {string::fg_color, string::bg_color, string::hilite_color,
                                string::font_weight, string::draw_text_flags, string::update_cb}) {
                fill(words, at, 4);
            }
            fill(words, string::font_name, string::font_name_bytes);
            // A single byte at the low end of a little-endian word, so the mask is 0xFF and the
            // three bytes above it must be 0. The string length below has two bytes and the mask
            // 0xFFFF.
            words[string::font_charset] = 0xFFu;
            words[string::max_string_length] = 0xFFFFu;
            break;
        case element::slider:
            for (uint32_t at : {slider::source_var_x, slider::source_var_y, slider::update_x_cb,
                                slider::update_y_cb}) {
                fill(words, at, 4);
            }
            // Doubles take two words; marking just the first would have the upper half of a normal
            // value reported.
            fill(words, slider::scale_x, 8);
            fill(words, slider::scale_y, 8);
            break;
        case element::icon:
            // switch_count is checked on its own.
            for (uint32_t at : {icon::source_var, icon::switch_type, icon::switch_count,
                                icon::offset, icon::num_icons, icon::update_cb}) {
                fill(words, at, 4);
            }
            fill(words, icon::scale, 8);
            break;
        case element::moving_image:
            for (uint32_t at : {moving::source_var_x, moving::source_var_y, moving::update_x_cb,
                                moving::update_y_cb}) {
                fill(words, at, 4);
            }
            for (uint32_t at : {moving::min_x, moving::max_x, moving::min_y, moving::max_y}) {
                fill(words, at, 8);
            }
            break;
        case element::sprite:
            for (uint32_t at : {sprite::source_var_x, sprite::source_var_y, sprite::source_var_0,
                                sprite::texture_scale_x, sprite::texture_scale_y,
                                sprite::update_x_cb, sprite::update_y_cb, sprite::update_0_cb}) {
                fill(words, at, 4);
            }
            for (uint32_t at : {sprite::scale_x, sprite::scale_y, sprite::scale_0}) {
                fill(words, at, 8);
            }
            break;
        default: break;
    }
    return words;
}

// The legacy routine slots and the parameter string are checked on their own.
FilledWords header_words() {
    FilledWords words;
    for (uint32_t at :
         {header::version, header::name, header::elements, header::size_x_mm, header::size_y_mm,
          header::mouse, header::callback, header::user_data, header::parameters}) {
        fill(words, at, 4);
    }
    // The slots are let through here although they must be 0, because walk_header reports a set
    // slot with a message of its own; otherwise it would show up twice. The same goes for the
    // parameters word above.
    fill(words, header::first_legacy_routine,
         header::last_legacy_routine + 4 - header::first_legacy_routine);
    return words;
}

// The cast matches %llx, since uint64_t is a different type from unsigned long long on some
// platforms.
std::string hex(uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// One record's extent in the image, by virtual address.
struct Extent {
    // The extent is half-open, from start up to but not including start + bytes. With 64 bits that
    // sum does not wrap for a record near the top of the 32-bit addresses.
    uint64_t start = 0;
    uint64_t bytes = 0;
    std::string what;  // its kind, for telling the same record from another
    std::string label;
};

// Follows the pointers from Linkage to headers, element lists, elements and what hangs on them. A
// problem is reported and the walk goes on where it still can; a record whose extent is known goes
// into extents_. Once all are collected, check_overlaps compares them, and report counts what is
// left, so walk has to run before report. The PeFile is held by reference and must outlive the
// walker.
class Walker {
public:
    Walker(const orvex::PeFile& file, bool print_all) : file_(file), print_all_(print_all) {}

    void walk();
    [[nodiscard]] size_t problems() const { return problems_; }
    void report() const;

private:
    // Counts beyond the printing limit too, because the exit code and the summary rest on the
    // count. With 75 problems and no --all, 60 are printed here and report mentions 15 more.
    void problem(const std::string& where, const std::string& text) {
        ++problems_;
        if (print_all_ || problems_ <= max_printed_problems) {
            std::printf("FAIL %s: %s\n", where.c_str(), text.c_str());
        }
    }

    // Pointers in the module are virtual addresses, while the reader takes addresses relative to
    // the image base, so va is converted before the field offset is added.
    [[nodiscard]] uint32_t word(uint64_t va, uint32_t at) const {
        return file_.u32_at(file_.rva_of(va) + at);
    }
    // Joins the two halves, low word first, and reinterprets the bits without converting: the
    // words 0 and 0x3FF00000 give 1.0.
    [[nodiscard]] double number(uint64_t va, uint32_t at) const {
        const uint64_t low = word(va, at);
        const uint64_t high = word(va, at + 4);
        return std::bit_cast<double>(low | (high << 32));
    }
    [[nodiscard]] std::string text(uint64_t va, uint32_t max_bytes) const {
        return file_.c_string_at(file_.rva_of(va), max_bytes);
    }
    [[nodiscard]] const orvex::PeSection* section_of(uint64_t va, uint64_t bytes) const;
    // Asks for one byte, since a routine's length is not known from its pointer.
    [[nodiscard]] bool in_code(uint64_t va) const {
        const orvex::PeSection* section = section_of(va, 1);
        return section != nullptr && section->is_code();
    }
    // The whole range must fit into one section that is not code. A record that starts in data and
    // runs over the end of its section is refused.
    [[nodiscard]] bool in_data(uint64_t va, uint64_t bytes) const {
        const orvex::PeSection* section = section_of(va, bytes);
        return section != nullptr && !section->is_code();
    }

    void code_or_null(const std::string& where, const std::string& field, uint32_t va);
    bool data_pointer(const std::string& where, const std::string& field, uint32_t va,
                      uint64_t bytes);
    void readable_name(const std::string& where, const std::string& field, uint32_t va,
                       uint32_t max_bytes);
    void zero_outside(const std::string& where, uint64_t va, uint32_t bytes,
                      const FilledWords& filled);
    void record(uint64_t start, uint64_t bytes, const std::string& what, const std::string& label);

    void walk_header(uint32_t va, size_t position);
    void walk_list(const std::string& gauge, uint32_t header_va, uint32_t list_va, uint32_t depth);
    void walk_element(const std::string& gauge, uint32_t header_va, uint32_t va, uint32_t depth);
    void walk_failures(const std::string& where, uint32_t va);
    void walk_table(const std::string& where, uint32_t va, uint32_t count);
    void walk_mouse(const std::string& gauge, uint32_t va);
    void walk_arguments(const std::string& where, uint32_t va, uint32_t count);
    void check_overlaps();

    static constexpr size_t max_printed_problems = 60;

    const orvex::PeFile& file_;
    bool print_all_ = false;
    size_t problems_ = 0;
    // Filled during the walk, in the order of discovery and with repeats; check_overlaps sorts it
    // and drops the repeats.
    std::vector<Extent> extents_;
    std::set<uint32_t> headers_seen_;
    // Addresses of the elements already walked. This is also what stops a child chain that leads
    // back to an element above it.
    std::set<uint32_t> elements_seen_;
};

const orvex::PeSection* Walker::section_of(uint64_t va, uint64_t bytes) const {
    // Below the image base the unsigned subtraction would wrap to a huge offset.
    if (va < file_.image_base()) return nullptr;
    const uint64_t rva = va - file_.image_base();
    for (const orvex::PeSection& section : file_.sections()) {
        // Either size can be the larger: zero-filled data is mapped beyond what the file holds,
        // and file data is padded beyond the virtual size. A section with 0x800 bytes in the file
        // and 0x1000 mapped is accepted up to 0x1000.
        const uint64_t mapped = std::max(section.virtual_size, section.raw_size);
        // The end may equal the section's end, because it is the first address after the record.
        if (rva >= section.virtual_address &&
            rva + bytes <= uint64_t{section.virtual_address} + mapped) {
            return &section;
        }
    }
    return nullptr;
}

// Null passes as an absent routine. A caller that needs one has to check for that itself, as
// walk_arguments does.
void Walker::code_or_null(const std::string& where, const std::string& field, uint32_t va) {
    if (va != 0 && !in_code(va)) problem(where, field + " " + hex(va) + " points outside the code");
}

// False means the problem has already been reported, so callers just skip what depends on the
// pointer. Do not use it for a pointer that may be null; walk_element tests the child list for 0
// before it asks.
bool Walker::data_pointer(const std::string& where, const std::string& field, uint32_t va,
                          uint64_t bytes) {
    if (va == 0) {
        problem(where, field + " is null");
        return false;
    }
    if (!in_data(va, bytes)) {
        problem(where, field + " " + hex(va) + " (" + std::to_string(bytes) +
                           " bytes) lies outside the module's data");
        return false;
    }
    return true;
}

void Walker::readable_name(const std::string& where, const std::string& field, uint32_t va,
                           uint32_t max_bytes) {
    // The length is not known yet, so the first byte alone is checked here. max_bytes limits the
    // read that follows, and a HostError from it becomes a problem of this field.
    if (!data_pointer(where, field, va, 1)) return;
    try {
        const std::string name = text(va, max_bytes);
        if (name.empty()) problem(where, field + " is empty");
        for (const char c : name) {
            // A plain char may be signed; 0xE9 would then be negative, fall below 0x20 and be
            // taken for a control byte.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                problem(where, field + " holds the control byte " + hex(byte));
                break;
            }
        }
    } catch (const orvex::HostError& error) {
        problem(where, field + ": " + error.what());
    }
}

void Walker::zero_outside(const std::string& where, uint64_t va, uint32_t bytes,
                          const FilledWords& filled) {
    for (uint32_t at = 0; at < bytes; at += 4) {
        const auto found = filled.find(at);
        // A word without an entry gets the mask 0 and must be 0 entirely. With the mask 0xFFFF,
        // 0x00FF passes, while 0x10010 has a bit outside the mask and is reported.
        const uint32_t allowed = found == filled.end() ? 0 : found->second;
        const uint32_t value = word(va, at);
        if ((value & ~allowed) != 0) {
            problem(where, "the word at +" + std::to_string(at) + " is " + hex(value) +
                               ": the module leaves it 0 (the host's, or unused)");
        }
    }
}

void Walker::record(uint64_t start, uint64_t bytes, const std::string& what,
                    const std::string& label) {
    extents_.push_back({start, bytes, what, label});
}

void Walker::walk() {
    const std::optional<orvex::PeExport> linkage_export = file_.find_export("Linkage");
    // A forwarded export only names an export of another module, so there is no structure here to
    // walk.
    if (!linkage_export || linkage_export->forwarded) {
        problem("Linkage", "the module exports no Linkage of its own");
        return;
    }
    const uint64_t linkage_va = file_.image_base() + linkage_export->rva;
    const std::string where = "Linkage";
    // The 28 bytes reach as far as the first list entry, which is there even when the list is
    // empty.
    if (!in_data(linkage_va, linkage::gauge_list + pointer_bytes)) {
        problem(where, "lies outside the module's data");
    }
    if (const uint32_t id = word(linkage_va, linkage::module_id); id != linkage::expected_id) {
        problem(where, "module id " + hex(id) + ", not " + hex(linkage::expected_id));
    }
    if (const uint32_t version = word(linkage_va, linkage::module_version);
        version != linkage::expected_version) {
        problem(where, "version " + hex(version) + ", not " + hex(linkage::expected_version));
    }
    code_or_null(where, "ModuleInit", word(linkage_va, linkage::module_init));
    code_or_null(where, "ModuleDeinit", word(linkage_va, linkage::module_deinit));

    uint32_t count = 0;
    for (;; ++count) {
        if (count == max_gauges) {
            problem(where, "the gauge list has no closing null within " +
                               std::to_string(max_gauges) + " entries");
            break;
        }
        // Entries are header addresses, and the first 0 closes the list. The position handed on
        // counts from 1, for the messages.
        const uint32_t header_va = word(linkage_va, linkage::gauge_list + count * pointer_bytes);
        if (header_va == 0) break;
        walk_header(header_va, count + 1);
    }
    // The closing null belongs to the extent: with three gauges it is 24 + 4 * 4 = 40 bytes.
    record(linkage_va, linkage::gauge_list + (count + 1) * pointer_bytes, "Linkage", "Linkage");
    // Comes last because it needs every extent; a record found later would not be compared.
    check_overlaps();
}

void Walker::walk_header(uint32_t va, size_t position) {
    std::string where = "gauge " + std::to_string(position);
    // insert tells whether the address is new. It runs before the pointer check, so a bad header
    // address listed twice is reported once.
    if (!headers_seen_.insert(va).second) return;  // one header listed twice
    if (!data_pointer(where, "its header", va, header::bytes)) return;
    try {
        const uint32_t name_va = word(va, header::name);
        readable_name(where, "its name", name_va, max_name_bytes);
        // readable_name returns nothing, so the pointer is tested again before the name joins the
        // label. From here on the messages of this gauge carry its name.
        if (name_va != 0 && in_data(name_va, 1))
            where += " (" + text(name_va, max_name_bytes) + ")";
        // Entered after the name has been added, because the extent keeps the label for the
        // overlap messages.
        record(va, header::bytes, "gauge header", where);

        if (const uint32_t version = word(va, header::version);
            version != header::expected_version) {
            problem(where, "header version " + std::to_string(version) + ", not 800");
        }
        for (uint32_t at = header::first_legacy_routine; at <= header::last_legacy_routine;
             at += 4) {
            if (const uint32_t slot = word(va, at); slot != 0) {
                problem(where, "the legacy routine slot at +" + std::to_string(at) + " is " +
                                   hex(slot) + ", not 0");
            }
        }
        // Unsigned, so a negative width turns into a huge number and fails the upper limit: -7 is
        // read as 4294967289.
        const uint32_t width = word(va, header::size_x_mm);
        if (width == 0 || width > max_width_mm) {
            problem(where,
                    "default width " + std::to_string(width) + " mm at +44 is not plausible");
        }
        code_or_null(where, "the gauge callback", word(va, header::callback));
        if (const uint32_t parameters = word(va, header::parameters); parameters != 0) {
            problem(where, "the parameter string " + hex(parameters) + " is not null in the file");
        }
        zero_outside(where, va, header::bytes, header_words());

        const uint32_t elements = word(va, header::elements);
        // Room for one entry is all that can be asked for here; walk_list checks each further
        // entry as it comes to it.
        if (data_pointer(where, "its element list", elements, pointer_bytes)) {
            walk_list(where, va, elements, 0);
        }
        const uint32_t mouse_va = word(va, header::mouse);
        if (data_pointer(where, "its mouse list", mouse_va, mouse::bytes))
            walk_mouse(where, mouse_va);
    } catch (const orvex::HostError& error) {
        // An error while reading ends this gauge alone. walk goes on with the next one, and the
        // extents entered so far still count.
        problem(where, error.what());
    }
}

void Walker::walk_list(const std::string& gauge, uint32_t header_va, uint32_t list_va,
                       uint32_t depth) {
    if (depth > max_depth) {
        problem(gauge, "its element chain runs deeper than " + std::to_string(max_depth));
        return;
    }
    uint32_t count = 0;
    for (;; ++count) {
        if (count == max_list_entries) {
            problem(gauge, "an element list at " + hex(list_va) + " has no closing null");
            return;
        }
        // Checked entry by entry, since the length shows only at the null. list_va is widened
        // first so that the sum cannot wrap around to a low address.
        if (!in_data(uint64_t{list_va} + count * pointer_bytes, pointer_bytes)) {
            problem(gauge, "an element list at " + hex(list_va) + " runs out of the data");
            return;
        }
        const uint32_t element_va = word(list_va, count * pointer_bytes);
        if (element_va == 0) break;
        walk_element(gauge, header_va, element_va, depth);
    }
    // Three elements and their null make 16 bytes. A list used by two parents is entered twice and
    // merged in check_overlaps; one without an end returned above and has no extent.
    record(list_va, (count + 1) * pointer_bytes, "element list",
           gauge + ", level " + std::to_string(depth));
}

void Walker::walk_element(const std::string& gauge, uint32_t header_va, uint32_t va,
                          uint32_t depth) {
    const std::string where = gauge + ", level " + std::to_string(depth);
    // The first 60 bytes are the part all kinds share, and the smallest record has 96. They are
    // enough to read the kind, which then gives the full size to check.
    if (!data_pointer(where, "an element", va, 60)) return;
    const uint32_t kind = word(va, element::kind);
    // Guards the two array lookups below, which take the kind straight from the file.
    if (kind >= element::kinds) {
        problem(where, "element kind " + std::to_string(kind) + " is none of 0 to 6");
        return;
    }
    const uint32_t bytes = element::bytes[kind];
    const std::string label = where + " " + element::names[kind];
    if (!data_pointer(label, "the record", va, bytes)) return;
    // Has to come before the children are followed, or a chain leading back to this element would
    // be walked again at each level down to the depth limit.
    if (!elements_seen_.insert(va).second) return;
    record(va, bytes, std::string("element ") + element::names[kind], label);

    // header_va is handed down unchanged through all levels, so a child must name the gauge's
    // header too and not its parent element.
    if (const uint32_t owner = word(va, element::gauge); owner != header_va) {
        problem(label, "its gauge pointer " + hex(owner) + " is not its header " + hex(header_va));
    }
    zero_outside(label, va, bytes, filled_words(kind));
    if (const uint32_t failures = word(va, element::failures); failures != 0) {
        walk_failures(label, failures);
    }
    // Rejects infinities and NaN. The offset must be that of a double, since number reads two
    // words.
    const auto finite = [&](const char* field, uint32_t at) {
        if (!std::isfinite(number(va, at))) problem(label, std::string(field) + " is not finite");
    };

    switch (kind) {
        case element::needle: {
            code_or_null(label, "its update callback (+224)", word(va, needle::update_cb));
            const uint32_t table = word(va, needle::table);
            const uint32_t count = word(va, needle::table_size);
            // No pointer and no count is a needle without a table and passes. A count alone is
            // reported here; a pointer with count 0 is left to walk_table, which refuses it.
            if (table == 0 && count != 0) {
                problem(label,
                        "a table of " + std::to_string(count) + " entries without a pointer");
            } else if (table != 0) {
                walk_table(label, table, count);
            }
            // Read as signed so that a negative limit is caught as such and printed as -1, not as
            // 4294967295.
            if (const auto limit = static_cast<int32_t>(word(va, needle::max_degrees_per_tick));
                limit < 0 || limit > 360) {
                problem(label, "maximum turn per update " + std::to_string(limit) + " degrees");
            }
            break;
        }
        case element::string: {
            code_or_null(label, "its update callback (+312)", word(va, string::update_cb));
            try {
                // One byte less than the field, which leaves room for the closing zero. The error
                // is caught right here, so the remaining checks of this element still run.
                const std::string face = text(va + string::font_name, string::font_name_bytes - 1);
                if (face.empty()) problem(label, "its inline font name is empty");
                for (const char c : face) {
                    if (static_cast<unsigned char>(c) < 0x20) {
                        problem(label, "its inline font name holds a control byte");
                        break;
                    }
                }
            } catch (const orvex::HostError&) {
                problem(label, "its inline font name (+248) has no end within 32 bytes");
            }
            // The field is two bytes wide. The upper half of the word is cut off here and has been
            // checked by zero_outside.
            const uint32_t length = word(va, string::max_string_length) & 0xFFFFu;
            if (length == 0 || length > 255) {
                problem(label, "maximum string length " + std::to_string(length) + " at +292");
            }
            const auto width = static_cast<int32_t>(word(va, string::img_size));
            const auto height = static_cast<int32_t>(word(va, string::img_size + 4));
            if (width <= 0 || height <= 0 || width > max_pixel || height > max_pixel) {
                problem(label, "text box " + std::to_string(width) + "x" + std::to_string(height));
            }
            break;
        }
        case element::slider:
            code_or_null(label, "its x update callback (+168)", word(va, slider::update_x_cb));
            code_or_null(label, "its y update callback (+172)", word(va, slider::update_y_cb));
            finite("its x scale", slider::scale_x);
            finite("its y scale", slider::scale_y);
            break;
        case element::icon: {
            code_or_null(label, "its update callback (+132)", word(va, icon::update_cb));
            // Signed, so that 0xFFFFFFFF is refused as -1 by the lower bound and shown that way in
            // the message.
            const auto icons = static_cast<int32_t>(word(va, icon::num_icons));
            if (icons <= 0 || icons > static_cast<int32_t>(max_icons)) {
                problem(label, "num_icons " + std::to_string(icons) + " at +112");
            }
            if (const uint32_t switches = word(va, icon::switch_count); switches != 0) {
                problem(label, "switch_count " + std::to_string(switches) + ", not 0");
            }
            finite("its scale", icon::scale);
            break;
        }
        case element::moving_image:
            code_or_null(label, "its x update callback (+244)", word(va, moving::update_x_cb));
            code_or_null(label, "its y update callback (+248)", word(va, moving::update_y_cb));
            for (uint32_t at : {moving::min_x, moving::max_x, moving::min_y, moving::max_y}) {
                finite("a range bound", at);
            }
            break;
        case element::sprite: {
            code_or_null(label, "its x update callback (+316)", word(va, sprite::update_x_cb));
            code_or_null(label, "its y update callback (+320)", word(va, sprite::update_y_cb));
            code_or_null(label, "its rotation update callback (+324)",
                         word(va, sprite::update_0_cb));
            for (uint32_t at : {sprite::scale_x, sprite::scale_y, sprite::scale_0}) {
                finite("a scale", at);
            }
            for (uint32_t at : {sprite::texture_scale_x, sprite::texture_scale_y}) {
                // 0x3F800000 is read as 1.0. isfinite is needed beside the sign test because every
                // comparison with NaN is false, so NaN <= 0 would let it through.
                const float scale = std::bit_cast<float>(word(va, at));
                if (!std::isfinite(scale) || scale <= 0) {
                    problem(label, "texture scale at +" + std::to_string(at) + " is not positive");
                }
            }
            break;
        }
        default: break;
    }

    // 0 is an element without children and no problem. The child list has the same form as the
    // header's list, so walk_list serves both, one level deeper.
    if (const uint32_t children = word(va, element::children); children != 0) {
        if (data_pointer(label, "its child list", children, pointer_bytes)) {
            walk_list(gauge, header_va, children, depth + 1);
        }
    }
}

void Walker::walk_failures(const std::string& where, uint32_t va) {
    uint32_t count = 0;
    for (;; ++count) {
        if (count == max_failures) {
            problem(where, "its failure list has no record of key 0");
            return;
        }
        // Computed in 64 bits, like the other record addresses in these loops, so the
        // multiplication and the sum stay exact.
        const uint64_t at = uint64_t{va} + count * failure::bytes;
        if (!data_pointer(where, "a failure record", static_cast<uint32_t>(at), failure::bytes))
            return;
        // Leaves before the action and the reserved word are looked at, so nothing but the key is
        // checked in the closing record.
        if (word(at, failure::key) == 0) break;
        if (const uint32_t action = word(at, failure::action); action > failure::last_action) {
            problem(where, "failure action " + std::to_string(action));
        }
        if (word(at, failure::reserved) != 0)
            problem(where, "a failure record's reserved word is set");
    }
    // The closing record is a full one: two failures take 3 * 12 = 36 bytes.
    record(va, (count + 1) * failure::bytes, "failure list", where);
}

void Walker::walk_table(const std::string& where, uint32_t va, uint32_t count) {
    // The count is limited before it sizes the range and the loop, so a wild number from the file
    // gives one message and not thousands.
    if (count == 0 || count > max_table_entries) {
        problem(where, "calibration table of " + std::to_string(count) + " entries at +116");
        return;
    }
    if (!data_pointer(where, "its calibration table", va, uint64_t{count} * nonlinearity::bytes)) {
        return;
    }
    // Entries run in the order of their values, rising or (for a reversed scale) falling.
    double previous = 0;
    // 0 until two neighbours differ, then 1 for rising or -1 for falling, kept to the end of the
    // table.
    int direction = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t entry = uint64_t{va} + i * nonlinearity::bytes;
        const auto x = static_cast<int32_t>(word(entry, nonlinearity::x));
        const auto y = static_cast<int32_t>(word(entry, nonlinearity::y));
        const double value = number(entry, nonlinearity::value);
        const std::string at = "calibration entry " + std::to_string(i);
        if (std::abs(x) > max_pixel || std::abs(y) > max_pixel) {
            problem(where, at + ": point (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        }
        // Entry 0 has no neighbour before it, and equal values give step 0, which fits either
        // direction. 0, 10, 10, 20 passes; 0, 10, 5 is reported at entry 2, where the step is -1
        // against a direction of 1.
        const int step = i == 0 || value == previous ? 0 : value > previous ? 1 : -1;
        if (!std::isfinite(value) || (step != 0 && direction != 0 && step != direction)) {
            problem(where, at + ": value out of order or not finite");
        }
        if (direction == 0) direction = step;
        if (number(entry, nonlinearity::degrees) != 0.0) problem(where, at + ": degrees not 0");
        previous = value;
    }
    record(va, uint64_t{count} * nonlinearity::bytes, "calibration table", where);
}

void Walker::walk_mouse(const std::string& gauge, uint32_t va) {
    const std::string where = gauge + " mouse list";
    int depth = 0;
    // The kind of the record before the current one, needed after the loop to tell what stood last
    // before the terminator.
    uint32_t previous_kind = mouse::end_of_list;
    uint32_t count = 0;
    for (;; ++count) {
        if (count == max_mouse_records) {
            problem(where, "no record of kind 0 within " + std::to_string(max_mouse_records));
            return;
        }
        const uint64_t at = uint64_t{va} + count * mouse::bytes;
        const std::string label = where + " record " + std::to_string(count);
        if (!data_pointer(label, "the record", static_cast<uint32_t>(at), mouse::bytes)) return;
        const uint32_t kind = word(at, mouse::kind);
        // Also reports a list that is closed at once, since kind 0 is no parent.
        if (count == 0 && kind != mouse::parent)
            problem(label, "the list does not begin with a parent");
        // Leaves the loop, while the breaks inside the switch only end the current record. So
        // count is the number of records before the terminator.
        if (kind == mouse::end_of_list) break;
        switch (kind) {
            case mouse::parent:
                // Parents may nest: parent, child, parent, end, end takes the depth through 1, 1,
                // 2, 1, 0.
                ++depth;
                code_or_null(label, "a parent's function", word(at, mouse::function));
                break;
            case mouse::child:
                if (depth == 0) problem(label, "a child outside every parent");
                code_or_null(label, "its mouse callback (+36)", word(at, mouse::function));
                if (word(at, mouse::api_data) != 0) problem(label, "a child with argument data");
                break;
            case mouse::end_of_parent:
                if (--depth < 0) problem(label, "an end of parent without a parent");
                break;
            case mouse::tooltip: {
                if (depth == 0) problem(label, "a tooltip outside every parent");
                const uint32_t text_va = word(at, mouse::function);
                const uint32_t arguments = word(at, mouse::event_id);
                const uint32_t array = word(at, mouse::api_data);
                // Without a text the tooltip needs a number at +24, and it must have neither an
                // argument count nor an array.
                if (text_va == 0) {
                    if (word(at, mouse::help_id) == 0)
                        problem(label, "a tooltip with neither text nor number");
                    if (arguments != 0 || array != 0) problem(label, "arguments without a text");
                    break;
                }
                readable_name(label, "its text (+36)", text_va, max_tooltip_bytes);
                // The order matters: the count is limited first, then the whole array is checked,
                // and only then does walk_arguments read it. An array pointer without a count is
                // reported, too.
                if (arguments > max_tooltip_arguments) {
                    problem(label, std::to_string(arguments) + " arguments at +32");
                } else if (arguments > 0 && data_pointer(label, "its argument array (+40)", array,
                                                         uint64_t{arguments} * mouse_arg::bytes)) {
                    walk_arguments(label, array, arguments);
                } else if (arguments == 0 && array != 0) {
                    problem(label, "an argument array for no arguments");
                }
                break;
            }
            default:
                problem(label, "mouse record kind " + std::to_string(kind) + " is none of 0 to 4");
                // The meaning of an unknown kind, and so of what follows, is open. The list is
                // given up here without an extent and without the closing checks below.
                return;
        }
        previous_kind = kind;
    }
    if (previous_kind != mouse::end_of_parent) {
        problem(where, "the record before kind 0 is of kind " + std::to_string(previous_kind) +
                           ", not an end of parent");
    }
    if (depth != 0) problem(where, std::to_string(depth) + " parents left open");
    // One more for the closing record: a parent, a child and an end of parent take 4 * 44 = 176
    // bytes.
    record(va, uint64_t{count + 1} * mouse::bytes, "mouse list", where);
}

// Expects that the caller has checked all count entries against the data. Of each 72-byte entry
// just the words at +60 and +68 may be set, and at least one of them must be.
void Walker::walk_arguments(const std::string& where, uint32_t va, uint32_t count) {
    FilledWords filled;
    fill(filled, mouse_arg::numeric_callback, 4);
    fill(filled, mouse_arg::string_callback, 4);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = uint64_t{va} + i * mouse_arg::bytes;
        const std::string label = where + " argument " + std::to_string(i + 1);
        const uint32_t numeric = word(at, mouse_arg::numeric_callback);
        const uint32_t text = word(at, mouse_arg::string_callback);
        code_or_null(label, "its numeric callback (+60)", numeric);
        code_or_null(label, "its string callback (+68)", text);
        if (numeric == 0 && text == 0) problem(label, "neither a numeric nor a string callback");
        if (word(at, mouse_arg::id_callback) != 0)
            problem(label, "an identifier callback (+64) set");
        zero_outside(label, at, mouse_arg::bytes, filled);
    }
    record(va, uint64_t{count} * mouse_arg::bytes, "tooltip arguments", where);
}

void Walker::check_overlaps() {
    // The same record reached twice (a shared table, one argument array read by several
    // tooltips over more or fewer of its entries) counts once, at its largest extent.
    std::sort(extents_.begin(), extents_.end(), [](const Extent& a, const Extent& b) {
        // At equal starts the longer extent comes first, so the pass below can keep the first and
        // drop the rest. Rising starts are what the overlap test relies on.
        return a.start != b.start ? a.start < b.start : a.bytes > b.bytes;
    });
    std::vector<Extent> distinct;
    for (const Extent& extent : extents_) {
        // The kind has to match as well. Two records of different kinds at one address both stay
        // and are reported as overlapping.
        if (!distinct.empty() && distinct.back().start == extent.start &&
            distinct.back().what == extent.what) {
            continue;
        }
        distinct.push_back(extent);
    }
    // The direct neighbour is not enough: with [0, 100), [10, 20) and [50, 60) the third overlaps
    // the first but not the second. It points into distinct, which must not grow during this loop.
    const Extent* reaching = nullptr;  // the record that reaches furthest so far
    for (const Extent& extent : distinct) {
        // Extents that merely touch pass: a record at 0x20 after [0x10, 0x20) is fine.
        if (reaching != nullptr && extent.start < reaching->start + reaching->bytes) {
            problem(extent.label, extent.what + " [" + hex(extent.start) + ", " +
                                      hex(extent.start + extent.bytes) + ") overlaps " +
                                      reaching->what + " of " + reaching->label + " [" +
                                      hex(reaching->start) + ", " +
                                      hex(reaching->start + reaching->bytes) + ")");
        }
        if (reaching == nullptr ||
            extent.start + extent.bytes > reaching->start + reaching->bytes) {
            reaching = &extent;
        }
    }
    // report counts from here, so a record shared by several owners is counted once.
    extents_ = std::move(distinct);
}

void Walker::report() const {
    // A std::map keeps the kinds sorted by name, so the summary has the same order on every run.
    std::map<std::string, size_t> by_kind;
    for (const Extent& extent : extents_) ++by_kind[extent.what];
    std::string kinds;
    for (const auto& [kind, count] : by_kind) {
        kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
    }
    if (!print_all_ && problems_ > max_printed_problems) {
        std::printf("... and %zu problems more\n", problems_ - max_printed_problems);
    }
    std::printf("walked %zu records (%s); %zu problems\n", extents_.size(), kinds.c_str(),
                problems_);
}

}  // namespace

int main(int argc, char** argv) {
    // Two arguments are valid only when the first is --all. The module is the last argument in
    // both forms.
    const bool print_all = argc == 3 && std::string(argv[1]) == "--all";
    if (argc != 2 && !print_all) {
        std::fprintf(stderr, "usage: orvex-record-walk [--all] MODULE.gau\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "orvex-record-walk: cannot read '%s'\n", path);
        return 2;
    }
    // Without the extra parentheses around the first iterator this line would declare a function.
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::byte> bytes(
        reinterpret_cast<const std::byte*>(chars.data()),
        reinterpret_cast<const std::byte*>(chars.data()) + chars.size());
    try {
        const orvex::PeFile file(bytes, path);
        if (!file.is_32bit()) {
            std::fprintf(stderr, "orvex-record-walk: '%s' is not a 32-bit module\n", path);
            return 2;
        }
        // Keeps references into this scope, so file has to stay alive until report and problems
        // have been called.
        Walker walker(file, print_all);
        walker.walk();
        walker.report();
        return walker.problems() == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        // Takes what is thrown outside a gauge, such as by PeFile or by reading the Linkage words.
        // A HostError inside a gauge has become a counted problem by then and leads to exit code
        // 1.
        std::fprintf(stderr, "orvex-record-walk: %s\n", error.what());
        return 2;
    }
}
