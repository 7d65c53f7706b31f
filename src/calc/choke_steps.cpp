/*
 * Turns the sheet's texts into the choke's inputs and derived figures, then works the winding,
 * wire and heating from a solved working point into a ChokeResult. FinishDesign copies the point,
 * calls SolveWinding, hands its copper area and current to SolveWireAndHeating and sets the
 * warning bits last.
 */
#include "calc/choke_steps.h"

#include <cmath>

#include "calc/number_text.h"

namespace zelva {
namespace {

constexpr double kThird = 0.3333333333333333;

// Whole strands: a fraction of more than a tenth of the whole part adds a strand. Values in
// (0, 1) give 1 (x / 0 is +inf); an infinite or not-a-number figure is kept as it is.
double RoundStrands(double x) {
    double t = std::trunc(x);
    // The test is relative to the whole part: 2.3 gives 3 (ratio 1.15) but 12.5 gives 12 (ratio
    // about 1.04).
    if (x / t > 1.1) t += 1.0;
    return t;
}

}  // namespace

ChokeInputs ReadChokeInputs(DesignSheet& s) {
    ChokeInputs in{};
    in.ae = ReadNumber(s.CoreArea);
    in.an = ReadNumber(s.WindowArea);
    in.le = ReadNumber(s.PathLength);
    in.ve = ReadNumber(s.CoreVolume);
    in.rings = ReadInteger(s.RingCount);
    in.l = ReadNumber(s.InductanceUh);
    in.vin = ReadNumber(s.PulseVoltage);
    in.vout = ReadNumber(s.OutputVoltage);
    in.i = ReadNumber(s.OutputCurrent);
    in.f = ReadNumber(s.FrequencyKhz);
    in.j = ReadNumber(s.CurrentDensity);
    in.kmax = ReadNumber(s.FillFactorLimit);
    in.d = ReadNumber(s.WireDiameter);
    // A count of 0 is written back as "1" in the sheet, so the field shows the ring count
    // calculated with.
    if (in.rings == 0) {
        s.RingCount.assign(1, '1');  // the one ring counted
        in.rings = 1;
    }
    CompleteInputs(in);
    return in;
}

void CompleteInputs(ChokeInputs& in) {
    in.skin = 2.0871 / std::sqrt(in.f);
    // Guarded again since CompleteInputs may be called on inputs not read through ReadChokeInputs.
    if (in.rings == 0) in.rings = 1;
    in.a = static_cast<double>(in.rings) * in.ae;
    // Duty ratio over frequency times the voltage across the choke: 12 in, 5 out at 100 gives
    // (5/12)/100·1000·7 ≈ 29.17.
    in.vt = ((in.vout / in.vin) / in.f) * 1000.0 * (in.vin - in.vout);
}

Winding SolveWinding(const ChokeInputs& in, double ripple, double n, ChokeResult& result) {
    const double i = in.i;
    const double d = in.d;
    const double skin = in.skin;
    const double half = ripple * 0.5;
    const double valley = i - half;
    // RMS of a ramp from valley to valley plus ripple: valley² + valley·ripple + ripple²/3, since
    // i·ripple − half·ripple is valley·ripple.
    const double irms =
        std::sqrt(valley * valley + (i * ripple - half * ripple) + ripple * ripple * kThird);
    const double iac = std::sqrt(kThird) * half;
    const double aw = d * d * 0.25 * kPi;
    // With the wire thicker than twice the skin depth only a ring of skin thickness carries the
    // ripple; at 100, skin is 2.0871/10 ≈ 0.209.
    const double aeff = 2.0 * skin < d ? kPi * (d * skin - skin * skin) : aw;
    const double m1 = irms / in.j / aw;
    const double m2 = iac / in.j / aeff;
    // Strands follow whichever needs more: the full RMS current over the whole section, or the
    // ripple over its skin area.
    const double x = m2 < m1 ? m1 : m2;
    const double strands = RoundStrands(x);
    const double acu = strands * aw;
    const double kfill = acu * n / in.an;
    result.strands = strands;
    result.maxCurrentDensity = irms / acu;
    result.fillFactor = kfill;
    return {irms, acu, kfill};
}

void SolveWireAndHeating(const ChokeInputs& in, double n, double acu, double copperCurrent,
                         double coreLoss, ChokeResult& result) {
    const double turn = std::sqrt(in.a) * 5.6;
    const double wire = turn * n;
    const double r = wire * 0.0000175 / acu;
    // loss is in the units of coreLoss, a thousand times the total written below.
    const double loss = copperCurrent * copperCurrent * r * 1000.0 + coreLoss;
    const double dw = std::sqrt(in.an * 4.0 / kPi);
    const double surface = turn * (dw + turn / 6.0) * kPi / 100.0;
    result.temperatureRise = std::pow(loss / surface, 0.833);
    result.totalLoss = loss / 1000.0;
    result.wireLength = wire / 1000.0;
    result.wireResistance = r;
}

void FinishDesign(const ChokeInputs& in, const WorkingPoint& point, CopperCurrent copper,
                  double coreLoss, ChokeResult& result) {
    result.permeability = point.permeability;
    result.inductanceFactor = point.al * 1000.0;
    result.turns = point.turns;
    result.inductance = point.inductance;
    result.peakInduction = point.peakInduction;
    result.inductionLimit = point.inductionLimit;
    result.peakCurrent = point.peakCurrent;
    result.ripple = point.ripple;
    const Winding winding = SolveWinding(in, point.ripple, point.turns, result);
    SolveWireAndHeating(in, point.turns, winding.acu,
                        copper == CopperCurrent::Dc ? in.i : winding.irms, coreLoss, result);
    result.warnings = ChokeWarnings(in, winding.kfill, point.inductionLimit, point.peakInduction);
}

WarningBits ChokeWarnings(const ChokeInputs& in, double kfill, double inductionLimit,
                          double peakInduction) {
    WarningBits warnings = 0;
    // Strict comparisons: a figure equal to its limit, or NaN, raises no warning.
    if (in.kmax < kfill) warnings |= WarningBit(CalculationWarning::FillFactorExceeded);
    if (inductionLimit < peakInduction)
        warnings |= WarningBit(CalculationWarning::InductionExceeded);
    return warnings;
}

}  // namespace zelva
