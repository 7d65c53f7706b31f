#pragma once

// Heat of a wound core: copper at its temperature, the temperature rise of a loss on a cooling
// surface, and the core temperature that the rise and the ambient settle on together.

#include <cmath>
#include <concepts>
#include <cstdint>

namespace zelva {

// Annealed copper: 0.0175 Ω·mm²/m at 20 °C, rising by 0.00393 of that per kelvin (the
// temperature coefficient of resistance of annealed copper referred to 20 °C).
inline constexpr double kCopperResistivity20 = 0.0175;  // Ω·mm²/m
inline constexpr double kCopperCoefficient = 0.00393;   // 1/K at 20 °C

// Resistivity of copper at `celsius`, Ω·mm²/m: 0.0175·(1 + 0.00393·(T − 20)).
double CopperResistivity(double celsius);

// Resistance in Ω of `lengthMm` of copper of cross-section `areaMm2` at `celsius`.
double CopperResistance(double lengthMm, double areaMm2, double celsius);

// Temperature rise in kelvin of a choke losing `lossMw` (mW) through `surfaceCm2` (cm²):
// (P/S)^0.833, the rule of the program's heating figure. NaN where P/S is negative.
double TemperatureRise(double lossMw, double surfaceCm2);

// The steps of the core temperature stop when two differ by less than this, °C.
inline constexpr double kTemperatureTolerance = 0.01;
// Steps that the core temperature takes at most.
inline constexpr std::int32_t kMostTemperatureSteps = 100;
// Temperature where the steps stop with a runaway, °C: far beyond what the mixes and the
// winding's insulation stand, so a rise that gets here does not settle in any useful range.
inline constexpr double kRunawayTemperature = 400.0;

enum class ThermalState {
    Converged,     // two steps differ by less than kTemperatureTolerance
    Runaway,       // the steps went past kRunawayTemperature and stay there
    NotConverged,  // kMostTemperatureSteps steps without settling, or a rise that is NaN
};

struct CoreTemperature {
    double temperature = 0;  // °C: where rise was called last
    double rise = 0;         // rise(temperature), K
    std::int32_t steps = 0;  // calls of rise, 1 … kMostTemperatureSteps
    ThermalState state = ThermalState::NotConverged;
};

// The core temperature T = ambient + rise(T), found by steps from the ambient:
// T₀ = ambient, T_{k+1} = ambient + rise(T_k), until |T_{k+1} − T_k| < kTemperatureTolerance.
//
// The result is taken at the last T that rise was called at, so that a caller who keeps what its
// last call calculated holds the figures at that temperature; when the steps converge, that T
// differs from ambient + rise(T) by less than kTemperatureTolerance. A step past
// kRunawayTemperature lands on it; a step past it from there stops with Runaway at
// kRunawayTemperature (so does an ambient above it, after one step). A NaN step (a NaN ambient
// or rise) stops at once with NotConverged and the NaN rise. At most kMostTemperatureSteps calls
// of rise; no allocation.
template <typename Rise>
requires std::invocable<Rise&, double> CoreTemperature SolveCoreTemperature(double ambient,
                                                                            Rise&& rise) {
    double t = ambient > kRunawayTemperature ? kRunawayTemperature : ambient;
    CoreTemperature result;
    for (std::int32_t step = 1; step <= kMostTemperatureSteps; ++step) {
        const double r = static_cast<double>(rise(t));
        const double next = ambient + r;
        result = {t, r, step, ThermalState::NotConverged};
        if (std::isnan(next)) return result;
        if (next > kRunawayTemperature) {
            if (t == kRunawayTemperature) {
                result.state = ThermalState::Runaway;
                return result;
            }
            t = kRunawayTemperature;
            continue;
        }
        if (std::fabs(next - t) < kTemperatureTolerance) {
            result.state = ThermalState::Converged;
            return result;
        }
        t = next;
    }
    return result;
}

}  // namespace zelva
