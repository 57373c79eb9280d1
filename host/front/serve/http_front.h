// `orvex-panel serve`: the live cockpit over HTTP, with server-sent events for the frames.
#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "host/core/cockpit/cockpit.h"
#include "host/seams/interfaces/input_devices.h"
#include "host/front/serve/live_cockpit.h"

namespace orvex::serve {

inline constexpr int default_port = 8077;
// Viewers at once (event streams); each costs its socket and a share of one thread.
inline constexpr size_t default_max_viewers = 500;

// What one client may hold of the host before it is a viewer, and how long a request may
// take to arrive. One thread serves every connection, so none of these is a thread.
struct ConnectionLimits {
    size_t per_address = 32;  // connections of one client address that are not viewers
    size_t total = 512;       // all connections that are not viewers
    // Viewers of one client address: a newcomer past it takes the place of its oldest, so
    // that one tablet (or a script with its token) cannot hold every viewer's place.
    size_t viewers_per_address = 32;
    // A request's head and body must have come this long after the connection began to
    // wait for it (an idle kept-alive connection is closed then).
    std::chrono::milliseconds request_deadline{5000};
    // A reply or an event stream none of whose bytes could be sent for this long is cut.
    std::chrono::milliseconds write_stall{15000};
};

struct ServeOptions {
    std::string bind_address = "127.0.0.1";
    int port = default_port;  // 0: any free port
    // When the cockpit was started with FlightGear's source: that source (the cockpit's
    // simulation owns it), whose counts the viewers are shown.
    const flightgear::FlightGearSource* flightgear = nullptr;
    // The pilot's hardware: the map with the page's game controllers or not, and the host's
    // input devices (read on a thread of their own while the cockpit is served).
    std::optional<LiveInput> input;
    InputDevices* devices = nullptr;
    size_t max_viewers = default_max_viewers;  // the next one is answered 503
    ConnectionLimits limits;
    // A second address, with its own token, for an instructor: the failures, pause, night
    // and the simulation source are set there only; the pilot's addresses show the panel.
    bool instructor = false;
};

// The lines `serve` prints once it listens: the address to open first (where it listens;
// with the token off loopback), then, bound to every address, one per network address.
std::vector<std::string> listening_lines(const std::string& bind_address, int port,
                                         const std::string& token,
                                         const std::vector<std::string>& network_addresses);

// Serves the cockpit (its panel loaded and connected) until SIGINT or SIGTERM; prints the
// addresses to open on `out` once it listens. Throws HostError when it cannot listen (the
// port is taken: no second host shares it).
void serve_cockpit(Cockpit& cockpit, const ServeOptions& options, std::ostream& out);

}  // namespace orvex::serve
