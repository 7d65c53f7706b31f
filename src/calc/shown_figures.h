#pragma once

// Results as the dialog shows them, read back as numbers, and the difference between two
// designs' figures in per cent: what the two material models are compared by.

#include <optional>
#include <string>
#include <string_view>

#include "calc/design_sheet.h"

namespace zelva {

// A figure as shown; nothing for an empty text or one that is no finite number.
std::optional<double> ShownNumber(std::string_view text);

// A result as shown, in µH for the inductance and in Ω for the resistance, whatever unit
// the sheet shows it in.
std::optional<double> ShownResultValue(const DesignSheet& sheet, const SheetField& field);

// (to − from) / |from| in per cent; 0 for equal figures, nothing where either is missing or
// `from` is 0 and `to` is not.
std::optional<double> PercentChange(std::optional<double> from, std::optional<double> to);

// "+4.2 %", "-0.8 %", "0.0 %"; empty for nothing.
std::string PercentText(std::optional<double> percent);

}  // namespace zelva
