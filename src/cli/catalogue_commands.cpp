// zelva-cli cores, ring, add and delete: the core catalogue as the dialog keeps it.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "calc/cp1251.h"
#include "calc/design_sheet.h"
#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/ring_geometry.h"
#include "cli/catalogue_access.h"
#include "cli/commands.h"

namespace zelva::cli {
namespace {

struct CatalogueOptions {
    std::string catalogue = std::string(kCatalogueFileName);
    std::string name;
    std::string material;
    std::vector<std::string> dims;
    std::vector<std::string> data;
};

void AddCatalogueOption(CLI::App& command, CatalogueOptions& options) {
    command.add_option("--catalogue", options.catalogue, "Core catalogue file")
        ->capture_default_str();
}

// Prints Windows-1251 text as UTF-8 with the catalogue's CR LF line ends as LF.
void PrintText(std::string_view cp1251) {
    std::string text = Cp1251ToUtf8(cp1251);
    std::erase(text, '\r');
    std::cout << text;
}

void PrintCoreData(const DesignSheet& sheet) {
    PrintText("Ae = " + sheet.CoreArea + "\nAn = " + sheet.WindowArea + "\nle = " +
              sheet.PathLength + "\nVe = " + sheet.CoreVolume + "\n");
}

void RunCores(const CatalogueOptions& options) {
    const std::string text = LoadCatalogueForReading(options.catalogue);
    for (const std::string& name : SortCoreNames(ScanCoreNames(text))) PrintText(name + "\n");
}

void RunRing(const CatalogueOptions& options) {
    DesignSheet sheet;
    sheet.OuterDiameter = Utf8ToCp1251(options.dims.at(0));
    sheet.InnerDiameter = Utf8ToCp1251(options.dims.at(1));
    sheet.RingHeight = Utf8ToCp1251(options.dims.at(2));
    ComputeRingData(sheet);
    PrintCoreData(sheet);
}

// The catalogue text that an edit starts from. Only a catalogue held whole may be rewritten.
std::string LoadCatalogueForEditing(const std::string& file, bool createWhenMissing) {
    CatalogueLoad load = LoadCatalogueFile(file);
    switch (load.status) {
        case CatalogueLoadStatus::Loaded:
            return std::move(load.text);
        case CatalogueLoadStatus::TooLarge:
            throw Failure(kExitFile, file + ": " + OneLine(kCatalogueEditLockedMessage));
        case CatalogueLoadStatus::Missing:
            break;
    }
    // A missing catalogue is started afresh, as the dialog's first add does. One that exists
    // but cannot be opened is left alone: writing a new one would lose it.
    std::error_code ec;
    if (createWhenMissing && !std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        return {};
    }
    throw Failure(kExitFile, "cannot open the catalogue '" + file + "'");
}

void Rewrite(const std::string& file, const std::string& text) {
    const WriteResult written = WriteCatalogueFile(file, text);
    if (!written.ok()) throw Failure(kExitFile, OneLine(written.message));
}

void RunAdd(const CatalogueOptions& options) {
    const std::string name = Utf8ToCp1251(options.name);
    if (name.empty()) throw Failure(kExitUsage, OneLine(kEmptyCoreNameMessage));
    if (CoreNameHasBrackets(name)) throw Failure(kExitUsage, OneLine(kBracketNameMessage));
    if (options.dims.empty() && options.data.empty()) {
        throw Failure(kExitUsage, "add needs --dims OD ID H or --data AE AN LE VE");
    }
    DesignSheet sheet;
    if (!options.dims.empty()) {
        for (const std::string& dimension : options.dims) {
            if (dimension.empty()) throw Failure(kExitUsage, OneLine(kMissingDimensionsMessage));
        }
        sheet.OuterDiameter = Utf8ToCp1251(options.dims[0]);
        sheet.InnerDiameter = Utf8ToCp1251(options.dims[1]);
        sheet.RingHeight = Utf8ToCp1251(options.dims[2]);
        ComputeRingData(sheet);
    } else {
        sheet.CoreArea = Utf8ToCp1251(options.data[0]);
        sheet.WindowArea = Utf8ToCp1251(options.data[1]);
        sheet.PathLength = Utf8ToCp1251(options.data[2]);
        sheet.CoreVolume = Utf8ToCp1251(options.data[3]);
    }

    std::string text = LoadCatalogueForEditing(options.catalogue, true);
    const std::string record = BuildCoreRecord(AppendMaterialSuffixes(name, options.material), sheet);
    Rewrite(options.catalogue, text + record);
    PrintText(record.substr(0, record.size() - 2));  // without the closing empty line
}

void RunDelete(const CatalogueOptions& options) {
    const std::string name = Utf8ToCp1251(options.name);
    std::string text = LoadCatalogueForEditing(options.catalogue, false);
    if (!RemoveCoreRecord(text, name)) {
        throw Failure(kExitFile, "no core named '" + options.name + "' in '" + options.catalogue + "'");
    }
    Rewrite(options.catalogue, text);
}

}  // namespace

void AddCatalogueCommands(CLI::App& app) {
    auto options = std::make_shared<CatalogueOptions>();

    CLI::App* cores = app.add_subcommand("cores", "List the catalogue's core names in list order");
    AddCatalogueOption(*cores, *options);
    cores->callback([options] { RunCores(*options); });

    CLI::App* ring = app.add_subcommand("ring", "Ae, An, le and Ve of a ring from its dimensions");
    ring->add_option("dimensions", options->dims, "Outer diameter, inner diameter, height (mm)")
        ->expected(3)
        ->required();
    ring->callback([options] { RunRing(*options); });

    CLI::App* add = app.add_subcommand("add", "Add a core to the catalogue");
    AddCatalogueOption(*add, *options);
    add->add_option("name", options->name, "Core name; the material suffix is appended")
        ->required();
    add->add_option("--material", options->material, "Material of the rings")
        ->required()
        ->check(CLI::IsMember({"-26", "-52", "-8"}));
    // Not an option group: CLI11 would take an empty value ("") for the group's empty name.
    CLI::Option* dims =
        add->add_option("--dims", options->dims, "Outer diameter, inner diameter, height (mm)")
            ->expected(3);
    CLI::Option* data =
        add->add_option("--data", options->data, "Ae (mm2), An (mm2), le (mm), Ve (cm3) as stored")
            ->expected(4);
    dims->excludes(data);
    add->callback([options] { RunAdd(*options); });

    CLI::App* remove = app.add_subcommand("delete", "Delete a core from the catalogue");
    AddCatalogueOption(*remove, *options);
    remove->add_option("name", options->name, "The core's full name, letter case mattering")
        ->required();
    remove->callback([options] { RunDelete(*options); });
}

}  // namespace zelva::cli
