// Copper at its temperature, the rise rule, the core temperature solved from the ambient (its
// convergence, the runaway at 400 °C, the bound on the steps, a rise that is NaN), and the limit
// of the permeability data.

#include "calc/core_heating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/maker_limits.h"
#include "calc/material.h"

namespace zelva {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CopperResistivity, AnnealedCopperAtItsTemperature) {
    // 0.0175·(1 + 0.00393·(T − 20)) Ω·mm²/m.
    struct Case {
        double celsius, resistivity;
    };
    const Case cases[] = {{20, 0.0175}, {100, 0.023002}, {0, 0.0161245}, {-40, 0.0133735}};
    for (const Case& c : cases) {
        EXPECT_NEAR(CopperResistivity(c.celsius), c.resistivity, 1e-12) << c.celsius;
    }
    EXPECT_NEAR(CopperResistivity(100) / CopperResistivity(20), 1.3144, 1e-12);
    // 1 m of 1 mm² at 20 °C, and 2 m of 0.5 mm² at 100 °C: 4 × 1.3144 as much.
    EXPECT_NEAR(CopperResistance(1000, 1, 20), 0.0175, 1e-15);
    EXPECT_NEAR(CopperResistance(2000, 0.5, 100), 4 * 0.023002, 1e-12);
}

TEST(TemperatureRise, LossOverSurfaceToThePower0833) {
    EXPECT_NEAR(TemperatureRise(1000, 10), std::pow(100.0, 0.833), 1e-12);  // 46.4 K
    EXPECT_NEAR(TemperatureRise(3366, 32.503), 47.7, 0.05);
    EXPECT_EQ(TemperatureRise(0, 10), 0.0);
    EXPECT_TRUE(std::isnan(TemperatureRise(-1, 10)));
}

// A rise function that counts its calls and remembers where it was called last.
template <typename F>
struct Counted {
    F rise;
    int calls = 0;
    double lastAt = kNaN;
    double operator()(double t) {
        ++calls;
        lastAt = t;
        return rise(t);
    }
};
template <typename F>
Counted<F> Count(F f) {
    return Counted<F>{f};
}

TEST(CoreTemperature, ConvergesOnTheTemperatureThatTheRiseGives) {
    // A choke of 1.2 W in its core and 2 W in copper at 20 °C on 30 cm²: the copper loss grows
    // with its resistance, the rise with the loss. And straight lines with slopes up to 0.9.
    const auto choke = [](double t) {
        return TemperatureRise(1200 + 2000 * CopperResistivity(t) / CopperResistivity(20), 30);
    };
    auto counted = Count(choke);
    const CoreTemperature c = SolveCoreTemperature(25, counted);
    ASSERT_EQ(c.state, ThermalState::Converged);
    EXPECT_NEAR(c.temperature, 25 + choke(c.temperature), kTemperatureTolerance);
    EXPECT_EQ(c.rise, choke(c.temperature));
    EXPECT_GT(c.temperature, 25 + choke(25));  // the copper heated up
    EXPECT_EQ(c.steps, counted.calls);
    EXPECT_EQ(c.temperature, counted.lastAt);  // the caller's last figures are those at T

    struct Line {
        double ambient, offset, slope;
    };
    for (const Line& l : {Line{25, 40, 0.0}, Line{25, 40, 0.3}, Line{-40, 10, 0.6},
                          Line{70, 30, 0.9}, Line{25, 30, -0.5}}) {
        SCOPED_TRACE(l.slope);
        auto line = Count([l](double t) { return l.offset + l.slope * (t - l.ambient); });
        const CoreTemperature r = SolveCoreTemperature(l.ambient, line);
        const double fixed = l.ambient + l.offset / (1 - l.slope);
        ASSERT_EQ(r.state, ThermalState::Converged);
        // T_{k+1} − T_k = (slope − 1)·(T_k − T*), so T_k is within tolerance/(1 − slope) of T*.
        EXPECT_NEAR(r.temperature, fixed, kTemperatureTolerance / (1 - l.slope));
        EXPECT_NEAR(r.temperature, l.ambient + r.rise, kTemperatureTolerance);
        EXPECT_EQ(r.steps, line.calls);
        EXPECT_EQ(r.temperature, line.lastAt);
    }
    // No rise: the ambient, at the first step.
    const CoreTemperature cold = SolveCoreTemperature(25, [](double) { return 0.0; });
    EXPECT_EQ(cold.state, ThermalState::Converged);
    EXPECT_EQ(cold.temperature, 25.0);
    EXPECT_EQ(cold.steps, 1);
}

