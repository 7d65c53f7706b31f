#include "calc/maker_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "calc/choke_steps.h"
#include "calc/cp1251.h"
#include "calc/material.h"

namespace zelva {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMu0Si = 1.2566370614359172e-6;  // H/m

constexpr FigureNote kPublished = {"published", "по справочнику"_w1251};
constexpr FigureNote kByGeometry = {"geometry", "по размерам"_w1251};

// The further figures; the solve fills them in this order.
enum Figure { kCoreTemperature, kUnbiasedAl, kDcFluxDensity, kFactor };
constexpr std::array<ModelFigure, 4> kFigures = {{
    {"CoreTemperature", "Температура сердечника, °C"_w1251, "", 1, FigureRole::Condition, true},
    {"UnbiasedAl", "AL без подмагничивания, нГн/виток^2"_w1251, "", 3, FigureRole::Result},
    {"DcFluxDensity", "Индукция от постоянного тока, Т"_w1251, "", 3, FigureRole::Result},
    {"FrequencyTemperatureFactor", "Множитель частоты и температуры"_w1251, "F_f·F_T"_w1251, 3,
     FigureRole::Result},
}};

// AL of the stack in µH per turn² for the permeability µ, from the core data.
double StackAl(double mu, const WoundCore& core) {
    return ((mu * kMu0) * (static_cast<double>(core.rings) * core.coreArea) / core.pathLength) /
           1000.0;
}

double MakerFactor(const MixFit& fit, const WoundCore& core) {
    return FrequencyTemperatureFactor(fit, core.frequencyKhz, core.coreTemperature);
}

}  // namespace

UnbiasedAl MakerUnbiasedAl(const WoundCore& core) {
    const double rings = static_cast<double>(core.rings);
    if (const auto published = PublishedAlNh(core.coreName, core.materialCode)) {
        return {rings * *published / 1000.0, AlSource::Published};
    }
    const MixFit* fit = MixFitByCode(core.materialCode);
    if (fit == nullptr) return {kNaN, AlSource::Geometry};
    return {StackAl(fit->InitialPermeability, core), AlSource::Geometry};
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

namespace {

ChokeResult Solve(const ChokeInputs& in, int materialCode, std::string_view coreName,
                  const MakerOptions& options) {
    ChokeResult result;
    result.model = MaterialModel::Maker;
    result.figures[kCoreTemperature] = {options.coreTemperature};
    result.figures[kUnbiasedAl] = {0, &kByGeometry};
    const MaterialData* m = MaterialByCode(materialCode);
    const MixFit* fit = MixFitByCode(materialCode);
    if (m == nullptr || fit == nullptr) return result;
    result.calculated = true;

    // Unbiased AL of the stack and the factors of frequency and temperature.
    WoundCore core;
    core.materialCode = materialCode;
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
    FinishDesign(in, {mu, alPerTurn, n, lres, bpk, m->InductionLimit, ipk, ripple},
                 CopperCurrent::Rms, coreLoss, result);

    result.figures[kUnbiasedAl] = {unbiased.alUh * 1000.0, unbiased.source == AlSource::Published
                                                               ? &kPublished
                                                               : &kByGeometry};
    result.figures[kDcFluxDensity] = {bdc};
    result.figures[kFactor] = {factor};
    return result;
}

// µi·F_f·F_T·%µ(H)/100.
double Permeability(const WoundCore& core, double h) {
    const MixFit* fit = MixFitByCode(core.materialCode);
    if (fit == nullptr) return kNaN;
    return fit->InitialPermeability * MakerFactor(*fit, core) * BiasPercent(*fit, h) / 100.0;
}

// AL·F_f·F_T·N²·%µ(H)/100.
double Inductance(const WoundCore& core, double turns, double current) {
    const MixFit* fit = MixFitByCode(core.materialCode);
    if (fit == nullptr) return kNaN;
    return MakerInductance(*fit, MakerUnbiasedAl(core).alUh * MakerFactor(*fit, core), turns,
                           current, core.pathLength);
}

}  // namespace

const MaterialModelInfo& MakerModel() {
    static constexpr MaterialModelInfo kModel = {
        MaterialModel::Maker, "maker",   "Производителя"_w1251, kFigures, Solve,
        Permeability,         Inductance};
    return kModel;
}

MakerResult CalculateChokeMaker(DesignSheet& sheet, std::string_view coreName,
                                const MakerOptions& options) {
    const ChokeResult solved = CalculateChoke(sheet, MaterialModel::Maker, coreName, options);
    MakerResult result;
    result.warnings = solved.Warnings();
    if (!solved.calculated) return result;
    const FigureValue& al = solved.figures[kUnbiasedAl];
    result.figures = {al.value, al.note == &kPublished ? AlSource::Published : AlSource::Geometry,
                      solved.figures[kDcFluxDensity].value, solved.figures[kFactor].value};
    return result;
}

}  // namespace zelva
