// The bench in a process that another module has changed, as a simulator's process often
// is: the x87 precision control and the C library's locale set first, then a script run
// as `orvex-panel script` runs it. A graphics library commonly leaves 24-bit precision
// behind, and any module may call setlocale for its own texts; the module's answers must
// not hang on either.
//
//   orvex-caller-state BITS LOCALE SCRIPT
//
// BITS is the x87 precision (24, 53 or 64), LOCALE a name for setlocale(LC_ALL, ...)
// ("C", "French"). A locale that cannot be set ends the run with status 3, so that a test
// never passes on a locale it did not get.
#include <float.h>

#include <clocale>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string_view>

#include "host/front/cli/platform_seams.h"
#include "host/core/cockpit/cockpit.h"
#include "host/core/cockpit/host_error.h"
#include "host/core/loader/module_loader.h"
#include "host/front/bench/bench.h"

namespace {

constexpr int usage_status = 2;
constexpr int locale_refused_status = 3;

bool precision_of(std::string_view bits, unsigned& precision) {
    if (bits == "24")
        precision = _PC_24;
    else if (bits == "53")
        precision = _PC_53;
    else if (bits == "64")
        precision = _PC_64;
    else
        return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned precision = 0;
    if (argc != 4 || !precision_of(argv[1], precision)) {
        std::cerr << "usage: orvex-caller-state 24|53|64 LOCALE SCRIPT\n";
        return usage_status;
    }
    if (std::setlocale(LC_ALL, argv[2]) == nullptr) {
        std::cerr << "orvex-caller-state: the locale '" << argv[2] << "' cannot be set\n";
        return locale_refused_status;
    }
    std::ifstream in(argv[3], std::ios::binary);
    if (!in) {
        std::cerr << "orvex-caller-state: cannot open '" << argv[3] << "'\n";
        return usage_status;
    }
    orvex::cli::write_output_as_is();
    try {
        std::unique_ptr<orvex::ModuleLoader> loader = orvex::cli::make_module_loader();
        std::unique_ptr<orvex::SoundRouter> sound = orvex::cli::make_sound_router("");
        orvex::Cockpit cockpit(*loader, *sound);
        orvex::Bench bench(std::cout, cockpit, orvex::default_module_path());
        // Last, so that nothing of the host's own setting up runs at that precision.
        _controlfp(precision, _MCW_PC);
        return bench.run(in);
    } catch (const orvex::HostError& error) {
        std::cerr << "orvex-caller-state: " << error.what() << '\n';
        return usage_status;
    }
}
