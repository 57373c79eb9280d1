// orvex-panel: the panel host's command line.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

#include "host/front/cli/platform_seams.h"
#include "host/core/cockpit/cockpit.h"
#include "host/core/cockpit/pilot_controls.h"
#if !defined(_WIN32)
#include "host/front/draw/snapshot.h"  // Cairo drawing (render) is the Linux build's
#include "host/front/serve/http_front.h"  // and so is the live cockpit (serve)
#include "host/core/input/default_map.h"
#include "host/seams/posix/elf_file.h"     // info reads Linux modules from their bytes
#include "host/seams/posix/posix_seams.h"  // the game controllers' input devices
#endif
#include "host/core/module_file/module_file.h"
#include "host/core/module_file/module_resources.h"
#include "host/core/module_file/pe_file.h"
#include "host/front/bench/bench.h"
#include "host/core/sim/flightgear_source.h"
#include "host/core/text/numbers.h"
#include "host/core/text/printable.h"

namespace {

constexpr double min_rate_hz = 1;
constexpr double max_rate_hz = 1000;
constexpr double min_scale = 0.05;
constexpr double max_scale = 8;

// The platform seams every subcommand's cockpit stands on.
struct Seams {
    std::unique_ptr<orvex::ModuleLoader> loader = orvex::cli::make_module_loader();
    std::unique_ptr<orvex::SoundRouter> sound;
};

void print_diagnostics(orvex::Cockpit& cockpit) {
    for (const auto& diagnostic : cockpit.take_diagnostics()) {
        std::cerr << orvex::panel::to_string(diagnostic) << '\n';
    }
}

// Options are read as text and checked by the readers the bench uses, so that both take
// and refuse the same values.
std::string option_context(std::string_view option, const std::string& text) {
    return std::string(option) + " '" + orvex::printable(text) + "'";
}

template <class Read>
auto read_option(std::string_view option, const std::string& text, Read&& read) {
    try {
        return read(text);
    } catch (const orvex::HostError& error) {
        throw orvex::HostError(option_context(option, text) + ": " + error.what());
    }
}

int run_script(Seams& seams, const std::string& file, const std::string& module,
               const std::string& rate_text) {
    const double rate_hz = read_option("--rate", rate_text, [](std::string_view text) {
        return orvex::read_number_within(text, min_rate_hz, max_rate_hz, "the rate");
    });
    std::ifstream in;
    if (!file.empty() && file != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(file, ec)) {
            throw orvex::HostError("script '" + orvex::printable(file) + "' is a directory");
        }
        in.open(file, std::ios::binary);
        if (!in) throw orvex::HostError("cannot open script '" + orvex::printable(file) + "'");
    }
    orvex::Cockpit cockpit(*seams.loader, *seams.sound, rate_hz);
    const std::filesystem::path default_module =
        module.empty() ? orvex::default_module_path() : std::filesystem::path(module);
    orvex::Bench bench(std::cout, cockpit, default_module, &std::cerr);
    const int status = bench.run(in.is_open() ? in : std::cin);
    print_diagnostics(cockpit);
    return status;
}

#if !defined(_WIN32)
struct RenderArguments {
    std::string panel;
    std::string out;
    std::vector<std::string> sets;
    std::vector<std::string> failures;
    std::vector<std::string> clicks;
    std::vector<std::string> keys;
    std::string updates = "1";
    bool night = false;
    std::string window;  // empty: the windows open now
    std::string scale = "1";
    std::string rate = "18";
    std::string sim = "none";
    std::string seconds;
    bool updates_given = false;
};

// VAR=VALUE: a module variable by number.
std::pair<int32_t, double> parse_set(const std::string& text) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        throw orvex::HostError(option_context("--set", text) + ": expected VAR=VALUE");
    }
    const std::string_view whole(text);
    return read_option("--set", text, [&](std::string_view) {
        return std::pair{orvex::read_variable_number(whole.substr(0, equals)),
                         orvex::read_number(whole.substr(equals + 1))};
    });
}

