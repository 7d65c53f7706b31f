#pragma once

// The steps of the choke calculation that do not depend on the material model: reading the
// inputs, the winding, the wire, the losses and heating, the warnings. Every model runs them, so
// that they come out in exactly the same way.

#include <cmath>
#include <cstdint>

#include "calc/choke_result.h"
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
// as numbers; a ring count of 0 becomes "1"), then completes them.
ChokeInputs ReadChokeInputs(DesignSheet& sheet);

// What follows from the numbers read: the skin depth, a ring count of 0 taken as 1, the stack's
// cross-section and the volt-time product.
void CompleteInputs(ChokeInputs& in);

// Rounds a turns figure up to a whole number; infinite and not-a-number figures stay as they are.
// No conversion to an integer type takes place, so no input can overflow one.
inline double RoundTurnsUp(double n) {
    const double whole = std::trunc(n);
    return n > whole ? whole + 1.0 : n;
}

struct Winding {
    double irms;  // A
    double acu;   // copper cross-section of the winding, mm²
    double kfill;
};

// Strands, current density and fill factor for the ripple (A, peak to peak) and the turns.
Winding SolveWinding(const ChokeInputs& in, double ripple, double turns, ChokeResult& result);

// Wire length and resistance, total loss and temperature rise. The copper loss is
// copperCurrent²·R; coreLoss is in mW.
void SolveWireAndHeating(const ChokeInputs& in, double turns, double acu, double copperCurrent,
                         double coreLoss, ChokeResult& result);

// The working point a model solves for.
struct WorkingPoint {
    double permeability;  // effective
    double al;            // inductance factor, µH per turn²
    double turns;
    double inductance;      // µH
    double peakInduction;   // T
    double inductionLimit;  // T, the material's
    double peakCurrent;     // A
    double ripple;          // A, peak to peak
};

// Which current heats the copper: the DC output current, or the RMS current of the winding.
enum class CopperCurrent { Dc, Rms };

// The shared steps after the working point: the result's working point, the winding, the wire,
// losses and heating (coreLoss in mW), the warnings.
void FinishDesign(const ChokeInputs& in, const WorkingPoint& point, CopperCurrent copper,
                  double coreLoss, ChokeResult& result);

// The warnings of the fill factor and the peak induction.
WarningBits ChokeWarnings(const ChokeInputs& in, double kfill, double inductionLimit,
                          double peakInduction);

}  // namespace zelva
