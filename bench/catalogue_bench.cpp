// The catalogue at its largest (999,999 bytes, about 14,500 cores): loading and listing it,
// one value lookup, an add and a delete with the safe rewrite, and the memory that loading and
// listing take.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "generated_catalogue.h"

// Every allocation of the program is counted, so that the peak of the heap can be told.
namespace {
std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};
}  // namespace

void* operator new(std::size_t size) {
    // The size is kept in front of the block so that delete can count it back.
    auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    if (block == nullptr) throw std::bad_alloc();
    *block = size;
    const std::size_t live = gLive += size;
    std::size_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

// GCC cannot see that the block came from malloc above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(p) - sizeof(std::max_align_t));
    gLive -= *block;
    std::free(block);
}
#pragma GCC diagnostic pop

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

namespace fs = std::filesystem;

// A folder of its own for the files the benchmarks write, removed at the end.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "zelva-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~BenchFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const std::string& Catalogue() {
    static const std::string text = zelva::bench::GeneratedCatalogue();
    return text;
}

fs::path CatalogueFile(const BenchFolder& folder, const std::string& text = Catalogue()) {
    const fs::path file = folder.path() / "BaseRingCores.txt";
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

std::vector<std::string> LoadAndList(const fs::path& file) {
    const zelva::CatalogueLoad load = zelva::LoadCatalogueFile(file);
    if (load.status != zelva::CatalogueLoadStatus::Loaded) std::abort();
    return zelva::SortCoreNames(zelva::ScanCoreNames(load.text));
}

void BM_LoadAndListNames(benchmark::State& state) {
    const BenchFolder folder;
    const fs::path file = CatalogueFile(folder);
    for (auto _ : state) benchmark::DoNotOptimize(LoadAndList(file));
    state.counters["cores"] = static_cast<double>(LoadAndList(file).size());
}
BENCHMARK(BM_LoadAndListNames)->Unit(benchmark::kMillisecond);

// The name of the last record: its lookups pass over the whole text.
std::string LastName() {
    const std::vector<std::string> names = zelva::ScanCoreNames(Catalogue());
    return names.back();
}

void BM_FindCoreValueLastCore(benchmark::State& state) {
    const std::string name = LastName();
    for (auto _ : state) benchmark::DoNotOptimize(zelva::FindCoreValue(Catalogue(), name, "Ve"));
}
BENCHMARK(BM_FindCoreValueLastCore)->Unit(benchmark::kMicrosecond);

// A label that no record has: the scan runs to the end of the text.
void BM_FindCoreValueLabelNowhere(benchmark::State& state) {
    const std::string name = zelva::ScanCoreNames(Catalogue()).front();
    for (auto _ : state) benchmark::DoNotOptimize(zelva::FindCoreValue(Catalogue(), name, "Xy"));
}
BENCHMARK(BM_FindCoreValueLabelNowhere)->Unit(benchmark::kMicrosecond);

void BM_AddCoreAndRewrite(benchmark::State& state) {
    const BenchFolder folder;
    zelva::DesignSheet sheet;
    sheet.CoreArea = "25.00";
    sheet.WindowArea = "78.54";
    sheet.PathLength = "47.1";
    sheet.CoreVolume = "1.178";
    const std::string record = zelva::BuildCoreRecord("R20-26", sheet);
    // Just below the size limit, so that one more record fits.
    const std::string before = zelva::bench::GeneratedCatalogue(zelva::kCatalogueSizeLimit - 64);
    const fs::path file = CatalogueFile(folder, before);
    // Each add reads the file under its lock, checks it, appends and rewrites it; the file is
    // put back between the adds, outside the timing.
    for (auto _ : state) {
        const auto result = zelva::EditCatalogueFile(file, [&](std::string& text) {
            return zelva::AppendCoreRecord(text, "R20-26", record);
        });
        if (result.status != zelva::CatalogueEditStatus::Done) std::abort();
        state.PauseTiming();
        CatalogueFile(folder, before);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddCoreAndRewrite)->Unit(benchmark::kMillisecond);

void BM_DeleteCoreAndRewrite(benchmark::State& state) {
    const BenchFolder folder;
    const fs::path file = CatalogueFile(folder);
    const std::string name = LastName();
    for (auto _ : state) {
        const auto result = zelva::EditCatalogueFile(file, [&](std::string& text) {
            if (!zelva::RemoveCoreRecord(text, name)) std::abort();
            return std::string();
        });
        if (result.status != zelva::CatalogueEditStatus::Done) std::abort();
        state.PauseTiming();
        CatalogueFile(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteCoreAndRewrite)->Unit(benchmark::kMillisecond);

// Peak memory of loading and listing, measured in a child of its own: the peak of the heap
// counted by operator new, and the growth of the child's peak resident set.
void ReportLoadAndListMemory() {
    const BenchFolder folder;
    const fs::path file = CatalogueFile(folder);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        gPeak = gLive.load();
        const std::size_t heapBefore = gLive.load();
        const std::size_t count = LoadAndList(file).size();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        char line[200];
        const int n = std::snprintf(line, sizeof line,
                                    "load+list of %zu cores: heap peak %.2f MB, resident set peak "
                                    "grew by %.2f MB\n",
                                    count, static_cast<double>(gPeak - heapBefore) / 1e6,
                                    static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1e3);
        if (write(pipeEnds[1], line, static_cast<std::size_t>(n)) != n) _exit(1);
        _exit(0);
    }
    close(pipeEnds[1]);
    char buffer[200] = {};
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    if (n > 0) std::fputs(buffer, stdout);
}

}  // namespace

int main(int argc, char** argv) {
    ReportLoadAndListMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
