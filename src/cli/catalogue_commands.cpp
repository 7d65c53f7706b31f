// zelva-cli cores, ring, add and delete: the core catalogue as the dialog keeps it.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calc/cp1251.h"
#include "calc/design_sheet.h"
#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/ring_geometry.h"
#include "cli/catalogue_access.h"
#include "cli/catalogue_output.h"
#include "cli/commands.h"

namespace zelva::cli {
namespace {

struct CatalogueOptions {
    std::optional<std::string> catalogue;
    std::string name;
    std::string material;
    std::vector<std::string> dims;
    std::vector<std::string> data;
};

void AddCatalogueOption(CLI::App& command, CatalogueOptions& options) {
    AddCatalogueFileOption(command, options.catalogue);
}

// Prints Windows-1251 text as UTF-8 with the catalogue's CR LF line ends as LF.
void PrintText(std::string_view cp1251) {
    std::string text = Cp1251ToUtf8(cp1251);
    std::erase(text, '\r');
    std::cout << text;
}

void PrintCoreData(const DesignSheet& sheet) {
    PrintText("Ae = " + sheet.CoreArea + "\nAn = " + sheet.WindowArea +
              "\nle = " + sheet.PathLength + "\nVe = " + sheet.CoreVolume + "\n");
}

void RunCores(const CatalogueOptions& options) {
    const CatalogueLocation catalogue = FindCatalogueToRead(options.catalogue);
    const std::string text = ReadCatalogueText(catalogue.file);
    std::cout << CatalogueHeader(catalogue) << '\n';
    for (const std::string& name : SortCoreNames(ScanCoreNames(text))) {
        std::cout << TerminalText(name) << '\n';
    }
}

// A dimension or core datum as typed: a decimal number (a comma may stand for the point) that is
// positive and finite, and nothing else.
double PositiveNumber(const std::string& text, std::string_view what) {
    std::string number = text;
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(value) || value <= 0) {
        throw Failure(kExitUsage, std::string(what) + " must be a positive number: '" + text + "'");
    }
    return value;
}

// Outer diameter, inner diameter and height of a ring: positive, the inner below the outer.
void CheckRingDimensions(const std::vector<std::string>& dims) {
    const double outer = PositiveNumber(dims.at(0), "the outer diameter");
    const double inner = PositiveNumber(dims.at(1), "the inner diameter");
    PositiveNumber(dims.at(2), "the height");
    if (inner >= outer) {
        throw Failure(kExitUsage, "the inner diameter '" + dims[1] +
                                      "' must be smaller than the outer diameter '" + dims[0] +
                                      "'");
    }
}

void RunRing(const CatalogueOptions& options) {
    CheckRingDimensions(options.dims);
    DesignSheet sheet;
    sheet.OuterDiameter = Utf8ToCp1251(options.dims.at(0));
    sheet.InnerDiameter = Utf8ToCp1251(options.dims.at(1));
    sheet.RingHeight = Utf8ToCp1251(options.dims.at(2));
    ComputeRingData(sheet);
    PrintCoreData(sheet);
}

// A core name given on the command line, in the catalogue's code page. A name that is not UTF-8,
// or holds a character that Windows-1251 has not, would be stored with "?" in its place.
std::string CoreNameArgument(const std::string& utf8) {
    if (!IsValidUtf8(utf8)) {
        throw Failure(kExitUsage, "the core name is not valid UTF-8: '" + QuotedName(utf8) + "'");
    }
    std::string name = Utf8ToCp1251(utf8);
    if (Cp1251ToUtf8(name) != utf8) {
        throw Failure(kExitUsage,
                      "the core name holds characters that the catalogue's code page "
                      "(Windows-1251) cannot store: '" +
                          QuotedName(utf8) + "'");
    }
    return name;
}

// Test hook: ZELVA_CLI_PAUSE_BEFORE_WRITE_MS holds a change this many milliseconds between its
// read of the catalogue and its write, so that tests can race two changes for certain.
CatalogueEditOptions EditOptions(bool createWhenMissing) {
    CatalogueEditOptions options;
    options.createWhenMissing = createWhenMissing;
    if (const char* pause = std::getenv("ZELVA_CLI_PAUSE_BEFORE_WRITE_MS")) {
        const int ms = std::atoi(pause);
        if (ms > 0) {
            options.betweenReadAndWrite = [ms] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            };
        }
    }
    return options;
}

