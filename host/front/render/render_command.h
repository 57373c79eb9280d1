// render: a panel's windows drawn into a PNG file after the variables, failures, clicks,
// keys and updates its options give.
#pragma once

#include <string>
#include <vector>

#include "host/seams/interfaces/host_seams.h"

namespace orvex::render {

// The options as given, read and checked by run_render before anything loads.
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

// Writes the picture and prints its path; throws HostError for a bad option or a panel
// of which nothing could be placed.
int run_render(HostSeams& seams, const RenderArguments& args);

}  // namespace orvex::render
