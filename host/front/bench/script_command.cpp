/*
 * Runs a bench script, from a file or standard input, on a cockpit built for that run, with
 * answers on standard output and the bench's notes on standard error; the status of Bench::run
 * comes back.
 */
#include "host/front/bench/script_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "host/core/cockpit/cockpit.h"
#include "host/core/text/printable.h"
#include "host/front/bench/bench.h"
#include "host/front/common/command_options.h"

namespace orvex {

int run_script(HostSeams& seams, const std::string& file, const std::string& module,
               const std::string& rate_text) {
    const double rate_hz = front::read_rate_option(rate_text);
    std::ifstream in;
    if (!file.empty() && file != "-") {
        std::error_code ec;
        // On Linux a directory can open as a stream and fail at the first read, which could pass
        // for an empty script.
        if (std::filesystem::is_directory(file, ec)) {
            throw HostError("script '" + printable(file) + "' is a directory");
        }
        in.open(file, std::ios::binary);
        if (!in) throw HostError("cannot open script '" + printable(file) + "'");
    }
    Cockpit cockpit(*seams.loader, *seams.sound, rate_hz);
    const std::filesystem::path default_module =
        module.empty() ? default_module_path() : std::filesystem::path(module);
    Bench bench(std::cout, cockpit, default_module, &std::cerr);
    const int status = bench.run(in.is_open() ? in : std::cin);
    front::print_diagnostics(cockpit);
    return status;
}

}  // namespace orvex
