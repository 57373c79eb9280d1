// The test bench's commands.
#include "host/front/bench/bench.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <type_traits>
#include <variant>

#include "host/core/cockpit/pilot_controls.h"
#include "host/core/instance/gauge_outline.h"
#include "host/core/instance/mouse_flags.h"
#include "host/core/text/numbers.h"
#include "host/core/text/printable.h"

namespace orvex {

namespace {

// Runs a script line by line against a cockpit and answers with JSON objects on the output stream.
// Each line is split into words, the first word picks an entry from a command table, and the
// entry's usage text bounds the word count before its handler runs. A handler that cannot go on
// throws, and run_line turns the error into an answer with the line number; the script then
// continues. The commands share the cockpit, the current module and a failure mark that decides
// the exit code.
struct BenchError {
    std::string message;
};

// Never returns, which lets functions that answer a value end with a call to it.
[[noreturn]] void fail(std::string message) { throw BenchError{std::move(message)}; }

// The counts include the command word itself, so a command without arguments has least and most of
// 1.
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

// A hold's repeats and a drag's moves: no more than a script's update.
constexpr int32_t max_mouse_steps = 1000000;

// The caller picks the lower bound: a hold may have no repeats, but a drag needs at least one step
// because it divides by the number of steps.
int32_t read_mouse_steps(std::string_view word, int32_t least, std::string_view what) {
    const int32_t steps = read_whole_number(word);
    if (steps < least || steps > max_mouse_steps) {
        fail(std::string(what) + " must be " + std::to_string(least) + " to " +
             std::to_string(max_mouse_steps) + ", not " + std::to_string(steps));
    }
    return steps;
}

MouseButton mouse_button(std::string_view button) {
    if (button == "left") return MouseButton::left;
    if (button == "right") return MouseButton::right;
    fail("expected left or right, got '" + std::string(button) + "'");
}

// A list of the items' JSON, in order.
template <class Items, class Each>
json::Value list_of(const Items& items, Each&& each) {
    json::Value list = json::Value::array();
    for (const auto& item : items) list.push_back(each(item));
    return list;
}

// The recorded sound device and its log exist only where the host's platform lends the
// module its sound device; an answer made up without them would mislead.
void require_observed_plays_of(const SoundRouter& sound, std::string_view command) {
    if (!sound.observes_plays()) {
        fail(std::string(command) +
             ": the module plays through the system's own sound device here, which the "
             "host can neither choose nor watch");
    }
}

// The gauge name of an instance name: "Airspeed#2" is an Airspeed.
std::string_view gauge_of(std::string_view instance_name) {
    const size_t hash = instance_name.find('#');
    return hash == std::string_view::npos ? instance_name : instance_name.substr(0, hash);
}

}  // namespace

// Quotes and # have a meaning only where a word starts, so Airspeed#2 stays one word. The line
// place Airspeed#2 "a b" # note gives place, Airspeed#2 and a b.
std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            // There is no escape for a quote inside quotes. A pair with nothing between gives an
            // empty word, which still counts as an argument.
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) fail("unterminated quote");
            word = line.substr(i + 1, close - i - 1);
            // The closing quote ends the word even when no blank follows: "a"b is read as two
            // words.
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

Bench::Bench(std::ostream& out, Cockpit& cockpit, std::filesystem::path default_module,
             std::ostream* notes)
    : out_(out), notes_(notes), cockpit_(cockpit), default_module_(std::move(default_module)) {
    // Set before a script can place gauges, so that sound devices made for them are recorded
    // unless a script chooses otherwise.
    cockpit_.sound().route(SoundRoute::recorded_any);
}

// Lines are numbered from 1, blank ones and comments included. The result is 2 when an error was
// reported on the way and 0 otherwise; a failed command does not stop the script, an overlong line
// does.
int Bench::run(std::istream& in) {
    std::string line;
    int number = 0;
    while (read_line(in, line)) {
        ++number;
        // read_line gives a line past the limit only when it stopped in the middle of it; the rest
        // is still in the stream and would be taken for the next line.
        if (line.size() > max_line_bytes) {
            // What follows cannot be trusted to be the script's lines (a device, a binary).
            report_error("line longer than " + std::to_string(max_line_bytes) +
                             " bytes: the script stops here",
                         number);
            break;
        }
        run_line(line, number);
    }
    // Set by a failing stream and not by a plain end of input, so a script that simply ends is not
    // reported.
    if (in.bad()) report_error("the script could not be read to its end", number + 1);
    out_.flush();
    return failed_ ? 2 : 0;
}

