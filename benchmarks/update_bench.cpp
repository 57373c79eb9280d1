// One full update of placed speed instruments, as the host runs it: the module loaded
// through the host's loader, the gauges updated by the cockpit; and one update of the whole
// default cockpit in the built-in flight, the model's step included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/core/loader/module_loader.h"
#include "module/sim_numbers.h"
#include "tests/support/test_cockpit.h"

namespace {

constexpr double raw_per_mach = 65536.0 / 3.2;

void run_update(benchmark::State& state, const std::vector<std::string>& names, double mach) {
    orvex::TestCockpit test;
    orvex::LoadedModule& module = test.cockpit.module(orvex::default_module_path());
    for (const std::string& name : names) test.cockpit.place(module, name, "");
    orvex::Simulation& sim = test.cockpit.sim();
    sim.set_module_var(module_var::indicated_airspeed_kt, 420);
    sim.set_module_var(module_var::mach_number_x20480, mach * raw_per_mach);
    sim.set_module_var(module_var::ambient_static_pressure_mbar_x16, 1013.25 * 16);
    for (auto _ : state) {
        for (const auto& gauge : test.cockpit.instances()) gauge->update();
        benchmark::ClobberMemory();
    }
}

void BM_UpdateSpeedInstruments(benchmark::State& state) {
    run_update(state, {"Airspeed", "Calibrated_Airspeed", "Machmeter"},
               static_cast<double>(state.range(0)) / 100.0);
}
BENCHMARK(BM_UpdateSpeedInstruments)->Arg(80)->Arg(120);

void BM_CalibratedAirspeedGaugeUpdate(benchmark::State& state) {
    run_update(state, {"Calibrated_Airspeed"}, static_cast<double>(state.range(0)) / 100.0);
}
BENCHMARK(BM_CalibratedAirspeedGaugeUpdate)->Arg(80)->Arg(120);

// Every window of the default panel, every gauge updated and the model stepped once: what
// one 18 Hz frame of the host costs, at the phases of the flight the range names (seconds
// flown before measuring).
void BM_UpdateWholeCockpit(benchmark::State& state) {
    orvex::TestCockpit test;
    test.cockpit.load_panel(std::filesystem::path(ORVEX_SOURCE_DIR) / "panels/default/panel.cfg",
                            orvex::default_module_path().parent_path());
    test.cockpit.sim().set_running(true);
    test.cockpit.connect();
    test.cockpit.update(static_cast<int>(state.range(0)) * 18);
    for (auto _ : state) {
        test.cockpit.update(1);
        benchmark::ClobberMemory();
    }
    state.counters["gauges"] = static_cast<double>(test.cockpit.instances().size());
    // The figure this replaces: every element's view written at every update, its state
    // spread over objects of its own, the model's air data worked out at every call.
    state.SetLabel("was 6.4 us, aim <= 5 us");
}
BENCHMARK(BM_UpdateWholeCockpit)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
