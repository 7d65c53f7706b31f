#include "calc/maker_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/choke_steps.h"
#include "calc/material.h"
#include "calc/model_curves.h"
#include "calc/number_text.h"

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

double MakerTurns(const MixFit& fit, double al, double wanted, double current, double le) {
    const auto reaches = [&](double n) {
        return MakerInductance(fit, al, n, current, le) >= wanted;
    };
    // Every N up to `fewer` falls short; `more` reaches the inductance, once one is known.
    // Since %µ <= 100, L(N) <= al·N², so no N below √(wanted/al) can reach it.
    double n = std::ceil(std::sqrt(wanted / al));
    if (!(n >= 1.0)) n = 1.0;  // also a wanted inductance that is not a number
    if (n > kMostMakerTurns) return kInfinity;
    double fewer = n - 1.0;
    double more = kInfinity;
    // A few fixed-point steps: N' = ⌈√(wanted / (al·%µ(N)/100))⌉ stays a lower bound while N is
    // one, because %µ falls with N; most designs end here.
    for (int step = 0; step < 4; ++step) {
        const double percent = BiasPercent(fit, n * current / le * 1000.0);
        if (al * n * n * percent / 100.0 >= wanted) {
            more = n;
            break;
        }
        fewer = n;
        const double next = std::ceil(std::sqrt(wanted / (al * percent / 100.0)));
        n = std::min(kMostMakerTurns, next > n ? next : n + 1.0);
        if (fewer >= kMostMakerTurns) return kInfinity;
    }
    // Galloping from the last lower bound, then halving.
    for (double stride = std::max(1.0, n - fewer); std::isinf(more); stride *= 2.0) {
        const double candidate = std::min(kMostMakerTurns, fewer + stride);
        if (reaches(candidate)) {
            more = candidate;
        } else {
            fewer = candidate;
            if (candidate >= kMostMakerTurns) return kInfinity;
        }
    }
    while (more - fewer > 1.0) {
        const double middle = std::floor((fewer + more) / 2.0);
        (reaches(middle) ? more : fewer) = middle;
    }
    // The bounds above rest on exact arithmetic; the answer is checked against L(N - 1) itself.
    while (more > 1.0 && reaches(more - 1.0)) more -= 1.0;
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
    WriteInductionLimit(s, m->InductionLimit);
    WriteFixed(s.EffectivePermeability, alPerTurn * 1000.0 * in.le / (kMu0 * in.a), 1);
    WriteFixed(s.InductanceFactor, alPerTurn * 1000.0, 3);
    WriteFixed(s.Turns, n, 0);
    WriteFixed(s.PeakInduction, bpk, 3);
    WriteFixed(s.PeakCurrent, ipk, 3);
    WriteFixed(s.RippleCurrent, ripple, 3);
    WriteResultInductance(s, lres);
    const Winding winding = WriteWinding(s, in, ripple, n);
    WriteWireAndHeating(s, in, n, winding.acu, winding.irms, coreLoss);

    MakerResult result;
    result.warnings = ChokeWarnings(in, winding.kfill, m->InductionLimit, bpk);
    result.figures = {unbiased.alUh * 1000.0, unbiased.source, bdc, factor};
    return result;
}

}  // namespace zelva
