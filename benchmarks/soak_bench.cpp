// Memory over a long run: the systems gauge sends a key event on every update, and nothing
// takes them outside the bench, so the host must keep memory flat however long it runs.
// Prints the resident set at the start and every tenth of the run.
//   soak_bench [UPDATES]   (default 100000000)
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <algorithm>

#include "host/core/loader/module_loader.h"
#include "tests/support/test_cockpit.h"

namespace {

// Resident set size in KiB, from the second field of /proc/self/statm (pages).
long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages_total = 0;
    long pages_resident = 0;
    statm >> pages_total >> pages_resident;
    return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t updates = 100'000'000;
    if (argc > 1) {
        const std::string_view text = argv[1];
        if (std::from_chars(text.data(), text.data() + text.size(), updates).ec != std::errc()) {
            std::fprintf(stderr, "soak_bench: UPDATES must be a whole number\n");
            return 2;
        }
    }
    orvex::TestCockpit test;
    orvex::LoadedModule& module = test.cockpit.module(orvex::default_module_path());
    test.cockpit.place(module, "Engine_On", "");
    test.cockpit.connect();
    test.cockpit.update(1);
    std::printf("updates %12d  resident %8ld KiB\n", 1, resident_kib());
    const uint64_t step = updates / 10 > 0 ? updates / 10 : 1;
    for (uint64_t done = 1; done < updates;) {
        const uint64_t now = std::min(step, updates - done);
        for (uint64_t i = 0; i < now; ++i) test.cockpit.update(1);
        done += now;
        std::printf("updates %12llu  resident %8ld KiB\n", static_cast<unsigned long long>(done),
                    resident_kib());
        std::fflush(stdout);
    }
    const auto taken = test.cockpit.sim().take_key_events();
    std::printf("key events kept %zu, let go %llu\n", taken.entries.size(),
                static_cast<unsigned long long>(taken.dropped));
    return 0;
}