// A click for --click: WINDOW:GAUGE:X:Y[:left|right], read from the right so that a
// window's title may hold colons.
struct RenderClick {
    std::string window;
    std::string gauge;
    int32_t x = 0;
    int32_t y = 0;
    orvex::MouseButton button = orvex::MouseButton::left;
};

RenderClick parse_click(const std::string& text) {
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
        const size_t colon = text.find(':', from);
        fields.push_back(text.substr(from, colon - from));
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    RenderClick click;
    if (fields.size() >= 5 && (fields.back() == "left" || fields.back() == "right")) {
        click.button = fields.back() == "left" ? orvex::MouseButton::left
                                               : orvex::MouseButton::right;
        fields.pop_back();
    }
    if (fields.size() < 4) {
        throw orvex::HostError(option_context("--click", text) +
                               ": expected WINDOW:GAUGE:X:Y[:left|right]");
    }
    const size_t gauge = fields.size() - 3;
    for (size_t i = 0; i < gauge; ++i) click.window += (i == 0 ? "" : ":") + fields[i];
    click.gauge = fields[gauge];
    if (click.window.empty() || click.gauge.empty()) {
        throw orvex::HostError(option_context("--click", text) +
                               ": expected WINDOW:GAUGE:X:Y[:left|right]");
    }
    read_option("--click", text, [&](std::string_view) {
        click.x = orvex::read_whole_number(fields[gauge + 1]);
        click.y = orvex::read_whole_number(fields[gauge + 2]);
        return 0;
    });
    return click;
}

// Presses and releases the mouse on a gauge of a window, found by its instance name
// ("Toggle#2") or its gauge name (the window's first of that gauge).
void deliver_click(orvex::Cockpit& cockpit, const RenderClick& click) {
    const orvex::CockpitWindow& window = *orvex::choose_windows(cockpit, click.window).front();
    orvex::GaugeInstance* target = nullptr;
    for (const orvex::WindowGauge& gauge : window.gauges) {
        orvex::GaugeInstance* instance = cockpit.instance(gauge.instance);
        if (instance == nullptr) continue;
        const std::string& name = instance->name();
        if (name == click.gauge) {
            target = instance;
            break;
        }
        if (target == nullptr && name.substr(0, name.find('#')) == click.gauge) {
            target = instance;
        }
    }
    if (target == nullptr) {
        throw orvex::HostError("--click: " + orvex::window_label(window) + " has no gauge '" +
                               orvex::printable(click.gauge) + "'");
    }
    cockpit.mouse_press(*target, click.x, click.y, click.button);
    cockpit.mouse_release();
}

// The pilot's keys, for messages.
std::string key_list() {
    std::string names;
    for (const orvex::PilotKey& key : orvex::pilot_keys()) {
        names += (names.empty() ? "" : ", ") + std::string(key.name);
    }
    return names;
}

// A command of the core's set that cannot be refused as render gives it.
void apply(orvex::Cockpit& cockpit, const orvex::PilotAction& action) {
    if (const orvex::PilotOutcome done = orvex::apply_pilot_action(cockpit, action); !done) {
        throw orvex::HostError(done.refused);
    }
}

// --seconds: seconds of simulated time at the update rate, as many updates as that takes.
int32_t updates_for_seconds(const std::string& text, double rate_hz) {
    const double seconds = read_option("--seconds", text, [&](std::string_view t) {
        return orvex::read_number_within(t, 0, orvex::max_updates_per_command / rate_hz,
                                         "the seconds");
    });
    return static_cast<int32_t>(std::ceil(seconds * rate_hz - 1e-9));
}

// How long render waits for FlightGear's first packet.
constexpr auto flightgear_wait = std::chrono::seconds(10);

