#pragma once

// The difference between two designs' figures in per cent: what the material models are
// compared by.

#include <optional>
#include <string>

namespace zelva {

// (to − from) / |from| in per cent; 0 for equal figures, nothing where either is missing or
// `from` is 0 and `to` is not.
std::optional<double> PercentChange(std::optional<double> from, std::optional<double> to);

// "+4.2 %", "-0.8 %", "0.0 %"; empty for nothing.
std::string PercentText(std::optional<double> percent);

}  // namespace zelva
