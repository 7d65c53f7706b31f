// zelva-cli calc: one calculation, as the dialog would show it.

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/choke.h"
#include "calc/cp1251.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/core_selection.h"
#include "cli/catalogue_access.h"
#include "cli/catalogue_output.h"
#include "cli/commands.h"
#include "cli/model_options.h"
#include "cli/model_output.h"
#include "cli/sheet_arguments.h"
#include "files/calculation_file.h"

namespace zelva::cli {
namespace {

struct CalcOptions {
    std::vector<std::string> assignments;
    std::optional<std::string> catalogue;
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
    const std::string text = ReadCatalogueText(catalogueFile);
    const std::vector<std::string> names = SortCoreNames(ScanCoreNames(text));
    const int index = FindItemByPrefix(names, prefix, 0);
    if (index < 0)
        throw Failure(kExitFile, "no core named '" + QuotedName(Cp1251ToUtf8(prefix)) + "'");
    const std::string& name = names[static_cast<std::size_t>(index)];
    ApplyCoreToSheet(text, name, sheet);
    return name;
}

void Save(const CalcOptions& options, const DesignSheet& sheet, const std::string& coreName) {
    if (!options.save) return;
    const WriteResult written = WriteCalculationFile(*options.save, sheet, coreName);
    if (!written.ok()) {
        throw Failure(kExitFile, written.message.empty()
                                     ? "cannot write '" + *options.save + "'"
                                     : Cp1251ToUtf8(written.message));
    }
}

// The object with the catalogue the core came from ("catalogue", null without a core).
void PrintJson(nlohmann::json object, const std::optional<CatalogueLocation>& catalogue) {
    const nlohmann::json path =
        catalogue ? nlohmann::json(ShownCataloguePath(*catalogue)) : nlohmann::json(nullptr);
    object["catalogue"] = path;
    // Each sheet of a comparison says it too, as the sheet of one model does.
    for (const char* model : {"specified", "maker"}) {
        if (object.contains(model)) object[model]["catalogue"] = path;
    }
    std::cout << object.dump(2) << '\n';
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
    std::optional<CatalogueLocation> catalogue;  // read only for a core
    if (!pendingCore.empty()) {
        catalogue = FindCatalogueToRead(options.catalogue);
        coreName = SelectCore(catalogue->file, pendingCore, sheet);
    }
    ApplyAssignments(options.assignments, sheet);
    const MakerOptions maker = options.model.Maker();
    if (options.model.Both()) {
        // Both models read the same texts and rewrite the inputs alike.
        const ModelRun specified = RunModel(MaterialModel::Specified, sheet, coreName, maker);
        const ModelRun makers = RunModel(MaterialModel::Maker, sheet, coreName, maker);
        Save(options, specified.sheet, coreName);
        if (options.json) {
            PrintJson(ComparisonToJson(specified, makers, maker), catalogue);
        } else {
            PrintComparison(std::cout, specified, makers, coreName, maker);
        }
        return;
    }
    if (options.model.Single() == MaterialModel::Maker) {
        const ModelRun run = RunModel(MaterialModel::Maker, sheet, coreName, maker);
        Save(options, run.sheet, coreName);
        if (options.json) {
            PrintJson(RunToJson(run, maker), catalogue);
        } else {
            PrintSheetTable(std::cout, run.sheet, coreName, run.warnings, MakerRows(run, maker));
        }
        return;
    }
    const std::vector<CalculationWarning> warnings = CalculateChoke(sheet);
    Save(options, sheet, coreName);
    if (options.json) {
        nlohmann::json object = SheetToJson(sheet, warnings);
        if (options.model.model) object["model"] = "specified";  // asked for by name
        PrintJson(std::move(object), catalogue);
    } else {
        PrintSheetTable(std::cout, sheet, coreName, warnings);
    }
}

}  // namespace

void AddCalcCommand(CLI::App& app) {
    auto options = std::make_shared<CalcOptions>();
    CLI::App* calc = app.add_subcommand(
        "calc", "Calculate a choke: a new sheet, --load, --core, FIELD=TEXT, then --save");
    calc->footer(FieldListHelp());
    calc->add_option("assignments", options->assignments, "FIELD=TEXT settings of the sheet");
    AddCatalogueFileOption(*calc, options->catalogue);
    calc->add_option("--core", options->core,
                     "Select the first core whose name begins with NAME (case ignored)");
    calc->add_option("--load", options->load, "Read a calculation file first");
    calc->add_option("--save", options->save, "Write the calculation file afterwards");
    calc->add_flag("--json", options->json, "Print one JSON object");
    AddModelOptions(*calc, options->model);
    calc->callback([options] { RunCalc(*options); });
}

}  // namespace zelva::cli
