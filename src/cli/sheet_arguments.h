#pragma once

// FIELD=TEXT arguments and the sheet as JSON or as a readable table, shared by the commands
// that calculate.

#include <cstddef>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "calc/choke.h"
#include "calc/choke_result.h"
#include "calc/design_sheet.h"

namespace zelva::cli {

// Sets the sheet's text field of each FIELD=TEXT (TEXT UTF-8, stored as Windows-1251) and
// MaterialCode=N. Throws Failure (usage) for an unknown field, an argument that is not
// FIELD=TEXT, or a material code that is not an integer. A number field whose text the number
// rules read only in part, or as 0 ("abc"), is set all the same, as the window sets it, with a
// warning line naming it and what is read.
void ApplyAssignments(const std::vector<std::string>& arguments, DesignSheet& sheet,
                      std::ostream& warnings = std::cerr);

// The warning of zelva-cli, beside the calculation's own, when a result is infinite or not a
// number: the inputs were meaningless (a text that is no number, a zero that divides).
inline constexpr std::string_view kResultNotFinite = "ResultNotFinite";
// The tables' warning for such results (Windows-1251), after "Внимание! ".
std::string_view NonFiniteResultText();

// Every text field under its name (UTF-8), MaterialCode as a number, the warnings' names of the
// sheet's calculated result (ResultNotFinite last, when a result is not finite).
nlohmann::json SheetToJson(const DesignSheet& sheet, const ChokeResult& result);
nlohmann::json WarningsToJson(const std::vector<CalculationWarning>& warnings);

// A label (Windows-1251) and its value, printed as one row of the table.
struct TableRow {
    std::string label;
    std::string value;
};

// The inputs and results with the dialog's labels and units, any further rows after the
// results, then the texts of the result's warnings (and that of ResultNotFinite).
void PrintSheetTable(std::ostream& out, const DesignSheet& sheet, const std::string& coreName,
                     const ChokeResult& result, const std::vector<TableRow>& moreRows = {});

// The inputs and the core of the sheet, as the first two groups of PrintSheetTable.
void PrintSheetInputs(std::ostream& out, const DesignSheet& sheet, const std::string& coreName);

// The text of a result as the table shows it: with its unit, or with the induction limit.
std::string ShownResult(const DesignSheet& sheet, const SheetField& field);

// Columns a UTF-8 text takes on a terminal: one per code point.
std::size_t DisplayWidth(std::string_view utf8);

// Label and value in the table's columns (both Windows-1251).
void PrintRow(std::ostream& out, std::string_view label, std::string_view value);

// The list of field names, for --help; without the ring count and the core data when the
// command sets those itself.
std::string FieldListHelp(bool withCoreFields = true);

}  // namespace zelva::cli
