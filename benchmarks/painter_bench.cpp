// How long the painter takes: every listed bitmap, and each one alone, painted and encoded
// as the build does it (without writing files).
#include <benchmark/benchmark.h>

#include <string>

#include "resources/painter/painting.h"
#include "resources/painter/resource_list.h"

namespace {

namespace painter = orvex::painter;

// The list is read on the first call and kept for the rest of the run. Being a static inside the
// function, it is ready even for the registration below, which asks for it before main.
const painter::ResourceList& resource_list() {
    static const painter::ResourceList list = painter::read_resource_list(ORVEX_RESOURCE_LIST);
    return list;
}

void BM_PaintEveryBitmap(benchmark::State& state) {
    const std::vector<painter::PaintJob> jobs = painter::match_pictures(resource_list());
    // Adds up over every pass, not just one, because SetBytesProcessed expects the total for the
    // whole run.
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const painter::PaintJob& job : jobs) {
            const std::vector<uint8_t> bmp = painter::paint(job, resource_list());
            bytes += static_cast<int64_t>(bmp.size());
            benchmark::DoNotOptimize(bmp.data());
        }
    }
    state.SetBytesProcessed(bytes);
    state.counters["bitmaps"] = static_cast<double>(jobs.size());
}
BENCHMARK(BM_PaintEveryBitmap)->Unit(benchmark::kMillisecond);

// The argument is an index into the matched jobs. It relies on match_pictures giving the same
// number of jobs here as at registration; at() throws if the index is past the end.
void BM_PaintOneBitmap(benchmark::State& state) {
    const std::vector<painter::PaintJob> jobs = painter::match_pictures(resource_list());
    const painter::PaintJob& job = jobs.at(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        const std::vector<uint8_t> bmp = painter::paint(job, resource_list());
        benchmark::DoNotOptimize(bmp.data());
    }
    // The benchmark's name shows only the index, so the label tells which bitmap it was.
    state.SetLabel(std::to_string(job.listed->id) + " " + job.listed->role);
}

// One run per listed bitmap, however many the list holds.
const int registered = [] {
    // Runs while the program's statics are set up, so the benchmarks exist before main looks for
    // them. Three jobs would give the arguments 0, 1 and 2.
    const size_t count = painter::match_pictures(resource_list()).size();
    auto* bench = benchmark::RegisterBenchmark("BM_PaintOneBitmap", BM_PaintOneBitmap);
    bench->Unit(benchmark::kMillisecond);
    for (size_t i = 0; i < count; ++i) bench->Arg(static_cast<int64_t>(i));
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
