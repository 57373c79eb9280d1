// One step of the aircraft model with every variable derived: the built-in flight flying,
// the systems running, every module variable and A: variable written.
#include <benchmark/benchmark.h>

#include "host/core/sim/simulation.h"

namespace {

constexpr double dt_s = 1.0 / 18.0;

// At the phases of the flight: on the runway, in the climb, in the supersonic dash, on
// the approach (the range is the seconds flown before measuring).
void BM_ModelStep(benchmark::State& state) {
    orvex::Simulation sim;
    sim.set_running(true);
    for (int i = 0; i < state.range(0) * 18; ++i) sim.step(dt_s);
    for (auto _ : state) {
        sim.step(dt_s);
        benchmark::ClobberMemory();
    }
    // Long runs fly round the loop, as a pilot watching would.
}
BENCHMARK(BM_ModelStep)->Arg(0)->Arg(120)->Arg(300)->Arg(1200);

// Deriving the variables alone, the aircraft held still.
void BM_ModelPublish(benchmark::State& state) {
    orvex::Simulation sim;
    for (auto _ : state) {
        sim.publish();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ModelPublish);

}  // namespace

BENCHMARK_MAIN();