// Gives the next line without its newline. A carriage return stays in the line, where split_words
// treats it as a blank. Exactly max_line_bytes are accepted; one more byte returns at once, and
// the caller knows the case by the size.
bool Bench::read_line(std::istream& in, std::string& line) {
    // Reads at most one byte past the limit, so an endless line costs no more memory.
    line.clear();
    char c = 0;
    bool any = false;
    while (in.get(c)) {
        any = true;
        if (c == '\n') return true;
        if (line.size() <= max_line_bytes) line.push_back(c);
        if (line.size() > max_line_bytes) return true;
    }
    // True for a last line that has no newline, false when there was nothing left to read.
    return any;
}

// Errors go to the same stream as answers, so they stand in order among them, and the mark set
// here is what run turns into its exit code.
void Bench::report_error(const std::string& message, int line_number) {
    failed_ = true;
    json::Value error;
    error["error"] = message;
    error["line"] = line_number;
    print(error);
}

void Bench::run_line(std::string_view line, int line_number) {
    // Kept for note_unknown_named, which is called from handlers that do not get the line number.
    line_number_ = line_number;
    try {
        const std::vector<std::string> words = split_words(line);
        // A blank line or a comment has no words and is passed over; execute relies on there being
        // at least one.
        if (!words.empty()) execute(words);
    } catch (const BenchError& error) {
        report_error(error.message, line_number);
    } catch (const HostError& error) {
        report_error(error.what(), line_number);
    }
}

// No flush per answer: run flushes once when the script ends.
void Bench::print(const json::Value& object) { out_ << json::line(object) << '\n'; }

// The module the script works on, loaded from the default path the first time a command needs one.
// The failed load is tested first: otherwise a command after a mistaken module line would quietly
// run against the default module.
LoadedModule& Bench::module() {
    if (module_ == nullptr && failed_module_) {
        fail("no module is loaded: module '" + printable(*failed_module_) + "' did not load");
    }
    if (module_ == nullptr) module_ = &cockpit_.module(default_module_);
    return *module_;
}

// Finds a placed gauge or fails the command, so callers need no null test. Handlers look the name
// up anew and keep no reference between lines.
GaugeInstance& Bench::instance(std::string_view name) {
    GaugeInstance* found = cockpit_.find(name);
    if (found == nullptr) fail("no placed gauge '" + std::string(name) + "'");
    return *found;
}

// A command's usage line names the command, then its words; a word in brackets may be left
// out. The line bounds how many words the command takes and is its message when they do not
// fit.
struct Bench::Command {
    std::string_view usage;
    void (Bench::*run)(const Words& words);

    // For a usage without a space, find gives npos and the name is the whole text.
    constexpr std::string_view name() const { return usage.substr(0, usage.find(' ')); }
    // Words are counted by spaces, so a usage must have single spaces between words and none
    // inside one. place GAUGE ["PARAMS"] has two spaces, hence at most three words.
    constexpr size_t most_words() const {
        return 1 + static_cast<size_t>(std::count(usage.begin(), usage.end(), ' '));
    }
    // Each opening bracket marks one word that may be missing: with one bracket, place needs at
    // least two of its three words.
    constexpr size_t least_words() const {
        return most_words() - static_cast<size_t>(std::count(usage.begin(), usage.end(), '['));
    }
};

