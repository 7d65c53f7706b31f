#pragma once

// Where a command's sheet comes from: a calculation file, a core of the catalogue, FIELD=TEXT
// settings, in that order. Shared by calc and report.

#include <optional>
#include <string>
#include <vector>

#include "calc/design_sheet.h"
#include "cli/catalogue_access.h"

namespace CLI {
class App;
}

namespace zelva::cli {

struct SheetSource {
    std::vector<std::string> assignments;
    std::optional<std::string> catalogue;
    std::optional<std::string> core;
    std::optional<std::string> load;
};

// The positional FIELD=TEXT settings, --catalogue, --core and --load.
void AddSheetSourceOptions(CLI::App& command, SheetSource& source);

struct PreparedSheet {
    DesignSheet sheet;
    std::string coreName;                        // Windows-1251; empty without a core
    std::optional<CatalogueLocation> catalogue;  // read only for a core
};

// A new sheet, the file of --load read into it, the core of --core selected as the dialog
// selects a remembered core (the first in list order whose name begins with it, letter case
// ignored), then the settings. Failure for a file that cannot be read or a core not found.
PreparedSheet PrepareSheet(const SheetSource& source);

}  // namespace zelva::cli
