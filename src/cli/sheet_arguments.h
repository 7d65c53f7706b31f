#pragma once

// FIELD=TEXT arguments and the sheet as JSON or as a readable table, shared by the commands
// that calculate.

#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/choke.h"
#include "calc/design_sheet.h"

namespace zelva::cli {

// Sets the sheet's text field of each FIELD=TEXT (TEXT UTF-8, stored as Windows-1251) and
// MaterialCode=N. Throws Failure (usage) for an unknown field, an argument that is not
// FIELD=TEXT, or a material code that is not an integer.
void ApplyAssignments(const std::vector<std::string>& arguments, DesignSheet& sheet);

// Every text field under its name (UTF-8), MaterialCode as a number, the warnings' names.
nlohmann::json SheetToJson(const DesignSheet& sheet,
                           const std::vector<CalculationWarning>& warnings);
nlohmann::json WarningsToJson(const std::vector<CalculationWarning>& warnings);

// The inputs and results with the dialog's labels and units, then the warning texts.
void PrintSheetTable(std::ostream& out, const DesignSheet& sheet, const std::string& coreName,
                     const std::vector<CalculationWarning>& warnings);

// The list of field names, for --help; without the ring count and the core data when the
// command sets those itself.
std::string FieldListHelp(bool withCoreFields = true);

}  // namespace zelva::cli
