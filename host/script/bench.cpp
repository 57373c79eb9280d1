// The test bench's commands.
#include "host/script/bench.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "geometry/needle.h"
#include "host/script/json_line.h"
#include "host/text/cp1252.h"
#include "platform/posix/host_platform.h"

namespace orvex {

namespace {

// Runs a line-based command script against one gauge module and a simulation, and answers queries
// with one JSON object per line. run() feeds each line to run_line(), which splits it into words
// and passes them to execute(), where the command is chosen. Helpers report a bad line by throwing
// this type through fail(); run_line() turns it, or a HostError from loading, into an error object
// with the line number, and the script goes on. Placed instances depend on the loaded module, so
// they are removed before it is replaced.
struct BenchError {
    std::string message;
};

// Being noreturn, it lets functions such as parse_on_off() and mouse_flag() end with a call to it
// and no return value.
[[noreturn]] void fail(std::string message) { throw BenchError{std::move(message)}; }

double parse_number(std::string_view word) {
    std::string_view digits = word;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // from_chars takes neither a sign for an unsigned value nor the 0x prefix, so both are
    // stripped here and the sign is put back afterwards: "-0x10" gives -16. A bare "0x" is too
    // short for this branch and fails as a decimal.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        uint64_t value = 0;
        const auto* end = digits.data() + digits.size();
        const auto result = std::from_chars(digits.data() + 2, end, value, 16);
        // Trailing characters leave ptr short of end, and values beyond 32 bits are refused.
        if (result.ec != std::errc() || result.ptr != end || value > 0xffffffffu) {
            fail("not a number: '" + std::string(word) + "'");
        }
        const double magnitude = static_cast<double>(value);
        return negative ? -magnitude : magnitude;
    }
    double value = 0;
    const auto* end = word.data() + word.size();
    // from_chars accepts a leading minus but not a plus, so only the plus is skipped.
    const auto* start = word.data() + (!word.empty() && word.front() == '+' ? 1 : 0);
    const auto result = std::from_chars(start, end, value);
    // from_chars also reads "inf" and "nan", which the finite test turns away.
    if (word.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        fail("not a number: '" + std::string(word) + "'");
    }
    return value;
}

// Goes through double, which holds every 32-bit integer exactly, so "0x10" and "1e3" are accepted
// as 16 and 1000. The range is tested before the cast because converting an out-of-range double is
// undefined; "0xffffffff" is therefore refused.
int32_t parse_int(std::string_view word) {
    const double value = parse_number(word);
    if (value != std::trunc(value) || value < -2147483648.0 || value > 2147483647.0) {
        fail("not a whole number: '" + std::string(word) + "'");
    }
    return static_cast<int32_t>(value);
}

// The limits count the command word itself, so a command with one argument asks for 2.
void expect_words(const std::vector<std::string>& words, size_t least, size_t most,
                  std::string_view usage) {
    if (words.size() < least || words.size() > most) {
        fail("usage: " + std::string(usage));
    }
}

bool parse_on_off(std::string_view word) {
    if (word == "on") return true;
    if (word == "off") return false;
    fail("expected on or off, got '" + std::string(word) + "'");
}

uint32_t mouse_flag(std::string_view button, bool press) {
    if (button == "left") return press ? MOUSE_LEFT_SINGLE : MOUSE_LEFT_RELEASE;
    if (button == "right") return press ? MOUSE_RIGHT_SINGLE : MOUSE_RIGHT_RELEASE;
    fail("expected left or right, got '" + std::string(button) + "'");
}

// The gauge name of an instance name: "Airspeed#2" is an Airspeed.
std::string_view gauge_of(std::string_view instance_name) {
    const size_t hash = instance_name.find('#');
    return hash == std::string_view::npos ? instance_name : instance_name.substr(0, hash);
}

}  // namespace

std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // Starts a comment only where a word would begin; "Airspeed#2" stays whole because the
        // unquoted loop below takes '#' as an ordinary character.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            // There are no escapes inside quotes: the next quote mark closes the word. An empty
            // pair still yields a word, so an empty argument can be given.
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) fail("unterminated quote");
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '\n') {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

Bench::Bench(std::ostream& out, BenchOptions options)
    : out_(out), options_(std::move(options)), services_(sim_) {
    // The bench records every play and opens no speakers.
    platform_sound_select_output(PLATFORM_SOUND_OUTPUT_RECORDED_ANY);
}

// Runs before any member is destroyed, so the module and the simulation still exist when the
// instances go, whatever order the members are declared in.
Bench::~Bench() { destroy_all(); }

void Bench::destroy_all() {
    // Removal in reverse placing order, each instance's service 12 while the module lives.
    while (!instances_.empty()) instances_.pop_back();
    // Numbering starts again, so the next Airspeed placed is "Airspeed" and not "Airspeed#2".
    placed_count_.clear();
}

// Blank and comment lines count towards the line numbers, which start at 1. A failed line does not
// stop the script but makes the result 2.
int Bench::run(std::istream& in) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) run_line(line, ++number);
    out_.flush();
    return failed_ ? 2 : 0;
}

