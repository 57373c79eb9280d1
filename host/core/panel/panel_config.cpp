// Panel configuration reader: lines into sections, sections into windows and gauge
// placements, every problem into a diagnostic at its line.
#include "host/core/panel/panel_config.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "host/core/loader/module_loader.h"
#include "host/core/text/ascii.h"
#include "host/core/text/cp1252.h"
#include "host/core/text/numbers.h"
#include "host/core/text/printable.h"

namespace orvex::panel {

namespace {

// Space and tab are enough: read cuts the text at CR and LF before any line is trimmed.
constexpr std::string_view blanks = " \t";
constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
// Enough of a value to recognise it in a message.
constexpr std::size_t quoted_bytes = 60;
// A gauge line: module!gauge, x, y, w, h, then the parameter string.
constexpr std::size_t gauge_fields = 5;
// The message in read_position spells this limit out as 8, so the two have to change together.
constexpr int max_grid_position = 8;
// Window and gauge numbers beyond this are typing errors, not panels.
constexpr int max_entry_number = 9999;
// A resolution variant names a screen width; none is wider than this.
constexpr int max_variant_width_px = 65535;
// Unused keys named in one note; the rest are counted.
constexpr std::size_t max_listed_keys = 12;

// A window name as panel files write it, without the IDENT_ prefix, and the number it stands for.
struct NamedIdent {
    std::string_view name;
    int32_t ident;
};

// Searched in order by panel_ident_by_name, ignoring case. Names may share a number
// (MINI_CONTROLS_PANEL and MINIPANEL are both 100), so a number cannot be turned back into one
// name.
constexpr std::array<NamedIdent, 12> panel_idents{{
    {"MAIN_PANEL", 0},
    {"THROTTLE_PANEL", 10},
    {"RADIO_STACK_PANEL", 50},
    {"COMPASS_PANEL", 75},
    {"MINI_CONTROLS_PANEL", 100},
    {"MINIPANEL", 100},
    {"ANNUNCIATOR_PANEL", 125},
    {"ANNUNCIATOR2_PANEL", 150},
    {"IFR_MAIN_PANEL", 175},
    {"COLLECTIVE_PANEL", 200},
    {"GPS_PANEL", 225},
    {"OVERHEAD_PANEL", 250},
}};

// Optional in a panel file: "IDENT_GPS_PANEL" and "GPS_PANEL" both give 225.
constexpr std::string_view ident_prefix = "IDENT_";

// ---- text helpers ----------------------------------------------------------------------

std::string_view trim_left(std::string_view text) {
    // find_first_not_of gives npos for empty or all-blank text; capping it at the size makes
    // substr return an empty view, where npos itself would make it throw.
    return text.substr(std::min(text.find_first_not_of(blanks), text.size()));
}

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(blanks);
    // All blanks: without this return, first would be npos and the substr below would throw.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool istarts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && ascii_iequals(text.substr(0, prefix.size()), prefix);
}

bool comment_at(std::string_view text, std::size_t i) {
    // i must be inside text. A lone '/' is ordinary text, and the length check keeps a '/' at the
    // very end from reading past the view.
    return text[i] == ';' || (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/');
}

// Where a comment starts, or npos.
std::size_t comment_start(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (comment_at(text, i)) return i;
    }
    return std::string_view::npos;
}

std::string_view without_comment(std::string_view text) {
    return text.substr(0, std::min(comment_start(text), text.size()));
}

// UTF-8 text for a message, quoted, cut to a recognisable length, anything that could
// garble the terminal escaped.
std::string shown(std::string_view utf8) { return "'" + printable(utf8, quoted_bytes) + "'"; }

// A gauge name or parameter string (Windows-1252) for a message.
std::string shown_module_text(std::string_view windows_1252) {
    return shown(cp1252_to_utf8(windows_1252));
}

std::string shown_path(const std::filesystem::path& path) {
    // The limit is the path's own length, so a path is not cut at quoted_bytes as other quoted
    // text is; the user needs all of it to find the file.
    return "'" + printable(path.string(), path.string().size()) + "'";
}

std::string two_digits(int number) {
    // Pads to at least two digits, as panel files number their keys: 7 gives "07", 12 gives "12"
    // and 100 stays "100".
    return (number >= 0 && number < 10 ? "0" : "") + std::to_string(number);
}

std::string window_key(int number) { return "Window" + two_digits(number); }
std::string vcockpit_key(int number) { return "VCockpit" + two_digits(number); }
std::string gauge_key(int number) { return "gauge" + two_digits(number); }

// Joins line numbers for a message, in the order given: 5, 9 and 14 become "5, 9, 14".
std::string lines_list(const std::vector<int>& lines) {
    std::string out;
    for (const int line : lines) out += (out.empty() ? "" : ", ") + std::to_string(line);
    return out;
}

// ---- numbers ---------------------------------------------------------------------------

template <typename Number>
std::optional<Number> parse_number(std::string_view text) {
    return decimal_value<Number>(trim(text));
}

// The NN of a key such as Window07 or gauge12: the prefix, then only digits.
std::optional<int> numbered(std::string_view key, std::string_view prefix) {
    // The prefix matches in any case, so "Window07" with "window" gives 7, and "Window7" gives the
    // same number. Callers therefore have to settle two spellings of one number themselves.
    if (!istarts_with(key, prefix)) return std::nullopt;
    const std::string_view digits = key.substr(prefix.size());
    const auto number = digits_value(digits);
    // Compared as a 64-bit value before the cast, so a long run of digits cannot wrap into a valid
    // number. "Window10000" is over the limit and counts as no numbered name at all, not as a
    // number out of range.
    if (!number || *number > static_cast<uint64_t>(max_entry_number)) return std::nullopt;
    return static_cast<int>(*number);
}

// Two numbers "a,b".
std::optional<std::pair<double, double>> parse_pair(std::string_view text) {
    // Splits at the first comma and trims each side, so "0.5, 0.25" gives 0.5 and 0.25. One bad
    // half rejects the pair; callers check the ranges.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto first = parse_number<double>(text.substr(0, comma));
    const auto second = parse_number<double>(text.substr(comma + 1));
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

// Both ends count. NaN fails the comparisons and so is no fraction.
bool is_fraction(double value) { return value >= 0.0 && value <= 1.0; }

// Three whole numbers "r,g,b", each 0 to 255.
std::optional<Colour> parse_colour(std::string_view text) {
    // Each pass takes the part before the next comma and keeps the rest: "10, 20, 30" gives 10 and
    // leaves " 20, 30", and so on. The parts are parsed as int and checked before they are
    // narrowed, so 256 is refused and does not become 0.
    std::array<uint8_t, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t comma = text.find(',');
        // A comma must be missing on the last part and on no other. "1,2" fails at its second
        // part, which has no comma after it, and "1,2,3,4" at its third, which still has one.
        if ((comma == std::string_view::npos) != (i + 1 == parts.size())) return std::nullopt;
        const auto value = parse_number<int>(text.substr(0, comma));
        if (!value || *value < 0 || *value > 255) return std::nullopt;
        parts[i] = static_cast<uint8_t>(*value);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return Colour{parts[0], parts[1], parts[2]};
}

// ---- the file's raw structure ----------------------------------------------------------

struct Entry {
    // Both views point into the text given to Reader::read, so that text must stay alive while the
    // reader is in use. What goes into PanelConfig is copied into strings.
    std::string_view key;
    std::string_view value;  // as written after '=', comments included
    int line = 0;
};

// One accepted header and the entries below it, in file order. The name is kept as written, for
// messages; lookups compare it without regard to case.
struct Section {
    std::string_view name;
    int line = 0;
    std::vector<Entry> entries;
};

// Keys of one section that this host does not use, for one note.
struct UnusedKeys {
    std::vector<std::pair<std::string, int>> keys;  // as shown, and line
};

// A [Window Titles] entry.
struct WindowTitle {
    std::string text;
    int line = 0;
};

// Fills one PanelConfig in two stages. read cuts the text into sections_; the build and
// read_colours passes then pick their sections out of it, turn the values into windows, placements
// and colours, and mark what they took in used_sections_. A bad entry costs itself and a
// diagnostic, not the whole file. Pointers into sections_ are kept between the passes, so nothing
// may be added to it once read has returned, and note_unused_sections has to come last.
class Reader {
public:
    explicit Reader(PanelConfig& config) : config_(config) {}

    void note(int line, std::string message) {
        config_.diagnostics.push_back({config_.file, line, std::move(message)});
    }
    void note_only(int line, std::string message) {
        config_.diagnostics.push_back({config_.file, line, std::move(message), Severity::note});
    }

    void read(std::string_view text);
    void build_windows();
    void build_virtual_cockpits();
    void read_colours();
    void note_unused_sections();

private:
    void read_line(int line, std::string_view text);
    PanelWindow build_window(WindowKind kind, int number, std::string title, int title_line,
                             const Section& section);
    // False when the key is not one a window (of its kind) has.
    bool read_window_key(PanelWindow& window, const Entry& entry, std::string_view value);
    // By window number; a number listed again is said and the first kept.
    std::map<int, WindowTitle> read_window_titles(const Section& titles_section);
    std::map<int, const Section*> window_sections_by_number();
    std::optional<GaugePlacement> read_gauge(int number, const Entry& entry);
    void note_unused(const Section& section, const UnusedKeys& unused);

    // The file's text in UTF-8, and quoted for a message.
    [[nodiscard]] std::string utf8(std::string_view raw) const {
        // Needs config_.encoding, which read sets before it hands out the first line.
        return to_utf8(raw, config_.encoding);
    }
    [[nodiscard]] std::string quote(std::string_view raw) const { return shown(utf8(raw)); }
    [[nodiscard]] std::string section_label(std::string_view raw_name) const {
        return "[" + printable(utf8(raw_name), quoted_bytes) + "]";
    }

    PanelConfig& config_;
    std::vector<Section> sections_;
    std::map<std::string, int> section_lines_;  // lower-cased name -> first line
    // Holds addresses of elements of sections_, which stay valid because that vector no longer
    // grows after read.
    std::set<const Section*> used_sections_;
    // The two flags give three states for a key line: in_section_ alone stores it,
    // skipping_section_ drops it in silence because its header was already reported, and neither
    // means that no header has come yet.
    bool in_section_ = false;
    bool skipping_section_ = false;
};

void Reader::read(std::string_view text) {
    if (text.size() > max_file_bytes) {
        note(0, "larger than " + std::to_string(max_file_bytes / (1024 * 1024)) +
                    " MiB; not read as a panel configuration");
        return;
    }
    // The encoding is judged with the byte order mark still in place. The mark is then removed,
    // since otherwise it would stick to the first line and a '[' there would no longer be its
    // first character.
    config_.encoding = detect_encoding(text);
    if (text.starts_with(utf8_bom)) text.remove_prefix(utf8_bom.size());
    int line = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        const std::string_view content = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size()) {
            // CR LF counts as one line end, and a lone CR or LF as one too, so "a\r\nb\rc" is
            // three lines. Counting the pair as two would put every later diagnostic at the wrong
            // line. A line end that closes the text adds no empty line after it.
            pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
        }
        read_line(++line, content);
    }
}

