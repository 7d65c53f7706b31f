// The maker's curve fits against the check values of the maker's data, their shape, the bias
// integral against an independent integration, and the lookup of the published AL.

#include "calc/mix_fits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zelva {
namespace {

// One oersted is 1000/(4π) ≈ 79.58 A/m.
constexpr double kOersted = 1000.0 / (4.0 * 3.141592653589793);  // A/m

TEST(MixFits, CheckValuesOfTheMakersData) {
    struct BiasCase {
        int code;
        double oersted;
        double percent;
    };
    // Each case gives the mix code, the bias in Oe and the expected percent of initial
    // permeability, checked to 0.05 percentage points.
    const BiasCase bias[] = {{0, 10, 95.2}, {0, 50, 55.2}, {0, 100, 27.2}, {1, 50, 61.6},
                             {1, 100, 30.9}, {2, 50, 91.6}, {2, 200, 60.1}};
    for (const BiasCase& c : bias) {
        EXPECT_NEAR(BiasPercentByCode(c.code, c.oersted * kOersted), c.percent, 0.05)
            << "code " << c.code << " at " << c.oersted << " Oe";
    }
    struct LossCase {
        int code;
        double millitesla;
        double kilohertz;
        double density;  // mW/cm3
    };
    const LossCase loss[] = {{0, 50, 100, 1174}, {0, 100, 50, 1857}, {1, 50, 100, 839},
                             {1, 100, 200, 7967}, {2, 50, 100, 598},  {2, 200, 20, 2342}};
    for (const LossCase& c : loss) {
        // The flux is given in mT and converted to T for the call; the density is checked to 0.5
        // mW/cm³.
        EXPECT_NEAR(FitLossDensityByCode(c.code, c.millitesla / 1000.0, c.kilohertz), c.density, 0.5)
            << "code " << c.code << " at " << c.millitesla << " mT, " << c.kilohertz << " kHz";
    }
    // -26: about 72.4 at 100 kHz and 70.0 at 200 kHz.
    EXPECT_NEAR(75.0 * FrequencyFactorByCode(0, 100), 72.4, 0.05);
    EXPECT_NEAR(75.0 * FrequencyFactorByCode(0, 200), 70.0, 0.05);
    // About +6.6 %, +5.2 % and +2.0 % at 100 °C against 20 °C.
    const double rise[] = {6.6, 5.2, 2.0};
    for (int code = 0; code < 3; ++code) {
        // The change is measured against 20 °C. For code 0 the factor at 100 °C is about 1.066
        // times the factor at 20 °C.
        const double change = TemperatureFactorByCode(code, 100) / TemperatureFactorByCode(code, 20) - 1;
        EXPECT_NEAR(change * 100.0, rise[code], 0.05) << "code " << code;
        // 25 °C is where the temperature factor is exactly 1.
        EXPECT_EQ(TemperatureFactorByCode(code, 25), 1.0);
    }
}

TEST(MixFits, BiasFractionIsWholeAtZeroThenFallsAndStaysPositive) {
    for (int code = 0; code < 3; ++code) {
        const MixFit& fit = *MixFitByCode(code);
        EXPECT_DOUBLE_EQ(BiasPercent(fit, 0), 100.0);
        double last = 100.0;
        for (double h = 1; h < 1e9; h *= 1.1) {
            const double percent = BiasPercent(fit, h);
            EXPECT_LT(percent, last) << "code " << code << " H " << h;
            EXPECT_GT(percent, 0.0) << "code " << code << " H " << h;
            // The fraction depends only on the size of H, so a negative H gives the same percent.
            EXPECT_EQ(BiasPercent(fit, -h), percent);
            last = percent;
        }
    }
}

TEST(MixFits, CodesWithoutAFitGiveNoNumber) {
    for (int code : {-1, 3, 1000}) {
        EXPECT_EQ(MixFitByCode(code), nullptr);
        // Codes outside 0 to 2 have no fit, so both lookups by code give NaN rather than a number.
        EXPECT_TRUE(std::isnan(BiasPercentByCode(code, 100)));
        EXPECT_TRUE(std::isnan(FitLossDensityByCode(code, 0.1, 100)));
    }
}

TEST(MixFits, LossIsZeroWithoutSwing) {
    for (int code = 0; code < 3; ++code) {
        for (double f : {1.0, 100.0, 1000.0}) EXPECT_EQ(FitLossDensityByCode(code, 0, f), 0.0);
    }
}

// ∫₀ᴴ %µ/100 dh by composite Simpson's rule in ln h, far finer than the table.
double SlowIntegral(const MixFit& fit, double h) {
    // From 0 to 1e-6 the integrand is 1, so that stretch contributes the length 1e-6 itself, which
    // is added back at the end.
    const double low = 1e-6;  // below it the integrand is 1 to better than 1e-9
    const double a = std::log(low);
    const double b = std::log(h);
    // Simpson's rule needs an even number of intervals, and 200000 is even.
    const int steps = 200000;
    const double step = (b - a) / steps;
    const auto f = [&](double x) {
        // With h = eˣ, dh = eˣ dx, so the integrand in x carries the extra factor u.
        const double u = std::exp(x);
        return u * BiasPercent(fit, u) / 100.0;
    };
    double sum = f(a) + f(b);
    // Odd inner points weigh 4 and even ones 2, on top of the two ends taken once.
    for (int k = 1; k < steps; ++k) sum += f(a + k * step) * (k % 2 ? 4 : 2);
    return low + sum * step / 3.0;
}

TEST(MixFits, BiasIntegralMatchesASlowIntegrationWellWithinATenthOfAPerCent) {
    for (int code = 0; code < 3; ++code) {
        const MixFit& fit = *MixFitByCode(code);
        for (double h : {1e-3, 0.5, 30.0, 400.0, 4000.0, 12345.0, 6e4, 3e5, 2e6, 1e8, 1e11}) {
            const double slow = SlowIntegral(fit, h);
            // Agreement is checked to one part in a million, over H from 1e-3 to 1e11 A/m.
            EXPECT_NEAR(BiasIntegral(fit, h) / slow, 1.0, 1e-6) << "code " << code << " H " << h;
            // The integral is odd in H, so the flux reverses with the current.
            EXPECT_EQ(BiasIntegral(fit, -h), -BiasIntegral(fit, h));
        }
        EXPECT_EQ(BiasIntegral(fit, 0), 0.0);
        EXPECT_TRUE(std::isnan(BiasIntegral(fit, NAN)));
        // It grows with H and reaches a finite limit, which the fit approaches.
        EXPECT_TRUE(std::isfinite(BiasIntegral(fit, INFINITY)));
        // By 1e30 A/m the integral has reached its finite limit to within 1e-9.
        EXPECT_NEAR(BiasIntegral(fit, 1e30) / BiasIntegral(fit, INFINITY), 1.0, 1e-9);
        double last = 0;
        // The integral must grow strictly, step after step of 5 % in H, all the way to 1e12.
        for (double h = 1; h < 1e12; h *= 1.05) {
            const double value = BiasIntegral(fit, h);
            EXPECT_GT(value, last) << "code " << code << " H " << h;
            last = value;
        }
    }
}

TEST(PublishedAl, OnlyAPlainSizeAndMixWithAPublishedValue) {
    struct Case {
        const char* name;
        int code;
        double al;  // 0: none
    };
    // A name matches only when it is a size and mix exactly, ignoring case. It must match the
    // sheet's mix code, and the table must hold a value for that pair. Extra spaces, prefixes, a
    // missing mix or a missing size all give no value.
    const Case cases[] = {
        {"T106-26", 0, 93},   {"t106-26", 0, 93},    {"T106-52", 1, 95},  {"T106-8", 2, 45},
        {"T106A-26", 0, 67},  {"t225a-26", 0, 160},  {"T50-8", 2, 17.5},
        {"T106-26", 1, 0},    // the sheet's material is not the name's mix
        {"T106-52", 0, 0},    {"T20-8", 2, 0},       // no published AL for that mix
        {"T400-8", 2, 60},    {"T520-26", 0, 149},   {"T250-26", 0, 0},
        {"T106A-52", 1, 0},   {"T600-26", 0, 0},     // a size the maker's table lacks
        {"XT106-26", 0, 0},   {"T106-26 ", 0, 0},    {"T106 -26", 0, 0},  {"T106", 0, 0},
        {"-26", 0, 0},        {"T106-26", 3, 0},     {"", 0, 0},
    };
    for (const Case& c : cases) {
        // A value of 0 in a case stands for no published AL, so the lookup must return an empty
        // optional.
        const std::optional<double> al = PublishedAlNh(c.name, c.code);
        if (c.al == 0) {
            EXPECT_FALSE(al.has_value()) << c.name << " code " << c.code;
        } else {
            EXPECT_EQ(al.value_or(0), c.al) << c.name << " code " << c.code;
        }
    }
}

}  // namespace
}  // namespace zelva
