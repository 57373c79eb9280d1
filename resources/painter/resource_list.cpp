// Reading the resource list.
#include "resources/painter/resource_list.h"

#include <array>
#include <charconv>
#include <fstream>
#include <set>
#include <utility>

#include "resources/painter/painter_error.h"

namespace orvex::painter {

namespace {

// Parses the text list of resources into entries, one line at a time, and answers lookups by
// bitmap id. Each line is cut at its comment, split into words and checked; the first bad line
// throws, so a returned list has passed every check. This table serves both directions of the role
// conversion, so a new role needs its name here to be accepted in the list.
constexpr std::array<std::pair<Role, std::string_view>, 10> role_names = {{
    {Role::face, "face"},
    {Role::needle, "needle"},
    {Role::cover, "cover"},
    {Role::strip, "strip"},
    {Role::window, "window"},
    {Role::icon, "icon"},
    {Role::mask, "mask"},
    {Role::texture, "texture"},
    {Role::slider, "slider"},
    {Role::image, "image"},
}};

// The size error in read_resource_list spells this limit out in its text, so change both together.
constexpr int max_bitmap_side_px = 4096;

// The carriage return counts as blank because getline removes just the newline, so lines with
// Windows endings parse the same.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The next blank-separated word of line from pos on; pos moves past it.
std::string_view next_word(std::string_view line, size_t& pos) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    const size_t start = pos;
    while (pos < line.size() && !is_blank(line[pos])) ++pos;
    // At the end of the line this is an empty view, which the reader takes as a missing word.
    return line.substr(start, pos - start);
}

template <typename T>
std::optional<T> parse_number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12px", an empty word and a value too large for T all
    // give no result.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string_view role_name(Role role) {
    for (const auto& [known, name] : role_names) {
        if (known == role) return name;
    }
    return "?";
}

std::optional<Role> role_from_name(std::string_view name) {
    for (const auto& [role, known] : role_names) {
        if (known == name) return role;
    }
    return std::nullopt;
}

const ListedResource* ResourceList::bitmap(int32_t id) const {
    for (const ListedResource& entry : entries) {
        // The sign is checked before the cast, because -1 would turn into 4294967295 and could
        // match a listed id.
        if (entry.type == "BITMAP" && id >= 0 && entry.id == static_cast<uint32_t>(id)) {
            return &entry;
        }
    }
    return nullptr;
}

std::string ResourceList::where(const ListedResource& entry) const {
    return path.string() + ":" + std::to_string(entry.line);
}

ResourceList read_resource_list(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw PainterError(path.string() + ": cannot be read");
    ResourceList list{path, {}};
    // Keyed by type and id together, so a BITMAP and a WAVE may share a number.
    std::set<std::pair<std::string, uint32_t>> seen;
    std::string text;
    int line_number = 0;
    while (std::getline(in, text)) {
        ++line_number;
        // The words below are views into text, which the next getline overwrites; what the entry
        // keeps is copied into strings.
        std::string_view line = text;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        size_t pos = 0;
        const std::string_view type = next_word(line, pos);
        // Blank and comment-only lines are skipped after being counted, so line numbers in
        // messages match the file.
        if (type.empty()) continue;
        const std::string where = path.string() + ":" + std::to_string(line_number);
        const std::string_view id_text = next_word(line, pos);
        const std::string_view size_text = next_word(line, pos);
        const std::string_view role_text = next_word(line, pos);
        // Words are read in order, so an empty role also covers a missing id or size. The
        // description after it may be empty.
        if (role_text.empty()) {
            throw PainterError(where + ": expected 'TYPE ID SIZE ROLE WHAT', got '" +
                               std::string(line) + "'");
        }
        ListedResource entry;
        entry.type = std::string(type);
        entry.role = std::string(role_text);
        entry.line = line_number;
        while (pos < line.size() && is_blank(line[pos])) ++pos;
        entry.what = std::string(line.substr(pos));
        while (!entry.what.empty() && is_blank(entry.what.back())) entry.what.pop_back();

        const auto id = parse_number<uint32_t>(id_text);
        if (!id) throw PainterError(where + ": '" + std::string(id_text) + "' is not an id");
        entry.id = *id;
        if (!seen.emplace(entry.type, entry.id).second) {
            throw PainterError(where + ": " + entry.type + " " + std::to_string(entry.id) +
                               " is listed twice");
        }
        // Other types keep a width and height of 0, and their size word is not checked.
        if (entry.type == "BITMAP") {
            // "64x32" gives 64 and 32. "64" has no x, so the height stays empty, and in "64x32x8"
            // the height text "32x8" is not a number; both are rejected.
            const size_t x = size_text.find('x');
            const auto width = parse_number<int>(size_text.substr(0, x));
            const auto height = x == std::string_view::npos
                                    ? std::nullopt
                                    : parse_number<int>(size_text.substr(x + 1));
            if (!width || !height || *width <= 0 || *height <= 0 || *width > max_bitmap_side_px ||
                *height > max_bitmap_side_px) {
                throw PainterError(where + ": bitmap size '" + std::string(size_text) +
                                   "' is not WIDTHxHEIGHT (1 to 4096 pixels each)");
            }
            entry.width_px = *width;
            entry.height_px = *height;
            entry.bitmap_role = role_from_name(role_text);
            if (!entry.bitmap_role) {
                throw PainterError(where + ": '" + entry.role + "' is not a bitmap role");
            }
        }
        list.entries.push_back(std::move(entry));
    }
    return list;
}

}  // namespace orvex::painter
