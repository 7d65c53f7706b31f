/*
 * Holds a fixed table of three powdered-iron mixes, indexed by material code, and evaluates it.
 * BiasIndex counts octaves of H above 100 A/m to pick a curve segment, PermeabilityAt interpolates
 * within that segment linearly in log2 H, and CoreLossDensity combines three flux-power terms with
 * an eddy-current term.
 */
#include "calc/material.h"

#include <cmath>

#include "calc/cp1251.h"

namespace zelva {
namespace {

constexpr std::array<MaterialData, kMaterialCount> kMaterials = {{
    {"-26", "-26 MicroMetals (желтый/белый)"_w1251,
     {75.0, 74.9, 74.7, 73.7, 70.0, 60.7, 44.0, 26.5, 14.7, 8.2, 3.0},
     1.38, 0.001, 0.0694, 0.47726, 19.0},
    {"-52", "-52 MicroMetals (зеленый/синий)"_w1251,
     {75.0, 74.9, 74.7, 73.8, 71.0, 63.9, 49.4, 32.0, 18.7, 9.2, 3.3},
     1.4, 0.001, 0.0694, 0.5275, 6.9},
    {"-8", "-8 MicroMetals (желтый/красный)"_w1251,
     {35.0, 35.0, 34.9, 34.7, 34.3, 34.0, 32.5, 28.7, 22.0, 14.4, 6.0},
     1.4, 0.0019, 0.12619, 0.22607, 0.5},
}};

constexpr std::array<int, kMaterialCount> kListOrder = {2, 0, 1};

}  // namespace

const MaterialData* MaterialByCode(int code) {
    if (code < 0 || code >= kMaterialCount) return nullptr;
    return &kMaterials[static_cast<std::size_t>(code)];
}

std::span<const int> MaterialListOrder() { return kListOrder; }

int BiasIndex(double h) {
    const double octaves = std::log(h / 99.999999999999) / std::log(2.0);
    // Zero, negative, infinite and not-a-number forces have no finite logarithm: segment 0.
    if (!std::isfinite(octaves)) return 0;
    int k = static_cast<int>(octaves);  // truncation toward zero; |octaves| < 1100 here
    // Ratios of one half or less give k <= -1 and so segment 0. Truncation puts every ratio
    // between one half and two into segment 1. The cap keeps i + 1 inside the 11-point curve.
    if (k < 0) k = -1;
    return k + 1 > 9 ? 9 : k + 1;
}

double PermeabilityAt(const MaterialData& material, double h) {
    const int i = BiasIndex(h);
    const auto& t = material.PermeabilityCurve;
    static constexpr double kOctave[] = {0.5, 1, 2, 4, 8, 16, 32, 64, 128, 256};  // 2^(i-1)
    // x is H divided by curve point i, which sits at 50·2^i A/m. For H = 400: i = 3, x = 1, and
    // the result is t[3]. At x = 2 the result reaches t[4]. An x outside 1..2 extrapolates along
    // the segment.
    const double x = h / 100.0 / kOctave[i];
    return t[i] - (t[i] - t[i + 1]) * std::log(x) / std::log(2.0);
}

double CoreLossDensity(const MaterialData& material, double bac, double f) {
    double s = material.LossB / std::pow(bac, 2.3);
    s = material.LossA / std::pow(bac, 3.0) + s;
    s = material.LossC / std::pow(bac, 1.65) + s;
    return (1000.0 * f) / s + ((f * material.LossD) * f * bac) * bac;
}

}  // namespace zelva
