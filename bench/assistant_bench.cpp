// The design assistant window's work after an input changes: the finder's table of the shipped
// catalogue (52 cores x 5 rings) sorted by a column, with both curves and the side-by-side view
// of the highlighted design, which must take under 1 ms; and the table of the largest catalogue
// (999,999 bytes), which runs in a worker thread and should be there within 150 ms.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/core_selection.h"
#include "design/design_curves.h"
#include "design/finder_table.h"
#include "design/model_comparison.h"
#include "generated_catalogue.h"

namespace {

const std::string& Shipped() {
    static const std::string text = [] {
        std::ifstream file(ZELVA_SOURCE_DIR "/data/BaseRingCores.txt", std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }();
    return text;
}

const std::string& Largest() {
    static const std::string text = zelva::bench::GeneratedCatalogue();
    return text;
}

// The inputs after the user has typed another inductance: each pass a different one.
zelva::DesignSheet Inputs(int pass) {
    zelva::DesignSheet inputs;
    inputs.InductanceUh = std::to_string(22 + pass % 50);
    inputs.OutputCurrent = "5";
    return inputs;
}

// Everything the window recomputes: the table sorted by the turns, then the curves and the
// comparison of the highlighted design (its middle row), calculated as the assistant does.
void BM_AssistantAfterInputChange(benchmark::State& state) {
    zelva::FinderChoices choices;
    choices.model = static_cast<zelva::MaterialModel>(state.range(0));
    choices.sortColumn = zelva::kFinderFirstFigureColumn;
    const zelva::MakerOptions options = zelva::MakeFinderRequest({}, choices).maker;
    int pass = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const zelva::DesignSheet inputs = Inputs(pass++);
        const zelva::FinderTable table = zelva::RankForFinder(Shipped(), inputs, choices);
        rows = table.RowCount();
        if (rows == 0) {
            state.SkipWithError("no design");
            break;
        }
        const std::string& core = table.CoreName(rows / 2);
        zelva::DesignSheet sheet = inputs;
        zelva::ApplyCoreToSheet(Shipped(), core, sheet);
        sheet.RingCount = std::to_string(table.Rings(rows / 2));
        zelva::DesignSheet calculated = sheet;
        const zelva::CurveDesign design = *zelva::CurveDesignOf(
            zelva::CalculateDesign(calculated, choices.model, core, options), core);
        for (const auto model : {zelva::MaterialModel::Specified, zelva::MaterialModel::Maker}) {
            benchmark::DoNotOptimize(zelva::InductanceCurve(model, design, 201));
            benchmark::DoNotOptimize(zelva::PermeabilityCurve(
                model, design.Core(),
                zelva::LogSpacedForces(zelva::kLowestForce, zelva::kHighestForce, 241)));
        }
        benchmark::DoNotOptimize(zelva::CompareModels(sheet, core, options));
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_AssistantAfterInputChange)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("maker")
    ->Unit(benchmark::kMillisecond);

void BM_AssistantTableOfLargestCatalogue(benchmark::State& state) {
    zelva::FinderChoices choices;
    choices.model = static_cast<zelva::MaterialModel>(state.range(0));
    choices.onlyClean = state.range(1) == 0;
    int pass = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const zelva::FinderTable table = zelva::RankForFinder(Largest(), Inputs(pass++), choices);
        rows = table.RowCount();
        benchmark::DoNotOptimize(table);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_AssistantTableOfLargestCatalogue)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"maker", "all"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
