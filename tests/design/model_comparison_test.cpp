// The side-by-side view of the two material models.

#include "design/model_comparison.h"

#include <gtest/gtest.h>

#include "calc/choke.h"
#include "calc/cp1251.h"
#include "calc/maker_model.h"
#include "support/reference_designs.h"

namespace zelva::test {
namespace {

// For each reference design on the T106-26 core, each row must show the text the two calculations
// leave on their own sheets, and the maker's warnings must pass through unchanged.
TEST(ModelComparisonTest, EachResultUnderBothModelsWithTheDifferenceOfTheShownValues) {
    for (const ReferenceDesign& design : ReferenceDesigns()) {
        const DesignSheet sheet = SheetFor(design);
        const ModelComparison comparison = CompareModels(sheet, "T106-26");
        DesignSheet specified = sheet;
        CalculateChoke(specified);
        DesignSheet maker = sheet;
        const MakerResult result = CalculateChokeMaker(maker, "T106-26");
        EXPECT_EQ(comparison.makerWarnings, result.warnings);

        // Finds a row by its cp1251 label; a missing one fails the test and gives an empty row, so
        // the checks after it fail instead of reading nothing.
        const auto row = [&](std::string_view label) {
            for (const ComparisonRow& r : comparison.rows) {
                if (r.label == label) return r;
            }
            ADD_FAILURE() << "no row " << Cp1251ToUtf8(label);
            return ComparisonRow{};
        };
        const ComparisonRow turns = row("Число витков дросселя"_w1251);
        EXPECT_EQ(turns.specified, specified.Turns);
        EXPECT_EQ(turns.maker, maker.Turns);
        // The difference is taken from the specified model: e.g. 20 turns specified and 21 by the
        // maker gives +5 per cent.
        const double expected = (std::stod(maker.Turns) - std::stod(specified.Turns)) /
                                std::stod(specified.Turns) * 100;
        ASSERT_TRUE(turns.percent);
        EXPECT_DOUBLE_EQ(*turns.percent, expected);
        // The inductance with its unit; the difference of µH and mH in the same unit.
        const ComparisonRow inductance = row("Индуктивность дросселя"_w1251);
        EXPECT_EQ(inductance.specified,
                  specified.ResultInductance + " " + specified.ResultInductanceUnit);
        EXPECT_EQ(inductance.maker, maker.ResultInductance + " " + maker.ResultInductanceUnit);
        ASSERT_TRUE(inductance.percent);
        // Only a bound: the two inductances, compared in one unit, differ by less than half.
        EXPECT_LT(std::abs(*inductance.percent), 50) << design.title;
    }
}

TEST(ModelComparisonTest, PercentTexts) {
    // No value gives empty text; a value is rounded to one decimal, with a plus sign when
    // positive, and -0.04 rounds to 0.0 with no minus sign.
    EXPECT_EQ(PercentText(std::nullopt), "");
    EXPECT_EQ(PercentText(4.24), "+4.2 %");
    EXPECT_EQ(PercentText(-0.04), "0.0 %");
    EXPECT_EQ(PercentText(-12.35), "-12.3 %");
    EXPECT_EQ(PercentText(0.0), "0.0 %");
}

}  // namespace
}  // namespace zelva::test