std::span<const Bench::Command> Bench::commands() {
    // Static, because the span handed out refers to it after the function returns. One handler may
    // serve several entries and tell them apart by words[0], as press, release and click do.
    static constexpr Command table[] = {
        {"module PATH", &Bench::run_module},
        {"place GAUGE [\"PARAMS\"]", &Bench::run_place},
        {"connect", &Bench::run_connect},
        {"update [N]", &Bench::run_update},
        {"destroy GAUGE", &Bench::run_destroy},
        {"set VAR VALUE", &Bench::run_set},
        {"set-named NAME VALUE", &Bench::run_set_named},
        {"get-named NAME", &Bench::run_get_named},
        {"set-a \"NAME\" VALUE", &Bench::run_set_a},
        {"fail KEY on|off", &Bench::run_fail},
        {"key NAME", &Bench::run_key},
        {"sound-device pcm|any|none", &Bench::run_sound_device},
        {"element GAUGE LEVEL", &Bench::run_element},
        {"press GAUGE X Y left|right", &Bench::run_click},
        {"release GAUGE X Y left|right", &Bench::run_click},
        {"click GAUGE X Y left|right", &Bench::run_click},
        {"hold GAUGE X Y left|right N", &Bench::run_hold},
        {"drag GAUGE X0 Y0 X1 Y1 [STEPS]", &Bench::run_drag},
        {"tooltip GAUGE X Y", &Bench::run_tooltip},
        {"events", &Bench::run_events},
        {"windows", &Bench::run_windows},
        {"window IDENT open|closed", &Bench::run_window},
        {"sounds", &Bench::run_sounds},
        {"header GAUGE", &Bench::run_header},
        {"catalogue", &Bench::run_catalogue},
        {"sim on|off|hold", &Bench::run_sim},
        {"elements GAUGE", &Bench::run_elements},
        {"mouse GAUGE", &Bench::run_mouse},
    };
    return table;
}

void Bench::execute(const Words& words) {
    const std::string_view name = words[0];
    for (const Command& command : commands()) {
        // Names are compared whole, so set does not catch set-a or set-named.
        if (command.name() != name) continue;
        // Checked before the handler runs, so handlers read their required words without testing;
        // only bracketed ones need a look at words.size().
        expect_words(words, command.least_words(), command.most_words(), command.usage);
        (this->*command.run)(words);
        return;
    }
    fail("unknown command '" + std::string(name) + "'");
}

// The cockpit is emptied first, so gauges of the old module are gone even when the new one does
// not load. The path is recorded before the load, which may throw, and cleared only after it
// worked; a failure in between leaves the mark that module() looks for.
void Bench::run_module(const Words& words) {
    cockpit_.clear();
    module_ = nullptr;
    // Until another module loads, nothing falls back to the default one: the script meant
    // this one.
    failed_module_ = words[1];
    module_ = &cockpit_.module(words[1]);
    failed_module_.reset();
}

void Bench::run_place(const Words& words) {
    // This may be what loads the default module, when the script has named none. Parameters left
    // out are passed as an empty string.
    cockpit_.place(module(), words[1], words.size() > 2 ? words[2] : std::string());
}

void Bench::run_connect(const Words&) { cockpit_.connect(); }

void Bench::run_update(const Words& words) {
    // One update when no count is given; a count of 0 is accepted.
    cockpit_.update(words.size() > 1 ? read_update_count(words[1]) : 1);
}

void Bench::run_destroy(const Words& words) { cockpit_.destroy(words[1]); }

void Bench::run_set(const Words& words) {
    // Both words are read before the call, so a bad number leaves the variable as it was.
    cockpit_.sim().set_module_var(read_variable_number(words[1]), read_number(words[2]));
}

void Bench::run_set_named(const Words& words) {
    // Read before the note, so a line refused for its number does not also produce a note.
    const double value = read_number(words[2]);
    note_unknown_named(words[1]);
    cockpit_.sim().set_named_value(words[1], value);
}

void Bench::run_get_named(const Words& words) {
    note_unknown_named(words[1]);
    json::Value answer;
    answer["named"] = words[1];
    answer["value"] = json::number(cockpit_.sim().named_value(words[1]));
    print(answer);
}

void Bench::run_set_a(const Words& words) {
    cockpit_.sim().set_a_var(words[1], read_number(words[2]));
}

void Bench::run_fail(const Words& words) {
    // Reads the key first, so a key outside 1 to 255 is reported even when the last word is wrong
    // as well.
    const int32_t key = read_failure_key(words[1]);
    act({.control = PilotControl::failure, .on = parse_on_off(words[2]), .failure_key = key});
}

