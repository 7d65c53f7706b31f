#include "calc/choke_steps.h"

#include <cmath>

#include "calc/cp1251.h"
#include "calc/number_text.h"

namespace zelva {
namespace {

constexpr double kThird = 0.3333333333333333;

// Whole strands: a fraction of more than a tenth of the whole part adds a strand. Values in
// (0, 1) give 1 (x / 0 is +inf); an infinite or not-a-number figure is kept as it is.
double RoundStrands(double x) {
    double t = std::trunc(x);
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

    in.skin = 2.0871 / std::sqrt(in.f);
    if (in.rings == 0) {
        s.RingCount = "1";
        in.rings = 1;
    }
    in.a = static_cast<double>(in.rings) * in.ae;
    in.vt = ((in.vout / in.vin) / in.f) * 1000.0 * (in.vin - in.vout);
    return in;
}

void ClearResults(DesignSheet& s) {
    for (const SheetField& field : SheetFields()) {
        if (field.group == SheetFieldGroup::Result) (s.*field.member).clear();
    }
}

// No conversion to an integer type takes place, so no input can overflow one.
double RoundTurnsUp(double n) {
    const double whole = std::trunc(n);
    return n > whole ? whole + 1.0 : n;
}

void WriteWorkingPoint(DesignSheet& s, const WorkingPoint& point) {
    WriteFixed(s.InductionLimitText, point.inductionLimit, 3);
    s.InductionLimitText.insert(0, "(не более "_w1251).append(")");
    WriteFixed(s.EffectivePermeability, point.permeability, 1);
    WriteFixed(s.InductanceFactor, point.al * 1000.0, 3);
    WriteFixed(s.Turns, point.turns, 0);
    WriteFixed(s.PeakInduction, point.peakInduction, 3);
    WriteFixed(s.PeakCurrent, point.peakCurrent, 3);
    WriteFixed(s.RippleCurrent, point.ripple, 3);
    const double lres = point.inductance;
    if (lres >= 1000.0) {
        WriteFixed(s.ResultInductance, lres / 1000.0, 3);
        s.ResultInductanceUnit = "мГн"_w1251;
    } else {
        WriteFixed(s.ResultInductance, lres, 3);
        s.ResultInductanceUnit = "мкГн"_w1251;
    }
}

Winding WriteWinding(DesignSheet& s, const ChokeInputs& in, double ripple, double n) {
    const double i = in.i;
    const double d = in.d;
    const double skin = in.skin;
    const double half = ripple * 0.5;
    const double valley = i - half;
    const double irms =
        std::sqrt(valley * valley + (i * ripple - half * ripple) + ripple * ripple * kThird);
    const double iac = std::sqrt(kThird) * half;
    const double aw = d * d * 0.25 * kPi;
    const double aeff = 2.0 * skin < d ? kPi * (d * skin - skin * skin) : aw;
    const double m1 = irms / in.j / aw;
    const double m2 = iac / in.j / aeff;
    const double x = m2 < m1 ? m1 : m2;
    const double strands = RoundStrands(x);
    WriteFixed(s.Strands, strands, 0);
    const double acu = strands * aw;
    WriteFixed(s.MaxCurrentDensity, irms / acu, 3);
    const double kfill = acu * n / in.an;
    WriteFixed(s.FillFactor, kfill, 3);
    return {irms, acu, kfill};
}

void WriteWireAndHeating(DesignSheet& s, const ChokeInputs& in, double n, double acu,
                         double copperCurrent, double coreLoss) {
    const double turn = std::sqrt(in.a) * 5.6;
    const double wire = turn * n;
    const double r = wire * 0.0000175 / acu;
    const double loss = copperCurrent * copperCurrent * r * 1000.0 + coreLoss;
    const double dw = std::sqrt(in.an * 4.0 / kPi);
    const double surface = turn * (dw + turn / 6.0) * kPi / 100.0;
    const double rise = std::pow(loss / surface, 0.833);
    WriteFixed(s.TemperatureRise, rise, 0);
    WriteFixed(s.TotalLoss, loss / 1000.0, 3);
    WriteFixed(s.WireLength, wire / 1000.0, 3);
    if (r > 1.0) {
        WriteFixed(s.WireResistance, r, 3);
        s.WireResistanceUnit = "Ом"_w1251;
    } else if (r > 0.001) {
        WriteFixed(s.WireResistance, r * 1000.0, 3);
        s.WireResistanceUnit = "мОм"_w1251;
    } else {
        WriteFixed(s.WireResistance, r * 1000000.0, 3);
        s.WireResistanceUnit = "мкОм"_w1251;
    }
}

std::vector<CalculationWarning> ChokeWarnings(const ChokeInputs& in, double kfill,
                                              double inductionLimit, double peakInduction) {
    std::vector<CalculationWarning> warnings;
    if (in.kmax < kfill) warnings.push_back(CalculationWarning::FillFactorExceeded);
    if (inductionLimit < peakInduction) warnings.push_back(CalculationWarning::InductionExceeded);
    return warnings;
}

}  // namespace zelva