void Reader::read_line(int line, std::string_view text) {
    // Skipped before anything looks into it, so the message gives the limit and not the content.
    if (text.size() > max_line_bytes) {
        note(line, "line is longer than " + std::to_string(max_line_bytes) + " bytes; skipped");
        return;
    }
    // Only the left: a gauge's parameter string keeps its trailing blanks.
    const std::string_view content = trim_left(text);
    if (content.empty() || comment_start(content) == 0) return;

    if (content.front() == '[') {
        // The comment goes first, then the blanks, so that "[ Window00 ] ; main" ends in ']' and
        // yields the name "Window00".
        const std::string_view header = trim(without_comment(content));
        if (header.size() < 2 || header.back() != ']') {
            note(line, quote(header) + " is not a section header (no closing ']')");
            // The keys below a broken header belong to no known section. Dropping them without a
            // word each leaves one message for the one mistake, and keeps them from landing in the
            // section before.
            in_section_ = false;
            skipping_section_ = true;
            return;
        }
        const std::string_view name = trim(header.substr(1, header.size() - 2));
        // Names are compared in lower case, so [WINDOW00] repeats [Window00]. [Window0] is a
        // different name here; window_sections_by_number settles that case by number.
        const auto [first, fresh] = section_lines_.emplace(ascii_lower(name), line);
        in_section_ = true;
        skipping_section_ = !fresh;
        if (!fresh) {
            note(line, section_label(name) + " appears again (first at line " +
                           std::to_string(first->second) + "); this one is skipped");
            return;
        }
        sections_.push_back({name, line, {}});
        return;
    }

    const std::size_t equals = content.find('=');
    // A '=' inside a comment does not make an entry: in "abc ; x=1" the comment starts first. With
    // no comment comment_start gives npos, the largest value, and the test is false.
    if (equals == std::string_view::npos || comment_start(content) < equals) {
        note(line, "expected 'key=value' or a [section] header, got " +
                       quote(trim(without_comment(content))));
        return;
    }
    const std::string_view key = trim(content.substr(0, equals));
    if (key.empty()) {
        note(line, "no key before '='");
        return;
    }
    // Tested before in_section_: after a broken header both conditions hold, and the "before any
    // section" message would be wrong there.
    if (skipping_section_) return;
    if (!in_section_) {
        note(line, quote(key) + " comes before any section; skipped");
        return;
    }
    // The last section is the current one, because a header that was refused or repeated has set
    // skipping_section_ and returned above. The value is stored with its comment and blanks, since
    // read_gauge must see the parameter string as written.
    sections_.back().entries.push_back({key, content.substr(equals + 1), line});
}