void Bench::run_key(const Words& words) {
    // Turns the key's name into the action it stands for, which then takes the same path through
    // act as a failure.
    const std::optional<PilotAction> action = pilot_key(words[1]);
    if (!action) fail("no such key '" + printable(words[1]) + "'");
    act(*action);
}

void Bench::run_sound_device(const Words& words) {
    // Comes before the word is looked at, so where plays cannot be observed even a valid choice is
    // refused.
    require_observed_plays_of(cockpit_.sound(), words[0]);
    // Devices made from now on use it; those already made keep theirs.
    if (words[1] == "pcm") {
        cockpit_.sound().route(SoundRoute::recorded_pcm);
    } else if (words[1] == "any") {
        cockpit_.sound().route(SoundRoute::recorded_any);
    } else if (words[1] == "none") {
        cockpit_.sound().route(SoundRoute::no_device);
    } else {
        fail("expected pcm, any or none, got '" + words[1] + "'");
    }
}

void Bench::run_element(const Words& words) {
    // A negative level parses here and is refused by print_element, which knows how many elements
    // there are.
    print_element(instance(words[1]), read_whole_number(words[2]));
}

// `press`, `release` and `click`.
void Bench::run_click(const Words& words) {
    // The gauge, the position and the button are all read before anything is sent, so a mistake in
    // the last word does not leave half a click behind.
    const std::string_view command = words[0];
    GaugeInstance& gauge = instance(words[1]);
    const int32_t x = read_whole_number(words[2]);
    const int32_t y = read_whole_number(words[3]);
    const bool left = mouse_button(words[4]) == MouseButton::left;
    // These send what the gauge declarations name left and right release, as they always
    // have, so that scripts written against them keep their results; `hold` and `drag`
    // deliver the mouse as the simulator does.
    if (command != "release") {
        // Sent for press and click; the release below is sent for release and click, so click is
        // the one that sends both, in this order.
        gauge.mouse(x, y, left ? mouse_flag::left_press : mouse_flag::right_press);
    }
    if (command != "press") gauge.mouse(x, y, left ? MOUSE_LEFT_RELEASE : MOUSE_RIGHT_RELEASE);
}

void Bench::run_hold(const Words& words) {
    GaugeInstance& gauge = instance(words[1]);
    const int32_t x = read_whole_number(words[2]);
    const int32_t y = read_whole_number(words[3]);
    const MouseButton button = mouse_button(words[4]);
    // Read before the press, so a bad count does not leave the button down. With 0 repeats the
    // hold is a press followed by a release.
    const int32_t repeats = read_mouse_steps(words[5], 0, "a hold's repeats");
    cockpit_.mouse_press(gauge, x, y, button);
    for (int32_t i = 0; i < repeats; ++i) cockpit_.mouse_repeat();
    cockpit_.mouse_release();
}

void Bench::run_drag(const Words& words) {
    GaugeInstance& gauge = instance(words[1]);
    // Held in 64 bits because the distance between two 32-bit coordinates can exceed 32 bits: from
    // -2147483648 to 2147483647 it is 4294967295.
    const int64_t x0 = read_whole_number(words[2]);
    const int64_t y0 = read_whole_number(words[3]);
    const int64_t x1 = read_whole_number(words[4]);
    const int64_t y1 = read_whole_number(words[5]);
    const int64_t steps = words.size() > 6 ? read_mouse_steps(words[6], 1, "a drag's steps") : 1;
    cockpit_.mouse_press(gauge, static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                         MouseButton::left);
    // Evenly along the line, each point rounded to the nearest pixel, the last the end.
    const auto along = [steps](int64_t from, int64_t to, int64_t step) {
        // From 10 to 20 in 4 steps the points are 12.5, 15, 17.5 and 20, sent as 13, 15, 18 and
        // 20: lround takes halves away from zero. Multiplying before dividing makes the last step
        // land exactly on the end.
        const double at = static_cast<double>(from) + static_cast<double>(to - from) *
                                                          static_cast<double>(step) /
                                                          static_cast<double>(steps);
        return static_cast<int32_t>(std::lround(at));
    };
    // Starts at 1 because the press already stands at the first point; with one step the mouse
    // jumps straight to the end.
    for (int64_t step = 1; step <= steps; ++step) {
        cockpit_.mouse_move(along(x0, x1, step), along(y0, y1, step));
    }
    cockpit_.mouse_release();
}

