// Inputs that are empty, zero or absurd: every result is still rewritten, nothing crashes, and
// nothing is undefined (the sanitizer build runs these too).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/choke.h"
#include "calc/cp1251.h"
#include "calc/design_sheet.h"

namespace zelva {
namespace {

// Written into every result field before a calculation; any field that still holds it afterwards
// was never rewritten by CalculateChoke.
constexpr const char* kStale = "stale";

// Only the core figures are set, with decimal commas as a user types them; every other input keeps
// the value DesignSheet starts with.
DesignSheet ReferenceSheet() {
    DesignSheet s;
    s.MaterialCode = 0;
    s.CoreArea = "68,8";
    s.WindowArea = "165,1";
    s.PathLength = "65";
    s.CoreVolume = "4,47";
    return s;
}

// Goes by SheetFields() and writes through each Result field's member pointer, so a result field
// added to that table is covered without touching this test.
void MarkResultsStale(DesignSheet& s) {
    for (const SheetField& field : SheetFields()) {
        if (field.group == SheetFieldGroup::Result) s.*field.member = kStale;
    }
}

// Both checks are needed: an untouched field still reads "stale", and a field cleared to "" would
// pass the first check alone.
void ExpectAllResultsRewritten(const DesignSheet& s, const std::string& title) {
    for (const SheetField& field : SheetFields()) {
        if (field.group == SheetFieldGroup::Result) {
            EXPECT_NE(s.*field.member, kStale) << title << ": " << field.name;
            EXPECT_FALSE((s.*field.member).empty()) << title << ": " << field.name;
        }
    }
}

// The change lambdas capture nothing, so a plain function pointer holds them.
struct Degenerate {
    const char* title;
    void (*change)(DesignSheet&);
};

const Degenerate kDegenerate[] = {
    {"empty core",
     [](DesignSheet& s) { s.CoreArea = s.WindowArea = s.PathLength = s.CoreVolume = ""; }},
    {"frequency 0", [](DesignSheet& s) { s.FrequencyKhz = "0"; }},
    {"current 0", [](DesignSheet& s) { s.OutputCurrent = "0"; }},
    {"Vout above Vin", [](DesignSheet& s) { s.OutputVoltage = "30"; }},
    {"Vout equal to Vin", [](DesignSheet& s) { s.OutputVoltage = "24"; }},
    {"negative ring count", [](DesignSheet& s) { s.RingCount = "-3"; }},
    {"huge ring count", [](DesignSheet& s) { s.RingCount = "99999999999"; }},
    {"everything empty",
     [](DesignSheet& s) {
         // Clears inputs and results alike; each member in the table is a string, so the int
         // MaterialCode keeps the code set by the test loop.
         for (const SheetField& f : SheetFields()) s.*f.member = "";
     }},
    {"inductance 0", [](DesignSheet& s) { s.InductanceUh = "0"; }},
    {"huge inductance", [](DesignSheet& s) { s.InductanceUh = "1e300"; }},
    {"overflowing input", [](DesignSheet& s) { s.InductanceUh = "1e999"; }},
    {"wire diameter 0", [](DesignSheet& s) { s.WireDiameter = "0"; }},
    {"current density 0", [](DesignSheet& s) { s.CurrentDensity = "0"; }},
    {"tiny values",
     [](DesignSheet& s) {
         // A near-underflow area paired with a near-overflow path length; only the rewriting of
         // every result is required here.
         s.CoreArea = "1e-300";
         s.PathLength = "1e300";
     }},
    {"huge current", [](DesignSheet& s) { s.OutputCurrent = "1e300"; }},
};

TEST(ChokeDegenerate, EveryResultIsRewrittenWithoutACrash) {
    for (const Degenerate& d : kDegenerate) {
        // Codes 0 to 2 are the ones that yield results (others empty them, as tested below), so
        // each of the 15 cases runs on all three, 45 runs in all.
        for (int code = 0; code < 3; ++code) {
            DesignSheet s = ReferenceSheet();
            s.MaterialCode = code;
            d.change(s);
            // Marked after the change, so "everything empty", which also clears the results,
            // cannot wipe the markers before the check.
            MarkResultsStale(s);
            CalculateChoke(s);
            ExpectAllResultsRewritten(s, std::string(d.title) + " code " + std::to_string(code));
        }
    }
}

TEST(ChokeDegenerate, EmptyCoreGivesNoWholeTurnsAndNoWarning) {
    DesignSheet s = ReferenceSheet();
    s.CoreArea = s.WindowArea = s.PathLength = s.CoreVolume = "";
    // An empty list means no warning at all.
    EXPECT_TRUE(CalculateChoke(s).empty());
    // 0 / 0 inductance factor: the turns figure is not a number and is shown as such rather
    // than forced into some whole number.
    EXPECT_EQ(s.Turns, "nan");
    // Sheet texts are windows-1251 bytes, so the expected unit is converted with _w1251 before the
    // comparison.
    EXPECT_EQ(s.ResultInductanceUnit, "мкГн"_w1251);  // a not-a-number inductance
    EXPECT_EQ(s.WireResistanceUnit, "мкОм"_w1251);    // a not-a-number resistance
}

TEST(ChokeDegenerate, NonFiniteStrandFigureIsShownAsIs) {
    DesignSheet s = ReferenceSheet();
    s.CurrentDensity = "0";  // every strand figure divides by zero
    CalculateChoke(s);
    EXPECT_EQ(s.Strands, "inf");
    s = ReferenceSheet();
    s.WireDiameter = "0";
    s.CurrentDensity = "0";
    s.OutputCurrent = "0";
    CalculateChoke(s);
    // With all three zero, the strand figure is 0 / 0.
    EXPECT_EQ(s.Strands, "nan");
}

TEST(ChokeDegenerate, VoutEqualToVinHasNoRipple) {
    DesignSheet s = ReferenceSheet();
    s.OutputVoltage = "24";
    CalculateChoke(s);
    // No ripple, so the peak is just the 10 A output current.
    EXPECT_EQ(s.RippleCurrent, "0.000");
    EXPECT_EQ(s.PeakCurrent, "10.000");
    // Irms = I alone: 10 A at 7 A/mm2 over 0.63 mm strands (0.3117 mm2) -> 4.58 -> 5 strands.
    EXPECT_EQ(s.Strands, "5");
    // 10 A over 5 strands of 0.3117 mm2 (1.5586 mm2) gives 6.416 A/mm2.
    EXPECT_EQ(s.MaxCurrentDensity, "6.416");
}

TEST(ChokeDegenerate, VoutAboveVinGivesNotANumberLossAndNoWarning) {
    DesignSheet s = ReferenceSheet();
    s.OutputVoltage = "30";
    const auto warnings = CalculateChoke(s);
    // Both figures are NaN, and the empty warning list below shows a NaN raises no limit warning.
    EXPECT_EQ(s.TotalLoss, "nan");
    EXPECT_EQ(s.TemperatureRise, "nan");
    EXPECT_TRUE(warnings.empty());
}

TEST(ChokeRingCount, ZeroBecomesOneOtherValuesStay) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* plain;  // the same count written plainly
    };
    // typed is what the user enters, shown is the field's text after calculating, plain is the
    // count the results must match: "2,5" stays as typed but counts as 2, while "", "0" and "abc"
    // are rewritten to "1".
    const Case cases[] = {
        {"", "1", "1"},      {"0", "1", "1"},   {"abc", "1", "1"}, {"03", "03", "3"},
        {"2,5", "2,5", "2"}, {" 9x", " 9x", "9"}, {"-2", "-2", "-2"},
    };
    for (const Case& c : cases) {
        DesignSheet typed = ReferenceSheet();
        typed.RingCount = c.typed;
        CalculateChoke(typed);
        EXPECT_EQ(typed.RingCount, c.shown) << '"' << c.typed << '"';
        DesignSheet plain = ReferenceSheet();
        plain.RingCount = c.plain;
        CalculateChoke(plain);
        // Copying the typed text over makes the whole-sheet comparison test only that every other
        // field matches the plain count.
        plain.RingCount = typed.RingCount;
        EXPECT_EQ(typed, plain) << '"' << c.typed << '"';
    }
}

