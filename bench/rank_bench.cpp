// The core finder over the catalogue at its largest (999,999 bytes, about 14,500 cores) with
// ring counts 1 to 5: about 72,000 designs, each calculated in full, under either material model;
// and the memory it takes.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "catalogue/catalogue_index.h"
#include "design/core_finder.h"
#include "generated_catalogue.h"

namespace {

const std::string& Catalogue() {
    static const std::string text = zelva::bench::GeneratedCatalogue();
    return text;
}

zelva::RankRequest Request(bool all, unsigned threads = 0,
                           zelva::MaterialModel model = zelva::MaterialModel::Specified) {
    zelva::RankRequest request;
    request.model = model;
    request.threads = threads;
    request.inputs.InductanceUh = "47";
    request.inputs.OutputCurrent = "5";
    request.all = all;
    return request;
}

// Times the ranking and counts the designs it lists.
void TimeRanking(benchmark::State& state, const zelva::RankRequest& request) {
    std::size_t listed = 0;
    for (auto _ : state) {
        const zelva::RankResult result = zelva::RankCores(Catalogue(), request);
        listed = result.designs.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["listed"] = static_cast<double>(listed);
}

void BM_RankCores(benchmark::State& state) {
    TimeRanking(state, Request(state.range(0) != 0, static_cast<unsigned>(state.range(1))));
    state.counters["designs"] =
        static_cast<double>(zelva::RankCores(Catalogue(), Request(true)).designs.size());
}
// threads:0 is one thread per processor. The CPU column is the whole process's time.
BENCHMARK(BM_RankCores)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"all", "threads"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// rank --model maker: each core's temperature solved from the ambient (fixed:0), or the design
// solved at a given core temperature of 25 °C, without the temperature steps (fixed:1).
void BM_RankCoresMaker(benchmark::State& state) {
    zelva::RankRequest request =
        Request(false, static_cast<unsigned>(state.range(0)), zelva::MaterialModel::Maker);
    if (state.range(1) != 0) request.maker.coreTemperature = 25.0;
    TimeRanking(state, request);
}
BENCHMARK(BM_RankCoresMaker)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"threads", "fixed"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Catalogues of empty records "[]" up to the size limit: 400,000 and 40,000 of them on one line
// (which make one record: a "[" inside a line begins none), and 249,999 on lines of their own,
// each named "" and so each looked up as the first of them. Each must rank no slower than the
// largest real catalogue above.
std::string EmptyRecords(std::size_t count, bool ownLines) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += ownLines ? "[]\r\n" : "[]";
    return text;
}

void BM_RankEmptyRecords(benchmark::State& state) {
    const std::string text =
        EmptyRecords(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    std::size_t cores = 0;
    for (auto _ : state) {
        const zelva::RankResult result = zelva::RankCores(text, Request(false));
        cores = result.cores.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["cores"] = static_cast<double>(cores);
}
BENCHMARK(BM_RankEmptyRecords)
    ->Args({400'000, 0})
    ->Args({40'000, 0})
    ->Args({249'999, 1})
    ->Args({40'000, 1})
    ->ArgNames({"records", "ownLines"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_BuildIndex(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zelva::CatalogueIndex(Catalogue()));
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

// Peak resident set of one ranking, in a child of its own, above what the child held before.
void ReportRankMemory(bool all) {
    const std::string& text = Catalogue();
    const pid_t child = fork();
    if (child == 0) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const zelva::RankResult result = zelva::RankCores(text, Request(all));
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        std::printf("rank%s: %zu designs listed, resident set peak grew by %.2f MB\n",
                    all ? " --all" : "", result.designs.size(),
                    static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1e3);
        std::fflush(stdout);
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    ReportRankMemory(false);
    ReportRankMemory(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
