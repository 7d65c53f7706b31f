// Time of one CalculateChoke over the three reference designs (each run starts from the texts
// the user typed, as the dialog does).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "calc/choke.h"
#include "calc/design_sheet.h"

namespace {

zelva::DesignSheet Design(int code, const char* l, const char* vin, const char* i, const char* f,
                          const char* j, const char* k, const char* d, const char* n,
                          const char* ae, const char* an, const char* le, const char* ve) {
    zelva::DesignSheet s;
    s.MaterialCode = code;
    s.InductanceUh = l;
    s.PulseVoltage = vin;
    s.OutputCurrent = i;
    s.FrequencyKhz = f;
    s.CurrentDensity = j;
    s.FillFactorLimit = k;
    s.WireDiameter = d;
    s.RingCount = n;
    s.CoreArea = ae;
    s.WindowArea = an;
    s.PathLength = le;
    s.CoreVolume = ve;
    return s;
}

const std::array<zelva::DesignSheet, 3>& ReferenceDesigns() {
    static const std::array<zelva::DesignSheet, 3> designs = {
        Design(0, "10", "24", "10", "100", "7", "0,4", "0,63", "1", "68,8", "165,1", "65", "4,47"),
        Design(2, "1500", "50", "1,5", "50", "5", "0,3", "0,5", "2", "33,2", "85,5", "50,5",
               "1,68"),
        Design(0, "10000", "24", "0,1", "100", "7", "0,4", "0,2", "3", "68,8", "165,1", "65",
               "4,47"),
    };
    return designs;
}

void BM_CalculateChoke(benchmark::State& state) {
    const zelva::DesignSheet& typed = ReferenceDesigns()[static_cast<std::size_t>(state.range(0))];
    // Fresh copies of the typed sheet, refilled with the clock stopped now and then, so that
    // neither the copies nor the pausing weigh on the time of a calculation.
    std::vector<zelva::DesignSheet> sheets(4096, typed);
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == sheets.size()) {
            state.PauseTiming();
            std::fill(sheets.begin(), sheets.end(), typed);
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(zelva::CalculateChoke(sheets[next++]));
    }
}
BENCHMARK(BM_CalculateChoke)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

// The same without pausing the clock: the copy of the typed sheet is part of each run.
void BM_CalculateChokeWithSheetCopy(benchmark::State& state) {
    std::size_t k = 0;
    for (auto _ : state) {
        zelva::DesignSheet sheet = ReferenceDesigns()[k++ % 3];
        benchmark::DoNotOptimize(zelva::CalculateChoke(sheet));
    }
}
BENCHMARK(BM_CalculateChokeWithSheetCopy)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
