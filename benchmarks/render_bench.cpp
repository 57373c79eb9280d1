// Drawing: the default panel once at scale 1, what changed in one update of the cruise, and
// one 300x300 gauge. The labels say the figure each replaces (before bitmaps were shrunk
// once per output scale) and the aim.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <algorithm>
#include <vector>

#include "host/front/draw/snapshot.h"
#include "module/sim_numbers.h"
#include "tests/support/test_cockpit.h"

namespace {

const std::filesystem::path host_dir =
    std::filesystem::path(ORVEX_MODULE_PATH).parent_path();

void set_flight(orvex::Cockpit& cockpit) {
    cockpit.sim().set_module_var(module_var::indicated_airspeed_kt, 320);
    cockpit.sim().set_module_var(module_var::mach_number_x20480, 18842);
    cockpit.sim().set_module_var(module_var::ambient_static_pressure_mbar_x16, 11200);
    cockpit.update(1);
}

void BM_RenderDefaultPanel(benchmark::State& state) {
    orvex::TestCockpit test;
    test.cockpit.load_panel(std::filesystem::path(ORVEX_SOURCE_DIR) / "panels/default/panel.cfg",
                            host_dir);
    set_flight(test.cockpit);
    orvex::PanelPainter painter(test.cockpit);
    for (auto _ : state) {
        for (const orvex::CockpitWindow& window : test.cockpit.windows()) {
            benchmark::DoNotOptimize(painter.draw_window(window, 1.0, {}));
        }
    }
    state.SetLabel("every window at scale 1; was 3.5 ms, aim <= 1.5 ms");
}
BENCHMARK(BM_RenderDefaultPanel)->Unit(benchmark::kMillisecond);

// In cruise (240 s into the built-in flight, at 36,000 ft), one update, then every window
// at scale 1 drawn again where its gauges changed: what a front end drawing with Cairo
// does at each frame. The update itself is not timed.
void BM_RedrawChangedCruise(benchmark::State& state) {
    orvex::TestCockpit test;
    test.cockpit.load_panel(std::filesystem::path(ORVEX_SOURCE_DIR) / "panels/default/panel.cfg",
                            host_dir);
    test.cockpit.sim().set_running(true);
    test.cockpit.connect();
    test.cockpit.update(240 * 18);
    orvex::PanelPainter painter(test.cockpit);
    std::vector<orvex::Surface> pictures;
    std::vector<orvex::DrawnRevisions> drawn(test.cockpit.windows().size());
    for (size_t w = 0; w < test.cockpit.windows().size(); ++w) {
        const orvex::CockpitWindow& window = test.cockpit.windows()[w];
        pictures.push_back(painter.draw_window(window, 1.0, {}));
        painter.redraw_changed(window, pictures.back().get(), 1.0, {}, drawn[w]);
    }
    int64_t gauges = 0;
    int64_t updates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test.cockpit.update(1);
        ++updates;
        state.ResumeTiming();
        for (size_t w = 0; w < test.cockpit.windows().size(); ++w) {
            gauges += static_cast<int64_t>(painter.redraw_changed(
                test.cockpit.windows()[w], pictures[w].get(), 1.0, {}, drawn[w]));
        }
    }
    state.counters["gauges_redrawn"] =
        static_cast<double>(gauges) / static_cast<double>(std::max<int64_t>(updates, 1));
    state.SetLabel("cruise, what changed at scale 1; was 2.1 ms, aim <= 0.5 ms");
}
BENCHMARK(BM_RedrawChangedCruise)->Unit(benchmark::kMillisecond);

// One dial at its bitmaps' own size (100 mm drawn at 3 pixels per millimetre).
void BM_RenderOneGauge300(benchmark::State& state) {
    orvex::TestCockpit test;
    test.cockpit.load_panel(
        std::filesystem::path(ORVEX_SOURCE_DIR) / "tests/pictures/speed_instruments.cfg", host_dir);
    set_flight(test.cockpit);
    orvex::CockpitWindow& window = test.cockpit.windows().at(0);
    window.gauges.resize(1);
    window.design_width = 100;
    window.design_height = 100;
    orvex::PanelPainter painter(test.cockpit);
    for (auto _ : state) benchmark::DoNotOptimize(painter.draw_window(window, 3.0, {}));
}
BENCHMARK(BM_RenderOneGauge300)->Unit(benchmark::kMicrosecond);

// Every bitmap of the module turned into a drawing surface, as the first frame of a
// snapshot does, by day.
void BM_BitmapsToSurfaces(benchmark::State& state) {
    orvex::TestCockpit test;
    orvex::LoadedModule& module = test.cockpit.module(ORVEX_MODULE_PATH);
    std::vector<const orvex::RgbaImage*> bitmaps;
    for (const orvex::ModuleResource& resource : module.module.resources().list()) {
        if (resource.type_id != orvex::resource_type_bitmap) continue;
        if (const auto* image = module.bitmaps.get(static_cast<int32_t>(resource.id))) {
            bitmaps.push_back(image);
        }
    }
    int64_t pixels = 0;
    for (auto _ : state) {
        for (const orvex::RgbaImage* image : bitmaps) {
            benchmark::DoNotOptimize(orvex::make_surface(*image, true, orvex::LightColour{}));
            pixels += int64_t{image->width} * image->height;
        }
    }
    state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_BitmapsToSurfaces)->Unit(benchmark::kMillisecond);

// A whole snapshot of the default panel written to a PNG file: drawing and compression.
void BM_WriteDefaultPanelSnapshot(benchmark::State& state) {
    orvex::TestCockpit test;
    test.cockpit.load_panel(std::filesystem::path(ORVEX_SOURCE_DIR) / "panels/default/panel.cfg",
                            host_dir);
    set_flight(test.cockpit);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "orvex_render_bench.png";
    orvex::SnapshotOptions options;
    options.scale = 2.0;
    for (auto _ : state) orvex::write_snapshot(test.cockpit, options, file);
    std::filesystem::remove(file);
    state.SetLabel("scale 2; the one-shot render at scale 1 end to end was 62-66 ms, aim <= 35 ms");
}
BENCHMARK(BM_WriteDefaultPanelSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
