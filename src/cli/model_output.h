#pragma once

// The maker's model on the command line: its further figures as table rows and JSON, and the
// two models side by side.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/maker_model.h"
#include "cli/sheet_arguments.h"

namespace zelva::cli {

// One calculated sheet with the model it was calculated under.
struct ModelRun {
    MaterialModel model = MaterialModel::Specified;
    DesignSheet sheet;
    std::vector<CalculationWarning> warnings;
    MakerFigures figures;  // maker's model only
};

// The sheet calculated under the model.
ModelRun RunModel(MaterialModel model, const DesignSheet& sheet, const std::string& coreName,
                  const MakerOptions& options);

// The maker's further figures as rows after the results.
std::vector<TableRow> MakerRows(const ModelRun& run, const MakerOptions& options);

// SheetToJson with "model" and, for the maker's model, the further figures and the core
// temperature.
nlohmann::json RunToJson(const ModelRun& run, const MakerOptions& options);

// (maker − specified) / |specified| in per cent of a result as shown (units taken into
// account); nothing where either is no finite number, or the specified one is 0 and the
// maker's is not.
std::optional<double> PercentDifference(const DesignSheet& specified, const DesignSheet& maker,
                                        const SheetField& field);

// The inputs, then the results of both models in columns with their difference, then each
// model's warnings.
void PrintComparison(std::ostream& out, const ModelRun& specified, const ModelRun& maker,
                     const std::string& coreName, const MakerOptions& options);

// {"model": "both", "specified": {...}, "maker": {...}, "difference": {field: per cent or null}}.
nlohmann::json ComparisonToJson(const ModelRun& specified, const ModelRun& maker,
                                const MakerOptions& options);

}  // namespace zelva::cli