// Titles decide which windows exist: they are walked from 0 up to the first missing number and
// each is joined with its section. With titles 0, 1 and 3, windows 0 and 1 are built, gap is 2,
// and title 3 is reported. What is left on either side, titles past the gap and sections without a
// title, gets a diagnostic so that nothing disappears unseen.
void Reader::build_windows() {
    const auto titles_section = std::find_if(
        sections_.begin(), sections_.end(),
        [](const Section& section) { return ascii_iequals(section.name, "Window Titles"); });
    // Window sections are this reader's whether or not a title lists them.
    for (const Section& section : sections_) {
        // Marked before the early return below and for repeated numbers too, so that
        // note_unused_sections does not report them a second time.
        if (numbered(section.name, "window")) used_sections_.insert(&section);
    }
    if (titles_section == sections_.end()) {
        // An aircraft whose gauges live only in its virtual cockpit needs no 2D window.
        const bool virtual_cockpit = std::any_of(
            sections_.begin(), sections_.end(),
            [](const Section& section) { return numbered(section.name, "vcockpit").has_value(); });
        if (virtual_cockpit) {
            note_only(0,
                      "no [Window Titles] section: the panel's only windows are its virtual "
                      "cockpit's");
        } else {
            note(0, "no [Window Titles] section: the panel has no windows");
        }
        return;
    }
    used_sections_.insert(&*titles_section);
    std::map<int, WindowTitle> titles = read_window_titles(*titles_section);
    const std::map<int, const Section*> window_sections = window_sections_by_number();

    int number = 0;
    for (; titles.contains(number); ++number) {
        WindowTitle& title = titles[number];
        const auto section = window_sections.find(number);
        if (section == window_sections.end()) {
            note(title.line, window_key(number) + " (" + shown(title.text) + ") has no [" +
                                 window_key(number) + "] section; the window is skipped");
            // A title without a section loses its own window but does not end the count, so the
            // windows after it are still built.
            continue;
        }
        // The title's text is moved out here. That is fine for the loops below, which use its
        // number and line and not its text.
        config_.windows.push_back(build_window(WindowKind::window, number, std::move(title.text),
                                               title.line, *section->second));
    }
    const int gap = number;
    // gap is the first number not in titles, so upper_bound starts at the first title beyond it.
    for (auto it = titles.upper_bound(gap); it != titles.end(); ++it) {
        note(it->second.line, window_key(it->first) +
                                  " is skipped: windows count from Window00 up to the "
                                  "first gap, and there is no " +
                                  window_key(gap));
    }
    for (const auto& [section_number, section] : window_sections) {
        if (!titles.contains(section_number)) {
            note(section->line,
                 section_label(section->name) + " is not listed in [Window Titles]; skipped");
        }
    }
}

// Maps each window number to its title text, cut at a comment and trimmed, and its line. Entries
// that are no WindowNN are reported and left out; an empty title is kept.
std::map<int, WindowTitle> Reader::read_window_titles(const Section& titles_section) {
    std::map<int, WindowTitle> titles;
    for (const Entry& entry : titles_section.entries) {
        const auto number = numbered(entry.key, "window");
        if (!number) {
            note(entry.line,
                 quote(entry.key) + " in [Window Titles] is not a WindowNN entry; skipped");
            continue;
        }
        const auto [first, fresh] = titles.emplace(
            *number, WindowTitle{utf8(trim(without_comment(entry.value))), entry.line});
        if (!fresh) {
            note(entry.line, window_key(*number) + " is listed again (first at line " +
                                 std::to_string(first->second.line) + "); the first holds");
        }
    }
    return titles;
}

// Maps window numbers to sections, in file order of arrival, so the earlier of two spellings wins.
// The pointers lead into sections_.
std::map<int, const Section*> Reader::window_sections_by_number() {
    std::map<int, const Section*> window_sections;
    for (const Section& section : sections_) {
        if (const auto number = numbered(section.name, "window")) {
            // Two spellings of one number (Window1, Window01): the first holds.
            if (!window_sections.emplace(*number, &section).second) {
                note(section.line, section_label(section.name) + " repeats window " +
                                       two_digits(*number) + "; skipped");
            }
        }
    }
    return window_sections;
}

