// The gauge test bench: a line-based script that places gauges, sets variables, clicks,
// and prints what the gauges show and send, one JSON line per query. A front end over the
// cockpit: it acts on the cockpit and prints the cockpit's view.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/cockpit/cockpit.h"
#include "host/core/cockpit/pilot_controls.h"
#include "host/front/bench/json_line.h"

namespace orvex {

class Bench {
public:
    // The bench records every play (sounds) through the cockpit's sound router. Notes that
    // are no answer (a named variable no gauge has asked for) go to `notes`, if any, so
    // that the answers stay as they are.
    Bench(std::ostream& out, Cockpit& cockpit, std::filesystem::path default_module,
          std::ostream* notes = nullptr);
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // A longer line ends the run with an error: the input is not a script.
    static constexpr size_t max_line_bytes = 64 * 1024;

    // Runs every line; 0 when all went well, 2 when any line failed.
    int run(std::istream& in);
    // One line; an error is printed as {"error":…,"line":N}.
    void run_line(std::string_view line, int line_number);

private:
    static bool read_line(std::istream& in, std::string& line);
    void report_error(const std::string& message, int line_number);
    using Words = std::vector<std::string>;
    struct Command;
    // Every command with its usage line and what runs it.
    static std::span<const Command> commands();
    void execute(const Words& words);
    // The commands, each named after its word.
    void run_module(const Words& words);
    void run_place(const Words& words);
    void run_connect(const Words& words);
    void run_update(const Words& words);
    void run_destroy(const Words& words);
    void run_set(const Words& words);
    void run_set_named(const Words& words);
    void run_get_named(const Words& words);
    void run_set_a(const Words& words);
    void run_fail(const Words& words);
    void run_key(const Words& words);
    void run_sound_device(const Words& words);
    void run_element(const Words& words);
    void run_click(const Words& words);  // press, release and click
    void run_hold(const Words& words);
    void run_drag(const Words& words);
    void run_tooltip(const Words& words);
    void run_events(const Words& words);
    void run_windows(const Words& words);
    void run_window(const Words& words);
    void run_sounds(const Words& words);
    void run_header(const Words& words);
    void run_catalogue(const Words& words);
    void run_sim(const Words& words);
    void run_elements(const Words& words);
    void run_mouse(const Words& words);
    LoadedModule& module();
    GaugeInstance& instance(std::string_view name);
    void print(const json::Value& object);
    // The core's pilot commands; a refusal fails the line.
    void act(const PilotAction& action);
    void act_on_source(std::string_view source);
    void print_element(const GaugeInstance& gauge, int level);
    void print_header(std::string_view name);
    void print_elements(const GaugeInstance& gauge);
    void print_mouse(const GaugeInstance& gauge);
    // Said once per name.
    void note_unknown_named(std::string_view name);

    std::ostream& out_;
    std::ostream* notes_;
    int line_number_ = 0;
    std::set<std::string, std::less<>> noted_named_;
    Cockpit& cockpit_;
    std::filesystem::path default_module_;
    LoadedModule* module_ = nullptr;
    std::optional<std::string> failed_module_;  // the last `module` that did not load
    bool failed_ = false;
};

// Splits a bench line into words: blanks separate, double quotes group, and a word that
// starts with '#' begins a comment. Throws on an unterminated quote.
std::vector<std::string> split_words(std::string_view line);

}  // namespace orvex
