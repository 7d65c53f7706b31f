// The winding as built on a stack of rings: the rings' size, the layers, the wire length, the
// finished size and the cooling surface, worked by hand on cores of the shipped catalogue; the
// edges of a full hole; inputs that build no winding; the specified model's estimate.

#include "calc/wound_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "calc/core_heating.h"
#include "calc/number_text.h"
#include "support/reference_designs.h"

namespace zelva {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Ae, An, le of one ring (data/BaseRingCores.txt).
StackInput On(double ae, double an, double le, int rings, double turns, double strands, double d) {
    return {ae, an, le, rings, turns, strands, d};
}
StackInput T106(double turns, double strands, double d) {
    return On(69.04, 164.67, 65.0, 1, turns, strands, d);
}
StackInput T20(double turns, double strands, double d) {
    return On(2.53, 3.94, 11.5, 1, turns, strands, d);
}

TEST(WoundStack, FiguresWorkedByHand) {
    // T106-26, one ring: ID = √(4·164.67/π) = 14.4798, OD = 2·65/π − ID = 41.3803 − 14.4798
    // = 26.9005, h = 2·69.04/(26.9005 − 14.4798) = 11.1169 = H, w = 6.2104.
    // 50 turns × 3 strands of 0.63 mm, W = 150: c₀ = ⌊π·13.8498/0.63⌋ = ⌊69.06⌋ = 69,
    // c₁ = ⌊π·12.5898/0.63⌋ = ⌊62.78⌋ = 62, c₂ = ⌊π·11.3298/0.63⌋ = ⌊56.50⌋ = 56; 69 + 62 = 131,
    // so 3 layers, 19 wires in the last. Turns: 2·(w + H) = 34.6545, + π·0.63·(1, 3, 5) =
    // 36.6337, 40.5921, 44.5505; wire = (69·36.6337 + 62·40.5921 + 19·44.5505)/3 = 5890.90/3
    // = 1963.63 mm. Build 2·3·0.63 = 3.78: OD_w = 30.6805, ID_w = 10.6998, H_w = 14.8969;
    // S = π·41.3803·14.8969 + (π/2)·(30.6805² − 10.6998²) = 1936.60 + 1298.75 mm² = 32.3535 cm².
    //
    // T200-26, three rings: ID = √(4·791.73/π) = 31.7500, OD = 82.5696 − 31.7500 = 50.8196,
    // h = 2·133.06/19.0696 = 13.9552, H = 41.8656, w = 9.5348. 60 turns × 2 strands of 1 mm,
    // W = 120: c₀ = ⌊π·30.75⌋ = 96, c₁ = ⌊π·28.75⌋ = 90; 2 layers, 24 in the last. Turns:
    // 2·(w + H) = 102.8007, + π·(1, 3) = 105.9423, 112.2255; wire = (96·105.9423 +
    // 24·112.2255)/2 = 12863.87/2 = 6431.94 mm. Build 4: OD_w = 54.8196, ID_w = 27.7500,
    // H_w = 45.8656; S = π·82.5696·45.8656 + (π/2)·(54.8196² − 27.75²) = 11897.54 + 3510.93 mm²
    // = 154.0847 cm².
    //
    // T20-26: ID = 2.2398, OD = 5.0814, h = H = 1.7807, w = 1.4208. 9 turns of 0.63 mm:
    // c₀ = ⌊π·1.6098/0.63⌋ = 8, c₁ = ⌊π·0.3498/0.63⌋ = ⌊1.74⌋ = 1: 2 layers, and nothing more
    // goes in (ID − 5d < 0). Turns 2·(w + H) = 6.4030, + π·0.63·(1, 3) = 8.3822, 12.3406; wire
    // = 8·8.3822 + 12.3406 = 79.398 mm. ID − 4d = −0.2802: the hole is closed, ID_w = 0;
    // OD_w = 7.6014, H_w = 4.3007, S = π·7.6014·4.3007 + (π/2)·7.6014² = 102.70 + 90.76 mm²
    // = 1.9346 cm².
    struct Case {
        const char* name;
        StackInput input;
        double id, od, h, height, w;
        int layers;
        double last, wire, odw, idw, hw, surface;
    };
    const Case cases[] = {
        {"T106 x1", T106(50, 3, 0.63), 14.4798, 26.9005, 11.1169, 11.1169, 6.2104, 3, 19, 1963.63,
         30.6805, 10.6998, 14.8969, 32.3535},
        {"T200 x3", On(133.06, 791.73, 129.7, 3, 60, 2, 1.0), 31.7500, 50.8196, 13.9552, 41.8656,
         9.5348, 2, 24, 6431.94, 54.8196, 27.7500, 45.8656, 154.0847},
        {"T20 full", T20(9, 1, 0.63), 2.2398, 5.0814, 1.7807, 1.7807, 1.4208, 2, 1, 79.398, 7.6014,
         0.0, 4.3007, 1.9346},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WoundStack s = WindStack(c.input);
        ASSERT_EQ(s.status, StackStatus::Fits);
        EXPECT_NEAR(s.innerDiameter, c.id, 1e-4);
        EXPECT_NEAR(s.outerDiameter, c.od, 1e-4);
        EXPECT_NEAR(s.ringHeight, c.h, 1e-4);
        EXPECT_NEAR(s.stackHeight, c.height, 1e-4);
        EXPECT_NEAR(s.width, c.w, 1e-4);
        EXPECT_EQ(s.layers, c.layers);
        EXPECT_EQ(s.lastLayerWires, c.last);
        EXPECT_NEAR(s.wireLength, c.wire, 0.01);
        EXPECT_NEAR(s.finishedOuterDiameter, c.odw, 1e-4);
        EXPECT_NEAR(s.finishedInnerDiameter, c.idw, 1e-4);
        EXPECT_NEAR(s.finishedHeight, c.hw, 1e-4);
        EXPECT_NEAR(s.coolingSurface, c.surface, 1e-3);
    }
}

// The winding that does not fit: T20 holds 8 + 1 wires of 0.63 mm, so the 10th has no room, and
// 200 turns are far beyond it. The bare rings are still described; the winding is not.
TEST(WoundStack, AWindingThatDoesNotFitHasNoFigures) {
    for (double turns : {10.0, 200.0}) {
        SCOPED_TRACE(turns);
        const WoundStack s = WindStack(T20(turns, 1, 0.63));
        EXPECT_EQ(s.status, StackStatus::DoesNotFit);
        EXPECT_NEAR(s.innerDiameter, 2.2398, 1e-4);
        EXPECT_NEAR(s.outerDiameter, 5.0814, 1e-4);
        EXPECT_EQ(s.layers, 0);
        EXPECT_TRUE(std::isnan(s.wireLength));
        EXPECT_TRUE(std::isnan(s.finishedOuterDiameter));
        EXPECT_TRUE(std::isnan(s.finishedInnerDiameter));
        EXPECT_TRUE(std::isnan(s.finishedHeight));
        EXPECT_TRUE(std::isnan(s.coolingSurface));
    }
    // Strands count as wires too: 5 turns of 2 strands are 10 wires.
    EXPECT_EQ(WindStack(T20(5, 2, 0.63)).status, StackStatus::DoesNotFit);
    EXPECT_EQ(WindStack(T20(3, 3, 0.63)).status, StackStatus::Fits);
}

// Each layer is full before the next begins: on T106 with 0.63 mm wire the first layer holds 69
// and the second 62.
TEST(WoundStack, ALayerIsFullBeforeTheNextBegins) {
    struct Case {
        double wires;
        int layers;
        double last;
    };
    const Case cases[] = {{1, 1, 1},    {68, 1, 68}, {69, 1, 69},  {70, 2, 1},
                          {131, 2, 62}, {132, 3, 1}, {187, 3, 56}, {188, 4, 1}};
    // The wire of one strand: W turns of the first layer's length until the first is full.
    const double firstTurn = 2.0 * (6.2104 + 11.1169) + 3.141592653589793 * 0.63;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wires);
        const WoundStack s = WindStack(T106(c.wires, 1, 0.63));
        ASSERT_EQ(s.status, StackStatus::Fits);
        EXPECT_EQ(s.layers, c.layers);
        EXPECT_EQ(s.lastLayerWires, c.last);
        EXPECT_NEAR(s.finishedOuterDiameter - s.outerDiameter, 2 * c.layers * 0.63, 1e-9);
        if (c.layers == 1) {
            EXPECT_NEAR(s.wireLength, c.wires * firstTurn, 0.05);
        }
    }
    // The same wires as more strands of fewer turns: the same layers, the strand 1/s as long.
    const WoundStack single = WindStack(T106(150, 1, 0.63));
    const WoundStack triple = WindStack(T106(50, 3, 0.63));
    EXPECT_EQ(single.layers, triple.layers);
    EXPECT_NEAR(single.wireLength, 3 * triple.wireLength, 1e-9);
    EXPECT_EQ(single.coolingSurface, triple.coolingSurface);
}