// Virtual cockpits have no title list and no gap rule: each numbered section becomes a panel, in
// number order whatever the file's order. The title is the key made from the number, and its line
// is 0 because no line gave it.
void Reader::build_virtual_cockpits() {
    std::map<int, const Section*> panels;
    for (const Section& section : sections_) {
        const auto number = numbered(section.name, "vcockpit");
        if (!number) continue;
        used_sections_.insert(&section);
        if (!panels.emplace(*number, &section).second) {
            note(section.line, section_label(section.name) + " repeats virtual cockpit " +
                                   two_digits(*number) + "; skipped");
        }
    }
    for (const auto& [number, section] : panels) {
        config_.virtual_cockpits.push_back(
            build_window(WindowKind::virtual_cockpit, number, vcockpit_key(number), 0, *section));
    }
}

// Takes the first section named Color or Colour. If a file has both, the later one is not marked
// used and shows up among the unused sections. Colours that are missing or malformed stay unset in
// the configuration.
void Reader::read_colours() {
    const auto section = std::find_if(sections_.begin(), sections_.end(), [](const Section& s) {
        return ascii_iequals(s.name, "Color") || ascii_iequals(s.name, "Colour");
    });
    if (section == sections_.end()) return;
    used_sections_.insert(&*section);
    UnusedKeys unused;
    std::map<std::string, int> key_lines;
    for (const Entry& entry : section->entries) {
        const std::string key = ascii_lower(entry.key);
        // Points at the colour a key sets, or is null for an unknown key, so the repeat check and
        // the parsing below are written once for all three.
        std::optional<Colour>* target = key == "day"        ? &config_.colours.day
                                        : key == "night"    ? &config_.colours.night
                                        : key == "luminous" ? &config_.colours.luminous
                                                            : nullptr;
        if (target == nullptr) {
            unused.keys.emplace_back(utf8(entry.key), entry.line);
            continue;
        }
        // The key is claimed before its value is parsed, so a malformed first "day" still holds
        // its place and a later, well-formed one is reported as a repeat.
        const auto [first, fresh] = key_lines.emplace(key, entry.line);
        if (!fresh) {
            note(entry.line, quote(entry.key) + " is given again (first at line " +
                                 std::to_string(first->second) + "); the first holds");
            continue;
        }
        const std::string_view value = trim(without_comment(entry.value));
        const auto colour = parse_colour(value);
        if (!colour) {
            note(entry.line, utf8(entry.key) + ": expected 'red,green,blue', each 0 to 255, got " +
                                 quote(value));
            continue;
        }
        *target = *colour;
    }
    note_unused(*section, unused);
}

// Relies on the other passes having marked what they took, and reports the remainder in one note
// at the line of the first such section. At most max_listed_keys names are spelled out: 15
// sections give twelve names and " and 3 more".
void Reader::note_unused_sections() {
    std::vector<std::pair<std::string, int>> unused;
    for (const Section& section : sections_) {
        if (!used_sections_.contains(&section)) {
            unused.emplace_back(section_label(section.name), section.line);
        }
    }
    if (unused.empty()) return;
    std::string list;
    for (std::size_t i = 0; i < unused.size() && i < max_listed_keys; ++i) {
        list += (i == 0 ? "" : ", ") + unused[i].first + " (line " +
                std::to_string(unused[i].second) + ")";
    }
    if (unused.size() > max_listed_keys) {
        list += " and " + std::to_string(unused.size() - max_listed_keys) + " more";
    }
    note_only(unused.front().second, "sections this host does not use: " + list);
}

// One note for a section's unknown keys, at the line of the first, with the same cut-off as
// note_unused_sections. Says nothing when there are none.
void Reader::note_unused(const Section& section, const UnusedKeys& unused) {
    if (unused.keys.empty()) return;
    std::string list;
    for (std::size_t i = 0; i < unused.keys.size() && i < max_listed_keys; ++i) {
        list += (i == 0 ? "" : ", ") + printable(unused.keys[i].first, quoted_bytes) + " (line " +
                std::to_string(unused.keys[i].second) + ")";
    }
    if (unused.keys.size() > max_listed_keys) {
        list += " and " + std::to_string(unused.keys.size() - max_listed_keys) + " more";
    }
    note_only(unused.keys.front().second,
              section_label(section.name) + " keys this host does not use: " + list);
}

// Builds one window from its section, for both kinds. Gauge keys go to read_gauge and the others
// to read_window_key; a repeated key of either sort is reported and the first holds. The name in
// window.section is made from the number, so a section written [Window7] is recorded as
// "Window07".
PanelWindow Reader::build_window(WindowKind kind, int number, std::string title, int title_line,
                                 const Section& section) {
    PanelWindow window;
    window.kind = kind;
    window.number = number;
    window.section = kind == WindowKind::window ? window_key(number) : vcockpit_key(number);
    window.title = std::move(title);
    window.title_line = title_line;
    window.section_line = section.line;

    std::map<std::string, int> key_lines;  // lower-cased key -> first line
    std::map<int, int> gauge_lines;        // gauge number -> first line
    UnusedKeys unused;
    for (const Entry& entry : section.entries) {
        // Takes anything that starts with "gauge", so a mistyped gauge key is reported as such and
        // does not end up among the unused keys.
        if (istarts_with(entry.key, "gauge")) {
            const auto gauge_number = numbered(entry.key, "gauge");
            if (!gauge_number) {
                note(entry.line, quote(entry.key) + " is not a gaugeNN key; skipped");
                continue;
            }
            // The number is claimed before the line is parsed. A malformed gauge01 therefore
            // blocks a second gauge01, and it does not count as a gap in the check further down.
            const auto [first, fresh] = gauge_lines.emplace(*gauge_number, entry.line);
            if (!fresh) {
                note(entry.line, gauge_key(*gauge_number) + " is given again (first at line " +
                                     std::to_string(first->second) + "); the first holds");
                continue;
            }
            if (auto gauge = read_gauge(*gauge_number, entry)) {
                window.gauges.push_back(std::move(*gauge));
            }
            continue;
        }
        const auto [first, fresh] = key_lines.emplace(ascii_lower(entry.key), entry.line);
        if (!fresh) {
            note(entry.line, quote(entry.key) + " is given again (first at line " +
                                 std::to_string(first->second) + "); the first holds");
            continue;
        }
        // The comment is cut off here for ordinary keys. Gauge lines do this themselves in
        // read_gauge, where the parameter string may contain comment characters.
        if (!read_window_key(window, entry, trim(without_comment(entry.value)))) {
            unused.keys.emplace_back(utf8(entry.key), entry.line);
        }
    }
    note_unused(section, unused);

    // Sections may list gauges in any order, while the finished window holds them by number.
    // GaugeSieve later meets them in this order too.
    std::stable_sort(
        window.gauges.begin(), window.gauges.end(),
        [](const GaugePlacement& a, const GaugePlacement& b) { return a.number < b.number; });
    std::sort(window.file_variants.begin(), window.file_variants.end(),
              [](const BackgroundVariant& a, const BackgroundVariant& b) {
                  return a.width_px < b.width_px;
              });
    // The classic reader stops at a gap in gauge numbers; say so, but place them all.
    int expected = 0;
    // A map walks its keys in order, so each jump is seen once, at the line of the gauge after it.
    // With gauge00, gauge02 and gauge03 the note names gauge01 at the line of gauge02, and
    // expected then goes on from 3. A wider jump names just its first missing number.
    for (const auto& [gauge_number, line] : gauge_lines) {
        if (gauge_number != expected) {
            note(line, "there is no " + gauge_key(expected) +
                           ": the classic reader stops at such a gap; this host places the "
                           "gauges after it");
        }
        expected = gauge_number + 1;
    }
    return window;
}

