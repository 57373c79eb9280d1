// The gauge test bench: a line-based script that places gauges, sets variables, clicks,
// and prints what the gauges show and send, one JSON line per query.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/gauge/gauge_instance.h"
#include "host/loader/host_window.h"
#include "host/loader/module_loader.h"
#include "host/loader/panel_services.h"
#include "host/resources/module_bitmaps.h"
#include "host/sim/simulation.h"

namespace orvex {

struct BenchOptions {
    std::filesystem::path default_module;
    double update_rate_hz = 18.0;
};

class Bench {
public:
    Bench(std::ostream& out, BenchOptions options);
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Runs every line; 0 when all went well, 2 when any line failed.
    int run(std::istream& in);
    // One line; an error is printed as {"error":…,"line":N}.
    void run_line(std::string_view line, int line_number);

private:
    struct Failure {
        std::string message;
    };

    void execute(const std::vector<std::string>& words);
    GaugeModule& module();
    GaugeInstance& instance(std::string_view name);
    std::optional<BitmapSize> bitmap_size(int32_t id);
    void print(const std::string& json_line);
    void print_element(const GaugeInstance& gauge, int level);
    void print_header(std::string_view name);
    void destroy_all();

    std::ostream& out_;
    BenchOptions options_;
    Simulation sim_;
    HostWindow window_;
    PanelServicesBinding services_;
    std::optional<GaugeModule> module_;
    std::vector<std::unique_ptr<GaugeInstance>> instances_;
    std::map<std::string, int, std::less<>> placed_count_;
    std::optional<ModuleBitmaps> bitmaps_;
    bool failed_ = false;
};

// Splits a bench line into words: blanks separate, double quotes group, and a word that
// starts with '#' begins a comment. Throws on an unterminated quote.
std::vector<std::string> split_words(std::string_view line);

}  // namespace orvex
