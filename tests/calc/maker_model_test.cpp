// The choke under the maker's model: the turns search, the stack, the sheet read and written as
// the calculation does, and where the two models meet and part.

#include "calc/maker_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "calc/cp1251.h"
#include "calc/mix_fits.h"
#include "calc/model_curves.h"
#include "calc/number_text.h"
#include "maker_sheets.h"
#include "support/reference_designs.h"

namespace zelva {
namespace {

constexpr double kOersted = 1000.0 / (4.0 * 3.141592653589793);

using test::Core;
using test::kT106_26;
using test::kT130_52;
using test::kT80_8;
using test::SheetOn;

double Shown(const std::string& text) {
    return ParseDecimal(text);
}

TEST(MakerTurns, SmallestWholeTurnsThatReachTheInductance) {
    // A fixed seed makes the 20000 random designs the same on every run, so a failure names a
    // reproducible k.
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int checked = 0;
    for (int k = 0; k < 20000; ++k) {
        // The remainder picks one of the three mix codes, 0 to 2; each of them has a fit.
        const MixFit& fit = *MixFitByCode(static_cast<int>(random() % 3));
        const double al = 0.005 + 0.3 * unit(random);                     // µH per turn²
        // The exponent spans 5 decades, so the wanted inductance runs from 0.1 µH to 10 mH. The
        // current likewise runs from 0.01 A to 10 A.
        const double wanted = std::pow(10.0, -1.0 + 5.0 * unit(random));  // 0.1 µH .. 10 mH
        const double current = std::pow(10.0, -2.0 + 3.0 * unit(random));
        const double le = 10.0 + 200.0 * unit(random);
        const double n = MakerTurns(fit, al, wanted, current, le);
        // Infinite turns must mean that even kMostMakerTurns falls short of the inductance; it
        // must not be a search that gave up early.
        if (std::isinf(n)) {
            EXPECT_LT(MakerInductance(fit, al, kMostMakerTurns, current, le), wanted);
            continue;
        }
        // A finite answer is a whole count of at least one turn.
        ASSERT_GE(n, 1.0);
        ASSERT_EQ(n, std::floor(n));
        EXPECT_GE(MakerInductance(fit, al, n, current, le), wanted) << k;
        // Minimality: one turn fewer must fall short. This is checked only above one turn, because
        // zero turns is never an answer.
        if (n > 1) {
            EXPECT_LT(MakerInductance(fit, al, n - 1, current, le), wanted) << k;
        }
        ++checked;
    }
    // Most draws must reach a finite count, so the search is really exercised and does not mostly
    // return infinity.
    EXPECT_GT(checked, 15000);
}

TEST(MakerTurns, MatchesAPlainCountOnSmallDesigns) {
    const MixFit& fit = *MixFitByCode(0);
    for (double wanted : {0.05, 1.0, 7.5, 47.0, 300.0}) {
        for (double current : {0.0, 1.0, 8.0, 25.0}) {
            double n = 1;
            while (n <= 5000 && MakerInductance(fit, 0.1, n, current, 65.0) < wanted) ++n;
            const double turns = MakerTurns(fit, 0.1, wanted, current, 65.0);
            if (n > 5000) {
                // When the plain count gave up, the search may return any larger count, including
                // infinity.
                EXPECT_GT(turns, 5000) << wanted << " µH at " << current << " A";
            } else {
                EXPECT_EQ(turns, n) << wanted << " µH at " << current << " A";
            }
        }
    }
}

TEST(MakerTurns, EdgesOfTheSearch) {
    const MixFit& fit = *MixFitByCode(1);
    EXPECT_EQ(MakerTurns(fit, 0.1, 0.0, 5, 65), 1.0);  // nothing wanted: one turn
    EXPECT_EQ(MakerTurns(fit, 0.1, -10.0, 5, 65), 1.0);
    EXPECT_EQ(MakerTurns(fit, 0.1, 0.1, 0, 65), 1.0);        // exactly AL at one turn
    EXPECT_EQ(MakerTurns(fit, 0.1, 1e12, 5, 65), INFINITY);  // more than a million turns
    EXPECT_EQ(MakerTurns(fit, 0.1, NAN, 5, 65), INFINITY);
    EXPECT_EQ(MakerTurns(fit, 0.0, 10.0, 5, 65), INFINITY);  // an empty core
    // Without bias the turns are ⌈√(L/AL)⌉.
    EXPECT_EQ(MakerTurns(fit, 0.1, 10.0, 0, 65), 10.0);
    // With no bias the turns are ⌈√(L/AL)⌉. Here 10.01 / 0.1 = 100.1, whose root is about 10.005,
    // so the answer rounds up to 11. The line before it gives exactly 100, which is 10 turns.
    EXPECT_EQ(MakerTurns(fit, 0.1, 10.01, 0, 65), 11.0);
}

TEST(MakerTurns, InductanceGrowsWithTheTurnsForEveryMix) {
    for (int code = 0; code < 3; ++code) {
        const MixFit& fit = *MixFitByCode(code);
        for (double current : {0.1, 10.0, 100.0}) {
            double last = 0;
            // The count grows by about a tenth each step, and the ceiling adds at least one turn
            // when n is small. This reaches past a million turns, where the bias fraction is far
            // down.
            for (double n = 1; n < 2e6; n = std::ceil(n * 1.1)) {
                const double l = MakerInductance(fit, 0.1, n, current, 50.0);
                // L = AL·N²·% at H = N·I/le must rise strictly with N, even though the bias
                // percent falls as N grows.
                EXPECT_GT(l, last) << "code " << code << " N " << n;
                last = l;
            }
        }
    }
}

// The seventeen results from the maker's formulas, step by step, for a design with two rings.
TEST(MakerModel, ResultsFollowTheFormulas) {
    // The sheet asks for 22 µH at 5 A and 50 kHz on two stacked rings; the call that follows sets
    // the core at 60 °C.
    DesignSheet sheet = SheetOn(kT106_26, "22", "5", "50", "2");
    const MakerResult result = CalculateChokeMaker(sheet, "T106-26", {60.0});
    const MixFit& fit = *MixFitByCode(0);
    // The small-signal factor is the frequency factor at 50 kHz times the temperature factor at 60
    // °C.
    const double factor = FrequencyFactor(fit, 50) * TemperatureFactor(fit, 60);
    EXPECT_DOUBLE_EQ(result.figures.factor, factor);
    EXPECT_EQ(result.figures.alSource, AlSource::Published);
    // The published 93 nH is for one ring. Two rings double it, before the frequency and
    // temperature factor is applied.
    EXPECT_DOUBLE_EQ(result.figures.unbiasedAlNh, 2 * 93.0);
    // 0.093 µH is the same 93 nH. The search below works in µH and uses the 65 mm path of a
    // T106-26.
    const double al = 2 * 0.093 * factor;
    const double n = MakerTurns(fit, al, 22, 5, 65);
    EXPECT_EQ(sheet.Turns, FormatFixed(n, 0));
    // The bias field is N·I/le in A/m; le is given in mm, hence the factor of 1000. The bias
    // percent then scales AL·N².
    const double l = al * n * n * BiasPercent(fit, n * 5 / 65.0 * 1000) / 100;
    EXPECT_EQ(sheet.ResultInductance, FormatFixed(l, 3));
    // Dividing by N² gives the biased AL in µH, and the factor of 1000 shows it in nH.
    EXPECT_EQ(sheet.InductanceFactor, FormatFixed(l / n / n * 1000, 3));
    // µe = AL·le/(µ0·A), with AL in nH, le in mm and the two rings' area in mm². In those units µ0
    // is 1.2566 nH/mm.
    EXPECT_EQ(sheet.EffectivePermeability,
              FormatFixed(l / n / n * 1000 * 65 / (1.2566370614359172 * 2 * 69.04), 1));
    // Duty 12/24 = 0.5 at 50 kHz gives an on-time of 10 µs. With 12 V across the choke, that is
    // 120 V·µs.
    const double vt = ((12.0 / 24.0) / 50.0) * 1000.0 * 12.0;
    // The ripple in A is the V·µs product divided by L in µH.
    const double ripple = vt / l;
    EXPECT_EQ(sheet.RippleCurrent, FormatFixed(ripple, 3));
    EXPECT_EQ(sheet.PeakCurrent, FormatFixed(5 + ripple / 2, 3));
    // The DC flux is no small-signal figure: the temperature factor, not the frequency factor.
    const double bdc = 1.2566370614359172e-6 * 75 * TemperatureFactor(fit, 60) *
                       BiasIntegral(fit, n * 5 / 65.0 * 1000);
    EXPECT_DOUBLE_EQ(result.figures.dcFluxDensity, bdc);
    // 1 V·µs per turn per mm² is 1 T. Half of the swing vt/(N·A) is added to the DC flux.
    EXPECT_EQ(sheet.PeakInduction, FormatFixed(bdc + vt / (n * 2 * 69.04) / 2, 3));
    // The sheet keeps its texts in Windows-1251, so the limit is converted before it is compared
    // as UTF-8.
    EXPECT_EQ(Cp1251ToUtf8(sheet.InductionLimitText), "(не более 1.380)");
}

// Stacking: at the same swing, n rings lose n times what one ring loses. Two rings of half the
// cross-section stack to the same A as one whole ring, so turns, swing and copper are the same.
TEST(MakerModel, StackOfRingsLosesInEveryRing) {
    // The fields are ae, an, le, ve and code, as the sheet helper's Core lists them. Each part
    // below keeps everything but ae, which is 60 mm² split over the ring count.
    const Core whole = {"", "60", "150", "60", "3.6", 0};
    for (const char* rings : {"2", "3", "5"}) {
        const int count = std::stoi(rings);
        // Six decimals keep count·share equal to 60 mm² closely enough that the whole ring and the
        // stack give the same turns.
        const std::string share = FormatFixed(60.0 / count, 6);
        const Core part = {"", share.c_str(), "150", "60", "3.6", 0};
        DesignSheet one = SheetOn(whole, "47", "3", "200");
        DesignSheet stack = SheetOn(part, "47", "3", "200", rings);
        // At one core temperature: solved from the ambient, the larger loss would heat the stack.
        CalculateChokeMaker(one, "", {25.0});
        CalculateChokeMaker(stack, "", {25.0});
        // Equal turns, ripple and copper show that the stack really acts as one core of the whole
        // area.
        ASSERT_EQ(one.Turns, stack.Turns);
        ASSERT_EQ(one.RippleCurrent, stack.RippleCurrent);
        ASSERT_EQ(one.WireResistance, stack.WireResistance);
        // Core loss of one ring at this swing, W.
        const double n = Shown(one.Turns);
        // Duty 0.5 at 200 kHz is 2.5 µs on-time, times 12 V, which gives 30 V·µs.
        const double vt = ((12.0 / 24.0) / 200.0) * 1000.0 * 12.0;
        // The half swing vt/(N·A) in T gives a density in mW/cm³. Multiplied by the ring's 3.6 cm³
        // and divided by 1000, this is the loss in W.
        const double ringLoss = FitLossDensityByCode(0, vt / (n * 60.0) / 2, 200) * 3.6 / 1000.0;
        // A loss above 0.1 W makes the (count − 1) share large against the 0.002 W tolerance.
        ASSERT_GT(ringLoss, 0.1);
        // A stack of count rings adds count − 1 extra ring losses to the single ring's total. The
        // tolerance allows for the three decimals the sheet shows.
        EXPECT_NEAR(Shown(stack.TotalLoss) - Shown(one.TotalLoss), (count - 1) * ringLoss, 0.002)
            << rings << " rings";
    }
}

// The sheet's texts are read and rewritten as the calculation does them; results keep its formats.
TEST(MakerModel, ReadsAndWritesTheSheetAsTheCalculationDoes) {
    for (const auto& design : test::ReferenceDesigns()) {
        DesignSheet specified = test::SheetFor(design);
        // A ring count of 0 is given on purpose, so both calculations must rewrite it the same
        // way.
        specified.RingCount = "0";
        DesignSheet maker = specified;
        CalculateChoke(specified);
        CalculateChokeMaker(maker, "");
        // Every field that is not a result, as rewritten by either calculation, must come out
        // identical under both models.
        for (const SheetField& field : SheetFields()) {
            if (field.group != SheetFieldGroup::Result) {
                EXPECT_EQ(maker.*field.member, specified.*field.member)
                    << design.title << " " << field.name;
            }
        }
        // The zero ring count is written back as one.
        EXPECT_EQ(maker.RingCount, "1");
        EXPECT_EQ(maker.InductionLimitText, specified.InductionLimitText);
        EXPECT_EQ(maker.ResultInductanceUnit, specified.ResultInductanceUnit) << design.title;
        for (const SheetField& field : SheetFields()) {
            if (field.group == SheetFieldGroup::Result) {
                // Every result field has a text, since the reference designs all calculate.
                EXPECT_FALSE((maker.*field.member).empty());
            }
        }
    }
}

TEST(MakerModel, MaterialWithoutDataEmptiesTheResults) {
    DesignSheet sheet = SheetOn(kT106_26, "22", "5");
    // The first call fills the results, so the second call must actively empty them.
    CalculateChokeMaker(sheet, "T106-26");
    // Code 7 has no material data, so the model cannot calculate.
    sheet.MaterialCode = 7;
    const MakerResult result = CalculateChokeMaker(sheet, "T106-26");
    // A material without data empties the results but raises no warnings.
    EXPECT_TRUE(result.warnings.empty());
    for (const SheetField& field : SheetFields()) {
        if (field.group == SheetFieldGroup::Result) {
            EXPECT_TRUE((sheet.*field.member).empty()) << field.name;
        }
    }
}

TEST(MakerModel, UnreachableInductanceGivesInfiniteTurns) {
    // 1e9 µH cannot be reached within the turn limit. Infinite turns then carry through to the
    // inductance and the wire length as "inf".
    DesignSheet sheet = SheetOn(kT106_26, "1e9", "30");
    CalculateChokeMaker(sheet, "T106-26");
    EXPECT_EQ(sheet.Turns, "inf");
    EXPECT_EQ(sheet.ResultInductance, "inf");
    EXPECT_EQ(sheet.WireLength, "inf");
}

// The published AL serves only the core of that size and mix; any other name uses the geometry.
TEST(MakerModel, UnbiasedAlFromThePublishedValueOrTheGeometry) {
    struct Case {
        const char* name;
        int code;
        AlSource source;
        double alNh;
    };
    // Geometry AL in nH is µi·µ0·A/le: 75 × 1.2566 × 69.04 / 65 ≈ 100.1 nH.
    const double geometry = 75 * 1.2566370614359172 * 69.04 / 65.0;
    // Case in the name does not matter. A mix code other than the name's mix, a name not in the
    // catalogue, or no name at all each falls back to the geometry.
    const Case cases[] = {{"T106-26", 0, AlSource::Published, 93},
                          {"t106-26", 0, AlSource::Published, 93},
                          {"T106-26", 1, AlSource::Geometry, geometry},
                          {"My ring-26", 0, AlSource::Geometry, geometry},
                          {"", 0, AlSource::Geometry, geometry}};
    for (const Case& c : cases) {
        DesignSheet sheet = SheetOn(kT106_26, "22", "5");
        sheet.MaterialCode = c.code;
        const MakerResult result = CalculateChokeMaker(sheet, c.name);
        EXPECT_EQ(result.figures.alSource, c.source) << c.name;
        EXPECT_NEAR(result.figures.unbiasedAlNh, c.alNh, 1e-9) << c.name;
    }
}

// Low bias (6 Oe): the fits and the table agree closely and give the same turns.
TEST(ModelComparison, LowBiasGivesTheSameTurns) {
    // 22 µH at 2 A and 50 kHz on one T106-26.
    DesignSheet specified = SheetOn(kT106_26, "22", "2", "50");
    DesignSheet maker = specified;
    CalculateChoke(specified);
    CalculateChokeMaker(maker, kT106_26.name);
    EXPECT_EQ(specified.Turns, "16");
    EXPECT_EQ(maker.Turns, "16");
    // 16 turns × 2 A / 65 mm ≈ 492 A/m. That is about 6.2 Oe, below 7 Oe (about 557 A/m), so both
    // models stay in the low-bias range.
    EXPECT_LT(Shown(maker.Turns) * 2 / 65.0 * 1000, 7 * kOersted);
}

// High bias: above about 75 Oe the table is optimistic, so the fits need more turns.
TEST(ModelComparison, HighBiasNeedsMoreTurnsUnderTheFits) {
    struct Case {
        Core core;
        const char* inductance;
        const char* current;
        const char* specifiedTurns;
        const char* makerTurns;
    };
    // Each case lists the core, the inductance and the current, then the table's turns and the
    // fits' turns. The fits need the larger count each time.
    const Case cases[] = {{kT130_52, "470", "5", "120", "130"},
                          {kT106_26, "22", "15", "23", "25"},
                          {kT80_8, "100", "5", "80", "84"}};
    for (const Case& c : cases) {
        DesignSheet specified = SheetOn(c.core, c.inductance, c.current, "50");
        DesignSheet maker = specified;
        CalculateChoke(specified);
        CalculateChokeMaker(maker, c.core.name);
        EXPECT_EQ(specified.Turns, c.specifiedTurns) << c.core.name;
        EXPECT_EQ(maker.Turns, c.makerTurns) << c.core.name;
        // For example, on the T106-26: 23 × 15 / 65 mm × 1000 ≈ 5308 A/m, about 66.7 Oe. That is
        // above the 60 Oe the check demands.
        const double h =
            Shown(specified.Turns) * ParseDecimal(c.current) / ParseDecimal(c.core.le) * 1000;
        EXPECT_GT(h, 60 * kOersted) << c.core.name;
    }
}

// The curves meet the calculations: each model's L at its own turns and the design's current is
// the inductance the sheet shows.
TEST(ModelCurves, InductanceAtTheDesignsTurnsIsTheSheetsInductance) {
    for (const Core& core : {kT106_26, kT130_52, kT80_8}) {
        for (const char* current : {"0.5", "4", "12"}) {
            DesignSheet specified = SheetOn(core, "47", current);
            DesignSheet maker = specified;
            CalculateChoke(specified);
            CalculateChokeMaker(maker, core.name, {80.0});
            // One wound core, built from the specified sheet at the same 80 °C, serves both
            // models. Only the turns differ between them.
            const WoundCore wound = WoundCoreFromSheet(specified, core.name, 80.0);
            const double i = ParseDecimal(current);
            // Both sides are compared as the three-decimal text the sheet shows.
            EXPECT_EQ(
                FormatFixed(
                    InductanceAt(MaterialModel::Specified, wound, Shown(specified.Turns), i), 3),
                specified.ResultInductance)
                << core.name << " " << current;
            EXPECT_EQ(
                FormatFixed(InductanceAt(MaterialModel::Maker, wound, Shown(maker.Turns), i), 3),
                maker.ResultInductance)
                << core.name << " " << current;
        }
    }
}

TEST(ModelCurves, PermeabilityUnderEachModel) {
    // The ring count is 0 here, and the lines below check that the wound core reads it as one
    // ring.
    DesignSheet sheet = SheetOn(kT106_26, "47", "4", "100", "0");
    const DesignSheet before = sheet;
    const WoundCore core = WoundCoreFromSheet(sheet, "T106-26");
    // Building the wound core only reads the sheet; it does not rewrite it, not even the zero ring
    // count.
    EXPECT_EQ(sheet, before);  // the sheet is not rewritten
    EXPECT_EQ(core.rings, 1);
    EXPECT_EQ(core.pathLength, 65.0);
    // 1600 A/m is 50·2⁵, a grid point of the table, so the value there is exact.
    EXPECT_NEAR(PermeabilityUnder(MaterialModel::Specified, core, 1600), 60.7, 1e-12);
    const MixFit& fit = *MixFitByCode(0);
    // At zero bias the maker's permeability is 75 times the frequency factor at the sheet's 100
    // kHz, with no bias percent applied.
    EXPECT_DOUBLE_EQ(PermeabilityUnder(MaterialModel::Maker, core, 0),
                     75 * FrequencyFactor(fit, 100));
    EXPECT_DOUBLE_EQ(PermeabilityUnder(MaterialModel::Maker, core, 50 * kOersted),
                     75 * FrequencyFactor(fit, 100) * BiasPercent(fit, 50 * kOersted) / 100);
    WoundCore unknown = core;
    // Code 5 has no material data, so both models give NaN.
    unknown.materialCode = 5;
    EXPECT_TRUE(std::isnan(PermeabilityUnder(MaterialModel::Maker, unknown, 100)));
    EXPECT_TRUE(std::isnan(InductanceAt(MaterialModel::Specified, unknown, 10, 1)));
}

TEST(MaterialModelNames, RoundTrip) {
    for (MaterialModel model : {MaterialModel::Specified, MaterialModel::Maker}) {
        EXPECT_EQ(ModelFromName(ModelName(model)), model);
    }
    // "both" is not the name of any model.
    EXPECT_FALSE(ModelFromName("both").has_value());
    EXPECT_EQ(AlSourceName(AlSource::Published), "published");
    EXPECT_EQ(AlSourceName(AlSource::Geometry), "geometry");
}

}  // namespace
}  // namespace zelva
