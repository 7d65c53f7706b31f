#pragma once

// A catalogue of the largest size the program loads, for the benchmarks: about 14,000 ring
// cores with names of the usual kinds (Latin and Cyrillic), each size in the three materials,
// the data computed from the dimensions as dimension entry computes them, in shuffled order.

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "calc/cp1251.h"
#include "calc/design_sheet.h"
#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/ring_geometry.h"

namespace zelva::bench {

inline std::vector<std::string> GeneratedRecords() {
    using namespace zelva::literals;
    const std::string prefixes[] = {"T", std::string("К"_w1251), "MS-", std::string("Кольцо "_w1251)};
    const std::string crosses[] = {"x", std::string("х"_w1251), "x", std::string("х"_w1251)};
    const char* materials[] = {"-26", "-52", "-8"};
    std::vector<std::string> records;
    int n = 0;
    for (int od = 10; od <= 80; ++od) {
        for (int id = od * 4 / 10; id <= od * 7 / 10; ++id) {
            for (int h = 3; h <= 15; h += 2) {
                const std::size_t kind = static_cast<std::size_t>(n++ % 4);
                DesignSheet sheet;
                sheet.OuterDiameter = std::to_string(od);
                sheet.InnerDiameter = std::to_string(id);
                sheet.RingHeight = std::to_string(h);
                ComputeRingData(sheet);
                const std::string name = prefixes[kind] + sheet.OuterDiameter + crosses[kind] +
                                         sheet.InnerDiameter + crosses[kind] + sheet.RingHeight;
                for (const char* material : materials) {
                    records.push_back(BuildCoreRecord(name + material, sheet));
                }
            }
        }
    }
    std::shuffle(records.begin(), records.end(), std::mt19937(20240611));
    return records;
}

// The records that fit, padded with blanks to exactly `size` bytes.
inline std::string GeneratedCatalogue(std::size_t size = kCatalogueSizeLimit) {
    std::string text;
    text.reserve(size);
    for (const std::string& record : GeneratedRecords()) {
        if (text.size() + record.size() > size) break;
        text += record;
    }
    text.resize(size, ' ');
    return text;
}

}  // namespace zelva::bench
