#pragma once

// The main dialog's design under both material models, result by result, with the difference
// in per cent: the design assistant's side-by-side view.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/choke.h"
#include "calc/design_sheet.h"
#include "calc/maker_model.h"
#include "calc/shown_figures.h"

namespace zelva {

struct ComparisonRow {
    std::string label;      // the dialog's label of the result (Windows-1251)
    std::string specified;  // the result as shown, with its unit where it has one
    std::string maker;
    // (maker − specified) / |specified| in per cent of the values as shown (units taken into
    // account); nothing where either is no finite number, or the specified one is 0 and the
    // maker's is not.
    std::optional<double> percent;
};

struct ModelComparison {
    std::vector<ComparisonRow> rows;
    std::vector<CalculationWarning> specifiedWarnings;
    std::vector<CalculationWarning> makerWarnings;
};

// The sheet's inputs and core calculated under each model (the maker's for the named core at
// `options`): the results that have a label in the dialog, then the unbiased AL (with the
// source of the maker's), the DC flux density and F_f·F_T of the maker's model.
ModelComparison CompareModels(const DesignSheet& sheet, std::string_view coreName,
                              const MakerOptions& options = {});

}  // namespace zelva
