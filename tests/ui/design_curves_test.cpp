// The assistant's curves: the inductance at other currents with the turns held, and the
// permeability against the force, against the calculation itself.

#include <gtest/gtest.h>

#include <cmath>

#include "calc/choke.h"
#include "calc/cp1251.h"
#include "calc/material.h"
#include "calc/number_text.h"
#include "support/reference_designs.h"
#include "ui/design_curves.h"

namespace zelva::test {
namespace {

// Takes the sheet by value and returns the calculated copy.
DesignSheet Calculated(DesignSheet sheet) {
    CalculateChoke(sheet);
    return sheet;
}

// Brings the shown result to microhenry: a millihenry unit multiplies the parsed value by 1000, so
// "1.250" in mH gives 1250.
double ShownInductanceUh(const DesignSheet& sheet) {
    const double value = ParseDecimal(sheet.ResultInductance);
    return sheet.ResultInductanceUnit == "мГн"_w1251 ? value * 1000 : value;
}

// For every reference design, the curve's value at the design current is formatted as the sheet
// does it. That means three decimals, divided by 1000 for mH, and it must equal the shown
// inductance. The permeability at that current's force, to one decimal, must equal the shown
// value.
TEST(DesignCurvesTest, AtTheDesignsCurrentTheCurveIsTheCalculatedInductance) {
    for (const ReferenceDesign& design : ReferenceDesigns()) {
        const DesignSheet sheet = Calculated(SheetFor(design));
        const std::optional<WoundCore> core = WoundCoreOf(sheet);
        ASSERT_TRUE(core) << design.title;
        const double inductance = InductanceAt(*core, core->current);
        const bool millihenry = sheet.ResultInductanceUnit == "мГн"_w1251;
        EXPECT_EQ(FormatFixed(millihenry ? inductance / 1000 : inductance, 3), sheet.ResultInductance) << design.title;
        const double h = MagnetisingForce(*core, core->current);
        EXPECT_EQ(FormatFixed(PermeabilityAt(*MaterialByCode(design.materialCode), h), 1), sheet.EffectivePermeability);
    }
}

// At another current, the calculation that ends with the same turns gives the curve's value.
TEST(DesignCurvesTest, AtOtherCurrentsTheCurveIsTheCalculationWithTheSameTurns) {
    const ReferenceDesign& design = ReferenceDesigns().front();
    const DesignSheet sheet = Calculated(SheetFor(design));
    const WoundCore core = *WoundCoreOf(sheet);
    // Each current is recalculated from the design's own inputs. The turns assertion guarantees
    // the same winding, and the tolerance of 0.0005 is half the last of the three shown decimals.
    for (const char* current : {"9.6", "10.2", "10.4"}) {
        DesignSheet other = SheetFor(design);
        other.OutputCurrent = current;
        CalculateChoke(other);
        ASSERT_EQ(other.Turns, sheet.Turns) << current;
        EXPECT_NEAR(InductanceAt(core, ParseDecimal(current)), ShownInductanceUh(other), 0.0005) << current;
    }
}

TEST(DesignCurvesTest, CurveRunsFromZeroToTwiceTheCurrentAndFallsWithIt) {
    const DesignSheet sheet = Calculated(SheetFor(ReferenceDesigns().front()));
    const WoundCore core = *WoundCoreOf(sheet);
    // Asks for 201 points from zero to twice the current, that is steps of 2I/200.
    const std::vector<CurvePoint> curve = InductanceCurve(core, 201);
    // At zero current the permeability of the extended table is not finite: that point is left out.
    ASSERT_EQ(curve.size(), 200u);
    // After the zero point is dropped, the points are k·2I/200 for k from 1 to 200.
    EXPECT_DOUBLE_EQ(curve.front().x, 2 * core.current / 200);
    EXPECT_DOUBLE_EQ(curve.back().x, 2 * core.current);
    for (std::size_t k = 1; k < curve.size(); ++k) {
        EXPECT_EQ(curve[k].y, InductanceAt(core, curve[k].x));
        // Below 50 A/m the table's first segment is extended, a little under the second one's.
        if (MagnetisingForce(core, curve[k - 1].x) >= 50) {
            EXPECT_LE(curve[k].y, curve[k - 1].y) << k;
        }
    }
}

TEST(DesignCurvesTest, PermeabilityCurvePassesThroughTheTablesGrid) {
    const MaterialData& material = *MaterialByCode(0);
    const std::vector<CurvePoint> table = PermeabilityTablePoints(material);
    ASSERT_EQ(table.size(), 11u);
    EXPECT_EQ(table.front(), (CurvePoint{50, 75.0}));
    EXPECT_EQ(table.back(), (CurvePoint{51200, 3.0}));
    // Five log-spaced forces from 10 to 100000 fall one per decade. The computed middle is
    // compared with DOUBLE_EQ, and the ends exactly.
    const std::vector<double> forces = LogSpacedForces(10, 100000, 5);
    ASSERT_EQ(forces.size(), 5u);
    EXPECT_DOUBLE_EQ(forces[2], 1000);
    EXPECT_EQ(forces[0], 10);
    EXPECT_EQ(forces[4], 100000);
    const std::vector<CurvePoint> curve = PermeabilityCurve(material, {100, 1000, 100000});
    EXPECT_NEAR(curve[0].y, 74.9, 1e-9);
    // Far past the table's last force of 51200, the extended curve gives a negative value.
    EXPECT_NEAR(curve[2].y, -2.022, 0.0005);
}

TEST(DesignCurvesTest, NoCurveWithoutAUsableCalculation) {
    DesignSheet sheet = Calculated(SheetFor(ReferenceDesigns().front()));
    EXPECT_TRUE(WoundCoreOf(sheet));
    // Copies the calculated sheet, spoils one field through its member pointer and reports whether
    // a wound core can still be built.
    const auto without = [&](std::string DesignSheet::*field, const char* text) {
        DesignSheet s = sheet;
        s.*field = text;
        return WoundCoreOf(s).has_value();
    };
    EXPECT_FALSE(without(&DesignSheet::Turns, ""));
    EXPECT_FALSE(without(&DesignSheet::Turns, "inf"));
    EXPECT_FALSE(without(&DesignSheet::Turns, "nan"));
    EXPECT_FALSE(without(&DesignSheet::CoreArea, ""));
    EXPECT_FALSE(without(&DesignSheet::PathLength, "0"));
    EXPECT_FALSE(without(&DesignSheet::OutputCurrent, "0"));
    sheet.MaterialCode = 7;
    // An unknown material code also refuses the core.
    EXPECT_FALSE(WoundCoreOf(sheet));
}

}  // namespace
}  // namespace zelva::test
