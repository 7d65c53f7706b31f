#pragma once

// The main dialog's design under the specified model and the maker's, result by result, with the
// difference in per cent: the design assistant's side-by-side view and `zelva-cli calc --model
// both`.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/choke_result.h"
#include "calc/design_sheet.h"
#include "calc/shown_figures.h"

namespace zelva {

struct ComparisonRow {
    std::string label;      // the dialog's label of the result, or the figure's (Windows-1251)
    std::string specified;  // the result as shown, with its unit or its source where it has one
    std::string maker;
    // (maker − specified) / |specified| in per cent of the values as shown (units taken into
    // account); nothing where either is no finite number, or the specified one is 0 and the
    // maker's is not.
    std::optional<double> percent;

    std::string name;         // the sheet field's name, or the further figure's
    std::string_view symbol;  // a further figure's symbol, if any
    // For a further figure: the figure alone and where it came from, if that is said.
    std::array<std::string, 2> figures;
    std::array<const FigureNote*, 2> notes{};
};

// One model's calculation of the sheet.
struct ComparedRun {
    MaterialModel model = MaterialModel::Specified;
    DesignSheet sheet;  // calculated
    ChokeResult result;
};

struct ModelComparison {
    // The results that have a label in the dialog, then the further figures of the models.
    std::vector<ComparisonRow> rows;
    // What each model was solved at (figures of the role Condition), without a difference.
    std::vector<ComparisonRow> conditions;
    std::vector<CalculationWarning> specifiedWarnings;
    std::vector<CalculationWarning> makerWarnings;
    std::array<ComparedRun, 2> runs;  // the specified model's, the maker's
};

// The sheet's inputs and core calculated under each model (the maker's for the named core at
// `options`): the results that have a label in the dialog, then the further figures of both
// models matched by name (the unbiased AL of each, with its source; the maker's DC flux density
// and F_f·F_T).
ModelComparison CompareModels(const DesignSheet& sheet, std::string_view coreName,
                              const MakerOptions& options = {});

}  // namespace zelva