void Bench::run_tooltip(const Words& words) {
    const std::optional<std::string> text =
        instance(words[1]).tooltip(read_whole_number(words[2]), read_whole_number(words[3]));
    json::Value answer;
    // A place without a tooltip answers null, which keeps it apart from a tooltip with empty text.
    answer["tooltip"] = text ? json::Value(*text) : json::Value(nullptr);
    print(answer);
}

void Bench::run_events(const Words&) {
    json::Value answer;
    const auto taken = cockpit_.sim().take_key_events();
    // Each event becomes a pair of its id in hexadecimal and its value.
    answer["events"] = list_of(taken.entries, [](const KeyEvent& event) {
        return json::Value::array({json::hex(event.id), json::number(event.value)});
    });
    // Only the latest are kept between two `events`: say how many older ones went.
    if (taken.dropped != 0) answer["dropped"] = taken.dropped;
    print(answer);
}

void Bench::run_windows(const Words&) {
    json::Value answer;
    const auto taken = cockpit_.sim().take_window_calls();
    answer["windows"] = list_of(taken.entries, [](const WindowCall& call) {
        return json::Value::array({"toggle", json::number(call.window_id)});
    });
    if (taken.dropped != 0) answer["dropped"] = taken.dropped;
    // Which declared windows are open, by ident, once the script has declared any.
    if (!cockpit_.windows().empty()) {
        json::Value open = json::Value::array();
        for (const CockpitWindow& window : cockpit_.windows()) {
            // A window without an ident has nothing to be listed by and is left out, even when
            // open.
            if (window.open && window.config.ident) open.push_back(*window.config.ident);
        }
        answer["open"] = std::move(open);
    }
    print(answer);
}

void Bench::run_window(const Words& words) {
    // The ident and the state word are checked before the window is built, so a refused line adds
    // none.
    const int32_t ident = read_whole_number(words[1]);
    bool open = false;
    if (words[2] == "open") {
        open = true;
    } else if (words[2] != "closed") {
        fail("expected open or closed, got '" + words[2] + "'");
    }
    panel::PanelWindow config;
    // Numbered by how many windows there are already, from 0. The section pads it to two digits:
    // the first is Window00, the tenth Window09 and the eleventh Window10.
    config.number = static_cast<int>(cockpit_.windows().size());
    config.section =
        "Window" + std::string(config.number < 10 ? "0" : "") + std::to_string(config.number);
    config.ident = ident;
    config.visible = open;
    cockpit_.add_window(std::move(config));
}

void Bench::run_sounds(const Words& words) {
    // Without this, an empty list would look like silence where plays are merely not seen.
    require_observed_plays_of(cockpit_.sound(), words[0]);
    json::Value answer;
    answer["sounds"] = list_of(cockpit_.sound().take_plays(), [](const RecordedPlay& play) {
        json::Value item;
        item["gauge"] = play.gauge;
        item["resource"] = play.resource_id;
        return item;
    });
    print(answer);
}

// Takes a name and not a placed gauge: the header is read from the module, so the gauge need not
// be placed.
void Bench::run_header(const Words& words) { print_header(words[1]); }

void Bench::run_catalogue(const Words&) {
    json::Value answer;
    answer["catalogue"] = module().module.gauge_names();
    print(answer);
}

void Bench::run_sim(const Words& words) {
    // Held, the model derives every variable from the aircraft's state at each update and
    // moves nothing, so what a set put there stays.
    const bool hold = words[1] == "hold";
    const bool on = hold || parse_on_off(words[1]);
    // Throws when the source is refused, and the held state then stays as it was. On success
    // set_held gets false for on and off, so either of them ends an earlier hold.
    act_on_source(on ? "builtin" : "none");
    cockpit_.sim().set_held(hold);
}

void Bench::run_elements(const Words& words) { print_elements(instance(words[1])); }

void Bench::run_mouse(const Words& words) { print_mouse(instance(words[1])); }

