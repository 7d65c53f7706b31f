#pragma once

// A model's further figures on the command line, as table rows and JSON, and the comparison of
// the two models (design/model_comparison.h) as a table and as JSON.

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/choke_result.h"
#include "cli/sheet_arguments.h"
#include "design/model_comparison.h"

namespace zelva::cli {

// The rows after the results: the model's name, what it was solved at and its further figures;
// none for a model whose figures are all for comparisons.
std::vector<TableRow> ModelRows(const ChokeResult& result);

// The results as JSON numbers, unrounded, in fixed units (µH, A, T, W, °C, m, Ω; AL in nH per
// turn²), by the names of their fields, then the model's further figures; a figure that is not
// a finite number is null. Empty for a design not calculated.
nlohmann::json ResultValues(const ChokeResult& result);

// SheetToJson with "model" (where `named`), the model's further figures and "values".
nlohmann::json RunToJson(const DesignSheet& sheet, const ChokeResult& result, bool named);

// The inputs, then the results of both models in columns with their difference, the further
// figures and what each model was solved at, then each model's warnings.
void PrintComparison(std::ostream& out, const ModelComparison& comparison,
                     const std::string& coreName);

// {"model": "both", "specified": {...}, "maker": {...}, "difference": {field: per cent or null}}.
nlohmann::json ComparisonToJson(const ModelComparison& comparison);

}  // namespace zelva::cli