// Runs the aircraft as --sim says; FlightGear's packets come through the platform's port.
// The FlightGear source, if that is the choice (the simulation owns it).
orvex::flightgear::FlightGearSource* choose_sim(orvex::Cockpit& cockpit,
                                                const orvex::SimChoice& sim) {
    orvex::flightgear::FlightGearSource* feed = nullptr;
    if (sim.kind == orvex::SimKind::flightgear) {
        auto source = std::make_unique<orvex::flightgear::FlightGearSource>(
            orvex::cli::make_datagram_receiver(sim.address, sim.port),
            sim.send_port == 0 ? nullptr
                               : orvex::cli::make_datagram_sender(sim.send_address, sim.send_port));
        feed = source.get();
        cockpit.sim().set_source(std::move(source));
    }
    cockpit.start_source(sim);
    return feed;
}

// What render's options say, read and checked before anything loads.
struct RenderPlan {
    double rate_hz = 0;
    int32_t updates = 0;
    orvex::SimChoice sim;
    double scale = 1;
    std::vector<int32_t> failures;
    std::vector<std::pair<int32_t, double>> sets;
    std::vector<orvex::PilotAction> keys;
};

RenderPlan read_render_plan(const RenderArguments& args) {
    RenderPlan plan;
    plan.rate_hz = read_option("--rate", args.rate, [](std::string_view text) {
        return orvex::read_number_within(text, min_rate_hz, max_rate_hz, "the rate");
    });
    plan.updates = read_option("--updates", args.updates, orvex::read_update_count);
    plan.sim = read_option("--sim", args.sim, orvex::parse_sim_choice);
    if (!args.seconds.empty()) {
        if (args.updates_given) {
            throw orvex::HostError("--seconds and --updates: give one of them");
        }
        plan.updates = updates_for_seconds(args.seconds, plan.rate_hz);
    }
    plan.scale = read_option("--scale", args.scale, [](std::string_view text) {
        return orvex::read_number_within(text, min_scale, max_scale, "the scale");
    });
    for (const std::string& key : args.failures) {
        plan.failures.push_back(read_option("--fail", key, orvex::read_failure_key));
    }
    for (const std::string& set : args.sets) plan.sets.push_back(parse_set(set));
    for (const std::string& key : args.keys) {
        const std::optional<orvex::PilotAction> action = orvex::pilot_key(key);
        if (!action) {
            throw orvex::HostError(option_context("--key", key) + ": no such key (the keys are " +
                                   key_list() + ")");
        }
        plan.keys.push_back(*action);
    }
    return plan;
}

// The variables, failures, lighting, source, clicks and keys render is given, in that
// order; the FlightGear source, if that is the choice.
orvex::flightgear::FlightGearSource* set_up_render(orvex::Cockpit& cockpit,
                                                  const RenderArguments& args,
                                                  const RenderPlan& plan) {
    std::vector<RenderClick> clicks;
    for (const std::string& click : args.clicks) clicks.push_back(parse_click(click));
    for (const auto& [var, value] : plan.sets) cockpit.sim().set_module_var(var, value);
    for (const int32_t key : plan.failures) {
        apply(cockpit, {.control = orvex::PilotControl::failure, .on = true, .failure_key = key});
    }
    apply(cockpit, {.control = orvex::PilotControl::night, .on = args.night});
    orvex::flightgear::FlightGearSource* feed = choose_sim(cockpit, plan.sim);
    cockpit.connect();
    for (const RenderClick& click : clicks) deliver_click(cockpit, click);
    for (size_t k = 0; k < plan.keys.size(); ++k) {
        if (const orvex::PilotOutcome done = orvex::apply_pilot_action(cockpit, plan.keys[k]);
            !done) {
            throw orvex::HostError(option_context("--key", args.keys[k]) + ": " + done.refused);
        }
    }
    return feed;
}

