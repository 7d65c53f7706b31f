#pragma once

// The choke calculation: turns under DC bias, inductance, currents, induction, losses,
// temperature rise and winding, written into the sheet as the dialog shows them.

#include <string_view>
#include <vector>

#include "calc/design_sheet.h"

namespace zelva {

enum class CalculationWarning { FillFactorExceeded, InductionExceeded };

// The warning's name ("FillFactorExceeded") and its message text (Windows-1251).
std::string_view WarningName(CalculationWarning warning);
std::string_view WarningText(CalculationWarning warning);

// Reads the inputs and core data of the sheet (commas become points in those fields, a ring
// count of 0 becomes "1"), runs the calculation and rewrites all seventeen result fields.
// Returns the warnings in the order fill factor, induction. Never throws.
//
// A material code without material data (anything but 0, 1 and 2, possible only from a file)
// still reads the inputs as above, but empties all seventeen results and raises no warning:
// there is nothing to calculate with, and a stale result must not pass for a new one.
std::vector<CalculationWarning> CalculateChoke(DesignSheet& sheet);

}  // namespace zelva
