// orvex-panel: the panel host's command line.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "host/core/cockpit.h"
#include "host/draw/snapshot.h"
#include "host/posix/posix_seams.h"
#include "host/resources/module_resources.h"
#include "host/script/bench.h"

namespace {

// The platform seams every subcommand's cockpit stands on.
struct Seams {
    std::unique_ptr<orvex::ModuleLoader> loader = orvex::make_dlopen_loader();
    // Null until main fills it. Every subcommand dereferences it to build its cockpit, info
    // included, so it has to be set before any of them runs.
    std::unique_ptr<orvex::SoundRouter> sound;
};

// Taking the diagnostics empties the cockpit's list, so a second call prints only what came up
// since the first, as run_render relies on. They go to standard error, apart from the results on
// standard output.
void print_diagnostics(orvex::Cockpit& cockpit) {
    for (const auto& diagnostic : cockpit.take_diagnostics()) {
        std::cerr << orvex::panel::to_string(diagnostic) << '\n';
    }
}

// Returns the bench's own status, or 2 when the script file cannot be opened. The bench works on
// the cockpit, so the cockpit is built first and destroyed last.
int run_script(Seams& seams, const std::string& file, const std::string& module, double rate_hz) {
    orvex::Cockpit cockpit(*seams.loader, *seams.sound, rate_hz);
    orvex::Bench bench(std::cout, cockpit,
                       module.empty() ? orvex::default_module_path() : std::filesystem::path(module));
    int status = 0;
    if (file.empty() || file == "-") {
        status = bench.run(std::cin);
    } else {
        std::ifstream in(file);
        if (!in) {
            std::cerr << "orvex-panel: cannot open script '" << file << "'\n";
            return 2;
        }
        status = bench.run(in);
    }
    print_diagnostics(cockpit);
    return status;
}

struct RenderArguments {
    std::string panel;
    std::string out;
    std::vector<std::string> sets;
    std::vector<int> failures;
    int updates = 1;
    bool night = false;
    std::string window = "all";
    double scale = 1.0;
    double rate_hz = 18.0;
};

// VAR=VALUE: a module variable by number.
std::pair<int32_t, double> parse_set(const std::string& text) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) throw orvex::HostError("--set '" + text + "': expected VAR=VALUE");
    try {
        size_t used = 0;
        // Base 0 lets the number's prefix choose its base: "0x10=2.5" gives variable 16 and value
        // 2.5, and "010=1" gives variable 8.
        const int var = std::stoi(text.substr(0, equals), &used, 0);
        // stoi stops at the first character it cannot use, so the count it read must reach the
        // equals sign: "12a=3" reads 2 characters where the sign stands at 3, and is refused.
        if (used != equals) throw std::invalid_argument("var");
        const std::string value_text = text.substr(equals + 1);
        const double value = std::stod(value_text, &used);
        if (used != value_text.size()) throw std::invalid_argument("value");
        return {var, value};
    } catch (const std::logic_error&) {
        // logic_error is the base of both invalid_argument and out_of_range, so text that is no
        // number, a number too large and the two throws above all end here.
        throw orvex::HostError("--set '" + text + "': expected a variable number and a number");
    }
}

// Settings and failures go in after the panel is loaded and before connect, because a gauge may
// read variables once, at connect, as Engine_On does with the tank capacities.
int run_render(Seams& seams, const RenderArguments& args) {
    orvex::Cockpit cockpit(*seams.loader, *seams.sound, args.rate_hz);
    cockpit.sound().route(orvex::SoundRoute::live);
    cockpit.load_panel(args.panel, orvex::default_module_path().parent_path());
    // Printed now rather than only at the end: a bad --set or --window throws past the second
    // call, and the panel's problems would be lost.
    print_diagnostics(cockpit);
    for (const std::string& set : args.sets) {
        const auto [var, value] = parse_set(set);
        cockpit.sim().set_module_var(var, value);
    }
    for (const int key : args.failures) cockpit.sim().set_failure(key, true);
    cockpit.connect();
    cockpit.update(args.updates);
    orvex::SnapshotOptions options;
    options.scale = args.scale;
    options.lighting = args.night ? orvex::Lighting::night : orvex::Lighting::day;
    // "all" leaves options.window as it was built. A number is read here in base 10, and only
    // after the updates have run, so a bad one is reported late.
    if (args.window != "all") {
        try {
            size_t used = 0;
            options.window = std::stoi(args.window, &used);
            if (used != args.window.size()) throw std::invalid_argument("window");
        } catch (const std::logic_error&) {
            throw orvex::HostError("--window '" + args.window + "': expected a number or all");
        }
    }
    orvex::write_snapshot(cockpit, options, args.out);
    print_diagnostics(cockpit);
    std::cout << args.out << '\n';
    return 0;
}