TEST(ChokeRingCount, MoreRingsLowerTheTurns) {
    // Turns on the reference core for one, two and three rings.
    const char* expected[] = {"12", "8", "7"};
    for (int rings = 1; rings <= 3; ++rings) {
        DesignSheet s = ReferenceSheet();
        s.RingCount = std::to_string(rings);
        CalculateChoke(s);
        EXPECT_EQ(s.Turns, expected[rings - 1]) << rings;
    }
}

TEST(ChokeSheet, CommasBecomePointsOnlyInTheFieldsRead) {
    DesignSheet s = ReferenceSheet();
    s.OuterDiameter = "20,5";
    s.InnerDiameter = "10,5";
    s.RingHeight = "5,5";
    CalculateChoke(s);
    // The inputs the calculation reads come back written with points; the ring diameters and
    // height below keep their commas as typed.
    EXPECT_EQ(s.FillFactorLimit, "0.4");
    EXPECT_EQ(s.WireDiameter, "0.63");
    EXPECT_EQ(s.InductanceUh, "10");
    EXPECT_EQ(s.OuterDiameter, "20,5");
    EXPECT_EQ(s.InnerDiameter, "10,5");
    EXPECT_EQ(s.RingHeight, "5,5");
}

TEST(ChokeSheet, TwoWarningsComeFillFactorFirst) {
    DesignSheet s = ReferenceSheet();
    s.FrequencyKhz = "1";  // a huge ripple: peak current and winding far too large
    const auto warnings = CalculateChoke(s);
    // ASSERT stops the test before indexing a list of the wrong size.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], CalculationWarning::FillFactorExceeded);
    EXPECT_EQ(warnings[1], CalculationWarning::InductionExceeded);
    EXPECT_EQ(WarningName(warnings[0]), "FillFactorExceeded");
    EXPECT_EQ(WarningName(warnings[1]), "InductionExceeded");
}