// A window section's key=value as the key's reader takes it.
struct WindowValue {
    // References to the reader and the window being filled: a WindowValue serves one
    // read_window_key call and must not be kept after it.
    Reader& reader;
    PanelWindow& window;
    std::string_view value;
    int line = 0;
    std::string key;     // in lower case
    std::string text;    // the value in UTF-8
    std::string quoted;  // and quoted, for a message

    // Reports the value at its line and leaves the window untouched. The read functions return
    // right after it, so the field keeps the value it had.
    void bad(std::string_view expectation) const {
        reader.note(line, key + ": expected " + std::string(expectation) + ", got " + quoted);
    }
};

void read_file(const WindowValue& v) {
    v.window.file = v.text;
    v.window.file_line = v.line;
}

// Takes "width" or "width,height". With no comma, substr(0, npos) is the whole value and height
// stays empty, which differs from a height that was given and is wrong. "400,0" is refused as a
// whole, and the width is not kept on its own.
void read_size_mm(const WindowValue& v) {
    const std::size_t comma = v.value.find(',');
    const auto width = parse_number<double>(v.value.substr(0, comma));
    std::optional<double> height;
    bool ok = width && *width > 0;
    if (ok && comma != std::string_view::npos) {
        height = parse_number<double>(v.value.substr(comma + 1));
        ok = height && *height > 0;
    }
    if (!ok) return v.bad("a width and an optional height in millimetres, above 0");
    v.window.size_mm = SizeMm{*width, height};
}

// Unset and 0 are different: an invalid cell leaves position as it was, and 0 is a valid cell.
void read_position(const WindowValue& v) {
    const auto position = parse_number<int>(v.value);
    if (!position || *position < 0 || *position > max_grid_position) {
        return v.bad("a screen grid cell from 0 to 8");
    }
    v.window.position = *position;
}

void read_visible(const WindowValue& v) {
    const std::string_view value = v.value;
    if (value == "1" || ascii_iequals(value, "true") || ascii_iequals(value, "yes")) {
        v.window.visible = true;
    } else if (value == "0" || ascii_iequals(value, "false") || ascii_iequals(value, "no")) {
        v.window.visible = false;
    } else {
        v.bad("0 or 1");
    }
}

void read_ident(const WindowValue& v) {
    // The name is tried first, then a plain number, so "IDENT_MAIN_PANEL", "MAIN_PANEL" and "0"
    // all give 0. Negative numbers are refused.
    auto ident = panel_ident_by_name(v.value);
    if (!ident) ident = parse_number<int32_t>(v.value);
    if (!ident || *ident < 0) return v.bad("a window number or a name such as MAIN_PANEL");
    v.window.ident = *ident;
}

void read_window_size(const WindowValue& v) {
    // One share stands for both sides.
    const bool one = v.value.find(',') == std::string_view::npos;
    // A single share is doubled into a pair, so "0.5" and "0.5,0.5" take the same checks below and
    // give the same size. An unreadable number becomes an empty optional and is reported there.
    const auto single = one ? parse_number<double>(v.value) : std::nullopt;
    const auto size = one ? (single ? std::optional(std::pair{*single, *single}) : std::nullopt)
                          : parse_pair(v.value);
    // is_fraction lets 0 through, which is right for a position but not for a size, so zero is
    // ruled out separately.
    if (!size || !is_fraction(size->first) || !is_fraction(size->second) || size->first == 0.0 ||
        size->second == 0.0) {
        return v.bad(
            "'width,height' as shares of the screen (or one share for both), above 0 "
            "and up to 1");
    }
    v.window.window_size = ScreenSize{size->first, size->second};
}

void read_window_size_ratio(const WindowValue& v) {
    const auto ratio = parse_number<double>(v.value);
    // Written as a negated comparison so that NaN, which is not above 0, is refused as well.
    if (!ratio || !(*ratio > 0.0)) return v.bad("a number above 0");
    v.window.window_size_ratio = *ratio;
}

void read_window_pos(const WindowValue& v) {
    const auto pos = parse_pair(v.value);
    if (!pos || !is_fraction(pos->first) || !is_fraction(pos->second)) {
        return v.bad("'left,top' as shares of the screen, from 0 to 1");
    }
    v.window.window_pos = ScreenPos{pos->first, pos->second};
}

// Any 32-bit whole number will do, negative ones included.
void read_zorder(const WindowValue& v) {
    const auto zorder = parse_number<int32_t>(v.value);
    if (!zorder) return v.bad("a whole number");
    v.window.zorder = *zorder;
}

void read_background_color(const WindowValue& v) {
    const auto colour = parse_colour(v.value);
    if (!colour) return v.bad("'red,green,blue', each 0 to 255");
    v.window.background_color = *colour;
}

void read_texture(const WindowValue& v) { v.window.texture = v.text; }

