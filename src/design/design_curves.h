#pragma once

// The curves of the design assistant window: the inductance of the main dialog's last
// calculated design against the DC current, and the material's permeability against the
// magnetising force, under each material model. Plain numbers; the window draws them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/choke_result.h"
#include "calc/design_sheet.h"
#include "calc/maker_model.h"
#include "calc/material.h"
#include "calc/model_curves.h"

namespace zelva {

struct CurvePoint {
    double x = 0;
    double y = 0;
    bool operator==(const CurvePoint&) const = default;
};

// A calculated design as the curves need it: its stack, turns and current.
struct CurveDesign {
    std::string coreName;  // Windows-1251, for the maker's published AL
    WoundCore stack;       // its coreName is set by Core()
    double turns = 0;
    double current = 0;  // A, the output current of the design

    WoundCore Core() const {
        WoundCore core = stack;
        core.coreName = coreName;
        return core;
    }
};

// A design as its calculation left it, in numbers: the result, the stack it was solved for (its
// coreName empty) and the output current.
struct CalculatedDesign {
    ChokeResult result;
    WoundCore stack;
    double current = 0;
};

// Calculates the sheet under the model as CalculateChoke does (the dialog's calculation by
// default) and keeps the numbers.
CalculatedDesign CalculateDesign(DesignSheet& sheet, MaterialModel model = MaterialModel::Specified,
                                 std::string_view coreName = {}, const MakerOptions& options = {});
// A design not calculated: the sheet's stack and current only, no result.
CalculatedDesign UncalculatedDesign(const DesignSheet& sheet);

// The design of a calculation; nothing when it was not calculated (no material) or its turns,
// core data or current are not finite positive numbers (inputs that mean nothing).
std::optional<CurveDesign> CurveDesignOf(const CalculatedDesign& calculated,
                                         std::string_view coreName);

// The magnetising force N·I/le in A/m.
double MagnetisingForce(const CurveDesign& design, double current);

// The inductance (µH) of the design's turns under the model at `count` evenly spaced currents
// from 0 to twice the design's current; points where it is not a finite number (the specified
// table's permeability at zero force) are left out.
std::vector<CurvePoint> InductanceCurve(MaterialModel model, const CurveDesign& design, int count);

// Forces (A/m) spaced evenly on a logarithmic scale from `lowest` to `highest`, both included.
std::vector<double> LogSpacedForces(double lowest, double highest, int count);
// The permeability under the model at the given forces (the core gives the material, and for
// the maker's model the frequency and temperature), and the specified table's own points.
std::vector<CurvePoint> PermeabilityCurve(MaterialModel model, const WoundCore& core,
                                          const std::vector<double>& forces);
std::vector<CurvePoint> PermeabilityTablePoints(const MaterialData& material);

// The forces the permeability chart shows, A/m.
inline constexpr double kLowestForce = 10.0;
inline constexpr double kHighestForce = 100000.0;

}  // namespace zelva
