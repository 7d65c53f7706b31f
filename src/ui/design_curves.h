#pragma once

// The curves of the design assistant window: the inductance of the main dialog's last
// calculated design against the DC current, and the material's permeability against the
// magnetising force. Plain numbers; the window draws them.

#include <optional>
#include <vector>

#include "calc/design_sheet.h"
#include "calc/material.h"

namespace zelva {

struct CurvePoint {
    double x = 0;
    double y = 0;
    bool operator==(const CurvePoint&) const = default;
};

// The wound core of a calculated sheet: what the inductance at another current depends on.
struct WoundCore {
    const MaterialData* material = nullptr;
    double stackArea = 0;   // mm², the ring's Ae times the ring count
    double pathLength = 0;  // mm
    double turns = 0;
    double current = 0;     // A, the output current of the design
};

// The wound core of a sheet after its calculation; nothing when the sheet has no material or
// its turns, core data or current are not finite positive numbers (no calculation, or one of
// inputs that mean nothing).
std::optional<WoundCore> WoundCoreOf(const DesignSheet& calculated);

// The program's own calculation with the turns held: the magnetising force N·I/le, the
// permeability there and the inductance AL·N² in µH. At the design's current it is the
// calculated inductance.
double MagnetisingForce(const WoundCore& core, double current);
double InductanceAt(const WoundCore& core, double current);

// The inductance (µH) at `count` evenly spaced currents from 0 to twice the design's current;
// points where it is not a finite number (the permeability at zero force) are left out.
std::vector<CurvePoint> InductanceCurve(const WoundCore& core, int count);

// Forces (A/m) spaced evenly on a logarithmic scale from `lowest` to `highest`.
std::vector<double> LogSpacedForces(double lowest, double highest, int count);
// The permeability of the material's table at the given forces, and at the table's own points.
std::vector<CurvePoint> PermeabilityCurve(const MaterialData& material, const std::vector<double>& forces);
std::vector<CurvePoint> PermeabilityTablePoints(const MaterialData& material);

// The range of forces the permeability chart shows: the table's grid, widened to include the
// design's force at twice its current.
inline constexpr double kLowestForce = 10.0;
inline constexpr double kHighestForce = 100000.0;

}  // namespace zelva
