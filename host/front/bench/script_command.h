// script: a bench script run against a cockpit, one JSON line per query on standard output.
#pragma once

#include <string>

#include "host/seams/interfaces/host_seams.h"

namespace orvex {

// FILE empty or "-": standard input. MODULE: loaded before the script's own.
int run_script(HostSeams& seams, const std::string& file, const std::string& module,
               const std::string& rate_text);

}  // namespace orvex