void Bench::run_line(std::string_view line, int line_number) {
    try {
        // Splitting belongs inside the try, since an unterminated quote fails there.
        const std::vector<std::string> words = split_words(line);
        if (!words.empty()) execute(words);
    } catch (const BenchError& error) {
        failed_ = true;
        print(json::Object().str("error", error.message).num("line", line_number).done());
    } catch (const HostError& error) {
        failed_ = true;
        print(json::Object().str("error", error.what()).num("line", line_number).done());
    }
}

void Bench::print(const std::string& json_line) { out_ << json_line << '\n'; }

GaugeModule& Bench::module() {
    // The default module is loaded by the first command that needs one, so a script that begins
    // with "module" never loads it.
    if (!module_) module_.emplace(options_.default_module, services_.table());
    return *module_;
}

// Matches the full instance name, suffix included, so "Airspeed" finds only the one without a
// number.
GaugeInstance& Bench::instance(std::string_view name) {
    for (const auto& placed : instances_) {
        if (placed->name() == name) return *placed;
    }
    fail("no placed gauge '" + std::string(name) + "'");
}

std::optional<BitmapSize> Bench::bitmap_size(int32_t id) {
    // Tests module_ directly rather than calling module(), so asking for a size never triggers a
    // load.
    if (!module_) return std::nullopt;
    // The cache keeps a pointer to this module's resource directory, which is why the "module"
    // command resets it before unloading.
    if (!bitmaps_) bitmaps_.emplace(module_->resources(), module_->path().filename().string());
    return bitmaps_->size(id);
}

