#pragma once

// The steps of the choke calculation that do not depend on the material model: reading the
// sheet, writing the inductance, the winding, the wire, the losses and heating, the warnings.
// Both models run them, so that they read and write the sheet in exactly the same way.

#include <cstdint>
#include <vector>

#include "calc/choke.h"
#include "calc/design_sheet.h"

namespace zelva {

inline constexpr double kPi = 3.141592653589793;
// µ0 scaled so that µ·kMu0·A/le/1000 is AL in µH per turn², A in mm², le in mm.
inline constexpr double kMu0 = 1.2566370614359172;

// The numbers of the sheet, read in the calculation's order, and what follows from them alone.
struct ChokeInputs {
    double ae, an, le, ve;  // one ring: mm², mm², mm, cm³
    std::int32_t rings;     // never 0: a count of 0 has become 1
    double l, vin, vout, i, f, j, kmax, d;
    double skin;  // skin depth, mm
    double a;     // cross-section of the stack, mm²
    double vt;    // volt-time product, V·µs
};

// Reads the core data, the ring count and the inputs (commas become points in the fields read
// as numbers; a ring count of 0 becomes "1").
ChokeInputs ReadChokeInputs(DesignSheet& sheet);

// Empties all seventeen results.
void ClearResults(DesignSheet& sheet);

// Rounds a turns figure up to a whole number; infinite and not-a-number figures stay as they are.
double RoundTurnsUp(double n);

// The working point of the design, as the results show it.
struct WorkingPoint {
    double permeability;    // EffectivePermeability
    double al;              // inductance factor, µH per turn²
    double turns;
    double peakInduction;   // T
    double peakCurrent;     // A
    double ripple;          // A, peak to peak
    double inductance;      // Lres, µH
    double inductionLimit;  // T, the material's
};

// Effective permeability, inductance factor, turns, peak induction with the limit, peak and
// ripple current, and the inductance with its unit.
void WriteWorkingPoint(DesignSheet& sheet, const WorkingPoint& point);

struct Winding {
    double irms;  // A
    double acu;   // copper cross-section of the winding, mm²
    double kfill;
};

// Strands, current density and fill factor for the ripple (A, peak to peak) and the turns.
Winding WriteWinding(DesignSheet& sheet, const ChokeInputs& in, double ripple, double turns);

// Wire length and resistance, total loss and temperature rise. The copper loss is
// copperCurrent²·R; coreLoss is in mW.
void WriteWireAndHeating(DesignSheet& sheet, const ChokeInputs& in, double turns, double acu,
                         double copperCurrent, double coreLoss);

// The warnings, fill factor first.
std::vector<CalculationWarning> ChokeWarnings(const ChokeInputs& in, double kfill,
                                              double inductionLimit, double peakInduction);

}  // namespace zelva