int run_info(Seams& seams, const std::string& module_path) {
    orvex::Cockpit cockpit(*seams.loader, *seams.sound);
    const orvex::GaugeModule& module = cockpit.module(module_path).module;
    const auto resources = module.resources().list();
    std::cout << "module " << module.path().string() << '\n';
    for (const auto& resource : resources) {
        if (resource.type_id != orvex::resource_type_version) continue;
        const auto version = orvex::parse_version_block(resource.bytes, resource.label());
        std::cout << "version " << orvex::version_text(version.fixed_file_version) << " (file "
                  << version.file_version << ", product " << version.product_version << ")\n";
        for (const auto& [key, value] : version.strings) {
            std::cout << "  " << key << ": " << value << '\n';
        }
    }
    const std::vector<std::string> names = module.gauge_names();
    std::cout << "gauges " << names.size() << '\n';
    for (size_t i = 0; i < names.size(); ++i) {
        std::cout << "  " << (i + 1) << ' ' << names[i] << ' ' << module.summary(names[i])->width_mm
                  << " mm\n";
    }
    std::cout << "resources " << resources.size() << '\n';
    for (const auto& resource : resources) {
        std::cout << "  " << resource.label() << " language " << resource.language << ' '
                  << resource.bytes.size() << " bytes\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"orvex-panel: loads gauge modules, runs and shows their gauges"};
    // Exactly one subcommand must be given; CLI11 refuses none or two, so one of the three tests
    // at the end of main holds.
    app.require_subcommand(1);

    // Whether the gauges' sounds are heard. Unset, the bench and snapshots are silent (the
    // bench still records every play for `sounds`), so that tests and pictures do not
    // depend on the machine's speakers; set, it holds for every subcommand.
    std::string sound_setting;
    app.add_option("--sound", sound_setting,
                   "speakers or none: whether sounds are heard (default: none for script and "
                   "render)")
        ->check(CLI::IsMember({"speakers", "none"}));

    // CLI11 keeps references to these variables and fills them during the parse, so they have to
    // outlive CLI11_PARSE. rate_hz serves script alone; render has no such option and keeps the 18
    // of RenderArguments.
    std::string script_file;
    std::string script_module;
    double rate_hz = 18.0;
    CLI::App* script = app.add_subcommand("script", "run a gauge test-bench script");
    script->add_option("FILE", script_file, "script to run (default: standard input)");
    script->add_option("--module", script_module, "module loaded before the script's own")
        ->check(CLI::ExistingFile);
    script->add_option("--rate", rate_hz, "updates per second of simulated time")
        ->check(CLI::Range(1.0, 1000.0));

    RenderArguments render_args;
    CLI::App* render = app.add_subcommand("render", "draw a panel's windows into a PNG file");
    render->add_option("--panel", render_args.panel, "panel configuration")->required();
    render->add_option("--out", render_args.out, "PNG file to write")->required();
    render->add_option("--set", render_args.sets, "module variable VAR=VALUE before updating");
    render->add_option("--updates", render_args.updates, "updates before drawing")
        ->check(CLI::Range(0, 100000));
    render->add_flag("--night", render_args.night, "night lighting");
    render->add_option("--fail", render_args.failures, "activate a failure key")
        ->check(CLI::Range(1, 255));
    render->add_option("--window", render_args.window, "window number, or all");
    render->add_option("--scale", render_args.scale, "output pixels per design unit")
        ->check(CLI::Range(0.05, 8.0));

    std::string info_module;
    CLI::App* info = app.add_subcommand("info", "show a module's version, gauges and resources");
    info->add_option("MODULE", info_module, "gauge module file")->required();

    // On a parse error, and for --help, the macro returns from main with CLI11's exit code, so
    // nothing below runs.
    CLI11_PARSE(app, argc, argv);

    // The seams are made inside the try, so a HostError from the sound router also ends in a
    // message and status 2. They outlive each cockpit, which lives within one run function.
    try {
        Seams seams;
        seams.sound = orvex::make_platform_sound_router(
            sound_setting == "speakers" ? orvex::Audible::speakers : orvex::Audible::nowhere);
        if (*script) return run_script(seams, script_file, script_module, rate_hz);
        if (*render) return run_render(seams, render_args);
        if (*info) return run_info(seams, info_module);
    } catch (const orvex::HostError& error) {
        std::cerr << "orvex-panel: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
