#include "calc/choke.h"

#include <cmath>
#include <limits>

#include "calc/choke_steps.h"
#include "calc/cp1251.h"
#include "calc/material.h"

namespace zelva {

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
    // 1-7: inputs, ring count, stack cross-section, volt-time product.
    const ChokeInputs in = ReadChokeInputs(s);
    const double le = in.le;
    const double i = in.i;
    const double a = in.a;
    const double vt = in.vt;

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
        n = RoundTurnsUp(std::sqrt(in.l / al));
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
    const double p = CoreLossDensity(*m, bac, in.f);

    // 13: first results.
    WriteWorkingPoint(s, {mu, al, n, bpk, ipk, ripple, lres, m->InductionLimit});

    // 14: winding.
    const Winding winding = WriteWinding(s, in, ripple, n);

    // 15: wire, losses and heating; the copper loss of the DC current, the core loss of one ring.
    WriteWireAndHeating(s, in, n, winding.acu, i, p * in.ve);

    // 16: warnings.
    return ChokeWarnings(in, winding.kfill, m->InductionLimit, bpk);
}

}  // namespace zelva
