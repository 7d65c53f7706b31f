/*
 * Builds the sheet a calculating command works on, from up to three sources applied in a fixed
 * order. A calculation file is read first and may name a core. --core then replaces that name, the
 * named core's data are written into the sheet, and the FIELD=TEXT settings are applied last, so
 * they override values from both earlier sources. The catalogue is located and read only when some
 * core name is pending.
 */
#include "cli/sheet_source.h"

#include <CLI/CLI.hpp>

#include "calc/cp1251.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/core_selection.h"
#include "cli/catalogue_output.h"
#include "cli/commands.h"
#include "cli/sheet_arguments.h"
#include "files/calculation_file.h"

namespace zelva::cli {
namespace {

// The first core in list order whose name begins with `prefix` (letter case ignored), as the
// dialog selects a remembered core; its full name.
std::string SelectCore(const std::string& catalogueFile, const std::string& prefix,
                       DesignSheet& sheet) {
    const std::string text = ReadCatalogueText(catalogueFile);
    const std::vector<std::string> names = SortCoreNames(ScanCoreNames(text));
    // The search starts at place 0, and a negative index means no name has that prefix.
    const int index = FindItemByPrefix(names, prefix, 0);
    if (index < 0)
        throw Failure(kExitFile, "no core named '" + QuotedName(Cp1251ToUtf8(prefix)) + "'");
    const std::string& name = names[static_cast<std::size_t>(index)];
    ApplyCoreToSheet(text, name, sheet);
    return name;
}

}  // namespace

void AddSheetSourceOptions(CLI::App& command, SheetSource& source) {
    command.add_option("assignments", source.assignments, "FIELD=TEXT settings of the sheet");
    AddCatalogueFileOption(command, source.catalogue);
    command.add_option("--core", source.core,
                       "Select the first core whose name begins with NAME (case ignored)");
    command.add_option("--load", source.load, "Read a calculation file first");
}

PreparedSheet PrepareSheet(const SheetSource& source) {
    PreparedSheet prepared;
    std::string pendingCore;
    if (source.load) {
        // The file can give the core name it remembers through pendingCore.
        const RecordFileRead read = ReadCalculationFile(*source.load, prepared.sheet, pendingCore);
        if (!read.opened) throw Failure(kExitFile, "cannot open '" + *source.load + "'");
        if (read.error != RecordReadError::None) {
            throw Failure(kExitFile,
                          *source.load + ": " + std::string(RecordReadMessage(read.error)));
        }
    }
    // --core takes precedence over any core named in the loaded file.
    if (source.core) pendingCore = Utf8ToCp1251(*source.core);
    if (!pendingCore.empty()) {
        prepared.catalogue = FindCatalogueToRead(source.catalogue);
        prepared.coreName = SelectCore(prepared.catalogue->file, pendingCore, prepared.sheet);
    }
    // Applied last, so that a setting wins over the file and the core data.
    ApplyAssignments(source.assignments, prepared.sheet);
    return prepared;
}

}  // namespace zelva::cli
