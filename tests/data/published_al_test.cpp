// The published AL compiled into the program is the table of ring sizes, so the two cannot drift.

#include <gtest/gtest.h>

#include <string>

#include "calc/mix_fits.h"
#include "shipped_catalogue.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

// The same sizes in the same order, with the same AL of each mix (an empty cell: none).
TEST(PublishedAl, TableIsTheDataFile) {
    const auto sizes = ParseRingTable(
        test::ReadFileBytes(std::string(ZELVA_SOURCE_DIR) + "/data/powder-toroids.csv"));
    const auto table = PublishedSizes();
    ASSERT_EQ(table.size(), sizes.size());
    for (std::size_t row = 0; row < sizes.size(); ++row) {
        EXPECT_EQ(table[row].Size, sizes[row].size);
        for (int code = 0; code < 3; ++code) {
            const std::string& text = sizes[row].publishedAl[static_cast<std::size_t>(code)];
            EXPECT_EQ(table[row].AlNh[code], text.empty() ? 0.0 : std::stod(text))
                << sizes[row].size << " material code " << code;
        }
    }
}

// Every core of the shipped catalogue whose mix has a published AL is found by its name.
TEST(PublishedAl, EveryShippedCoreOfTheTableFindsItsAl) {
    const auto sizes = ParseRingTable(
        test::ReadFileBytes(std::string(ZELVA_SOURCE_DIR) + "/data/powder-toroids.csv"));
    const char* mixes[] = {"-26", "-52", "-8"};
    int found = 0;
    for (const auto& ring : sizes) {
        for (int code = 0; code < 3; ++code) {
            const std::string& text = ring.publishedAl[static_cast<std::size_t>(code)];
            const auto al = PublishedAlNh(ring.size + mixes[code], code);
            EXPECT_EQ(al.has_value(), !text.empty()) << ring.size << mixes[code];
            found += al.has_value();
        }
    }
    EXPECT_GT(found, 50);
}

}  // namespace
}  // namespace zelva
