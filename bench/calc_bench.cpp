// Time of one CalculateChoke over the three reference designs (each run starts from the texts
// the user typed, as the dialog does), and of one CalculateChokeMaker over the same designs and
// over designs at high bias, where the turns search has the most to do.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "calc/choke.h"
#include "calc/design_sheet.h"
#include "calc/maker_model.h"
#include "support/reference_designs.h"

namespace {

// The sheets as the user typed them, from the tests' table of reference designs.
const std::vector<zelva::DesignSheet>& ReferenceDesigns() {
    static const std::vector<zelva::DesignSheet> designs = [] {
        std::vector<zelva::DesignSheet> sheets;
        for (const auto& design : zelva::test::ReferenceDesigns()) {
            sheets.push_back(zelva::test::SheetFor(design));
        }
        return sheets;
    }();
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

// The reference designs, then two at high bias on T106-26 (hundreds of turns; more than a
// million, so "inf").
struct MakerDesign {
    zelva::DesignSheet sheet;
    const char* core;
};

const std::vector<MakerDesign>& MakerDesigns() {
    static const std::vector<MakerDesign> designs = [] {
        std::vector<MakerDesign> list;
        const char* cores[] = {"T106-26", "", "T106-26"};
        for (std::size_t k = 0; k < ReferenceDesigns().size(); ++k) list.push_back({ReferenceDesigns()[k], cores[k]});
        for (const char* current : {"5", "30"}) {
            zelva::DesignSheet sheet;
            sheet.CoreArea = "69.04";
            sheet.WindowArea = "164.67";
            sheet.PathLength = "65.0";
            sheet.CoreVolume = "4.490";
            sheet.MaterialCode = 0;
            sheet.InductanceUh = "470";
            sheet.OutputCurrent = current;
            sheet.FrequencyKhz = "50";
            list.push_back({sheet, "T106-26"});
        }
        return list;
    }();
    return designs;
}

void BM_CalculateChokeMaker(benchmark::State& state) {
    const MakerDesign& design = MakerDesigns()[static_cast<std::size_t>(state.range(0))];
    std::vector<zelva::DesignSheet> sheets(4096, design.sheet);
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == sheets.size()) {
            state.PauseTiming();
            std::fill(sheets.begin(), sheets.end(), design.sheet);
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(zelva::CalculateChokeMaker(sheets[next++], design.core));
    }
    zelva::DesignSheet shown = design.sheet;
    zelva::CalculateChokeMaker(shown, design.core);
    state.SetLabel("turns " + shown.Turns);
}
BENCHMARK(BM_CalculateChokeMaker)->DenseRange(0, 4)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
