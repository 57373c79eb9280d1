// `orvex-panel serve`: the live cockpit over HTTP, with server-sent events for the frames.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "host/core/cockpit.h"
#include "host/seams/input_devices.h"
#include "host/serve/live_cockpit.h"

namespace orvex::serve {

inline constexpr int default_port = 8077;
inline constexpr int max_viewers = 48;

struct ServeOptions {
    std::string bind_address = "127.0.0.1";
    int port = default_port;  // 0: any free port
    SimChoice sim{SimKind::builtin, "builtin"};
    // With sim flightgear: its source (the cockpit's simulation owns it), whose counts the
    // viewers are shown.
    const flightgear::FlightGearSource* flightgear = nullptr;
    // The pilot's hardware: the map with the page's game controllers or not, and the host's
    // input devices (read on a thread of their own while the cockpit is served).
    std::optional<LiveInput> input;
    InputDevices* devices = nullptr;
};

// Serves the cockpit (its panel loaded and connected) until SIGINT or SIGTERM; prints the
// addresses to open on `out` once it listens. Throws HostError when it cannot listen.
void serve_cockpit(Cockpit& cockpit, const ServeOptions& options, std::ostream& out);

}  // namespace orvex::serve