TEST(CoreTemperature, RunawayStopsAt400) {
    struct Case {
        const char* name;
        double ambient;
        double (*rise)(double);
    };
    const Case cases[] = {
        {"rise grows faster than T", 25, [](double t) { return 20 + 1.2 * (t - 25); }},
        {"settles just past 400", 25, [](double t) { return 380 + 0.01 * t; }},
        {"infinite rise", 25, [](double) { return kInf; }},
        {"ambient above 400", 450, [](double) { return 10.0; }},
        {"infinite ambient", kInf, [](double) { return 10.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto counted = Count(c.rise);
        const CoreTemperature r = SolveCoreTemperature(c.ambient, counted);
        EXPECT_EQ(r.state, ThermalState::Runaway);
        EXPECT_EQ(r.temperature, kRunawayTemperature);
        EXPECT_EQ(r.rise, c.rise(kRunawayTemperature));
        EXPECT_EQ(counted.lastAt, kRunawayTemperature);
        EXPECT_EQ(r.steps, counted.calls);
        EXPECT_LE(r.steps, kMostTemperatureSteps);
    }
    // A fixed point just below 400 is no runaway.
    const CoreTemperature below = SolveCoreTemperature(25, [](double t) { return 370 + 0.01 * t; });
    EXPECT_EQ(below.state, ThermalState::Converged);
    EXPECT_NEAR(below.temperature, 395 / 0.99, 0.001);
}

TEST(CoreTemperature, StopsAfter100StepsWithoutSettling) {
    struct Case {
        const char* name;
        double (*rise)(double);
    };
    const Case cases[] = {
        // 25 → 65 → 35 → 65 → …
        {"oscillates", [](double t) { return t < 50 ? 40.0 : 10.0; }},
        // Converges on 225 °C, but each step takes only 5 % off the distance: 10·0.95^k falls
        // below 0.01 after 135 steps.
        {"too slow", [](double t) { return 10 + 0.95 * (t - 25); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto counted = Count(c.rise);
        const CoreTemperature r = SolveCoreTemperature(25, counted);
        EXPECT_EQ(r.state, ThermalState::NotConverged);
        EXPECT_EQ(r.steps, kMostTemperatureSteps);
        EXPECT_EQ(counted.calls, kMostTemperatureSteps);
        EXPECT_EQ(r.temperature, counted.lastAt);
        EXPECT_EQ(r.rise, c.rise(r.temperature));
    }
}

TEST(CoreTemperature, ANaNStopsAtOnce) {
    // NaN from the start, NaN once the core is warm, and a NaN ambient.
    auto nan = Count([](double) { return kNaN; });
    const CoreTemperature first = SolveCoreTemperature(25, nan);
    EXPECT_EQ(first.state, ThermalState::NotConverged);
    EXPECT_EQ(first.steps, 1);
    EXPECT_EQ(first.temperature, 25.0);
    EXPECT_TRUE(std::isnan(first.rise));

    auto warm = Count([](double t) { return t > 60 ? kNaN : 40.0; });
    const CoreTemperature second = SolveCoreTemperature(25, warm);
    EXPECT_EQ(second.state, ThermalState::NotConverged);
    EXPECT_EQ(second.steps, 2);
    EXPECT_EQ(second.temperature, 65.0);
    EXPECT_TRUE(std::isnan(second.rise));

    auto ambient = Count([](double) { return 10.0; });
    const CoreTemperature third = SolveCoreTemperature(kNaN, ambient);
    EXPECT_EQ(third.state, ThermalState::NotConverged);
    EXPECT_EQ(third.steps, 1);
    EXPECT_TRUE(std::isnan(third.temperature));
}

// The field limit is where the program's permeability table ends: its eleven points lie at
// 50·2^k A/m, the last at 51,200 A/m, for every mix.
TEST(MakerLimits, TheFieldLimitIsTheLastPointOfThePermeabilityTable) {
    for (int code = 0; code < kMaterialCount; ++code) {
        const MaterialData& m = *MaterialByCode(code);
        // (The first point serves through the second segment's line, as the calculation
        // reads the table; the other ten are the table's own figures.)
        for (int k = 1; k <= 10; ++k) {
            EXPECT_NEAR(PermeabilityAt(m, 50.0 * std::pow(2.0, k)),
                        m.PermeabilityCurve[static_cast<std::size_t>(k)], 1e-9)
                << m.Name << " point " << k;
        }
        EXPECT_NEAR(PermeabilityAt(m, kFitFieldLimit), m.PermeabilityCurve.back(), 1e-9);
    }
    EXPECT_EQ(kFitFieldLimit, 50.0 * 1024.0);
}

}  // namespace
}  // namespace zelva