void read_pixel_size(const WindowValue& v) {
    const auto size = parse_pair(v.value);
    // The number is parsed as a double, so "1024.0" can pass as whole and "1024.5" cannot. The
    // upper bound also makes the casts to int32_t below exact.
    const auto whole = [](double n) {
        return n >= 1 && n <= max_variant_width_px && n == std::floor(n);
    };
    if (!size || !whole(size->first) || !whole(size->second)) {
        return v.bad("'width,height' in whole pixels, above 0");
    }
    v.window.pixel_size =
        PixelSize{static_cast<int32_t>(size->first), static_cast<int32_t>(size->second)};
}

// The keys of a window section; some only a virtual cockpit's.
struct WindowKey {
    // Must be written in lower case, because read_window_key compares it with the lowered key of
    // the entry.
    std::string_view key;
    bool virtual_cockpit_only = false;
    // Stores the value in the window or reports it through WindowValue::bad; it returns nothing,
    // since a known key counts as handled either way.
    void (*read)(const WindowValue& value);
};

// To support another key, write a read function and add a row here. Keys that carry a number,
// file_NNN and gaugeNN, cannot be looked up by name and are handled in read_window_key and
// build_window.
constexpr WindowKey window_keys[] = {
    {"file", false, read_file},
    {"size_mm", false, read_size_mm},
    {"position", false, read_position},
    {"visible", false, read_visible},
    {"ident", false, read_ident},
    {"window_size", false, read_window_size},
    {"window_size_ratio", false, read_window_size_ratio},
    {"window_pos", false, read_window_pos},
    {"zorder", false, read_zorder},
    {"background_color", false, read_background_color},
    {"texture", true, read_texture},
    {"pixel_size", true, read_pixel_size},
};

// True means the key was recognised, even if its value was bad and has been reported. Returning
// false in that case would list the key as unused on top of the first message.
bool Reader::read_window_key(PanelWindow& window, const Entry& entry, std::string_view value) {
    const std::string key = ascii_lower(entry.key);
    const bool virtual_cockpit = window.kind == WindowKind::virtual_cockpit;
    const WindowValue read{*this, window, value, entry.line, key, utf8(value), quote(value)};
    for (const WindowKey& known : window_keys) {
        // A virtual cockpit key in a 2D window is passed over like an unknown one, so "texture" in
        // [Window00] ends up in the note of unused keys.
        if (known.key != key || (known.virtual_cockpit_only && !virtual_cockpit)) continue;
        known.read(read);
        return true;
    }
    // Reached when no fixed name matched. "file_1024" gives a variant for a screen 1024 pixels
    // wide; a key that is not "file_" and a number is left to the caller as unused.
    const auto variant = numbered(key, "file_");
    if (!variant) return false;
    if (*variant <= 0 || *variant > max_variant_width_px) {
        note(entry.line, key + ": a resolution variant names a screen width above 0");
    } else if (value.empty()) {
        read.bad("a bitmap file name");
    } else {
        window.file_variants.push_back({*variant, read.text, entry.line});
    }
    return true;
}

// Cuts the value into up to five fields, checks the names, then the numbers. Any failure reports
// once and returns nothing, so a placement is either complete or absent. "Mod!Fuel, 10, 20, , ,
// A,B" gives module Mod, gauge Fuel, x 10, y 20, no sizes and the parameters " A,B".
std::optional<GaugePlacement> Reader::read_gauge(int number, const Entry& entry) {
    const std::string name = gauge_key(number);
    // Returns nullopt, so that each check can report and leave the function in one statement.
    const auto bad = [&](const std::string& message) {
        note(entry.line, name + ": " + message + "; the gauge is skipped");
        return std::nullopt;
    };

    // Up to the fifth comma comments count; after it the parameter string runs to the end
    // of the line as written.
    std::vector<std::string_view> fields;
    GaugePlacement placement;
    const std::string_view value = entry.value;
    std::size_t start = 0;
    bool ended = false;
    // A comment closes the field it follows and ends the scan, so the parameters stay empty. The
    // fifth comma also ends it, which is why commas, "//" and ';' after that point remain part of
    // the parameters.
    for (std::size_t i = 0; i < value.size() && !ended; ++i) {
        if (comment_at(value, i)) {
            fields.push_back(value.substr(start, i - start));
            ended = true;
        } else if (value[i] == ',') {
            fields.push_back(value.substr(start, i - start));
            start = i + 1;
            if (fields.size() == gauge_fields) {
                placement.parameters = std::string(value.substr(start));
                ended = true;
            }
        }
    }
    // The last field has no comma after it. This push also guarantees at least one field for an
    // empty value, which fields.front() below depends on.
    if (!ended) fields.push_back(value.substr(start));
    for (std::string_view& field : fields) field = trim(field);

    const std::string_view full_name = fields.front();
    const std::size_t bang = full_name.find('!');
    if (full_name.empty()) return bad("no gauge named (expected 'module!gauge, x, y')");
    if (bang == std::string_view::npos) {
        return bad(quote(full_name) + " names no module (expected 'module!gauge')");
    }
    const std::string_view module = trim(full_name.substr(0, bang));
    const std::string_view gauge = trim(full_name.substr(bang + 1));
    if (module.empty() || gauge.empty()) {
        return bad(quote(full_name) + " needs both a module and a gauge name");
    }
    // Checked as it will be used: the name after decoding is the one looked up.
    const std::string module_name = utf8(module);
    if (!is_safe_module_name(module_name)) {
        return bad("module name " + quote(module) +
                   " must name a file inside the gauges folder (no absolute path, no '..')");
    }
    if (fields.size() < 3 || fields[1].empty() || fields[2].empty()) {
        return bad("needs x and y after " + quote(full_name));
    }
    placement.number = number;
    placement.line = entry.line;
    placement.module = module_name;
    // The gauge name and the parameters are kept in Windows-1252 while the module name is UTF-8.
    // Messages must therefore quote the first two with shown_module_text and the module with
    // shown.
    placement.gauge = to_windows_1252(gauge, config_.encoding);
    placement.parameters = to_windows_1252(placement.parameters, config_.encoding);

    const auto coordinate = [&](std::size_t index) { return parse_number<int32_t>(fields[index]); };
    const auto x = coordinate(1);
    if (!x) return bad("x must be a whole number, got " + quote(fields[1]));
    const auto y = coordinate(2);
    if (!y) return bad("y must be a whole number, got " + quote(fields[2]));
    // Positions may be negative; only sizes have to be above 0.
    placement.x = *x;
    placement.y = *y;
    // An empty size field is a missing one, so parameters can follow default sizes.
    constexpr std::array<std::string_view, 2> size_names{"width", "height"};
    for (std::size_t index = 3; index < fields.size(); ++index) {
        if (fields[index].empty()) continue;
        const auto size = coordinate(index);
        // In range because the scan above stops at gauge_fields, so index is 3 or 4 at most.
        const std::string_view size_name = size_names[index - 3];
        if (!size || *size <= 0) {
            return bad(std::string(size_name) + " must be a whole number above 0, got " +
                       quote(fields[index]));
        }
        (index == 3 ? placement.width : placement.height) = *size;
    }
    return placement;
}

