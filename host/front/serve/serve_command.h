// serve: the live cockpit, flown by the built-in flight or FlightGear, shown in browsers.
#pragma once

#include <string>
#include <vector>

#include "host/front/serve/http_front.h"
#include "host/seams/interfaces/host_seams.h"

namespace orvex::serve {

// The options as given, read and checked by run_serve.
struct ServeArguments {
    std::string panel;
    std::string port = std::to_string(default_port);
    std::string bind = "127.0.0.1";
    std::string sim = "builtin";
    std::string rate = "18";
    std::string seconds;                     // empty: served from the first update
    std::vector<std::string> input_devices;  // paths, or "auto"
    std::string input_map;                   // empty: the default map
    bool gamepad = false;
    std::string viewers = std::to_string(default_max_viewers);
    bool instructor = false;
};

// Serves until stopped; throws HostError for a bad option or a panel that cannot load.
int run_serve(HostSeams& seams, const ServeArguments& args);

}  // namespace orvex::serve
