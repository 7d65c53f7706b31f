#include "calc/choke.h"

#include <cmath>
#include <limits>

#include "calc/cp1251.h"
#include "calc/material.h"
#include "calc/number_text.h"

namespace zelva {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 1.2566370614359172;
constexpr double kThird = 0.3333333333333333;

// Rounds a turns figure up to a whole number. Infinite and not-a-number figures have no whole
// part and are kept as they are (shown as "inf" or "nan"); no conversion to an integer type
// takes place, so no input can overflow one.
double RoundTurnsUp(double n) {
    const double whole = std::trunc(n);
    return n > whole ? whole + 1.0 : n;
}

// Whole strands: a fraction of more than a tenth of the whole part adds a strand. Values in
// (0, 1) give 1 (x / 0 is +inf); an infinite or not-a-number figure is kept as it is.
double RoundStrands(double x) {
    double t = std::trunc(x);
    if (x / t > 1.1) t += 1.0;
    return t;
}

void ClearResults(DesignSheet& s) {
    for (const SheetField& field : SheetFields()) {
        if (field.group == SheetFieldGroup::Result) (s.*field.member).clear();
    }
}

}  // namespace

std::string_view WarningName(CalculationWarning warning) {
    return warning == CalculationWarning::FillFactorExceeded ? "FillFactorExceeded"
                                                             : "InductionExceeded";
}

std::string_view WarningText(CalculationWarning warning) {
    if (warning == CalculationWarning::FillFactorExceeded) {
        return "Коэффициент заполнения окна больше заданного.\nПросчитайте размещаемость обмотки "
               "или выберите сердечник большего размера."_w1251;
    }
    return "Амплитуда индукции получилась больше допустимой по нагреву сердечника.\nВыберите "
           "большее значение зазора или выберите сердечник большего размера."_w1251;
}

std::vector<CalculationWarning> CalculateChoke(DesignSheet& s) {
    // 1-3: read the core data, the ring count and the inputs, in this order.
    const double ae = ReadNumber(s.CoreArea);
    const double an = ReadNumber(s.WindowArea);
    const double le = ReadNumber(s.PathLength);
    const double ve = ReadNumber(s.CoreVolume);
    std::int32_t rings = ReadInteger(s.RingCount);
    const double l = ReadNumber(s.InductanceUh);
    const double vin = ReadNumber(s.PulseVoltage);
    const double vout = ReadNumber(s.OutputVoltage);
    const double i = ReadNumber(s.OutputCurrent);
    const double f = ReadNumber(s.FrequencyKhz);
    const double j = ReadNumber(s.CurrentDensity);
    const double kmax = ReadNumber(s.FillFactorLimit);
    const double d = ReadNumber(s.WireDiameter);

    // 4-7: skin depth, ring count, stack cross-section, volt-time product.
    const double skin = 2.0871 / std::sqrt(f);
    if (rings == 0) {
        s.RingCount = "1";
        rings = 1;
    }
    const double a = static_cast<double>(rings) * ae;
    const double vt = ((vout / vin) / f) * 1000.0 * (vin - vout);

    // 8: the material.
    const MaterialData* m = MaterialByCode(s.MaterialCode);
    if (m == nullptr) {
        ClearResults(s);
        return {};
    }

    // 9-10: turns iteration, exactly ten passes.
    double al = ((m->PermeabilityCurve[0] * kMu0) * a / le) / 1000.0;
    double n = 0.0;
    double mu = 0.0;
    double lastForce = std::numeric_limits<double>::quiet_NaN();
    for (int pass = 0; pass < 10; ++pass) {
        n = RoundTurnsUp(std::sqrt(l / al));
        const double h = n * i / le * 1000.0;
        // The turns settle after a pass or two; the same force has the same permeability.
        if (h != lastForce) mu = PermeabilityAt(*m, h);
        lastForce = h;
        al = ((mu * kMu0) * a / le) / 1000.0;
    }

    // 11: inductance, currents and flux densities.
    const double lres = al * n * n;
    const double ripple = vt / lres;
    const double ipk = i + ripple * 0.5;
    const double bpk = lres * ipk / n / a;
    const double bac = (vt / a / n) * 0.5;

    // 12: core-loss density.
    const double p = CoreLossDensity(*m, bac, f);

    // 13: first results.
    WriteFixed(s.InductionLimitText, m->InductionLimit, 3);
    s.InductionLimitText.insert(0, "(не более "_w1251).append(")");
    WriteFixed(s.EffectivePermeability, mu, 1);
    WriteFixed(s.InductanceFactor, al * 1000.0, 3);
    WriteFixed(s.Turns, n, 0);
    WriteFixed(s.PeakInduction, bpk, 3);
    WriteFixed(s.PeakCurrent, ipk, 3);
    WriteFixed(s.RippleCurrent, ripple, 3);
    if (lres >= 1000.0) {
        WriteFixed(s.ResultInductance, lres / 1000.0, 3);
        s.ResultInductanceUnit = "мГн"_w1251;
    } else {
        WriteFixed(s.ResultInductance, lres, 3);
        s.ResultInductanceUnit = "мкГн"_w1251;
    }

    // 14: winding.
    const double half = ripple * 0.5;
    const double valley = i - half;
    const double irms =
        std::sqrt(valley * valley + (i * ripple - half * ripple) + ripple * ripple * kThird);
    const double iac = std::sqrt(kThird) * half;
    const double aw = d * d * 0.25 * kPi;
    const double aeff = 2.0 * skin < d ? kPi * (d * skin - skin * skin) : aw;
    const double m1 = irms / j / aw;
    const double m2 = iac / j / aeff;
    const double x = m2 < m1 ? m1 : m2;
    const double strands = RoundStrands(x);
    WriteFixed(s.Strands, strands, 0);
    const double acu = strands * aw;
    WriteFixed(s.MaxCurrentDensity, irms / acu, 3);
    const double kfill = acu * n / an;
    WriteFixed(s.FillFactor, kfill, 3);

    // 15: wire, losses and heating.
    const double turn = std::sqrt(a) * 5.6;
    const double wire = turn * n;
    const double r = wire * 0.0000175 / acu;
    const double loss = i * i * r * 1000.0 + p * ve;
    const double dw = std::sqrt(an * 4.0 / kPi);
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

    // 16: warnings.
    std::vector<CalculationWarning> warnings;
    if (kmax < kfill) warnings.push_back(CalculationWarning::FillFactorExceeded);
    if (m->InductionLimit < bpk) warnings.push_back(CalculationWarning::InductionExceeded);
    return warnings;
}

}  // namespace zelva
