#pragma once

// The maker's curve fits of the three powdered-iron mixes (permeability against DC bias,
// frequency and temperature; core loss) and the maker's published AL of each ring size.
// Pure functions over constant data; material codes as everywhere: 0 = -26, 1 = -52, 2 = -8.

#include <optional>
#include <span>
#include <string_view>

namespace zelva {

struct MixFit {
    std::string_view Name;       // "-26", "-52" or "-8"
    double InitialPermeability;  // µi
    // Fraction of µi under DC bias, in per cent: 1 / (a + b·H^c) + d, H in A/m.
    double BiasA, BiasB, BiasC, BiasD;
    // Permeability against frequency: 1 / (a + b·f^c) + d, f in Hz.
    double FrequencyA, FrequencyB, FrequencyC, FrequencyD;
    double TemperatureCoefficient;  // ppm of µ per °C
    // Loss density in W/m3: f / (a/B^3 + b/B^2.3 + c/B^1.65) + d·f^2·B^2, B in T, f in Hz.
    double LossA, LossB, LossC, LossD;
};

// The fit of material code 0, 1 or 2; nullptr for any other code.
const MixFit* MixFitByCode(int code);

// %µ(H): the per cent of initial permeability left at the DC magnetising force H (A/m).
// 100 at H = 0, falling, always positive; the same for -H as for H.
double BiasPercent(const MixFit& fit, double h);

// ∫₀ᴴ %µ(h)/100 dh in A/m, accurate to better than 1e-6 relative; odd in H.
// Taken from a table made once per mix, so it costs about as much as one BiasPercent.
double BiasIntegral(const MixFit& fit, double h);

// F_f = µ(f) / µi at the switching frequency f in kHz.
double FrequencyFactor(const MixFit& fit, double frequencyKhz);

// F_T = 1 + k·1e-6·(T − 25) at the core temperature T in °C.
double TemperatureFactor(const MixFit& fit, double celsius);

// F_f·F_T, the factor of the unbiased permeability.
double FrequencyTemperatureFactor(const MixFit& fit, double frequencyKhz, double celsius);

// Core-loss density in mW/cm3 at the AC flux-density amplitude bac (T, half the swing) and the
// frequency f in kHz.
double FitLossDensity(const MixFit& fit, double bac, double frequencyKhz);

// Convenience forms by material code; NaN for a code without a fit.
double BiasPercentByCode(int code, double h);
double FrequencyFactorByCode(int code, double frequencyKhz);
double TemperatureFactorByCode(int code, double celsius);
double FitLossDensityByCode(int code, double bac, double frequencyKhz);

// One ring size of the maker's table with its published AL in nH per turn² by material code;
// 0 where the maker publishes none for that mix.
struct PublishedSize {
    std::string_view Size;  // "T106", "T106A", ...
    double AlNh[3];         // by material code: -26, -52, -8
};

// The whole table, in the maker's order of sizes.
std::span<const PublishedSize> PublishedSizes();

// The published AL (nH per turn², one ring) of a core named "<size>-<mix>" (letter case
// ignored, nothing else in the name) whose mix is the given material code and for which the
// maker publishes an AL; nothing otherwise.
std::optional<double> PublishedAlNh(std::string_view coreName, int materialCode);

}  // namespace zelva