// No wire: nothing wound, the bare stack's size and surface.
TEST(WoundStack, NoWiresLeaveTheBareStack) {
    for (const StackInput& in : {T106(0, 3, 0.63), T106(50, 0, 0.63)}) {
        const WoundStack s = WindStack(in);
        ASSERT_EQ(s.status, StackStatus::Fits);
        EXPECT_EQ(s.layers, 0);
        EXPECT_EQ(s.wireLength, 0.0);
        EXPECT_EQ(s.finishedOuterDiameter, s.outerDiameter);
        EXPECT_EQ(s.finishedInnerDiameter, s.innerDiameter);
        EXPECT_EQ(s.finishedHeight, s.stackHeight);
        // π·41.3803·11.1169 + (π/2)·(26.9005² − 14.4798²) = 1445.20 + 807.35 mm².
        EXPECT_NEAR(s.coolingSurface, 22.5257, 1e-3);
    }
}

// Numbers that build no ring or no winding: a defined answer, never a crash or an endless loop.
TEST(WoundStack, DegenerateInputsAreNamed) {
    struct Case {
        const char* name;
        StackInput input;
        StackStatus status;
    };
    const Case cases[] = {
        {"d 0", T106(10, 1, 0), StackStatus::Degenerate},
        {"d negative", T106(10, 1, -0.63), StackStatus::Degenerate},
        {"d NaN", T106(10, 1, kNaN), StackStatus::Degenerate},
        {"d inf", T106(10, 1, kInf), StackStatus::Degenerate},
        {"turns NaN", T106(kNaN, 1, 0.63), StackStatus::Degenerate},
        {"turns inf", T106(kInf, 1, 0.63), StackStatus::Degenerate},
        {"turns negative", T106(-10, 1, 0.63), StackStatus::Degenerate},
        {"strands negative", T106(10, -1, 0.63), StackStatus::Degenerate},
        {"strands inf", T106(10, kInf, 0.63), StackStatus::Degenerate},
        {"inf x 0 wires", T106(kInf, 0, 0.63), StackStatus::Degenerate},
        {"W overflows", T106(1e300, 1e300, 0.63), StackStatus::Degenerate},
        {"no rings", On(69.04, 164.67, 65.0, 0, 10, 1, 0.63), StackStatus::Degenerate},
        {"negative rings", On(69.04, 164.67, 65.0, -2, 10, 1, 0.63), StackStatus::Degenerate},
        {"Ae 0", On(0, 164.67, 65.0, 1, 10, 1, 0.63), StackStatus::Degenerate},
        {"Ae NaN", On(kNaN, 164.67, 65.0, 1, 10, 1, 0.63), StackStatus::Degenerate},
        {"An 0", On(69.04, 0, 65.0, 1, 10, 1, 0.63), StackStatus::Degenerate},
        {"An negative", On(69.04, -1, 65.0, 1, 10, 1, 0.63), StackStatus::Degenerate},
        {"An inf", On(69.04, kInf, 65.0, 1, 10, 1, 0.63), StackStatus::Degenerate},
        {"le 0", On(69.04, 164.67, 0, 1, 10, 1, 0.63), StackStatus::Degenerate},
        // le too short for the hole: OD below ID.
        {"OD below ID", On(69.04, 164.67, 20.0, 1, 10, 1, 0.63), StackStatus::Degenerate},
        {"le inf", On(69.04, 164.67, kInf, 1, 10, 1, 0.63), StackStatus::Degenerate},
        // A wire wider than the hole.
        {"d > ID", T106(1, 1, 20.0), StackStatus::DoesNotFit},
        // Far more wires than the hole holds: answered without a layer loop.
        {"W huge", T106(1e150, 1e150, 0.63), StackStatus::DoesNotFit},
        // A hair of a wire, one layer of a hundred million: fits at once.
        {"thin wire", T106(1e8, 1, 1e-7), StackStatus::Fits},
        // A hair of a wire in more layers than any winding has.
        {"layer bound", T106(1e13, 1, 1e-6), StackStatus::Degenerate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WoundStack s = WindStack(c.input);
        EXPECT_EQ(s.status, c.status);
        if (s.status == StackStatus::Fits) {
            EXPECT_TRUE(std::isfinite(s.wireLength) && std::isfinite(s.coolingSurface));
        } else {
            EXPECT_EQ(s.layers, 0);
            EXPECT_TRUE(std::isnan(s.wireLength));
            EXPECT_TRUE(std::isnan(s.coolingSurface));
        }
    }
}

// The specified model's estimate, against what the calculation shows on the reference designs:
// the wire length, the resistance of that wire at 20 °C and the rise of the shown loss on the
// estimate's surface.
TEST(WoundStack, TheEstimateIsTheSpecifiedModelsWinding) {
    const auto number = [](std::string text) {
        std::replace(text.begin(), text.end(), ',', '.');
        return ParseDecimal(text);
    };
    for (const test::ReferenceDesign& design : test::ReferenceDesigns()) {
        SCOPED_TRACE(design.title);
        const auto& in = design.inputs;
        const auto& out = design.expected;
        const double turns = number(out.at("Turns"));
        const double strands = number(out.at("Strands"));
        const double d = number(in.at("WireDiameter"));
        const double area = number(in.at("RingCount")) * number(in.at("CoreArea"));
        const EstimatedWinding e = EstimateWinding(area, number(in.at("WindowArea")), turns);
        EXPECT_EQ(FormatFixed(e.wireLength / 1000.0, 3), out.at("WireLength"));

        const double r =
            CopperResistance(e.wireLength, strands * 3.141592653589793 * d * d / 4, 20.0);
        const double shownR = out.at("WireResistanceUnit") == "Ом" ? r : r * 1000.0;
        EXPECT_EQ(FormatFixed(shownR, 3), out.at("WireResistance"));

        const double rise = TemperatureRise(number(out.at("TotalLoss")) * 1000.0, e.coolingSurface);
        EXPECT_EQ(FormatFixed(rise, 0), out.at("TemperatureRise"));
    }
}

}  // namespace
}  // namespace zelva
