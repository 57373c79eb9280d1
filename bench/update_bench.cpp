// One full update of the placed speed instruments, and the calibrated-airspeed computation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gauges/flight/speed_instruments.h"
#include "host/gauge/gauge_instance.h"
#include "host/loader/module_loader.h"
#include "host/loader/panel_services.h"

namespace {

constexpr double raw_per_mach = 65536.0 / 3.2;

void set_flight(orvex::Simulation& sim, double mach) {
    sim.set_module_var(61, 420);
    sim.set_module_var(64, mach * raw_per_mach);
    sim.set_module_var(348, 1013.25 * 16);
}

void run_update(benchmark::State& state, std::vector<const char*> names, double mach) {
    orvex::Simulation sim;
    orvex::PanelServicesBinding services(sim);
    orvex::GaugeModule module(orvex::default_module_path(), services.table());
    std::vector<std::unique_ptr<orvex::GaugeInstance>> gauges;
    for (const char* name : names) {
        gauges.push_back(std::make_unique<orvex::GaugeInstance>(
            module.find_gauge(name), name, "", module.handle(), sim, nullptr));
    }
    set_flight(sim, mach);
    for (auto _ : state) {
        for (const auto& gauge : gauges) gauge->update();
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