// The updates, and what came of them that the picture does not show.
void run_render_updates(orvex::Cockpit& cockpit, orvex::flightgear::FlightGearSource* feed,
                        int32_t updates) {
    // The picture is of FlightGear's aircraft: its first packet, then whatever comes
    // during the updates.
    if (feed != nullptr && !feed->wait_for_packet(flightgear_wait)) {
        throw orvex::HostError("no good packet from FlightGear came to " + feed->where() +
                               " in " + std::to_string(flightgear_wait.count()) + " s (" +
                               feed->feed().summary() + ")");
    }
    cockpit.update(updates);
    if (feed != nullptr) {
        std::cerr << "orvex-panel: FlightGear on " << feed->where() << ": "
                  << feed->feed().summary() << '\n';
    }
    // Each event the aircraft model has no effect for is said once.
    for (const uint32_t id : cockpit.sim().ignored_events()) {
        std::cerr << "orvex-panel: the aircraft model ignored key event 0x" << std::hex << id
                  << std::dec << '\n';
    }
}

void write_render_picture(orvex::Cockpit& cockpit, const RenderArguments& args, double scale) {
    orvex::SnapshotOptions options;
    options.scale = scale;
    options.draw = orvex::panel_draw_options(
        cockpit.night() ? orvex::Lighting::night : orvex::Lighting::day, cockpit.panel_colours());
    if (args.window == "all") {
        options.closed_too = true;
    } else if (!args.window.empty()) {
        options.window = args.window;
    }
    for (const std::string& note : orvex::write_snapshot(cockpit, options, args.out)) {
        std::cerr << "orvex-panel: " << note << '\n';
    }
}

int run_render(Seams& seams, const RenderArguments& args) {
    const RenderPlan plan = read_render_plan(args);
    orvex::Cockpit cockpit(*seams.loader, *seams.sound, plan.rate_hz);
    cockpit.sound().route(orvex::SoundRoute::live);
    const auto gauges = cockpit.load_panel(args.panel, orvex::default_module_path().parent_path());
    print_diagnostics(cockpit);
    // A picture of bare windows would pass for the cockpit.
    if (gauges.lines > 0 && gauges.placed == 0) {
        throw orvex::HostError("none of the panel's " + std::to_string(gauges.lines) +
                               " gauges could be placed (as said above): nothing drawn");
    }
    orvex::flightgear::FlightGearSource* feed = set_up_render(cockpit, args, plan);
    run_render_updates(cockpit, feed, plan.updates);
    write_render_picture(cockpit, args, plan.scale);
    print_diagnostics(cockpit);
    std::cout << args.out << '\n';
    return 0;
}

struct ServeArguments {
    std::string panel;
    std::string port = std::to_string(orvex::serve::default_port);
    std::string bind = "127.0.0.1";
    std::string sim = "builtin";
    std::string rate = "18";
    std::string seconds;  // empty: served from the first update
    std::vector<std::string> input_devices;  // paths, or "auto"
    std::string input_map;                   // empty: the default map
    bool gamepad = false;
    std::string viewers = std::to_string(orvex::serve::default_max_viewers);
    bool instructor = false;
};

// The input map serve takes: the file's, or the default one. A bad line is said with its
// file and line and left out.
orvex::input::InputMap read_serve_input_map(const std::string& file) {
    std::string text;
    std::string name(orvex::input::default_map_name);
    if (file.empty()) {
        text = orvex::input::default_map_text();
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw orvex::HostError("--input-map '" + orvex::printable(file) + "': cannot read it");
        text.assign(std::istreambuf_iterator<char>(in), {});
        name = file;
    }
    orvex::input::ReadMap read = orvex::input::read_input_map(text, orvex::evdev_code_of);
    for (const orvex::input::MapError& error : read.errors) {
        std::cerr << name << ':' << error.line << ": " << error.why << '\n';
    }
    return std::move(read.map);
}

