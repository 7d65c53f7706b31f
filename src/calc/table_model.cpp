// The program's own material model (`--model specified`, the default): the material's
// permeability table, interpolated in log2 H, and the ten-pass iteration of the turns.

#include <array>
#include <cmath>
#include <limits>

#include "calc/choke.h"
#include "calc/cp1251.h"
#include "calc/material.h"
#include "calc/material_model.h"

namespace zelva {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr FigureNote kByGeometry = {"geometry", "по размерам"_w1251};

// The unbiased AL, where the iteration starts: beside the maker's in a comparison.
constexpr std::array<ModelFigure, 1> kFigures = {{
    {"UnbiasedAl", "AL без подмагничивания, нГн/виток^2"_w1251, "", 3, FigureRole::ComparisonOnly},
}};

// AL in µH per turn² of the permeability µ on the cross-section a (mm²) and path le (mm).
double Al(double mu, double a, double le) {
    return ((mu * kMu0) * a / le) / 1000.0;
}

ChokeResult Solve(const ChokeInputs& in, int materialCode, std::string_view, const MakerOptions&) {
    ChokeResult result;
    result.model = MaterialModel::Specified;
    const MaterialData* m = MaterialByCode(materialCode);
    double al = m ? Al(m->PermeabilityCurve[0], in.a, in.le) : kNaN;
    result.figures[0] = {al * 1000, &kByGeometry};
    if (m == nullptr) return result;
    result.calculated = true;
    const double le = in.le;
    const double i = in.i;
    const double a = in.a;
    const double vt = in.vt;

    // The turns: exactly ten passes of the turns for the inductance at the permeability of the
    // last pass's force.
    double n = 0.0;
    double mu = 0.0;
    double lastForce = kNaN;
    for (int pass = 0; pass < 10; ++pass) {
        n = RoundTurnsUp(std::sqrt(in.l / al));
        const double h = n * i / le * 1000.0;
        // The turns settle after a pass or two. The same force has the same permeability and so
        // the same AL as the pass before: every pass left would repeat this one.
        if (h == lastForce) break;
        mu = PermeabilityAt(*m, h);
        lastForce = h;
        al = Al(mu, a, le);
    }

    // Inductance, currents and flux densities.
    const double lres = al * n * n;
    const double ripple = vt / lres;
    const double ipk = i + ripple * 0.5;
    const double bpk = lres * ipk / n / a;
    const double bac = (vt / a / n) * 0.5;

    // The winding, then the wire, losses and heating: the copper loss of the DC current, the
    // core loss of one ring.
    FinishDesign(in, {mu, al, n, lres, bpk, m->InductionLimit, ipk, ripple}, CopperCurrent::Dc,
                 CoreLossDensity(*m, bac, in.f) * in.ve, result);
    return result;
}

double Permeability(const WoundCore& core, double h) {
    const MaterialData* m = MaterialByCode(core.materialCode);
    return m ? PermeabilityAt(*m, h) : kNaN;
}

// The table's permeability at H, as the iteration's last pass takes it.
double Inductance(const WoundCore& core, double turns, double current) {
    const double h = turns * current / core.pathLength * 1000.0;
    const double a = static_cast<double>(core.rings) * core.coreArea;
    return Al(Permeability(core, h), a, core.pathLength) * turns * turns;
}

}  // namespace

const MaterialModelInfo& TableModel() {
    static constexpr MaterialModelInfo kModel = {MaterialModel::Specified,
                                                 "specified",
                                                 "Основная"_w1251,
                                                 kFigures,
                                                 Solve,
                                                 Permeability,
                                                 Inductance};
    return kModel;
}

std::vector<CalculationWarning> CalculateChoke(DesignSheet& sheet) {
    return CalculateChoke(sheet, MaterialModel::Specified, {}).Warnings();
}

}  // namespace zelva