// Diagnostics read best in file order; those of one line keep the order they were found.
void sort_by_line(std::vector<Diagnostic>& diagnostics) {
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
}

}  // namespace

std::string to_string(const Diagnostic& diagnostic) {
    std::string out = diagnostic.file;
    if (diagnostic.line > 0) out += ":" + std::to_string(diagnostic.line);
    out += ": ";
    if (diagnostic.severity == Severity::note) out += "note: ";
    return out + diagnostic.message;
}

// read has to come first, since the passes after it work on its sections, and note_unused_sections
// after the passes that mark them. Problems in the text end up in config.diagnostics, sorted by
// line at the end because the passes jump about in the file. The result owns its strings, so text
// and file_name may go away afterwards.
PanelConfig parse_panel_config(std::string_view text, std::string_view file_name) {
    PanelConfig config;
    config.file = std::string(file_name);
    Reader reader(config);
    reader.read(text);
    reader.build_windows();
    reader.build_virtual_cockpits();
    reader.read_colours();
    reader.note_unused_sections();
    sort_by_line(config.diagnostics);
    return config;
}

// Failing to read the file throws HostError, with the path in the message; faults in its content
// come back as diagnostics in the result.
PanelConfig load_panel_config(const std::filesystem::path& path) {
    const std::string name = "panel configuration " + shown_path(path);
    std::string text;
    try {
        text = read_regular_file(path, max_file_bytes);
    } catch (const HostError& error) {
        std::error_code ec;
        // Asked only after the read has failed, to give a plainer message for a missing file. The
        // overload with an error_code is used so that this check cannot throw a different
        // exception of its own.
        if (!std::filesystem::exists(path, ec)) throw HostError(name + ": no such file");
        throw HostError(name + ": " + error.what());
    }
    return parse_panel_config(text, path.string());
}

// Ignores case and returns nothing for an unknown name, which read_ident takes as a sign to try
// the value as a number.
std::optional<int32_t> panel_ident_by_name(std::string_view name) {
    if (istarts_with(name, ident_prefix)) name.remove_prefix(ident_prefix.size());
    for (const auto& [known, ident] : panel_idents) {
        if (ascii_iequals(name, known)) return ident;
    }
    return std::nullopt;
}

namespace {

// Drops the placements whose gauge cannot be drawn, saying why once each.
class GaugeSieve {
public:
    // Keeps references to everything but the flag, so the arguments must outlive the sieve.
    GaugeSieve(PanelConfig& config, const std::filesystem::path& panel_dir,
               const std::filesystem::path& host_dir, const DeclaresGauge& declares,
               bool windows_modules_load)
        : config_(config),
          panel_dir_(panel_dir),
          host_dir_(host_dir),
          declares_(declares),
          windows_modules_load_(windows_modules_load) {}

    // True when the placement is to be dropped, having said why.
    bool drop(GaugePlacement& placement) {
        auto module = find_module(panel_dir_, host_dir_, placement.module);
        if (!module) return not_found(placement);
        if (const auto known = broken_.find(*module); known != broken_.end()) {
            // The message for this module already exists, so the line is only noted here and
            // name_later_lines adds it to that message.
            known->second.later_lines.push_back(placement.line);
            return true;
        }
        if (!windows_modules_load_ && is_windows_module_file(*module)) {
            const auto own = find_module_beside_host(host_dir_, placement.module);
            if (!own || is_windows_module_file(*own)) {
                return mark_broken(placement, *module,
                                   "module " + shown(placement.module) + " (" +
                                       shown_path(*module) +
                                       ") is a Windows module, which this host cannot load, and "
                                       "no module of that name built for this system is beside "
                                       "the host in " +
                                       shown_path(host_dir_) + " to draw instead");
            }
            say_stand_in(placement, *module, *own);
            module = own;
        }
        placement.module_path = *module;
        try {
            if (!declares_(*module, placement.gauge)) {
                // Not marked as broken: the module itself works, and its other gauges may still be
                // found.
                return complain(placement, "module " + shown(placement.module) + " (" +
                                               shown_path(*module) + ") has no gauge " +
                                               shown_module_text(placement.gauge));
            }
        } catch (const HostError& error) {
            // The loader's words may quote a path's bytes: made printable here.
            return mark_broken(placement, *module,
                               printable(error.what(), std::string_view(error.what()).size()));
        }
        return false;
    }

    // Each broken module's message names the lines of the placements it cost after the first.
    void name_later_lines() {
        for (const auto& [path, module] : broken_) {
            if (module.later_lines.empty()) continue;
            std::string& message = config_.diagnostics[module.diagnostic].message;
            message += ", and so are the gauges of this module at line";
            message += module.later_lines.size() > 1 ? "s " : " ";
            message += lines_list(module.later_lines);
        }
    }

private:
    // A module file that is no gauge module: said once, at its first placement, with the
    // lines of the placements it costs after that.
    struct Broken {
        // Index into config_.diagnostics, not a pointer, because that vector may move its elements
        // as it grows.
        std::size_t diagnostic = 0;
        std::string message;
        std::vector<int> later_lines;
    };