void Edit(const std::string& file, const CatalogueChange& change, bool createWhenMissing) {
    const CatalogueEditResult result =
        EditCatalogueFile(file, change, EditOptions(createWhenMissing));
    switch (result.status) {
        case CatalogueEditStatus::Done:
            return;
        case CatalogueEditStatus::Refused:
        case CatalogueEditStatus::Busy:
            throw Failure(kExitFile, file + ": " + OneLine(result.message));
        case CatalogueEditStatus::Failed:
            break;
    }
    // A catalogue that exists but cannot be opened is left alone: writing a new one would lose it.
    if (!result.opened) throw Failure(kExitFile, "cannot open the catalogue '" + file + "'");
    throw Failure(kExitFile, OneLine(result.message));
}

void RunAdd(const CatalogueOptions& options) {
    const std::string name = CoreNameArgument(options.name);
    if (name.empty() || CoreNameIsBlank(name))
        throw Failure(kExitUsage, OneLine(kEmptyCoreNameMessage));
    if (CoreNameHasBrackets(name)) throw Failure(kExitUsage, OneLine(kBracketNameMessage));
    if (CoreNameHasControlCharacters(name)) {
        throw Failure(kExitUsage, OneLine(kControlCharacterNameMessage) + ": '" +
                                      QuotedName(options.name) + "'");
    }
    if (options.dims.empty() && options.data.empty()) {
        throw Failure(kExitUsage, "add needs --dims OD ID H or --data AE AN LE VE");
    }
    DesignSheet sheet;
    if (!options.dims.empty()) {
        for (const std::string& dimension : options.dims) {
            if (dimension.empty()) throw Failure(kExitUsage, OneLine(kMissingDimensionsMessage));
        }
        CheckRingDimensions(options.dims);
        sheet.OuterDiameter = Utf8ToCp1251(options.dims[0]);
        sheet.InnerDiameter = Utf8ToCp1251(options.dims[1]);
        sheet.RingHeight = Utf8ToCp1251(options.dims[2]);
        ComputeRingData(sheet);
    } else {
        constexpr std::string_view kData[] = {"Ae", "An", "le", "Ve"};
        for (std::size_t i = 0; i < 4; ++i) PositiveNumber(options.data.at(i), kData[i]);
        sheet.CoreArea = Utf8ToCp1251(options.data[0]);
        sheet.WindowArea = Utf8ToCp1251(options.data[1]);
        sheet.PathLength = Utf8ToCp1251(options.data[2]);
        sheet.CoreVolume = Utf8ToCp1251(options.data[3]);
    }

    // A missing catalogue that --catalogue names is started afresh, as the dialog's first add does.
    const std::string fullName = AppendMaterialSuffixes(name, options.material);
    const std::string record = BuildCoreRecord(fullName, sheet);
    Edit(
        FindCatalogueToChange(options.catalogue).file,
        [&](std::string& text) { return AppendCoreRecord(text, fullName, record); }, true);
    PrintText(record.substr(0, record.size() - 2));  // without the closing empty line
}

void RunDelete(const CatalogueOptions& options) {
    const std::string name = CoreNameArgument(options.name);
    const std::string file = FindCatalogueToChange(options.catalogue).file;
    bool found = false;
    Edit(
        file,
        [&](std::string& text) {
            found = RemoveCoreRecord(text, name);
            return std::string();
        },
        false);
    if (!found) {
        throw Failure(kExitFile,
                      "no core named '" + QuotedName(options.name) + "' in '" + file + "'");
    }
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
