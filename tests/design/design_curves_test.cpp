// The assistant's curves: the inductance at other currents with the turns held, and the
// permeability against the force, against the calculation itself.

#include "design/design_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/choke.h"
#include "calc/cp1251.h"
#include "calc/maker_model.h"
#include "calc/material.h"
#include "calc/mix_fits.h"
#include "calc/number_text.h"
#include "support/reference_designs.h"

namespace zelva::test {
namespace {

DesignSheet Calculated(DesignSheet sheet) {
    CalculateChoke(sheet);
    return sheet;
}

// The numbers of the sheet's calculation as the dialog makes it.
CalculatedDesign DesignOf(DesignSheet sheet) {
    return CalculateDesign(sheet);
}

double ShownInductanceUh(const DesignSheet& sheet) {
    const double value = ParseDecimal(sheet.ResultInductance);
    return sheet.ResultInductanceUnit == "мГн"_w1251 ? value * 1000 : value;
}

// The curve's value at the design's current, as the sheet shows an inductance.
std::string ShownAtCurrent(MaterialModel model, const CurveDesign& design,
                           const DesignSheet& sheet) {
    const double inductance = InductanceAt(model, design.Core(), design.turns, design.current);
    const bool millihenry = sheet.ResultInductanceUnit == "мГн"_w1251;
    return FormatFixed(millihenry ? inductance / 1000 : inductance, 3);
}

TEST(DesignCurvesTest, AtTheDesignsCurrentTheCurveIsTheCalculatedInductanceUnderEachModel) {
    for (const ReferenceDesign& design : ReferenceDesigns()) {
        const DesignSheet sheet = Calculated(SheetFor(design));
        const std::optional<CurveDesign> curve = CurveDesignOf(DesignOf(SheetFor(design)), "");
        ASSERT_TRUE(curve) << design.title;
        EXPECT_EQ(ShownAtCurrent(MaterialModel::Specified, *curve, sheet), sheet.ResultInductance)
            << design.title;
        const double h = MagnetisingForce(*curve, curve->current);
        EXPECT_EQ(FormatFixed(PermeabilityAt(*MaterialByCode(design.materialCode), h), 1),
                  sheet.EffectivePermeability);

        // The maker's calculation with its own turns, for a core with a published AL and one
        // without.
        for (const char* core : {"T106-26", "R20-26"}) {
            DesignSheet maker = SheetFor(design);
            const std::optional<CurveDesign> makerCurve =
                CurveDesignOf(CalculateDesign(maker, MaterialModel::Maker, core), core);
            ASSERT_TRUE(makerCurve) << design.title;
            EXPECT_EQ(ShownAtCurrent(MaterialModel::Maker, *makerCurve, maker),
                      maker.ResultInductance)
                << design.title << " " << core;
        }
    }
}

// At another current, the calculation that ends with the same turns gives the curve's value.
TEST(DesignCurvesTest, AtOtherCurrentsTheCurveIsTheCalculationWithTheSameTurns) {
    const ReferenceDesign& design = ReferenceDesigns().front();
    const DesignSheet sheet = Calculated(SheetFor(design));
    const CurveDesign curve = *CurveDesignOf(DesignOf(SheetFor(design)), "");
    for (const char* current : {"9.6", "10.2", "10.4"}) {
        DesignSheet other = SheetFor(design);
        other.OutputCurrent = current;
        CalculateChoke(other);
        ASSERT_EQ(other.Turns, sheet.Turns) << current;
        EXPECT_NEAR(InductanceAt(MaterialModel::Specified, curve.Core(), curve.turns,
                                 ParseDecimal(current)),
                    ShownInductanceUh(other), 0.0005)
            << current;
    }
}

TEST(DesignCurvesTest, CurveRunsFromZeroToTwiceTheCurrentAndFallsWithIt) {
    const CurveDesign design =
        *CurveDesignOf(DesignOf(SheetFor(ReferenceDesigns().front())), "T68-26");
    const std::vector<CurvePoint> curve = InductanceCurve(MaterialModel::Specified, design, 201);
    // At zero current the permeability of the extended table is not finite: that point is left out.
    ASSERT_EQ(curve.size(), 200u);
    EXPECT_DOUBLE_EQ(curve.front().x, 2 * design.current / 200);
    EXPECT_DOUBLE_EQ(curve.back().x, 2 * design.current);
    for (std::size_t k = 1; k < curve.size(); ++k) {
        EXPECT_EQ(curve[k].y,
                  InductanceAt(MaterialModel::Specified, design.Core(), design.turns, curve[k].x));
        // Below 50 A/m the table's first segment is extended, a little under the second one's.
        if (MagnetisingForce(design, curve[k - 1].x) >= 50) {
            EXPECT_LE(curve[k].y, curve[k - 1].y) << k;
        }
    }
    // The maker's fit is finite at zero current and falls all the way.
    const std::vector<CurvePoint> maker = InductanceCurve(MaterialModel::Maker, design, 201);
    ASSERT_EQ(maker.size(), 201u);
    EXPECT_EQ(maker.front().x, 0);
    for (std::size_t k = 1; k < maker.size(); ++k) EXPECT_LT(maker[k].y, maker[k - 1].y) << k;
}

TEST(DesignCurvesTest, PermeabilityCurvePassesThroughTheTablesGrid) {
    const MaterialData& material = *MaterialByCode(0);
    const std::vector<CurvePoint> table = PermeabilityTablePoints(material);
    ASSERT_EQ(table.size(), 11u);
    EXPECT_EQ(table.front(), (CurvePoint{50, 75.0}));
    EXPECT_EQ(table.back(), (CurvePoint{51200, 3.0}));
    const std::vector<double> forces = LogSpacedForces(10, 100000, 5);
    ASSERT_EQ(forces.size(), 5u);
    EXPECT_DOUBLE_EQ(forces[2], 1000);
    EXPECT_EQ(forces[0], 10);
    EXPECT_EQ(forces[4], 100000);
    WoundCore core;
    core.materialCode = 0;
    const std::vector<CurvePoint> curve =
        PermeabilityCurve(MaterialModel::Specified, core, {100, 1000, 100000});
    EXPECT_NEAR(curve[0].y, 74.9, 1e-9);
    EXPECT_NEAR(curve[2].y, -2.022, 0.0005);
    // The maker's fit: µi times the frequency factor times the per cent left under bias.
    const std::vector<CurvePoint> fit = PermeabilityCurve(MaterialModel::Maker, core, {0, 1000});
    const MixFit& mix = *MixFitByCode(0);
    EXPECT_DOUBLE_EQ(fit[0].y, mix.InitialPermeability * FrequencyFactor(mix, 100));
    EXPECT_DOUBLE_EQ(fit[1].y, mix.InitialPermeability * FrequencyFactor(mix, 100) *
                                   BiasPercent(mix, 1000) / 100);
}

TEST(DesignCurvesTest, NoCurveWithoutAUsableCalculation) {
    DesignSheet sheet = SheetFor(ReferenceDesigns().front());
    EXPECT_TRUE(CurveDesignOf(DesignOf(sheet), ""));
    const auto without = [&](std::string DesignSheet::*field, const char* text) {
        DesignSheet s = sheet;
        s.*field = text;
        return CurveDesignOf(DesignOf(s), "").has_value();
    };
    const auto withTurns = [&](double turns) {
        CalculatedDesign calculated = DesignOf(sheet);
        calculated.result.turns = turns;
        return CurveDesignOf(calculated, "").has_value();
    };
    EXPECT_FALSE(CurveDesignOf(UncalculatedDesign(sheet), ""));
    EXPECT_FALSE(withTurns(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(withTurns(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(withTurns(0));
    EXPECT_FALSE(without(&DesignSheet::CoreArea, ""));
    EXPECT_FALSE(without(&DesignSheet::PathLength, "0"));
    EXPECT_FALSE(without(&DesignSheet::OutputCurrent, "0"));
    EXPECT_FALSE(without(&DesignSheet::RingCount, "-2"));
    sheet.MaterialCode = 7;
    EXPECT_FALSE(CurveDesignOf(DesignOf(sheet), ""));
}

}  // namespace
}  // namespace zelva::test
