// Drawing: the default panel once at scale 1, and one 300x300 gauge.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "host/draw/snapshot.h"
#include "tests/support/test_cockpit.h"

namespace {

// Set before main runs, so both benchmarks can hand it to load_panel as the folder that goes with
// the panel file.
const std::filesystem::path host_dir =
    std::filesystem::path(ORVEX_MODULE_PATH).parent_path();

// Call this after the panel is loaded. The three raw values are written first, so that the single
// update that follows already works from them and the drawing starts from a set state.
void set_flight(orvex::Cockpit& cockpit) {
    cockpit.sim().set_module_var(61, 320);
    cockpit.sim().set_module_var(64, 18842);
    cockpit.sim().set_module_var(348, 11200);
    cockpit.update(1);
}

void BM_RenderDefaultPanel(benchmark::State& state) {
    orvex::TestCockpit test;
    test.cockpit.load_panel(std::filesystem::path(ORVEX_SOURCE_DIR) / "panels/default/panel.cfg",
                            host_dir);
    set_flight(test.cockpit);
    orvex::PanelPainter painter;
    // There is no update inside the loop, so each pass draws the same unchanged state, and the
    // painter made outside it carries over from pass to pass.
    for (auto _ : state) {
        for (const orvex::CockpitWindow& window : test.cockpit.windows()) {
            benchmark::DoNotOptimize(painter.draw_window(window, 1.0, {}));
        }
    }
}
BENCHMARK(BM_RenderDefaultPanel)->Unit(benchmark::kMillisecond);

// One dial at its bitmaps' own size (100 mm drawn at 3 pixels per millimetre).
void BM_RenderOneGauge300(benchmark::State& state) {
    orvex::TestCockpit test;
    test.cockpit.load_panel(
        std::filesystem::path(ORVEX_SOURCE_DIR) / "tests/pictures/speed_instruments.cfg", host_dir);
    set_flight(test.cockpit);
    orvex::CockpitWindow& window = test.cockpit.windows().at(0);
    // The window is a reference into the cockpit, so these cuts change it in place, after
    // set_flight has updated the whole panel.
    window.gauges.resize(1);
    window.design_width = 100;
    window.design_height = 100;
    orvex::PanelPainter painter;
    for (auto _ : state) benchmark::DoNotOptimize(painter.draw_window(window, 3.0, {}));
}
BENCHMARK(BM_RenderOneGauge300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