int run_serve(Seams& seams, const ServeArguments& args) {
    const double rate_hz = read_option("--rate", args.rate, [](std::string_view text) {
        return orvex::read_number_within(text, min_rate_hz, max_rate_hz, "the rate");
    });
    orvex::serve::ServeOptions options;
    options.port = read_option("--port", args.port, [](std::string_view text) {
        const int32_t port = orvex::read_whole_number(text);
        if (port < 0 || port > 65535) throw orvex::HostError("the port is 0 to 65535");
        return static_cast<int>(port);
    });
    options.bind_address = args.bind;
    options.max_viewers = read_option("--viewers", args.viewers, [](std::string_view text) {
        const int32_t viewers = orvex::read_whole_number(text);
        if (viewers < 1 || viewers > 10000) throw orvex::HostError("the viewers are 1 to 10000");
        return static_cast<size_t>(viewers);
    });
    options.instructor = args.instructor;
    const orvex::SimChoice sim = read_option("--sim", args.sim, orvex::parse_sim_choice);
    std::unique_ptr<orvex::InputDevices> devices;
    if (!args.input_devices.empty() || args.gamepad) {
        options.input = orvex::serve::LiveInput{read_serve_input_map(args.input_map), args.gamepad};
    } else if (!args.input_map.empty()) {
        throw orvex::HostError("--input-map: the map is for --input or --gamepad");
    }
    if (!args.input_devices.empty()) {
        devices = orvex::make_evdev_devices(args.input_devices);
        options.devices = devices.get();
    }
    const int32_t updates = args.seconds.empty() ? 1 : updates_for_seconds(args.seconds, rate_hz);
    orvex::Cockpit cockpit(*seams.loader, *seams.sound, rate_hz);
    // The plays are watched and sent to the viewers (and heard here with --sound speakers).
    cockpit.sound().route(orvex::SoundRoute::recorded_any);
    cockpit.load_panel(args.panel, orvex::default_module_path().parent_path());
    print_diagnostics(cockpit);
    const orvex::flightgear::FlightGearSource* feed = choose_sim(cockpit, sim);
    options.flightgear = feed;
    cockpit.connect();
    // The first viewer sees the cockpit that far into the flight (or the feed's state);
    // at least one update, so that every gauge has drawn.
    cockpit.update(std::max(updates, int32_t{1}));
    orvex::serve::serve_cockpit(cockpit, options, std::cout);
    print_diagnostics(cockpit);
    return 0;
}
#endif

// A gauge of the module's catalogue, as `info` shows it.
struct InfoGauge {
    std::string name;
    double width_mm = 0;
    std::optional<int32_t> root_bitmap;
};

// A length in millimetres to a tenth, without a trailing ".0", whatever the locale.
std::string millimetres(double mm) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, std::round(mm * 10) / 10,
                                         std::chars_format::fixed, 1);
    std::string shown(text, ec == std::errc() ? end : text);
    if (shown.ends_with(".0")) shown.resize(shown.size() - 2);
    return shown;
}

// "100 x 109.7 mm": the declared width, and the height the root bitmap's aspect gives it
// (a gauge is drawn that way when the panel gives only its width).
using InfoResources = std::vector<std::pair<std::string, orvex::ModuleResource>>;

std::string gauge_size(const InfoGauge& gauge, const InfoResources& resources) {
    const std::string width = millimetres(gauge.width_mm);
    if (!gauge.root_bitmap) return width + " mm wide (no root bitmap gives its height)";
    const auto bitmap = std::find_if(resources.begin(), resources.end(), [&](const auto& entry) {
        return entry.second.type_id == orvex::resource_type_bitmap &&
               entry.second.id == static_cast<uint32_t>(*gauge.root_bitmap);
    });
    const std::string root = "BITMAP " + std::to_string(*gauge.root_bitmap);
    if (bitmap == resources.end()) {
        return width + " mm wide (its root bitmap, " + root + ", is not in the module)";
    }
    try {
        const auto [width_px, height_px] = orvex::bmp_size(bitmap->second.bytes, root);
        // Placed in millimetres with neither side given: the panel's own sizing.
        const auto box = orvex::panel::place_gauge(orvex::panel::GaugePlacement{}, 1.0,
                                                   gauge.width_mm, {width_px, height_px});
        if (const auto* why = std::get_if<std::string>(&box)) throw orvex::HostError(*why);
        return width + " x " + millimetres(std::get<orvex::panel::GaugeBox>(box).height) + " mm";
    } catch (const orvex::HostError& error) {
        return width + " mm wide (" + error.what() + ")";
    }
}

