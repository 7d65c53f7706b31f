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
#include "cli/catalogue_output.h"
#include "cli/commands.h"
#include "cli/model_options.h"
#include "cli/model_output.h"
#include "cli/sheet_arguments.h"
#include "cli/sheet_source.h"
#include "design/model_comparison.h"
#include "files/calculation_file.h"

namespace zelva::cli {
namespace {

// Filled by CLI11 while parsing and read once by RunCalc: where the sheet comes from, an optional
// file to write, JSON or table output, and which model or models to run.
struct CalcOptions {
    SheetSource source;
    std::optional<std::string> save;
    bool json = false;
    ModelOptions model;
};

// Does nothing unless --save was given. A failed write becomes a Failure with the file exit code,
// carrying the writer's own message converted from Windows-1251, or a generic one when that
// message is empty.
void Save(const CalcOptions& options, const DesignSheet& sheet, const std::string& coreName) {
    if (!options.save) return;
    const WriteResult written = WriteCalculationFile(*options.save, sheet, coreName);
    if (!written.ok()) {
        throw Failure(kExitFile, written.message.empty() ? "cannot write '" + *options.save + "'"
                                                         : Cp1251ToUtf8(written.message));
    }
}

// The object with the core's name ("CoreName") and the catalogue it came from ("catalogue"),
// both null without a core.
void PrintJson(nlohmann::json object, const std::optional<CatalogueLocation>& catalogue,
               const std::string& coreName) {
    // The catalogue path becomes null when no catalogue was used, and the core becomes null when
    // the core name is empty.
    const nlohmann::json path =
        catalogue ? nlohmann::json(ShownCataloguePath(*catalogue)) : nlohmann::json(nullptr);
    const nlohmann::json core =
        coreName.empty() ? nlohmann::json(nullptr) : nlohmann::json(Cp1251ToUtf8(coreName));
    object["catalogue"] = path;
    object["CoreName"] = core;
    // Each sheet of a comparison says them too, as the sheet of one model does.
    for (const MaterialModelInfo* model : MaterialModels()) {
        const std::string name(model->name);
        // Only model names already present as keys get the two fields, because indexing a missing
        // key with operator[] would create an empty sub-object for that model.
        if (!object.contains(name)) continue;
        object[name]["catalogue"] = path;
        object[name]["CoreName"] = core;
    }
    // Indented by two spaces and ended by one newline.
    std::cout << object.dump(2) << '\n';
}

void RunCalc(const CalcOptions& options) {
    PreparedSheet prepared = PrepareSheet(options.source);
    DesignSheet& sheet = prepared.sheet;
    const std::string& coreName = prepared.coreName;
    const std::optional<CatalogueLocation>& catalogue = prepared.catalogue;
    const MakerOptions maker = options.model.Maker();
    // Asking for both models replaces the single calculation entirely, and the return below keeps
    // the single-model path from also running.
    if (options.model.Both()) {
        // Both models read the same texts and rewrite the inputs alike.
        const ModelComparison comparison = CompareModels(sheet, coreName, maker);
        // In comparison mode, --save writes the sheet of the first run.
        Save(options, comparison.runs[0].sheet, coreName);
        if (options.json) {
            PrintJson(ComparisonToJson(comparison), catalogue, coreName);
        } else {
            PrintComparison(std::cout, comparison, coreName);
        }
        return;
    }
    const ChokeResult result = CalculateChoke(sheet, options.model.Single(), coreName, maker);
    // The save comes before any printing, so a failed write stops the command before any result
    // reaches stdout.
    Save(options, sheet, coreName);
    if (options.json) {
        // The model is named where it was asked for by name.
        PrintJson(RunToJson(sheet, result, options.model.model.has_value()), catalogue, coreName);
    } else {
        PrintSheetTable(std::cout, sheet, coreName, result, ModelRows(result));
    }
}

}  // namespace

void AddCalcCommand(CLI::App& app) {
    // Shared so that the callback lambda keeps the options alive after this function returns.
    // CLI11 fills the fields during parsing, before the callback reads them.
    auto options = std::make_shared<CalcOptions>();
    CLI::App* calc = app.add_subcommand(
        "calc", "Calculate a choke: a new sheet, --load, --core, FIELD=TEXT, then --save");
    calc->footer(FieldListHelp());
    AddSheetSourceOptions(*calc, options->source);
    calc->add_option("--save", options->save, "Write the calculation file afterwards");
    calc->add_flag("--json", options->json, "Print one JSON object");
    AddModelOptions(*calc, options->model);
    calc->callback([options] { RunCalc(*options); });
}

}  // namespace zelva::cli
