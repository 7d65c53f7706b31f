#pragma once

// The three MicroMetals powdered-iron mixes: permeability under DC bias, induction limit and
// core-loss coefficients.

#include <array>
#include <span>
#include <string_view>

namespace zelva {

struct MaterialData {
    std::string_view Name;       // "-26", "-52" or "-8"
    std::string_view ListEntry;  // the material list's text, Windows-1251
    // Permeability at H = 50 * 2^k A/m, k = 0..10.
    std::array<double, 11> PermeabilityCurve;
    double InductionLimit;  // T
    double LossA;           // B^3 term
    double LossB;           // B^2.3 term
    double LossC;           // B^1.65 term
    double LossD;           // eddy-current term f^2 B^2
};

inline constexpr int kMaterialCount = 3;

// The material of code 0 ("-26"), 1 ("-52") or 2 ("-8"); nullptr for any other code.
const MaterialData* MaterialByCode(int code);

// Material codes in the order of the dialog's material list: -8, -26, -52.
std::span<const int> MaterialListOrder();

// The curve segment, 0..9, that serves the magnetising force H (A/m).
int BiasIndex(double h);

// Permeability at the magnetising force H (A/m), from the curve extended in log2 H.
double PermeabilityAt(const MaterialData& material, double h);

// Core-loss density in mW/cm3 at the AC flux-density amplitude bac (T) and frequency f (kHz).
double CoreLossDensity(const MaterialData& material, double bac, double f);

}  // namespace zelva