void Bench::act(const PilotAction& action) {
    // The outcome tests false when the action was refused; its reason then becomes the line's
    // error.
    if (const PilotOutcome done = apply_pilot_action(cockpit_, action); !done) fail(done.refused);
}

void Bench::act_on_source(std::string_view source) {
    if (const PilotOutcome done = choose_source(cockpit_, source); !done) fail(done.refused);
}

void Bench::print_element(const GaugeInstance& gauge, int level) {
    const std::span<const ElementView> view = gauge.view();
    // Levels run from 0 to one below the size: with three elements 3 is refused, and with none
    // even 0 is.
    if (level < 0 || static_cast<size_t>(level) >= view.size()) {
        fail("gauge '" + gauge.name() + "' has no element at level " + std::to_string(level) +
             " (it has " + std::to_string(view.size()) + ")");
    }
    const ElementView& element = view[static_cast<size_t>(level)];
    json::Value object;
    object["gauge"] = gauge.name();
    object["level"] = level;
    object["kind"] = kind_name(element.kind());
    object["flags"] = json::hex(element.flags);
    object["drawn"] = element.drawn;
    // Adds the fields of the element's own kind to the shared ones above. The branch is picked at
    // compile time per view type; a type without a branch here prints the shared fields only, so a
    // new kind with values of its own needs one.
    std::visit(
        [&object](const auto& shown) {
            using Shown = std::decay_t<decltype(shown)>;
            if constexpr (std::is_same_v<Shown, NeedleView>) {
                object["value"] = json::number(shown.value);
                object["angle"] = json::number(shown.angle_deg);
            } else if constexpr (std::is_same_v<Shown, IconView>) {
                object["value"] = json::number(shown.value);
                object["icon"] = shown.icon;
                // An icon may have no bitmap to show at its present value; null says so.
                object["bitmap"] = shown.bitmap ? json::Value(*shown.bitmap) : json::Value(nullptr);
            } else if constexpr (std::is_same_v<Shown, StringView>) {
                object["text"] = shown.text;
                object["value"] = json::number(shown.value);
            } else if constexpr (std::is_same_v<Shown, SliderView>) {
                object["x"] = json::number(shown.x);
                object["y"] = json::number(shown.y);
                object["dx"] = json::number(shown.dx);
                object["dy"] = json::number(shown.dy);
            } else if constexpr (std::is_same_v<Shown, MovingView>) {
                object["x"] = json::number(shown.x);
                object["y"] = json::number(shown.y);
                object["offset"] = json::Value::array(
                    {json::number(shown.offset.x), json::number(shown.offset.y)});
            } else if constexpr (std::is_same_v<Shown, SpriteView>) {
                object["x"] = json::number(shown.x);
                object["y"] = json::number(shown.y);
                object["rotation"] = json::number(shown.rotation);
            }
        },
        element.shows);
    print(object);
}

namespace {

json::Value pair_of(double a, double b) {
    return json::Value::array({json::number(a), json::number(b)});
}

}  // namespace

// Lists what the gauge declares, from its header and the bitmaps of the current module, whereas
// print_element shows the present state from the view.
void Bench::print_elements(const GaugeInstance& gauge) {
    json::Value list = json::Value::array();
    for (const ElementOutline& element : element_outlines(*gauge.header(), &module().bitmaps)) {
        json::Value item;
        item["level"] = element.level;
        item["kind"] = kind_name(element.kind);
        if (element.kind != ElementKind::string) item["bitmap"] = element.bitmap;
        // The second bitmap is read without a test, so element_outlines has to supply one for
        // moving elements and sprites. Its key tells its role: window for the first, mask for the
        // second.
        if (element.kind == ElementKind::moving) item["window"] = *element.second_bitmap;
        if (element.kind == ElementKind::sprite) item["mask"] = *element.second_bitmap;
        if (element.kind == ElementKind::icon) item["icons"] = element.icons;
        if (element.kind == ElementKind::needle) {
            // A needle turns about a point, so it gets the pivot on the gauge and the pivot within
            // its bitmap in place of a box.
            item["pivot"] = pair_of(element.at.x, element.at.y);
            item["bitmap_pivot"] = pair_of(element.bitmap_pivot.x, element.bitmap_pivot.y);
            item["size"] = element.size ? pair_of(element.size->width, element.size->height)
                                        : json::Value(nullptr);
        } else {
            // Four numbers: x, y, width and height. Without a size the whole box is null, position
            // included.
            item["box"] =
                element.size
                    ? json::Value::array({json::number(element.at.x), json::number(element.at.y),
                                          element.size->width, element.size->height})
                    : json::Value(nullptr);
        }
        item["flags"] = json::hex(element.flags);
        list.push_back(std::move(item));
    }
    json::Value answer;
    answer["gauge"] = gauge.name();
    answer["elements"] = std::move(list);
    print(answer);
}