void Bench::execute(const std::vector<std::string>& words) {
    const std::string_view command = words[0];
    if (command == "module") {
        expect_words(words, 2, 2, "module PATH");
        // Instances were built from headers inside the library and bitmaps_ points to its
        // resources, so both go while it is still mapped.
        destroy_all();
        bitmaps_.reset();
        module_.reset();
        // If this load throws, module_ stays empty and the next command that needs a module loads
        // the default one.
        module_.emplace(words[1], services_.table());
    } else if (command == "place") {
        expect_words(words, 2, 3, "place GAUGE [\"PARAMS\"]");
        GAUGEHDR* header = module().find_gauge(words[1]);
        if (header == nullptr) {
            fail("module '" + module().path().string() + "' has no gauge '" + words[1] + "'");
        }
        // "destroy" does not lower the count, so a name is not handed out twice under one module:
        // after placing two Airspeeds and destroying one, the next is "Airspeed#3".
        const int count = ++placed_count_[words[1]];
        const std::string name = count == 1 ? words[1] : words[1] + "#" + std::to_string(count);
        // The lambda captures this, so the bench must stay at the same address while instances
        // exist.
        instances_.push_back(std::make_unique<GaugeInstance>(
            header, name, words.size() > 2 ? words[2] : std::string(), module().handle(), sim_,
            [this](int32_t id) { return bitmap_size(id); }));
    } else if (command == "connect") {
        expect_words(words, 1, 1, "connect");
        for (const auto& placed : instances_) placed->connect();
    } else if (command == "update") {
        expect_words(words, 1, 2, "update [N]");
        const int32_t count = words.size() > 1 ? parse_int(words[1]) : 1;
        if (count < 0) fail("update count must not be negative");
        for (int32_t i = 0; i < count; ++i) {
            // The simulation steps once and then all gauges update, so they read the same moment.
            // At a rate of 20 Hz, "update 20" makes twenty steps of 0.05 s, one second in all.
            sim_.step(1.0 / options_.update_rate_hz);
            for (const auto& placed : instances_) placed->update();
        }
    } else if (command == "destroy") {
        expect_words(words, 2, 2, "destroy GAUGE");
        for (auto it = instances_.begin(); it != instances_.end(); ++it) {
            if ((*it)->name() == words[1]) {
                // erase() invalidates the iterator, so the command returns at once; the failure
                // below is reached only when no name matched.
                instances_.erase(it);
                return;
            }
        }
        fail("no placed gauge '" + words[1] + "'");
    } else if (command == "set") {
        expect_words(words, 3, 3, "set VAR VALUE");
        // Both words are parsed before the call, so a bad value leaves the simulation unchanged.
        sim_.set_module_var(parse_int(words[1]), parse_number(words[2]));
    } else if (command == "set-named") {
        expect_words(words, 3, 3, "set-named NAME VALUE");
        sim_.set_named_value(words[1], parse_number(words[2]));
    } else if (command == "get-named") {
        expect_words(words, 2, 2, "get-named NAME");
        print(json::Object().str("named", words[1]).num("value", sim_.named_value(words[1])).done());
    } else if (command == "set-a") {
        expect_words(words, 3, 3, "set-a \"NAME\" VALUE");
        sim_.set_a_var(words[1], parse_number(words[2]));
    } else if (command == "fail") {
        expect_words(words, 3, 3, "fail KEY on|off");
        sim_.set_failure(parse_int(words[1]), parse_on_off(words[2]));
    } else if (command == "sound-device") {
        expect_words(words, 2, 2, "sound-device pcm|any|none");
        // Devices made from now on use it; those already made keep theirs.
        if (words[1] == "pcm") {
            platform_sound_select_output(PLATFORM_SOUND_OUTPUT_RECORDED_PCM);
        } else if (words[1] == "any") {
            platform_sound_select_output(PLATFORM_SOUND_OUTPUT_RECORDED_ANY);
        } else if (words[1] == "none") {
            platform_sound_select_output(PLATFORM_SOUND_OUTPUT_NONE);
        } else {
            fail("expected pcm, any or none, got '" + words[1] + "'");
        }
    } else if (command == "element") {
        expect_words(words, 3, 3, "element GAUGE LEVEL");
        print_element(instance(words[1]), parse_int(words[2]));
    } else if (command == "press" || command == "release" || command == "click") {
        expect_words(words, 5, 5, std::string(command) + " GAUGE X Y left|right");
        GaugeInstance& gauge = instance(words[1]);
        const int32_t x = parse_int(words[2]);
        const int32_t y = parse_int(words[3]);
        // A click passes both tests and sends the press and then the release at the same point. An
        // unknown button fails while the event is being built, before the gauge sees anything.
        if (command != "release") gauge.mouse({x, y, mouse_flag(words[4], true)});
        if (command != "press") gauge.mouse({x, y, mouse_flag(words[4], false)});
    } else if (command == "tooltip") {
        expect_words(words, 4, 4, "tooltip GAUGE X Y");
        const std::optional<std::string> text =
            instance(words[1]).tooltip(parse_int(words[2]), parse_int(words[3]));
        // raw() is used so that a missing tooltip appears as a JSON null and not as the string
        // "null".
        print(json::Object().raw("tooltip", text ? json::quote(*text) : "null").done());
    } else if (command == "events") {
        expect_words(words, 1, 1, "events");
        std::string list = "[";
        for (const KeyEvent& event : sim_.take_key_events()) {
            // The list starts as "[", so a length above 1 means an entry is already there and a
            // comma is due.
            if (list.size() > 1) list += ',';
            list += "[" + json::hex(event.id) + "," + json::number(event.value) + "]";
        }
        print(json::Object().raw("events", list + "]").done());
    } else if (command == "windows") {
        expect_words(words, 1, 1, "windows");
        std::string list = "[";
        for (const WindowCall& call : sim_.take_window_calls()) {
            if (list.size() > 1) list += ',';
            list += "[" + json::quote("toggle") + "," + json::number(call.window_id) + "]";
        }
        print(json::Object().raw("windows", list + "]").done());
    } else if (command == "sounds") {
        expect_words(words, 1, 1, "sounds");
        std::string list = "[";
        std::vector<PLATFORM_RECORDED_PLAY> plays(platform_sound_recorded_play_count());
        // Cut to the number taken, so the list holds no blank entries.
        plays.resize(platform_sound_take_recorded_plays(plays.data(), plays.size()));
        for (const PLATFORM_RECORDED_PLAY& play : plays) {
            if (list.size() > 1) list += ',';
            list += json::Object()
                        .str("gauge", std::string_view(play.gauge, strnlen(play.gauge, sizeof play.gauge)))
                        .num("resource", play.resource_id)
                        .done();
        }
        print(json::Object().raw("sounds", list + "]").done());
    } else if (command == "header") {
        expect_words(words, 2, 2, "header GAUGE");
        print_header(words[1]);
    } else if (command == "catalogue") {
        expect_words(words, 1, 1, "catalogue");
        std::string list = "[";
        for (const GAUGEHDR* header : module().gauges()) {
            if (list.size() > 1) list += ',';
            list += json::quote(cp1252_to_utf8(header->gauge_name));
        }
        print(json::Object().raw("catalogue", list + "]").done());
    } else if (command == "sim") {
        expect_words(words, 2, 2, "sim on|off");
        sim_.set_running(parse_on_off(words[1]));
    } else {
        fail("unknown command '" + std::string(command) + "'");
    }
}

