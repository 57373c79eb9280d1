// orvex-panel: the panel host's command line.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "host/draw/snapshot.h"
#include "host/loader/module_loader.h"
#include "host/panel/panel_runtime.h"
#include "host/resources/module_resources.h"
#include "host/script/bench.h"
#include "host/text/cp1252.h"
#include "platform/posix/host_platform.h"
#include "platform/posix/resource_directory.h"

namespace {

int run_script(const std::string& file, const std::string& module, double rate_hz) {
    orvex::BenchOptions options;
    options.default_module =
        module.empty() ? orvex::default_module_path() : std::filesystem::path(module);
    options.update_rate_hz = rate_hz;
    orvex::Bench bench(std::cout, options);
    if (file.empty() || file == "-") return bench.run(std::cin);
    std::ifstream in(file);
    if (!in) {
        std::cerr << "orvex-panel: cannot open script '" << file << "'\n";
        return 2;
    }
    return bench.run(in);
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
        const int var = std::stoi(text.substr(0, equals), &used, 0);
        if (used != equals) throw std::invalid_argument("var");
        const std::string value_text = text.substr(equals + 1);
        const double value = std::stod(value_text, &used);
        if (used != value_text.size()) throw std::invalid_argument("value");
        return {var, value};
    } catch (const std::logic_error&) {
        throw orvex::HostError("--set '" + text + "': expected a variable number and a number");
    }
}

int run_render(const RenderArguments& args) {
    // A snapshot is silent: no speakers are opened, whatever the host's sound setting.
    platform_sound_select_output(PLATFORM_SOUND_OUTPUT_NONE);
    orvex::PanelRuntime panel(args.panel, orvex::default_module_path().parent_path());
    for (const auto& diagnostic : panel.diagnostics()) {
        std::cerr << orvex::panel::to_string(diagnostic) << '\n';
    }
    for (const std::string& set : args.sets) {
        const auto [var, value] = parse_set(set);
        panel.sim().set_module_var(var, value);
    }
    for (const int key : args.failures) panel.sim().set_failure(key, true);
    panel.connect();
    panel.update(args.updates, args.rate_hz);
    orvex::SnapshotOptions options;
    options.scale = args.scale;
    options.lighting = args.night ? orvex::Lighting::night : orvex::Lighting::day;
    if (args.window != "all") {
        try {
            size_t used = 0;
            options.window = std::stoi(args.window, &used);
            if (used != args.window.size()) throw std::invalid_argument("window");
        } catch (const std::logic_error&) {
            throw orvex::HostError("--window '" + args.window + "': expected a number or all");
        }
    }
    orvex::write_snapshot(panel, options, args.out);
    std::cout << args.out << '\n';
    return 0;
}

int run_info(const std::string& module_path) {
    orvex::Simulation sim;
    orvex::PanelServicesBinding services(sim);
    const orvex::GaugeModule module(module_path, services.table());
    const auto resources = orvex::list_resources(module.resources());
    std::cout << "module " << module.path().string() << '\n';
    for (const auto& resource : resources) {
        if (resource.type_id != RESOURCE_TYPE_VERSION) continue;
        const auto version = orvex::parse_version_block(resource.bytes, resource.label());
        std::cout << "version " << orvex::version_text(version.fixed_file_version) << " (file "
                  << version.file_version << ", product " << version.product_version << ")\n";
        for (const auto& [key, value] : version.strings) {
            std::cout << "  " << key << ": " << value << '\n';
        }
    }
    std::cout << "gauges " << module.gauges().size() << '\n';
    for (size_t i = 0; i < module.gauges().size(); ++i) {
        const GAUGEHDR* header = module.gauges()[i];
        std::cout << "  " << (i + 1) << ' ' << orvex::cp1252_to_utf8(header->gauge_name) << ' '
                  << header->size_x_mm << " mm\n";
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
    app.require_subcommand(1);

    // Where a live cockpit's sounds go. It becomes the platform's output for devices made
    // from then on; the bench and snapshots choose their own (recorded, none) over it, since
    // tests and pictures must not depend on the machine's speakers.
    std::string sound_setting = "speakers";
    app.add_option("--sound", sound_setting, "where a live cockpit plays sounds")
        ->check(CLI::IsMember({"speakers", "none"}))
        ->capture_default_str();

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

    CLI11_PARSE(app, argc, argv);
    platform_sound_select_output(sound_setting == "none" ? PLATFORM_SOUND_OUTPUT_NONE
                                                         : PLATFORM_SOUND_OUTPUT_SPEAKERS);

    try {
        if (*script) return run_script(script_file, script_module, rate_hz);
        if (*render) return run_render(render_args);
        if (*info) return run_info(info_module);
    } catch (const orvex::HostError& error) {
        std::cerr << "orvex-panel: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
