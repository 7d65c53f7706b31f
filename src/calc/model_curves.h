#pragma once

// Inductance and permeability of a wound stack at a given DC current or force under each
// material model, for curves and comparisons. Pure functions of plain numbers.

#include <string_view>

#include "calc/choke_result.h"
#include "calc/design_sheet.h"
#include "calc/maker_model.h"
#include "calc/material_model.h"

namespace zelva {

// The core of a sheet, read by the calculation's number rules (the sheet is not changed; a ring
// count of 0 counts as 1).
WoundCore WoundCoreFromSheet(const DesignSheet& sheet, std::string_view coreName,
                             double coreTemperature = 25);

// Permeability (absolute, not per cent) at the DC force H (A/m). Specified: the material's
// table; maker: µi·F_f·F_T·%µ(H)/100. NaN for a material code without data.
double PermeabilityUnder(MaterialModel model, const WoundCore& core, double h);

// The specified model's unbiased AL of the stack (µH per turn²): the first entry of the
// material's table, µ·µ0·A/le, where its turns iteration starts. NaN without material data.
double SpecifiedUnbiasedAlUh(const WoundCore& core);

// Inductance in µH of `turns` turns carrying the DC current `current` (A), H = N·I/le.
// Specified: the table's permeability at H, as CalculateChoke's last pass takes it; maker:
// AL·F_f·F_T·N²·%µ(H)/100. NaN for a material code without data.
double InductanceAt(MaterialModel model, const WoundCore& core, double turns, double current);

}  // namespace zelva
