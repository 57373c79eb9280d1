#include "host/front/serve/serve_command.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "host/core/cockpit/cockpit.h"
#include "host/core/input/default_map.h"
#include "host/core/text/numbers.h"
#include "host/core/text/printable.h"
#include "host/front/common/command_options.h"

namespace orvex::serve {

using namespace front;

namespace {

// The input map serve takes: the file's, or the default one. A bad line is said with its
// file and line and left out.
input::InputMap read_serve_input_map(const std::string& file, const HostSeams& seams) {
    std::string text;
    std::string name(input::default_map_name);
    if (file.empty()) {
        text = input::default_map_text();
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw HostError("--input-map '" + printable(file) + "': cannot read it");
        text.assign(std::istreambuf_iterator<char>(in), {});
        name = file;
    }
    input::ReadMap read = input::read_input_map(text, seams.input_code_of);
    for (const input::MapError& error : read.errors) {
        std::cerr << name << ':' << error.line << ": " << error.why << '\n';
    }
    return std::move(read.map);
}

}  // namespace

int run_serve(HostSeams& seams, const ServeArguments& args) {
    const double rate_hz = read_rate_option(args.rate);
    ServeOptions options;
    options.port = read_option("--port", args.port, [](std::string_view text) {
        const int32_t port = read_whole_number(text);
        if (port < 0 || port > 65535) throw HostError("the port is 0 to 65535");
        return static_cast<int>(port);
    });
    options.bind_address = args.bind;
    options.max_viewers = read_option("--viewers", args.viewers, [](std::string_view text) {
        const int32_t viewers = read_whole_number(text);
        if (viewers < 1 || viewers > 10000) throw HostError("the viewers are 1 to 10000");
        return static_cast<size_t>(viewers);
    });
    options.instructor = args.instructor;
    const SimChoice sim = read_option("--sim", args.sim, parse_sim_choice);
    std::unique_ptr<InputDevices> devices;
    if (!args.input_devices.empty() || args.gamepad) {
        options.input = LiveInput{read_serve_input_map(args.input_map, seams), args.gamepad};
    } else if (!args.input_map.empty()) {
        throw HostError("--input-map: the map is for --input or --gamepad");
    }
    if (!args.input_devices.empty()) {
        devices = seams.input_devices(args.input_devices);
        options.devices = devices.get();
    }
    const int32_t updates = args.seconds.empty() ? 1 : updates_for_seconds(args.seconds, rate_hz);
    Cockpit cockpit(*seams.loader, *seams.sound, rate_hz);
    // The plays are watched and sent to the viewers (and heard here with --sound speakers).
    cockpit.sound().route(SoundRoute::recorded_any);
    cockpit.load_panel(args.panel, default_module_path().parent_path());
    print_diagnostics(cockpit);
    const flightgear::FlightGearSource* feed = start_sim(cockpit, sim, seams);
    options.flightgear = feed;
    cockpit.connect();
    // The first viewer sees the cockpit that far into the flight (or the feed's state);
    // at least one update, so that every gauge has drawn.
    cockpit.update(std::max(updates, int32_t{1}));
    serve_cockpit(cockpit, options, std::cout);
    print_diagnostics(cockpit);
    return 0;
}

}  // namespace orvex::serve