// What `info` prints of a module however it was read: version blocks, gauges (name and
// size; a gauge the catalogue lists again, once, with its other positions) and
// resources, each resource under its label.
void print_info(const std::string& path,
                const InfoResources& resources,
                const std::vector<InfoGauge>& gauges) {
    std::cout << "module " << path << '\n';
    for (const auto& [label, resource] : resources) {
        if (resource.type_id != orvex::resource_type_version) continue;
        const auto version = orvex::parse_version_block(resource.bytes, label);
        std::cout << "version " << orvex::version_text(version.fixed_file_version) << " (file "
                  << version.file_version << ", product " << version.product_version << ")\n";
        for (const auto& [key, value] : version.strings) {
            std::cout << "  " << key << ": " << value << '\n';
        }
    }
    // Positions by name: the host places a gauge by its name, the first position's.
    std::map<std::string, std::vector<size_t>, std::less<>> positions;
    for (size_t i = 0; i < gauges.size(); ++i) positions[gauges[i].name].push_back(i + 1);
    std::cout << "gauges " << positions.size() << '\n';
    for (size_t i = 0; i < gauges.size(); ++i) {
        const std::vector<size_t>& at = positions[gauges[i].name];
        if (at.front() != i + 1) continue;
        std::cout << "  " << (i + 1) << ' ' << gauges[i].name << ' '
                  << gauge_size(gauges[i], resources);
        for (size_t k = 1; k < at.size(); ++k) {
            std::cout << (k == 1 ? " (also at " : ", ") << at[k] << (k + 1 == at.size() ? ")" : "");
        }
        std::cout << '\n';
    }
    std::cout << "resources " << resources.size() << '\n';
    for (const auto& [label, resource] : resources) {
        std::cout << "  " << label << " language " << resource.language << ' '
                  << resource.bytes.size() << " bytes\n";
    }
}

// What a module holds, read from its bytes without running any of it: a Windows module
// (PE) on any system, and on Linux a Linux one (ELF). On Windows the loader takes every
// module, after checking its headers as bytes.
int run_info(Seams& seams, const std::string& module_path) {
    std::vector<std::pair<std::string, orvex::ModuleResource>> resources;
    std::vector<InfoGauge> gauges;
    std::vector<std::byte> bytes;
    if (!seams.loader->takes_windows_modules()) {
        std::error_code ec;
        if (!std::filesystem::exists(module_path, ec)) {
            throw orvex::HostError(orvex::module_context(module_path) + ": no such file");
        }
        if (std::filesystem::is_directory(module_path, ec)) {
            throw orvex::HostError(orvex::module_context(module_path) +
                                   ": is a directory, not a gauge module");
        }
        bytes = orvex::read_module_file(module_path);
    }
    if (orvex::looks_like_pe(bytes)) {
        const orvex::PeFile file(bytes, orvex::module_context(module_path));
        for (const orvex::PeGauge& gauge : orvex::read_pe_gauge_list(file)) {
            gauges.push_back({gauge.name, static_cast<double>(gauge.width_mm), gauge.root_bitmap});
        }
        for (const orvex::PeResource& resource : file.resources()) {
            resources.emplace_back(resource.label(), resource.resource);
        }
        print_info(module_path, resources, gauges);
        return 0;
    }
#if !defined(_WIN32)
    const orvex::ElfFile file(bytes, orvex::module_context(module_path));
    for (const orvex::ElfGauge& gauge : orvex::read_elf_gauge_list(file)) {
        gauges.push_back({gauge.name, static_cast<double>(gauge.width_mm), gauge.root_bitmap});
    }
    for (const orvex::ModuleResource& resource : orvex::read_elf_resources(file)) {
        resources.emplace_back(resource.label(), resource);
    }
    print_info(module_path, resources, gauges);
    return 0;
#else
    orvex::Cockpit cockpit(*seams.loader, *seams.sound);
    const orvex::GaugeModule& module = cockpit.module(module_path).module;
    for (const auto& resource : module.resources().list()) {
        resources.emplace_back(resource.label(), resource);
    }
    for (const std::string& name : module.gauge_names()) {
        const auto summary = module.summary(name);
        gauges.push_back({name, summary->width_mm, summary->root_bitmap});
    }
    print_info(module.path().string(), resources, gauges);
    return 0;
#endif
}

