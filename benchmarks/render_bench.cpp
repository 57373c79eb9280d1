// Drawing: the default panel once at scale 1, what changed in one update of the cruise,
// one 300x300 gauge, a snapshot written, and the one-shot render as a whole process. The
// labels say the figure each replaces (before bitmaps were shrunk once per output scale,
// and before the module's bitmaps were given back once read) and the aim.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/front/draw/snapshot.h"
#include "module/sim_numbers.h"
#include "tests/support/test_cockpit.h"

namespace {

const std::filesystem::path host_dir = std::filesystem::path(ORVEX_MODULE_PATH).parent_path();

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
    state.SetLabel("cruise, what changed at scale 1; was 2.1 ms, then 0.50 ms; aim <= 0.5 ms");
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
    state.SetLabel("scale 2, drawing and compression");
}
BENCHMARK(BM_WriteDefaultPanelSnapshot)->Unit(benchmark::kMillisecond);

// A process's peak resident memory in KiB, from the kernel's status of it.
std::optional<long> peak_resident_kib(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return std::nullopt;
}

// Runs the program to its end, its output thrown away, and gives its peak resident memory
// in KiB, read as it exits (stopped there by ptrace before its memory goes); nullopt when
// it could not be run, failed or could not be watched. What wait4 reports would not do:
// it counts the memory of the program that started it, which a child shares until exec.
std::optional<long> run_watched(std::vector<char*>& argv) {
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet < 0 || ::dup2(quiet, STDOUT_FILENO) < 0 ||
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            _exit(126);
        }
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // Stopped at its exec; from there on, stopped once more as it exits.
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status) ||
        ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL) != 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return std::nullopt;
    }
    std::optional<long> peak_kib;
    int signal = 0;
    while (ptrace(PTRACE_CONT, child, nullptr, signal) == 0 &&
           waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        const bool exiting = status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8));
        if (exiting) peak_kib = peak_resident_kib(child);
        signal = exiting ? 0 : WSTOPSIG(status);  // a signal it was sent is passed on
    }
    while (!WIFEXITED(status) && !WIFSIGNALED(status) && waitpid(child, &status, 0) == child) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return peak_kib;
}

// The one-shot render of the default panel at scale 1, end to end as a user runs it: a
// process of its own each time, timed from start to exit, with its peak resident memory
// (the median of the runs).
void BM_OneShotRender(benchmark::State& state) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "orvex_one_shot_render.png";
    std::vector<std::string> words{ORVEX_PANEL_PROGRAM,
                                   "render",
                                   "--panel",
                                   std::string(ORVEX_SOURCE_DIR) + "/panels/default/panel.cfg",
                                   "--out",
                                   out.string()};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<double> peaks_mib;
    for (auto _ : state) {
        const std::optional<long> peak_kib = run_watched(argv);
        if (!peak_kib) {
            state.SkipWithError(
                "orvex-panel render did not run to its end, or could not be watched");
            break;
        }
        peaks_mib.push_back(static_cast<double>(*peak_kib) / 1024.0);
    }
    std::filesystem::remove(out);
    if (!peaks_mib.empty()) {
        const auto middle = peaks_mib.begin() + static_cast<ptrdiff_t>(peaks_mib.size() / 2);
        std::nth_element(peaks_mib.begin(), middle, peaks_mib.end());
        state.counters["peak_MiB"] = *middle;
    }
    state.SetLabel(
        "scale 1, end to end; was 62-66 ms and 74 MiB, then 30 ms and 40.7 MiB; "
        "aim <= 35 ms and <= 40 MiB");
}
BENCHMARK(BM_OneShotRender)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
