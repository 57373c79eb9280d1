// One full update of placed speed instruments, as the host runs it: the module loaded
// through the host's loader, the gauges updated by the cockpit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/loader/module_loader.h"
#include "module/sim_numbers.h"
#include "tests/support/test_cockpit.h"

namespace {

// Comes to 20480 raw units per Mach, so Mach 0.8 is written as 16384 and Mach 1.2 as 24576.
constexpr double raw_per_mach = 65536.0 / 3.2;

// Places the named gauges and writes their inputs once, outside the timed loop. The loop then
// calls update() on the gauges directly instead of going through cockpit.update, so every pass
// repeats the work on inputs this function leaves alone.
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
        // Makes the compiler treat memory as read here, so the gauges' writes cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
}

void BM_UpdateSpeedInstruments(benchmark::State& state) {
    run_update(state, {"Airspeed", "Calibrated_Airspeed", "Machmeter"},
               static_cast<double>(state.range(0)) / 100.0);
}
// Arguments are whole numbers, so Mach is given in hundredths: 80 runs at 0.80 and 120 at 1.20,
// one on each side of the speed of sound.
BENCHMARK(BM_UpdateSpeedInstruments)->Arg(80)->Arg(120);

void BM_CalibratedAirspeedGaugeUpdate(benchmark::State& state) {
    run_update(state, {"Calibrated_Airspeed"}, static_cast<double>(state.range(0)) / 100.0);
}
BENCHMARK(BM_CalibratedAirspeedGaugeUpdate)->Arg(80)->Arg(120);

}  // namespace

BENCHMARK_MAIN();
