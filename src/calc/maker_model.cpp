#include "calc/maker_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/choke_steps.h"
#include "calc/material.h"
#include "calc/model_curves.h"

namespace zelva {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kMu0Si = 1.2566370614359172e-6;  // H/m

}  // namespace

std::string_view ModelName(MaterialModel model) {
    return model == MaterialModel::Maker ? "maker" : "specified";
}

std::optional<MaterialModel> ModelFromName(std::string_view name) {
    if (name == "specified") return MaterialModel::Specified;
    if (name == "maker") return MaterialModel::Maker;
    return std::nullopt;
}

std::string_view AlSourceName(AlSource source) {
    return source == AlSource::Published ? "published" : "geometry";
}

double MakerInductance(const MixFit& fit, double al, double turns, double current, double le) {
    if (std::isinf(turns) && turns > 0) return kInfinity;  // L(N) grows without bound
    const double h = turns * current / le * 1000.0;
    return al * turns * turns * BiasPercent(fit, h) / 100.0;
}

namespace {

// The continuous N with L(N) = wanted, by Newton's method in ln N from below. ln L is concave in
// ln N (its slope 2 − c·(1 − a·(%µ − d)) falls as the bias grows), so from the unbiased turns,
// which lie below the answer, each step lands below it again and the steps converge fast.
double ContinuousTurns(const MixFit& fit, double al, double wanted, double current, double le) {
    double n = std::sqrt(wanted / al);
    const double target = std::log(wanted);
    for (int step = 0; step < 12; ++step) {
        const double percent = BiasPercent(fit, n * current / le * 1000.0);
        const double gap = target - std::log(al * n * n * percent / 100.0);
        const double slope = 2.0 - fit.BiasC * (1.0 - fit.BiasA * (percent - fit.BiasD));
        n *= std::exp(gap / slope);
        if (!(std::fabs(gap) > 1e-12) || !(n <= kMostMakerTurns)) break;
    }
    return n;
}

}  // namespace

double MakerTurns(const MixFit& fit, double al, double wanted, double current, double le) {
    const auto reaches = [&](double n) {
        return MakerInductance(fit, al, n, current, le) >= wanted;
    };
    // Every N up to `fewer` falls short; `more` reaches the inductance.
    double fewer = 0.0;
    double more = kInfinity;
    double candidate = 1.0;
    if (wanted > 0 && al > 0 && std::isfinite(wanted) && std::isfinite(al)) {
        candidate = std::ceil(ContinuousTurns(fit, al, wanted, current, le));
        if (!(candidate >= 1.0)) candidate = 1.0;
        if (candidate > kMostMakerTurns) candidate = kMostMakerTurns;
    }
    // The estimate is checked against L itself on both sides; a miss falls back to a search.
    if (reaches(candidate)) {
        if (candidate == 1.0 || !reaches(candidate - 1.0)) return candidate;
        more = candidate - 1.0;
    } else {
        fewer = candidate;
        if (fewer >= kMostMakerTurns) return kInfinity;
        // Galloping up from the estimate.
        for (double stride = 1.0; std::isinf(more); stride *= 2.0) {
            const double next = std::min(kMostMakerTurns, fewer + stride);
            if (reaches(next)) {
                more = next;
            } else {
                fewer = next;
                if (next >= kMostMakerTurns) return kInfinity;
            }
        }
    }
    while (more - fewer > 1.0) {
        const double middle = std::floor((fewer + more) / 2.0);
        (reaches(middle) ? more : fewer) = middle;
    }
    return more;
}

MakerResult CalculateChokeMaker(DesignSheet& s, std::string_view coreName,
                                const MakerOptions& options) {
    const ChokeInputs in = ReadChokeInputs(s);
    const MaterialData* m = MaterialByCode(s.MaterialCode);
    const MixFit* fit = MixFitByCode(s.MaterialCode);
    if (m == nullptr || fit == nullptr) {
        ClearResults(s);
        return {};
    }

    // Unbiased AL of the stack and the factors of frequency and temperature.
    WoundCore core;
    core.materialCode = s.MaterialCode;
    core.rings = in.rings;
    core.coreArea = in.ae;
    core.pathLength = in.le;
    core.frequencyKhz = in.f;
    core.coreTemperature = options.coreTemperature;
    core.coreName = coreName;
    const UnbiasedAl unbiased = MakerUnbiasedAl(core);
    const double factor = FrequencyTemperatureFactor(*fit, in.f, options.coreTemperature);
    const double al = unbiased.alUh * factor;

    // Turns and inductance.
    const double n = MakerTurns(*fit, al, in.l, in.i, in.le);
    const double lres = MakerInductance(*fit, al, n, in.i, in.le);

    // Currents and flux densities.
    const double ripple = in.vt / lres;
    const double ipk = in.i + ripple * 0.5;
    const double h = n * in.i / in.le * 1000.0;
    const double bdc = kMu0Si * fit->InitialPermeability * factor * BiasIntegral(*fit, h);
    const double swing = in.vt / (n * in.a);
    const double bpk = bdc + swing * 0.5;

    // Core loss of the whole stack, mW.
    const double coreLoss = FitLossDensity(*fit, swing * 0.5, in.f) * (in.rings * in.ve);

    const double alPerTurn = lres / (n * n);
    const double mu = alPerTurn * 1000.0 * in.le / (kMu0 * in.a);
    WriteWorkingPoint(s, {mu, alPerTurn, n, bpk, ipk, ripple, lres, m->InductionLimit});
    const Winding winding = WriteWinding(s, in, ripple, n);
    WriteWireAndHeating(s, in, n, winding.acu, winding.irms, coreLoss);

    MakerResult result;
    result.warnings = ChokeWarnings(in, winding.kfill, m->InductionLimit, bpk);
    result.figures = {unbiased.alUh * 1000.0, unbiased.source, bdc, factor};
    return result;
}

}  // namespace zelva
