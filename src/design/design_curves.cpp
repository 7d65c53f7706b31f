/*
 * Calculates a design sheet and turns the result into plain numbers for the assistant's two
 * curves. CalculateDesign runs the calculation on the sheet, which it takes by reference, then
 * reads the stack and output current back from that sheet and sets the stack's core temperature to
 * the solved one. CurveDesignOf then accepts or rejects the design. InductanceCurve samples the
 * model along the current axis. LogSpacedForces gives the x positions that PermeabilityCurve
 * evaluates, and PermeabilityTablePoints places the specified table's own entries on the same
 * axis.
 */
#include "design/design_curves.h"

#include <cmath>

#include "calc/material_model.h"
#include "calc/number_text.h"

namespace zelva {
namespace {

bool FinitePositive(double value) {
    return std::isfinite(value) && value > 0;
}

}  // namespace

CalculatedDesign CalculateDesign(DesignSheet& sheet, MaterialModel model, std::string_view coreName,
                                 const MakerOptions& options) {
    // Must run before the sheet is read below, since the stack and current are taken from the
    // sheet as this call leaves it.
    const ChokeResult result = CalculateChoke(sheet, model, coreName, options);
    CalculatedDesign calculated = UncalculatedDesign(sheet);  // read as the calculation left it
    calculated.result = result;
    calculated.stack.coreTemperature = SolvedCoreTemperature(result);  // the curves at its heat
    return calculated;
}

CalculatedDesign UncalculatedDesign(const DesignSheet& sheet) {
    CalculatedDesign design;
    design.stack = WoundCoreFromSheet(sheet, {});
    // Whatever this reads, including a non-finite or non-positive number, is caught later by
    // CurveDesignOf.
    design.current = NumberOf(sheet.OutputCurrent);
    return design;
}

std::optional<CurveDesign> CurveDesignOf(const CalculatedDesign& calculated,
                                         std::string_view coreName) {
    if (!calculated.result.calculated) return std::nullopt;
    CurveDesign design;
    design.coreName = coreName;
    design.stack = calculated.stack;
    // The name lives only in design.coreName; Core() puts it back on a copy of the stack.
    design.stack.coreName = {};
    design.turns = calculated.result.turns;
    design.current = calculated.current;
    // Any of these failing would give a curve that means nothing: for example, a zero current
    // would sample every point at 0 A, and a zero path length would divide by zero in
    // MagnetisingForce.
    if (design.stack.rings <= 0 || !FinitePositive(design.stack.coreArea) ||
        !FinitePositive(design.stack.pathLength) || !FinitePositive(design.turns) ||
        !FinitePositive(design.current)) {
        return std::nullopt;
    }
    return design;
}

double MagnetisingForce(const CurveDesign& design, double current) {
    // Example: 20 turns at 5 A over a path length of 100 give 20 × 5 / 100 × 1000 = 1000 A/m.
    return design.turns * current / design.stack.pathLength * 1000;
}

std::vector<CurvePoint> InductanceCurve(MaterialModel model, const CurveDesign& design, int count) {
    const WoundCore core = design.Core();
    std::vector<CurvePoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        // Example: count 5 and a design current of 10 A sample 0, 5, 10, 15 and 20 A. A count of 1
        // gives a single point at 0 A.
        const double current = count > 1 ? 2 * design.current * k / (count - 1) : 0.0;
        const double inductance = InductanceAt(model, core, design.turns, current);
        // Skipped points make the result shorter than count, so x positions cannot be inferred
        // from indices.
        if (std::isfinite(inductance)) points.push_back({current, inductance});
    }
    return points;
}

std::vector<double> LogSpacedForces(double lowest, double highest, int count) {
    std::vector<double> forces;
    forces.reserve(static_cast<std::size_t>(count));
    // Example: 10 to 100000 with count 5 gives step ln(10000)/4 = ln 10, so the forces are 10,
    // 100, 1000, 10000 and 100000.
    const double step = count > 1 ? std::log(highest / lowest) / (count - 1) : 0.0;
    for (int k = 0; k < count; ++k)
        forces.push_back(k == count - 1 ? highest : lowest * std::exp(step * k));
    return forces;
}

std::vector<CurvePoint> PermeabilityCurve(MaterialModel model, const WoundCore& core,
                                          const std::vector<double>& forces) {
    std::vector<CurvePoint> points;
    points.reserve(forces.size());
    for (const double h : forces) {
        const double mu = PermeabilityUnder(model, core, h);
        if (std::isfinite(mu)) points.push_back({h, mu});
    }
    return points;
}

std::vector<CurvePoint> PermeabilityTablePoints(const MaterialData& material) {
    std::vector<CurvePoint> points;
    for (std::size_t k = 0; k < material.PermeabilityCurve.size(); ++k) {
        points.push_back(
            {50.0 * std::ldexp(1.0, static_cast<int>(k)), material.PermeabilityCurve[k]});
    }
    return points;
}

}  // namespace zelva
