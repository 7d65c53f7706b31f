// The maker's model as built and heated: the core temperature solved from the ambient, copper at
// that temperature, the wound stack, the maker's tolerances and the worst case, the warnings.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <string_view>

#include "calc/design_sheet.h"
#include "calc/maker_limits.h"
#include "calc/maker_model.h"
#include "calc/material_model.h"
#include "calc/mix_fits.h"
#include "calc/number_text.h"
#include "maker_sheets.h"

namespace zelva {
namespace {

using test::Core;
using test::kT106_26;
using test::kT130_52;
using test::kT20_26;
using test::kT80_8;
using test::SheetOn;

ChokeResult Maker(DesignSheet sheet, const Core& core, const MakerOptions& options = {}) {
    return CalculateChoke(sheet, MaterialModel::Maker, core.name, options);
}

double Figure(const ChokeResult& result, std::string_view name) {
    const auto figures = ModelInfo(result.model).figures;
    for (std::size_t f = 0; f < figures.size(); ++f) {
        if (figures[f].name == name) return result.figures[f].value;
    }
    ADD_FAILURE() << "no figure " << name;
    return NAN;
}

bool Has(const ChokeResult& result, CalculationWarning warning) {
    return (result.warnings & WarningBit(warning)) != 0;
}

MakerOptions Fixed(double celsius) {
    MakerOptions options;
    options.coreTemperature = celsius;
    return options;
}

// Solved from the ambient, the core sits at the ambient plus the rise of its own losses, which
// are calculated at that temperature; the turns are those at the ambient.
TEST(MakerHeat, TheCoreTemperatureIsTheAmbientPlusItsOwnRise) {
    struct Case {
        Core core;
        const char *inductance, *current, *frequency, *rings;
        double ambient;
    };
    const Case cases[] = {
        {kT106_26, "10", "10", "100", "1", 25},      {kT106_26, "22", "15", "50", "2", 40},
        {kT130_52, "47", "5", "200", "1", 0},        {kT80_8, "1500", "1.5", "50", "2", 60},
        {kT106_26, "10000", "0.1", "100", "3", -20},
    };
    for (const Case& c : cases) {
        MakerOptions options;
        options.ambient = c.ambient;
        const ChokeResult r =
            Maker(SheetOn(c.core, c.inductance, c.current, c.frequency, c.rings), c.core, options);
        const std::string title = std::string(c.core.name) + " " + c.inductance + " µH";
        EXPECT_NEAR(Figure(r, "CoreTemperature"), c.ambient + r.temperatureRise, 0.01) << title;
        EXPECT_EQ(Figure(r, "AmbientTemperature"), c.ambient) << title;
        EXPECT_GE(Figure(r, "TemperatureSteps"), 1) << title;
        EXPECT_LE(Figure(r, "TemperatureSteps"), 100) << title;
        EXPECT_FALSE(Has(r, CalculationWarning::ThermalRunaway)) << title;
        // The turns are those of a fixed core temperature at the ambient.
        EXPECT_EQ(r.turns, Maker(SheetOn(c.core, c.inductance, c.current, c.frequency, c.rings),
                                 c.core, Fixed(c.ambient))
                               .turns)
            << title;
        // Cold, the inductance is at its lowest: the wanted one from a cold start.
        EXPECT_GE(Figure(r, "AmbientInductance"), std::stod(c.inductance)) << title;
        EXPECT_LE(Figure(r, "AmbientInductance"), r.inductance) << title;
    }
    // T106-26, 10 µH, 10 A, 100 kHz at 25 °C: four steps to 82.8 °C.
    const ChokeResult r = Maker(SheetOn(kT106_26, "10", "10"), kT106_26);
    EXPECT_EQ(Figure(r, "TemperatureSteps"), 4);
    EXPECT_EQ(FormatFixed(Figure(r, "CoreTemperature"), 1), "82.8");
}

TEST(MakerHeat, AGivenCoreTemperatureTakesNoSteps) {
    const ChokeResult r = Maker(SheetOn(kT106_26, "10", "10"), kT106_26, Fixed(60));
    EXPECT_EQ(Figure(r, "CoreTemperature"), 60);
    EXPECT_EQ(Figure(r, "TemperatureSteps"), 0);
    EXPECT_TRUE(std::isnan(Figure(r, "AmbientTemperature")));
}

// The DC flux follows the bias and the temperature, not the small-signal frequency factor: the
// same turns at 20 and 50 kHz have the same B_dc.
TEST(MakerHeat, DcFluxDoesNotDependOnTheFrequency) {
    const ChokeResult at20 = Maker(SheetOn(kT106_26, "22", "15", "20"), kT106_26, Fixed(25));
    const ChokeResult at50 = Maker(SheetOn(kT106_26, "22", "15", "50"), kT106_26, Fixed(25));
    ASSERT_EQ(at20.turns, 25);
    ASSERT_EQ(at50.turns, 25);
    EXPECT_EQ(Figure(at20, "DcFluxDensity"), Figure(at50, "DcFluxDensity"));
    EXPECT_NEAR(Figure(at20, "DcFluxDensity"), 0.3777, 0.0001);
}

// Annealed copper: at 100 °C, 1 + 0.00393·80 = 1.3144 times its resistance at 20 °C.
TEST(MakerHeat, CopperAtTheCoreTemperature) {
    const ChokeResult cold = Maker(SheetOn(kT106_26, "10", "10"), kT106_26, Fixed(20));
    const ChokeResult hot = Maker(SheetOn(kT106_26, "10", "10"), kT106_26, Fixed(100));
    ASSERT_EQ(cold.turns, hot.turns);
    EXPECT_NEAR(hot.wireResistance / cold.wireResistance, 1.3144, 1e-12);
    EXPECT_EQ(hot.wireLength, cold.wireLength);
}

// Turns for the worst case: the fewest whose 0.9·L reaches the wanted inductance at the ambient;
// never fewer than the typical turns. The figures shown are the minimum's, the losses the
// maximum's, and the tolerance figures follow from them.
TEST(MakerHeat, WorstCaseTurnsAreTheFewestWhoseMinimumReachesTheInductance) {
    const Core cores[] = {kT20_26, kT106_26, kT130_52, kT80_8};
    std::mt19937_64 random(20);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int checked = 0;
    for (int k = 0; k < 10000; ++k) {
        const Core& core = cores[k % 4];
        const std::string l = FormatFixed(std::pow(10.0, 5.0 * unit(random) - 1.0), 3);
        const std::string i = FormatFixed(std::pow(10.0, 3.0 * unit(random) - 2.0), 3);
        const std::string f = FormatFixed(10.0 + 490.0 * unit(random), 0);
        const std::string rings = std::to_string(1 + k % 5);
        MakerOptions worst;
        worst.ambient = -20.0 + 80.0 * unit(random);
        MakerOptions typical = worst;
        worst.worstCase = true;
        const ChokeResult w = Maker(SheetOn(core, l, i, f, rings), core, worst);
        const ChokeResult t = Maker(SheetOn(core, l, i, f, rings), core, typical);
        if (!std::isfinite(w.turns)) continue;
        const std::string title = std::string(core.name) + " L " + l + " I " + i + " f " + f;
        ASSERT_GE(w.turns, t.turns) << title;
        // The typical L(N) at the ambient, from the turns' own check.
        const MixFit& fit = *MixFitByCode(core.code);
        WoundCore stack;
        stack.materialCode = core.code;
        stack.rings = std::stoi(rings);
        stack.coreArea = std::stod(core.ae);
        stack.pathLength = std::stod(core.le);
        stack.coreName = core.name;
        const double al = MakerUnbiasedAl(stack).alUh *
                          FrequencyTemperatureFactor(fit, std::stod(f), worst.ambient);
        const double current = std::stod(i);
        const double wanted = std::stod(l);
        const auto least = [&](double n) {
            return kInductanceMinFactor * MakerInductance(fit, al, n, current, stack.pathLength);
        };
        EXPECT_GE(least(w.turns), wanted * (1 - 1e-12)) << title;
        if (w.turns > 1) {
            EXPECT_LT(least(w.turns - 1), wanted) << title;
        }
        EXPECT_NEAR(Figure(w, "AmbientInductance"), least(w.turns), 1e-9 * least(w.turns));
        // The minimum is what is shown; the maximum is the typical's 1.1×.
        EXPECT_DOUBLE_EQ(Figure(w, "InductanceMin"), w.inductance) << title;
        EXPECT_DOUBLE_EQ(Figure(w, "InductanceMax"), w.inductance / 0.9 * 1.1) << title;
        EXPECT_DOUBLE_EQ(Figure(w, "CoreLossMax"), Figure(w, "CoreLoss")) << title;
        ++checked;
    }
    EXPECT_GT(checked, 9000);
}

TEST(MakerHeat, TypicalToleranceFigures) {
    const ChokeResult r = Maker(SheetOn(kT106_26, "10", "10"), kT106_26);
    EXPECT_DOUBLE_EQ(Figure(r, "InductanceMin"), 0.9 * r.inductance);
    EXPECT_DOUBLE_EQ(Figure(r, "InductanceMax"), 1.1 * r.inductance);
    EXPECT_DOUBLE_EQ(Figure(r, "CoreLossMax"), 1.15 * Figure(r, "CoreLoss"));
    EXPECT_NEAR(Figure(r, "CoreLoss") + Figure(r, "CopperLoss"), r.totalLoss, 1e-12);
    // One layer of 12 turns × 5 strands of 0.63 mm on T106 (69 wires fit in the first layer).
    EXPECT_EQ(Figure(r, "Layers"), 1);
    EXPECT_NEAR(Figure(r, "FinishedOuterDiameter"), 26.9005 + 2 * 0.63, 1e-4);
}

TEST(MakerHeat, WarningsOfTheDataTheWindingAndTheHeat) {
    // 100 µH at 50 A on T20: a field far past the last point of the permeability data.
    const ChokeResult beyond = Maker(SheetOn(kT20_26, "100", "50"), kT20_26);
    EXPECT_TRUE(Has(beyond, CalculationWarning::OutsideFitRange));
    // 1 µH at 1 A on T106: well inside.
    const ChokeResult inside = Maker(SheetOn(kT106_26, "1", "1"), kT106_26);
    EXPECT_FALSE(Has(inside, CalculationWarning::OutsideFitRange));
    EXPECT_FALSE(Has(inside, CalculationWarning::WindingDoesNotFit));

    // Over 200 turns of 0.63 mm wire do not go through a T20's 2.24 mm hole; the wire and the
    // cooling fall back to the estimate.
    const ChokeResult crowded = Maker(SheetOn(kT20_26, "720", "0.1"), kT20_26);
    ASSERT_GT(crowded.turns, 200);
    EXPECT_TRUE(Has(crowded, CalculationWarning::WindingDoesNotFit));
    EXPECT_TRUE(std::isnan(Figure(crowded, "Layers")));
    EXPECT_TRUE(std::isfinite(crowded.wireLength));
    EXPECT_TRUE(std::isfinite(Figure(crowded, "CoolingSurface")));

    // 10 A through a T20 at 500 kHz: the rise does not settle.
    const ChokeResult hot = Maker(SheetOn(kT20_26, "1", "10", "500"), kT20_26);
    EXPECT_TRUE(Has(hot, CalculationWarning::ThermalRunaway));
    EXPECT_EQ(Figure(hot, "CoreTemperature"), 400);
}

TEST(MakerHeat, WarningsHaveNamesAndTexts) {
    for (const CalculationWarning w :
         {CalculationWarning::WindingDoesNotFit, CalculationWarning::OutsideFitRange,
          CalculationWarning::ThermalRunaway}) {
        EXPECT_FALSE(WarningText(w).empty());
        EXPECT_EQ(WarningList(WarningBit(w)), std::vector<CalculationWarning>{w});
    }
    EXPECT_EQ(WarningName(CalculationWarning::WindingDoesNotFit), "WindingDoesNotFit");
    EXPECT_EQ(WarningName(CalculationWarning::OutsideFitRange), "OutsideFitRange");
    EXPECT_EQ(WarningName(CalculationWarning::ThermalRunaway), "ThermalRunaway");
}

}  // namespace
}  // namespace zelva