void Bench::print_element(const GaugeInstance& gauge, int level) {
    const auto& elements = gauge.elements();
    // The sign is tested first, because a negative level cast to size_t would become huge. Levels
    // count from 0, so three elements allow 0 to 2.
    if (level < 0 || static_cast<size_t>(level) >= elements.size()) {
        fail("gauge '" + gauge.name() + "' has no element at level " + std::to_string(level) +
             " (it has " + std::to_string(elements.size()) + ")");
    }
    const ElementState& state = elements[static_cast<size_t>(level)];
    json::Object object;
    object.str("gauge", gauge.name())
        .num("level", level)
        .str("kind", kind_name(state.kind))
        .raw("flags", json::hex(state.flags))
        .boolean("drawn", state.drawn);
    // The fields printed above are common to all kinds; each case adds those that have a meaning
    // for its own.
    switch (state.kind) {
        case ElementKind::static_image: break;
        case ElementKind::needle:
            object.num("value", state.value).num("angle", normalized_deg(state.angle_deg));
            break;
        case ElementKind::icon:
            object.num("value", state.value).num("icon", state.icon);
            // An icon that currently has no bitmap is printed as null.
            object.raw("bitmap", state.bitmap ? json::number(*state.bitmap) : "null");
            break;
        case ElementKind::string: object.str("text", state.text).num("value", state.value); break;
        case ElementKind::slider:
            object.num("x", state.x).num("y", state.y).num("dx", state.dx).num("dy", state.dy);
            break;
        case ElementKind::moving:
            object.num("x", state.x).num("y", state.y);
            // The same dx and dy that a slider prints as separate fields appear here as one
            // two-number array.
            object.raw("offset", "[" + json::number(state.dx) + "," + json::number(state.dy) + "]");
            break;
        case ElementKind::sprite:
            object.num("x", state.x).num("y", state.y).num("rotation", state.rotation);
            break;
    }
    print(object.done());
}

void Bench::print_header(std::string_view name) {
    // Any "#2" suffix is dropped and the header comes from the module's list, so the gauge need
    // not be placed.
    GAUGEHDR* header = module().find_gauge(gauge_of(name));
    if (header == nullptr) {
        fail("module '" + module().path().string() + "' has no gauge '" + std::string(name) + "'");
    }
    // Font and colour of the first string element, if any.
    const ELEMENT_STRING_REC* first_string = nullptr;
    // Each round looks at the head of a list and then moves down to that element's children,
    // ending at a null or empty list.
    for (ELEMENT_HEADER** list = header->elements_list; list != nullptr && *list != nullptr;) {
        ELEMENT_HEADER* element = *list;
        if (element->kind == ELEMENT_STRING) {
            // The cast relies on kind, which has just been checked, to tell which record the
            // header belongs to.
            first_string = reinterpret_cast<const ELEMENT_STRING_REC*>(element);
            break;
        }
        list = element->children;
    }
    const ELEMENT_HEADER* root =
        header->elements_list != nullptr ? header->elements_list[0] : nullptr;
    // A gauge without mouse rectangles and one whose first rectangle has help id 0 both print
    // null.
    const uint32_t help_id = header->mouse_rect != nullptr ? header->mouse_rect[0].help_id : 0;
    json::Object object;
    object.str("name", cp1252_to_utf8(header->gauge_name))
        .num("width_mm", header->size_x_mm)
        .num("user_data", header->user_data)
        .raw("root_bitmap", root != nullptr ? json::number(root->resource_id) : "null")
        .raw("help_id", help_id != 0 ? json::number(help_id) : "null");
    // The colour is printed only together with a font face; without one, both are null.
    if (first_string != nullptr && first_string->font_face != nullptr) {
        object.str("font", cp1252_to_utf8(first_string->font_face))
            .raw("text_colour", json::hex(first_string->fg_color));
    } else {
        object.raw("font", "null").raw("text_colour", "null");
    }
    print(object.done());
}

}  // namespace orvex
