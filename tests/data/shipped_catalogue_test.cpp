// The shipped catalogue: made from the table of ring sizes, and usable as it stands.

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "calc/choke.h"
#include "calc/design_sheet.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/core_selection.h"
#include "shipped_catalogue.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

const std::string kSource = ZELVA_SOURCE_DIR;

// The committed catalogue is read as raw bytes, so its CRLF line endings reach the comparisons
// unchanged.
std::string ShippedText() { return test::ReadFileBytes(kSource + "/data/BaseRingCores.txt"); }

TEST(ShippedCatalogue, IsExactlyWhatTheTableGives) {
    const auto sizes = ParseRingTable(test::ReadFileBytes(kSource + "/data/powder-toroids.csv"));
    // The table is expected to hold 25 sizes, one of which has no listed mix and yields no record.
    ASSERT_EQ(sizes.size(), 25u);
    // This is a byte-for-byte match, so number formatting, record order and line endings all
    // count.
    EXPECT_EQ(BuildShippedCatalogue(sizes), ShippedText())
        << "data/BaseRingCores.txt is out of date: rebuild it with zelva-make-catalogue";
}

TEST(ShippedCatalogue, RecordsAreThoseOfAddingEachRingByItsDimensions) {
    const std::string text = ShippedText();
    // T106: 26.92 x 14.48 x 11.10 mm, the first of its three records.
    const std::string expected =
        "[T106-8]\r\nAe = 69.04\r\nAn = 164.67\r\nle = 65.0\r\nVe = 4.490\r\n\r\n";
    EXPECT_NE(text.find(expected), std::string::npos);
    // The size without a listed mix is left out.
    EXPECT_EQ(text.find("T250"), std::string::npos);
    // The file ends with the same blank CRLF line that closes every record.
    EXPECT_EQ(text.compare(text.size() - 4, 4, "\r\n\r\n"), 0);
}

TEST(ShippedCatalogue, LoadsListsAndEveryValueReadsAsANumber) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", ShippedText());
    const CatalogueLoad load = LoadCatalogueFile(dir / "BaseRingCores.txt");
    ASSERT_EQ(load.status, CatalogueLoadStatus::Loaded);
    const std::vector<std::string> inTextOrder = ScanCoreNames(load.text);
    // Each size once per listed mix: 24 sizes with mixes, 52 records.
    EXPECT_EQ(inTextOrder.size(), 52u);
    const std::vector<std::string> listed = SortCoreNames(inTextOrder);
    ASSERT_EQ(listed.size(), inTextOrder.size());
    for (std::size_t i = 1; i < listed.size(); ++i) {
        // Each name is checked against the one before it, so no later name may sort ahead of an
        // earlier one.
        EXPECT_FALSE(CoreNameLess(listed[i], listed[i - 1])) << listed[i - 1] << " " << listed[i];
    }
    for (const std::string& name : listed) {
        ASSERT_TRUE(MaterialCodeFromName(name).has_value()) << name;
        for (const char* label : {"Ae", "An", "le", "Ve"}) {
            const std::string value = FindCoreValue(load.text, name, label);
            double number = 0;
            // std::from_chars ignores the locale and accepts only a decimal point. A value like
            // "33,2" or one with trailing text therefore fails here, as does zero or a negative
            // number.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
            EXPECT_TRUE(ec == std::errc() && end == value.data() + value.size() && number > 0)
                << name << " " << label << " = '" << value << "'";
        }
    }
}

TEST(ShippedCatalogue, T106Dash26CarriesTheFirstReferenceDesign) {
    DesignSheet sheet;
    sheet.MaterialCode = 1;
    ApplyCoreToSheet(ShippedText(), "T106-26", sheet);
    EXPECT_EQ(sheet.MaterialCode, 0);
    EXPECT_EQ(sheet.CoreArea, "69.04");
    // An empty list means the calculation raised no warning.
    EXPECT_TRUE(CalculateChoke(sheet).empty());
    EXPECT_EQ(sheet.Turns, "12");
}

TEST(ShippedCatalogue, TheBuildPlacesItBesideThePrograms) {
    const std::string placed = std::string(ZELVA_BINARY_DIR) + "/BaseRingCores.txt";
    // The placed file is shown to exist because reading it does not throw.
    EXPECT_NO_THROW(test::ReadFileBytes(placed));
}

}  // namespace
}  // namespace zelva
