// The permeability curves, their segments and the core-loss density.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/material.h"

namespace zelva {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(Material, CodesAndListOrder) {
    ASSERT_NE(MaterialByCode(0), nullptr);
    EXPECT_EQ(MaterialByCode(0)->Name, "-26");
    EXPECT_EQ(MaterialByCode(1)->Name, "-52");
    EXPECT_EQ(MaterialByCode(2)->Name, "-8");
    EXPECT_EQ(MaterialByCode(-1), nullptr);
    EXPECT_EQ(MaterialByCode(3), nullptr);
    EXPECT_EQ(MaterialByCode(7), nullptr);
    const auto order = MaterialListOrder();
    ASSERT_EQ(order.size(), 3u);
    // The list shows the codes in the order 2, 0, 1, which differs from the code order.
    EXPECT_EQ(order[0], 2);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 1);
    // Every list entry begins with its name and a blank.
    for (int code = 0; code < kMaterialCount; ++code) {
        const MaterialData& m = *MaterialByCode(code);
        // Each list entry begins with the material's name followed by a blank.
        EXPECT_EQ(m.ListEntry.substr(0, m.Name.size() + 1), std::string(m.Name) + " ");
    }
}

TEST(Material, BiasIndexSegments) {
    struct Case {
        double h;
        int index;
    };
    // Below 50 A/m, and for zero, negative or non-finite H, the index is 0. The range [50, 200) is
    // index 1. From there on, index k covers [50·2ᵏ, 50·2ᵏ⁺¹). The index stops at 9 for 25600 A/m
    // and above, even 1e300.
    const Case cases[] = {
        {49.9999, 0}, {50, 1},     {99.99, 1},  {100, 1},   {199.999, 1}, {200, 2},
        {400, 3},     {25600, 9},  {51200, 9},  {60000, 9}, {12800, 8},   {25599.9, 8},
        {0, 0},       {-5, 0},     {kInf, 0},   {-kInf, 0}, {kNan, 0},    {1e-300, 0},
        {1e300, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(BiasIndex(c.h), c.index) << "H = " << c.h;
}

TEST(Material, PermeabilityAtTheGivenForces) {
    struct Case {
        int code;
        double h;
        double mu;
        double tolerance;
    };
    // The 1e-9 tolerances fall where the value is exact, on grid points or within flat stretches.
    // The 5e-4 ones are interpolated values given to three decimals.
    const Case cases[] = {
        {0, 100, 74.9, 1e-9},    {0, 150, 74.783, 5e-4}, {0, 200, 74.7, 1e-9},
        {0, 60, 75.047, 5e-4},   {0, 50, 75.1, 1e-9},    {0, 49.99, 75.000, 5e-4},
        {0, 25, 75.1, 1e-9},     {0, 51200, 3.0, 1e-9},  {0, 100000, -2.022, 5e-4},
        {1, 1000, 68.714, 5e-4}, {2, 5000, 30.053, 5e-4}, {2, 30, 35.0, 1e-9},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PermeabilityAt(*MaterialByCode(c.code), c.h), c.mu, c.tolerance)
            << "code " << c.code << " H = " << c.h;
    }
}

TEST(Material, PermeabilityMeetsEveryGridPoint) {
    for (int code = 0; code < kMaterialCount; ++code) {
        const MaterialData& m = *MaterialByCode(code);
        // For k from 2 to 10 the forces 50·2ᵏ run from 200 A/m to 51200 A/m, each a stored grid
        // point.
        for (int k = 2; k <= 10; ++k) {
            EXPECT_NEAR(PermeabilityAt(m, 50.0 * std::pow(2.0, k)), m.PermeabilityCurve[k], 1e-9)
                << m.Name << " k = " << k;
        }
    }
}

TEST(Material, CoreLossDensity) {
    for (int code = 0; code < kMaterialCount; ++code) {
        const MaterialData& m = *MaterialByCode(code);
        // With no flux swing the loss is zero at every frequency, including zero.
        for (double f : {0.0, 1.0, 100.0, 1000.0}) EXPECT_EQ(CoreLossDensity(m, 0.0, f), 0.0);
    }
    // Against the formula written out by hand for -26 at 0.1 T and 100 kHz.
    const MaterialData& m = *MaterialByCode(0);
    const double b = 0.1;
    // The hysteresis term takes f in Hz, 100000 for 100 kHz, divided by three powers of B. The
    // eddy term is 19·f²·B² with f in kHz.
    const double expected = 100000.0 / (0.001 / std::pow(b, 3) + 0.0694 / std::pow(b, 2.3) +
                                        0.47726 / std::pow(b, 1.65)) +
                            19.0 * 100.0 * 100.0 * b * b;
    EXPECT_NEAR(CoreLossDensity(m, b, 100.0), expected, 1e-9 * expected);
    // A negative amplitude (Vout above Vin) has no real power: not a number.
    EXPECT_TRUE(std::isnan(CoreLossDensity(m, -0.1, 100.0)));
}

}  // namespace
}  // namespace zelva
