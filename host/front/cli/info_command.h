// info: what a gauge module holds (version, gauges with their sizes, resources), read from
// its bytes without running it where the platform allows.
#pragma once

#include <string>

#include "host/seams/interfaces/host_seams.h"

namespace orvex::cli {

int run_info(HostSeams& seams, const std::string& module_path);

}  // namespace orvex::cli
