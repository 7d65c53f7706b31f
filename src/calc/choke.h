#pragma once

// The choke calculation under the specified model: turns under DC bias, inductance, currents,
// induction, losses, temperature rise and winding, written into the sheet as the dialog shows
// them.

#include <vector>

#include "calc/choke_result.h"
#include "calc/design_sheet.h"

namespace zelva {

// Reads the inputs and core data of the sheet (commas become points in those fields, a ring
// count of 0 becomes "1"), runs the calculation and rewrites all seventeen result fields.
// Returns the warnings in the order fill factor, induction. Never throws.
//
// A material code without material data (anything but 0, 1 and 2, possible only from a file)
// still reads the inputs as above, but empties all seventeen results and raises no warning:
// there is nothing to calculate with, and a stale result must not pass for a new one.
std::vector<CalculationWarning> CalculateChoke(DesignSheet& sheet);

}  // namespace zelva