// Prints the gauge's mouse records in one flat list, in the order mouse_outline gives them; the
// level is printed with each, as the nesting is not otherwise shown.
void Bench::print_mouse(const GaugeInstance& gauge) {
    json::Value list = json::Value::array();
    for (const MouseOutline& record : mouse_outline(*gauge.header())) {
        json::Value item;
        item["level"] = record.level;
        switch (record.kind) {
            case MouseRecordKind::parent:
                item["kind"] = "parent";
                item["box"] = json::Value::array({record.x, record.y, record.width, record.height});
                // A zero help id is left out here, as a zero event and an absent callback are
                // below, so a missing key means none.
                if (record.help_id != 0) item["help_id"] = json::hex(record.help_id);
                break;
            case MouseRecordKind::child:
                item["kind"] = "child";
                item["box"] = json::Value::array({record.x, record.y, record.width, record.height});
                item["cursor"] = cursor_name(record.cursor);
                item["flags"] = json::hex(record.flags);
                if (record.event != 0) item["event"] = json::hex(record.event);
                if (record.callback) item["callback"] = true;
                break;
            case MouseRecordKind::tooltip:
                item["kind"] = "tooltip";
                // A tooltip with text of its own prints it with its arguments; one without prints
                // its help id instead, even when that is 0.
                if (record.text) {
                    item["text"] = *record.text;
                    item["arguments"] = record.arguments;
                } else {
                    item["help_id"] = json::hex(record.help_id);
                }
                break;
        }
        list.push_back(std::move(item));
    }
    json::Value answer;
    answer["gauge"] = gauge.name();
    answer["mouse"] = std::move(list);
    print(answer);
}

// Writes a hint to the notes stream, when there is one, about a name that has not been asked for.
// It is not an error: the answers and the exit code stay the same and the command goes on.
void Bench::note_unknown_named(std::string_view name) {
    if (notes_ == nullptr || cockpit_.sim().named_variable_known(name)) return;
    // emplace reports false for a name already in the set, so a script that sets the same name a
    // thousand times gets one note.
    if (!noted_named_.emplace(name).second) return;
    // A gauge asks for its names when placed or connected: a script may set one first.
    *notes_ << "orvex-panel: script line " << line_number_ << ": no gauge has asked for the "
            << "named variable '" << printable(name) << "' yet (a misspelt name is one no "
            << "gauge reads)\n";
}

void Bench::print_header(std::string_view name) {
    // A #2 at the end is dropped first, since the module knows gauges by their own names and not
    // by instance.
    const std::optional<GaugeHeaderSummary> header = module().module.summary(gauge_of(name));
    if (!header) {
        fail("module '" + module().module.path().string() + "' has no gauge '" + std::string(name) +
             "'");
    }
    // Writes a missing value as null, so the answer has the same keys for each gauge.
    const auto optional = [](const auto& value) {
        return value ? json::Value(*value) : json::Value(nullptr);
    };
    json::Value object;
    object["name"] = header->name;
    object["width_mm"] = json::number(header->width_mm);
    object["user_data"] = header->user_data;
    object["root_bitmap"] = optional(header->root_bitmap);
    object["help_id"] = optional(header->help_id);
    object["font"] = optional(header->font);
    // Written apart from the others because the colour is shown in hexadecimal.
    object["text_colour"] =
        header->text_colour ? json::Value(json::hex(*header->text_colour)) : json::Value(nullptr);
    print(object);
}

}  // namespace orvex
