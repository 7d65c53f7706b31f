// zelva-cli calc: one calculation, as the dialog would show it.

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/cp1251.h"
#include "calc/material_model.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/core_selection.h"
#include "cli/catalogue_access.h"
#include "cli/commands.h"
#include "cli/model_options.h"
#include "cli/model_output.h"
#include "cli/sheet_arguments.h"
#include "design/model_comparison.h"
#include "files/calculation_file.h"

namespace zelva::cli {
namespace {

struct CalcOptions {
    std::vector<std::string> assignments;
    std::string catalogue = std::string(kCatalogueFileName);
    std::optional<std::string> core;
    std::optional<std::string> load;
    std::optional<std::string> save;
    bool json = false;
    ModelOptions model;
};

// The first core in list order whose name begins with `prefix` (letter case ignored), as the
// dialog selects a remembered core; its full name.
std::string SelectCore(const std::string& catalogueFile, const std::string& prefix,
                       DesignSheet& sheet) {
    const std::string text = LoadCatalogueForReading(catalogueFile);
    const std::vector<std::string> names = SortCoreNames(ScanCoreNames(text));
    const int index = FindItemByPrefix(names, prefix, 0);
    if (index < 0) throw Failure(kExitFile, "no core named '" + Cp1251ToUtf8(prefix) + "'");
    const std::string& name = names[static_cast<std::size_t>(index)];
    ApplyCoreToSheet(text, name, sheet);
    return name;
}

void Save(const CalcOptions& options, const DesignSheet& sheet, const std::string& coreName) {
    if (!options.save) return;
    const WriteResult written = WriteCalculationFile(*options.save, sheet, coreName);
    if (!written.ok()) {
        throw Failure(kExitFile, written.message.empty() ? "cannot write '" + *options.save + "'"
                                                         : Cp1251ToUtf8(written.message));
    }
}

void RunCalc(const CalcOptions& options) {
    DesignSheet sheet;
    std::string pendingCore;
    if (options.load) {
        const RecordFileRead read = ReadCalculationFile(*options.load, sheet, pendingCore);
        if (!read.opened) throw Failure(kExitFile, "cannot open '" + *options.load + "'");
        if (read.error != RecordReadError::None) {
            throw Failure(kExitFile,
                          *options.load + ": " + std::string(RecordReadMessage(read.error)));
        }
    }
    if (options.core) pendingCore = Utf8ToCp1251(*options.core);
    std::string coreName;
    if (!pendingCore.empty()) coreName = SelectCore(options.catalogue, pendingCore, sheet);
    ApplyAssignments(options.assignments, sheet);
    const MakerOptions maker = options.model.Maker();
    if (options.model.Both()) {
        // Both models read the same texts and rewrite the inputs alike.
        const ModelComparison comparison = CompareModels(sheet, coreName, maker);
        Save(options, comparison.runs[0].sheet, coreName);
        if (options.json) {
            std::cout << ComparisonToJson(comparison).dump(2) << '\n';
        } else {
            PrintComparison(std::cout, comparison, coreName);
        }
        return;
    }
    const ChokeResult result = CalculateChoke(sheet, options.model.Single(), coreName, maker);
    Save(options, sheet, coreName);
    if (options.json) {
        // The model is named where it was asked for by name.
        std::cout << RunToJson(sheet, result, options.model.model.has_value()).dump(2) << '\n';
    } else {
        PrintSheetTable(std::cout, sheet, coreName, result.Warnings(), ModelRows(result));
    }
}

}  // namespace

void AddCalcCommand(CLI::App& app) {
    auto options = std::make_shared<CalcOptions>();
    CLI::App* calc = app.add_subcommand(
        "calc", "Calculate a choke: a new sheet, --load, --core, FIELD=TEXT, then --save");
    calc->footer(FieldListHelp());
    calc->add_option("assignments", options->assignments, "FIELD=TEXT settings of the sheet");
    calc->add_option("--catalogue", options->catalogue, "Core catalogue file")
        ->capture_default_str();
    calc->add_option("--core", options->core,
                     "Select the first core whose name begins with NAME (case ignored)");
    calc->add_option("--load", options->load, "Read a calculation file first");
    calc->add_option("--save", options->save, "Write the calculation file afterwards");
    calc->add_flag("--json", options->json, "Print one JSON object");
    AddModelOptions(*calc, options->model);
    calc->callback([options] { RunCalc(*options); });
}

}  // namespace zelva::cli