// Each subcommand's options, read into its arguments.
struct ScriptArguments {
    std::string file;
    std::string module;
    std::string rate = "18";
};

CLI::App* add_script_command(CLI::App& app, ScriptArguments& args) {
    CLI::App* script = app.add_subcommand("script", "run a gauge test-bench script");
    script->add_option("FILE", args.file, "script to run (default: standard input)");
    script->add_option("--module", args.module, "module loaded before the script's own")
        ->check(CLI::ExistingFile);
    script->add_option("--rate", args.rate, "updates per second of simulated time (1 to 1000)");
    return script;
}

#if !defined(_WIN32)
CLI::App* add_render_command(CLI::App& app, RenderArguments& args) {
    CLI::App* render = app.add_subcommand("render", "draw a panel's windows into a PNG file");
    render->add_option("--panel", args.panel, "panel configuration")->required();
    render->add_option("--out", args.out, "PNG file to write")->required();
    render->add_option("--set", args.sets, "module variable VAR=VALUE before updating");
    render->add_option("--updates", args.updates, "updates before drawing");
    render->add_option("--sim", args.sim,
                       "what moves the aircraft: " + std::string(orvex::sim_choice_help));
    render->add_option("--seconds", args.seconds,
                       "seconds of simulated time before drawing (instead of --updates)");
    render->add_flag("--night", args.night, "night lighting");
    render->add_option("--fail", args.failures, "activate a failure key (1 to 255)");
    render->add_option("--window", args.window,
                       "window number, section (Window01, VCockpit01) or title; or all, open or not "
                       "(default: the windows open after the updates)");
    render->add_option("--click", args.clicks,
                       "press and release WINDOW:GAUGE:X:Y[:left|right] before updating");
    render->add_option("--key", args.keys,
                       "press a key of the classic desktop simulator before updating, after the "
                       "clicks (G gear, F5 to F8 flaps, / speed brake, Shift+N window N...)");
    render->add_option("--scale", args.scale, "output pixels per design unit (0.05 to 8)");
    render->add_option("--rate", args.rate, "updates per second of simulated time (1 to 1000)");
    return render;
}

