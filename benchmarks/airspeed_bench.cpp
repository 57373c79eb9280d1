// The calibrated-airspeed computation alone, linked from the module's own objects (no
// host, no loaded module).
#include <benchmark/benchmark.h>

#include "gauges/flight/speed_instruments.h"

namespace {

void BM_CalibratedAirspeedComputation(benchmark::State& state) {
    double mach = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mach);
        benchmark::DoNotOptimize(calibrated_airspeed_kt_from(mach, 1013.25));
    }
}
BENCHMARK(BM_CalibratedAirspeedComputation)->Arg(80)->Arg(120);

}  // namespace

BENCHMARK_MAIN();
