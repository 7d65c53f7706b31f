// How long writing and reading a calculation record takes, in memory and on disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "calc/design_sheet.h"
#include "files/calculation_file.h"
#include "files/calculation_record.h"
#include "files/safe_file.h"

namespace {

using namespace zelva;

const std::string kCore = "R20/10/5-26";

void WriteRecord(benchmark::State& state) {
    const DesignSheet sheet;
    for (auto _ : state) benchmark::DoNotOptimize(WriteCalculationRecord(sheet, kCore));
}
BENCHMARK(WriteRecord);

void ReadRecord(benchmark::State& state) {
    const std::string record = WriteCalculationRecord(DesignSheet{}, kCore);
    for (auto _ : state) {
        DesignSheet sheet;
        std::string core;
        MemorySource source(record);
        benchmark::DoNotOptimize(ReadCalculationRecord(source, sheet, core));
    }
}
BENCHMARK(ReadRecord);

// One text of 65 535 Cyrillic characters stored as UTF-16.
void ReadWideText(benchmark::State& state) {
    std::string record = WriteCalculationRecord(DesignSheet{}, kCore);
    std::string wide;
    wide.assign("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00", 10);
    for (int i = 0; i < 0xFFFF; ++i) wide += "\x3C\x04";
    record = record.substr(0, 4) + wide + record.substr(7);
    for (auto _ : state) {
        DesignSheet sheet;
        std::string core;
        MemorySource source(record);
        benchmark::DoNotOptimize(ReadCalculationRecord(source, sheet, core));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(wide.size()));
}
BENCHMARK(ReadWideText);

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelva-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path file() const { return path_ / "design.sav"; }

private:
    std::filesystem::path path_;
};

// Each save creates, syncs and renames a temporary file, then syncs the folder. Argument 1:
// with named temporary files, as on file systems without unnamed ones.
void SaveCalculationFile(benchmark::State& state) {
    const BenchFolder folder;
    const DesignSheet sheet;
    WriteOptions options;
    options.namedTemporaries = state.range(0) != 0;
    for (auto _ : state) {
        if (!WriteFileSafely(folder.file(), WriteCalculationRecord(sheet, kCore), options).ok()) {
            state.SkipWithError("write failed");
        }
    }
}
BENCHMARK(SaveCalculationFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void LoadCalculationFile(benchmark::State& state) {
    const BenchFolder folder;
    if (!WriteCalculationFile(folder.file(), DesignSheet{}, kCore).ok()) state.SkipWithError("write failed");
    for (auto _ : state) {
        DesignSheet sheet;
        std::string core;
        benchmark::DoNotOptimize(ReadCalculationFile(folder.file(), sheet, core));
    }
}
BENCHMARK(LoadCalculationFile)->Unit(benchmark::kMicrosecond);

// A file of a few kilobytes on disk whose first text announces 1 GiB, held as a hole: the load
// must fail at once, without taking the memory. PeakRssMiB is the process's peak so far.
void LoadSparseCalculationFile(benchmark::State& state) {
    const BenchFolder folder;
    {
        std::ofstream out(folder.file(), std::ios::binary);
        out.write("\x01\x00\x00\x00\xFF\xFF\xFF\x00\x00\x00\x40", 11);
    }
    std::error_code ec;
    std::filesystem::resize_file(folder.file(), 11 + (std::uintmax_t{1} << 30), ec);
    if (ec) state.SkipWithError("cannot make the sparse file");
    for (auto _ : state) {
        DesignSheet sheet;
        std::string core;
        if (ReadCalculationFile(folder.file(), sheet, core).error != RecordReadError::EndOfFile) {
            state.SkipWithError("not read as a cut file");
        }
    }
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["PeakRssMiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(LoadSparseCalculationFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