CLI::App* add_serve_command(CLI::App& app, ServeArguments& args) {
    CLI::App* serve = app.add_subcommand("serve", "run the live cockpit in a web browser");
    serve->add_option("--panel", args.panel, "panel configuration")->required();
    serve->add_option("--port", args.port, "TCP port (default 8077; 0: any free port)");
    serve->add_option("--bind", args.bind,
                      "address to listen on (default 127.0.0.1; another needs the printed token)");
    serve->add_option("--sim", args.sim,
                      "what moves the aircraft: " + std::string(orvex::sim_choice_help) +
                          " (default builtin)");
    serve->add_option("--rate", args.rate, "updates per second (1 to 1000)");
    serve->add_option("--seconds", args.seconds,
                      "seconds of simulated time run before the first viewer is served");
    serve->add_flag("--instructor", args.instructor,
                    "a second address, with its own token, for an instructor: failures, pause, "
                    "night and the simulation source are set there, the pilot's addresses show "
                    "the panel only");
    serve->add_option("--input", args.input_devices,
                      "a game controller of this machine to fly with: an event device "
                      "(/dev/input/event5), or auto for every one there is (repeatable)");
    serve->add_flag("--gamepad", args.gamepad,
                      "fly with the game controllers of the browser that shows the cockpit");
    serve->add_option("--input-map", args.input_map,
                      "what each axis and button does (default: the map that ships, "
                      "share/orvex/input/default.map)");
    serve->add_option("--viewers", args.viewers,
                      "viewers at once (default " +
                          std::to_string(orvex::serve::default_max_viewers) +
                          "; the next is answered 503)");
    return serve;
}
#endif

CLI::App* add_info_command(CLI::App& app, std::string& module) {
    CLI::App* info = app.add_subcommand("info", "show a module's version, gauges and resources");
    info->add_option("MODULE", module, "gauge module file")->required();
    return info;
}

// The first word that is not an option must name a subcommand: false, having said which
// there are, when it does not.
bool names_a_subcommand(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--sound") {
            ++i;  // its value
            continue;
        }
        if (word.starts_with("-")) continue;
        const auto subcommands = app.get_subcommands({});
        const bool known = std::any_of(subcommands.begin(), subcommands.end(),
                                       [&](const CLI::App* sub) { return sub->get_name() == word; });
        if (known) return true;
        // Those this build has: Windows has no render.
        std::string names;
        for (size_t k = 0; k < subcommands.size(); ++k) {
            names += k == 0 ? "" : k + 1 == subcommands.size() ? " and " : ", ";
            names += subcommands[k]->get_name();
        }
        std::cerr << "orvex-panel: unknown subcommand '" << orvex::printable(word)
                  << "' (the subcommands are " << names << ")\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    orvex::cli::write_output_as_is();
    CLI::App app{"orvex-panel: loads gauge modules, runs and shows their gauges"};
    app.require_subcommand(1);
    // A path such as /work/x.script stays a path on Windows too: options begin with '-'.
    app.allow_windows_style_options(false);

    // Whether the gauges' sounds are heard. Unset, the bench and snapshots are silent (the
    // bench still records every play for `sounds`), so that tests and pictures do not
    // depend on the machine's speakers; set, it holds for every subcommand.
    std::string sound_setting;
    app.add_option("--sound", sound_setting,
                   "speakers or none: whether sounds are heard (default: none for script and "
                   "render)")
        ->check(CLI::IsMember({"speakers", "none"}));

    ScriptArguments script_args;
    const CLI::App* script = add_script_command(app, script_args);
#if !defined(_WIN32)
    RenderArguments render_args;
    const CLI::App* render = add_render_command(app, render_args);
    ServeArguments serve_args;
    const CLI::App* serve = add_serve_command(app, serve_args);
#endif
    std::string info_module;
    const CLI::App* info = add_info_command(app, info_module);

    if (!names_a_subcommand(app, argc, argv)) return 2;
    CLI11_PARSE(app, argc, argv);

    try {
        Seams seams;
        seams.sound = orvex::cli::make_sound_router(sound_setting);
        if (*script) {
            return run_script(seams, script_args.file, script_args.module, script_args.rate);
        }
#if !defined(_WIN32)
        if (*render) {
            render_args.updates_given = render->count("--updates") > 0;
            return run_render(seams, render_args);
        }
        if (*serve) return run_serve(seams, serve_args);
#endif
        if (*info) return run_info(seams, info_module);
    } catch (const orvex::HostError& error) {
        std::cerr << "orvex-panel: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
