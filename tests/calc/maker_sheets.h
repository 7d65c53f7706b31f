#pragma once

// Sheets on cores of the shipped catalogue, for the tests of the maker's model.

#include <string>

#include "calc/design_sheet.h"

namespace zelva::test {

struct Core {
    const char* name;
    const char* ae;
    const char* an;
    const char* le;
    const char* ve;
    int code;
};
constexpr Core kT20_26 = {"T20-26", "2.53", "3.94", "11.5", "0.029", 0};
constexpr Core kT106_26 = {"T106-26", "69.04", "164.67", "65.0", "4.490", 0};
constexpr Core kT130_52 = {"T130-52", "73.32", "308.22", "83.0", "6.084", 1};
constexpr Core kT80_8 = {"T80-8", "24.19", "124.10", "51.5", "1.245", 2};

// A new sheet (its defaults: 24 V to 12 V, 0.63 mm wire) on the core.
inline DesignSheet SheetOn(const Core& core, const std::string& inductance,
                           const std::string& current, const std::string& frequency = "100",
                           const std::string& rings = "1") {
    DesignSheet sheet;
    sheet.CoreArea = core.ae;
    sheet.WindowArea = core.an;
    sheet.PathLength = core.le;
    sheet.CoreVolume = core.ve;
    sheet.MaterialCode = core.code;
    sheet.InductanceUh = inductance;
    sheet.OutputCurrent = current;
    sheet.FrequencyKhz = frequency;
    sheet.RingCount = rings;
    return sheet;
}

}  // namespace zelva::test
