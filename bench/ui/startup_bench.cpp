// Start-up of the Zelva program as a process, from its start until the window has been shown
// with the first calculation, under Qt's offscreen platform: with an empty catalogue and with
// one of 999,999 bytes, the most that the program loads, each on its own and then the two in
// turn for their ratio. The first two report the child's peak resident memory.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/design_sheet.h"
#include "catalogue/catalogue_edit.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFullCatalogueSize = 999'999;

// Cores of one large ring size under many names, so that whichever comes first in the list
// calculates without a warning; a trailing note pads the text to exactly `size` bytes.
std::string MakeCatalogue(std::size_t size) {
    static constexpr const char* kSuffixes[] = {"-26", "-52", "-8"};
    zelva::DesignSheet sheet;
    sheet.CoreArea = "106";
    sheet.WindowArea = "777";
    sheet.PathLength = "100";
    sheet.CoreVolume = "10.6";
    std::string text;
    for (int i = 0;; ++i) {
        const std::string record =
            zelva::BuildCoreRecord("T" + std::to_string(157000 + i) + kSuffixes[i % 3], sheet);
        if (text.size() + record.size() + 2 > size) break;
        text += record;
    }
    if (size > text.size()) text += std::string(size - text.size() - 2, ' ') + "\r\n";
    return text;
}

// A fresh folder holding only the catalogue, as the program's folder at its first start.
fs::path MakeFolder(const std::string& name, const std::string& catalogue) {
    const fs::path folder = fs::temp_directory_path() / ("zelva-startup-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "BaseRingCores.txt", std::ios::binary) << catalogue;
    return folder;
}

struct RunResult {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

RunResult RunProbe(const fs::path& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    char* argv[] = {const_cast<char*>(ZELVA_STARTUP_PROBE), nullptr};
    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, ZELVA_STARTUP_PROBE, &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.peakKb = usage.ru_maxrss;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Zelvane.ini is written at exit only; the probe ends without it, so every run is a first start.
    return result;
}

void SetUpProbeEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt wants a private runtime folder and complains on every start without one.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        const fs::path runtime = fs::temp_directory_path() / ("zelva-runtime-" + std::to_string(getuid()));
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void StartUp(benchmark::State& state, std::size_t catalogueSize) {
    SetUpProbeEnvironment();
    const fs::path folder =
        MakeFolder(std::to_string(catalogueSize), catalogueSize == 0 ? std::string() : MakeCatalogue(catalogueSize));
    long peakKb = 0;
    for (auto _ : state) {
        const RunResult run = RunProbe(folder);
        if (run.status != 0) {
            state.SkipWithError("the probe failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        peakKb = std::max(peakKb, run.peakKb);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["catalogue_bytes"] = static_cast<double>(fs::file_size(folder / "BaseRingCores.txt"));
    fs::remove_all(folder);
}

// Both starts in turn, so that a machine that speeds up or slows down between the two
// benchmarks above weighs on both alike. The time shown is the full catalogue's start;
// `full_over_empty` is the ratio of the two starts' medians.
void StartUpInTurn(benchmark::State& state) {
    SetUpProbeEnvironment();
    const fs::path empty = MakeFolder("in-turn-empty", std::string());
    const fs::path full = MakeFolder("in-turn-full", MakeCatalogue(kFullCatalogueSize));
    std::vector<double> emptySeconds;
    std::vector<double> fullSeconds;
    for (auto _ : state) {
        const RunResult emptyRun = RunProbe(empty);
        const RunResult fullRun = RunProbe(full);
        if (emptyRun.status != 0 || fullRun.status != 0) {
            state.SkipWithError("the probe failed");
            break;
        }
        emptySeconds.push_back(emptyRun.seconds);
        fullSeconds.push_back(fullRun.seconds);
        state.SetIterationTime(fullRun.seconds);
    }
    if (!emptySeconds.empty()) {
        state.counters["empty_ms"] = Median(emptySeconds) * 1000.0;
        state.counters["full_ms"] = Median(fullSeconds) * 1000.0;
        state.counters["full_over_empty"] = Median(fullSeconds) / Median(emptySeconds);
    }
    fs::remove_all(empty);
    fs::remove_all(full);
}

BENCHMARK_CAPTURE(StartUp, EmptyCatalogue, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(StartUp, FullCatalogue, kFullCatalogueSize)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(StartUpInTurn)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
