/*
 * Turns a calculated sheet into the few numbers its inductance depends on, then samples that
 * inductance against DC current, and the material's permeability against magnetising force, for
 * the assistant's charts. WoundCoreOf must succeed first. Its WoundCore feeds MagnetisingForce,
 * which InductanceAt and InductanceCurve use to look up the permeability, while the permeability
 * curves read the MaterialData directly.
 */
#include "ui/design_curves.h"

#include <cmath>
#include <string>

#include "calc/number_text.h"

namespace zelva {
namespace {

// The calculation's own constant: µ·µ0·A/le/1000 is AL in µH per turn² (A in mm², le in mm).
constexpr double kMu0 = 1.2566370614359172;

// False for NaN, infinities, zero and negatives alike.
bool FinitePositive(double value) { return std::isfinite(value) && value > 0; }

double Number(std::string text) { return ReadNumber(text); }

}  // namespace

std::optional<WoundCore> WoundCoreOf(const DesignSheet& calculated) {
    WoundCore core;
    core.material = MaterialByCode(calculated.MaterialCode);
    // Turns are written as a whole number, or "inf"/"nan", which read as no number here.
    const std::string& turns = calculated.Turns;
    // An unknown material code gives no material, and turns text that is empty or one of the two
    // non-numbers ends the conversion before any number is read.
    if (core.material == nullptr || turns.empty() || turns == "inf" || turns == "nan") return std::nullopt;
    int rings = ReadInteger(calculated.RingCount);
    // A ring count read as 0 is taken as one ring.
    if (rings == 0) rings = 1;
    // Two rings of 20 mm² give a stack area of 40 mm².
    core.stackArea = rings * Number(calculated.CoreArea);
    core.pathLength = Number(calculated.PathLength);
    core.turns = Number(turns);
    core.current = Number(calculated.OutputCurrent);
    if (!FinitePositive(core.stackArea) || !FinitePositive(core.pathLength) ||
        !FinitePositive(core.turns) || !FinitePositive(core.current)) {
        return std::nullopt;
    }
    return core;
}

double MagnetisingForce(const WoundCore& core, double current) {
    // le is in mm, so ×1000 gives A/m: 20 turns at 5 A over 50 mm is 2000 A/m.
    return core.turns * current / core.pathLength * 1000;
}

double InductanceAt(const WoundCore& core, double current) {
    const double mu = PermeabilityAt(*core.material, MagnetisingForce(core, current));
    const double al = ((mu * kMu0) * core.stackArea / core.pathLength) / 1000;
    return al * core.turns * core.turns;
}

std::vector<CurvePoint> InductanceCurve(const WoundCore& core, int count) {
    std::vector<CurvePoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        // Evenly from 0 to twice the design's current: count 5 at 3 A gives 0, 1.5, 3, 4.5, 6 A,
        // and count 1 gives the single point 0 A.
        const double current = count > 1 ? 2 * core.current * k / (count - 1) : 0.0;
        const double inductance = InductanceAt(core, current);
        if (std::isfinite(inductance)) points.push_back({current, inductance});
    }
    return points;
}

std::vector<double> LogSpacedForces(double lowest, double highest, int count) {
    std::vector<double> forces;
    forces.reserve(static_cast<std::size_t>(count));
    const double step = count > 1 ? std::log(highest / lowest) / (count - 1) : 0.0;
    // The last force is set to highest exactly rather than through exp, so rounding cannot leave
    // it short; 10 to 100000 with 5 points gives 10, 100, 1000, 10000, 100000.
    for (int k = 0; k < count; ++k) forces.push_back(k == count - 1 ? highest : lowest * std::exp(step * k));
    return forces;
}

std::vector<CurvePoint> PermeabilityCurve(const MaterialData& material, const std::vector<double>& forces) {
    std::vector<CurvePoint> points;
    points.reserve(forces.size());
    for (const double h : forces) points.push_back({h, PermeabilityAt(material, h)});
    return points;
}

std::vector<CurvePoint> PermeabilityTablePoints(const MaterialData& material) {
    std::vector<CurvePoint> points;
    for (std::size_t k = 0; k < material.PermeabilityCurve.size(); ++k) {
        // Table entry k stands at 50·2^k A/m: 50, 100, 200, 400 and so on.
        points.push_back({50.0 * std::ldexp(1.0, static_cast<int>(k)), material.PermeabilityCurve[k]});
    }
    return points;
}

}  // namespace zelva