TEST(ChokeSheet, UnknownMaterialCodeEmptiesTheResults) {
    for (int code : {-1, 3, 7}) {
        DesignSheet s = ReferenceSheet();
        s.MaterialCode = code;
        // A ring count of 0 checks that inputs are still rewritten even when no result is
        // produced.
        s.RingCount = "0";
        MarkResultsStale(s);
        EXPECT_TRUE(CalculateChoke(s).empty());
        for (const SheetField& field : SheetFields()) {
            if (field.group == SheetFieldGroup::Result) {
                EXPECT_EQ(s.*field.member, "") << code << ": " << field.name;
            }
        }
        // The inputs are still read as usual.
        EXPECT_EQ(s.CoreArea, "68.8");
        // 0 is rewritten to 1 just as it is for a known material.
        EXPECT_EQ(s.RingCount, "1");
        EXPECT_EQ(s.MaterialCode, code);
    }
}

TEST(ChokeSheet, ResistanceAndInductanceUnitThresholds) {
    // R = 1 ohm exactly is shown in milliohms; L of 1000 uH or more in millihenries.
    DesignSheet s = ReferenceSheet();
    CalculateChoke(s);
    EXPECT_EQ(s.WireResistanceUnit, "мОм"_w1251);
    s = ReferenceSheet();
    s.InductanceUh = "1000";
    s.OutputCurrent = "1";
    CalculateChoke(s);
    EXPECT_EQ(s.ResultInductanceUnit, "мГн"_w1251);
    s = ReferenceSheet();
    // A 3 mm wire with 1 µH of winding gives a resistance small enough for micro-ohms.
    s.WireDiameter = "3";
    s.InductanceUh = "1";
    CalculateChoke(s);
    EXPECT_EQ(s.WireResistanceUnit, "мкОм"_w1251);
}

}  // namespace
}  // namespace zelva