    // Reports at the placement's line and returns true, the answer drop gives for a placement to
    // remove, so callers can return its result directly.
    bool complain(const GaugePlacement& placement, const std::string& message) {
        config_.diagnostics.push_back(
            {config_.file, placement.line,
             gauge_key(placement.number) + ": " + message + "; the gauge is skipped"});
        return true;
    }

    bool not_found(const GaugePlacement& placement) {
        // read_gauge already refuses such names, so this serves configurations that were put
        // together in another way. It gives the real reason where "not found" would mislead.
        if (!is_safe_module_name(placement.module)) {
            return complain(placement, "module name " + shown(placement.module) +
                                           " must name a file inside the gauges folder (no "
                                           "absolute path, no '..')");
        }
        const auto gauge_folder =
            (panel_dir_.empty() ? std::filesystem::path(".") : panel_dir_) / "gauges";
        return complain(placement, "module " + shown(placement.module) + " not found (looked in " +
                                       shown_path(gauge_folder) + " and beside the host in " +
                                       shown_path(host_dir_) + ")");
    }

    bool mark_broken(const GaugePlacement& placement, const std::filesystem::path& module,
                     const std::string& why) {
        // size() is taken before complain adds the message, so it is the index that message is
        // about to get. The two calls must stay in this order with no other diagnostic between
        // them.
        broken_.emplace(module, Broken{config_.diagnostics.size(), why, {}});
        return complain(placement, why);
    }

    // A Windows module drawn with the Linux one of its name: said once per module.
    void say_stand_in(const GaugePlacement& placement, const std::filesystem::path& module,
                      const std::filesystem::path& own) {
        // insert reports whether the path is new, so the note appears at the first placement of
        // the module and not at the ones after it.
        if (!stood_in_for_.insert(module).second) return;
        config_.diagnostics.push_back(
            {config_.file, placement.line,
             "module " + shown(placement.module) + " (" + shown_path(module) +
                 ") is a Windows module, which this host cannot load: its gauges are those of " +
                 shown_path(own) + ", built for this system",
             Severity::note});
    }

    PanelConfig& config_;
    const std::filesystem::path& panel_dir_;
    const std::filesystem::path& host_dir_;
    const DeclaresGauge& declares_;
    bool windows_modules_load_;
    std::map<std::filesystem::path, Broken> broken_;
    std::set<std::filesystem::path> stood_in_for_;
};

}  // namespace

void drop_unknown_gauges(PanelConfig& config, const std::filesystem::path& panel_dir,
                         const std::filesystem::path& host_dir, const DeclaresGauge& declares,
                         bool windows_modules_load) {
    GaugeSieve sieve(config, panel_dir, host_dir, declares, windows_modules_load);
    // Both kinds of window go through one sieve, so a module that fails in a 2D window is already
    // known when a virtual cockpit names it.
    for (auto* windows : {&config.windows, &config.virtual_cockpits}) {
        for (PanelWindow& window : *windows) {
            std::erase_if(window.gauges,
                          [&](GaugePlacement& placement) { return sieve.drop(placement); });
        }
    }
    // The order matters: name_later_lines uses indexes that the sort would make wrong. The sort is
    // needed again because the sieve added its diagnostics at the end of a list that was in line
    // order.
    sieve.name_later_lines();
    sort_by_line(config.diagnostics);
}

// How many design units one millimetre takes. A 2D window with a bitmap 1024 pixels wide and a
// size_mm width of 512 gives 2.0. If the bitmap, its size or the millimetre width is missing, or
// the window is a virtual cockpit, a unit is taken as one millimetre and the result is 1.0.
double design_units_per_mm(const PanelWindow& window, std::optional<PixelSize> background_px) {
    const bool has_bitmap = !window.file.empty() || !window.file_variants.empty();
    if (window.kind == WindowKind::window && has_bitmap && background_px &&
        background_px->width_px > 0 && window.size_mm && window.size_mm->width_mm > 0) {
        return background_px->width_px / window.size_mm->width_mm;
    }
    return 1.0;
}

// Works out the box from whatever the panel gives and fills the rest from the gauge background's
// aspect, height over width. With a 200 by 100 background the aspect is 0.5: width 80 gives 80 by
// 40, height 50 alone gives 100 by 50, and neither, with a default of 60 mm at 2 units per mm,
// gives 120 by 60. When a side cannot be found, the reason comes back as a string and nothing is
// thrown.
std::variant<GaugeBox, std::string> place_gauge(const GaugePlacement& placement,
                                                double units_per_mm, double default_width_mm,
                                                PixelSize gauge_background_px) {
    GaugeBox box{static_cast<double>(placement.x), static_cast<double>(placement.y), 0, 0};
    const bool has_aspect = gauge_background_px.width_px > 0 && gauge_background_px.height_px > 0;
    // The 0.0 is a placeholder; the branches that use aspect first return if has_aspect is false,
    // so nothing is divided by it.
    const double aspect = has_aspect ? static_cast<double>(gauge_background_px.height_px) /
                                           gauge_background_px.width_px
                                     : 0.0;
    if (placement.width) {
        box.width = *placement.width;
    } else if (placement.height) {
        if (!has_aspect) return std::string("its background has no size to take a width from");
        box.width = *placement.height / aspect;
    } else {
        // The negated comparisons also catch NaN. A default that is missing, passed as 0 or less,
        // ends here as well.
        if (!(default_width_mm > 0) || !(units_per_mm > 0) || !std::isfinite(units_per_mm)) {
            return std::string("it has no default width; give one in the panel");
        }
        box.width = default_width_mm * units_per_mm;
    }
    if (placement.height) {
        box.height = *placement.height;
    } else {
        // Reached when the width is known but the height is not. With both sides given, the
        // background's size is not needed at all.
        if (!has_aspect) return std::string("its background has no size to take a height from");
        box.height = box.width * aspect;
    }
    // Catches an infinite default width and products too large for a double, so that a returned
    // box has finite sides.
    if (!std::isfinite(box.width) || !std::isfinite(box.height)) {
        return std::string("its size is out of range");
    }
    return box;
}

}  // namespace orvex::panel
