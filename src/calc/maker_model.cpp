#include "calc/maker_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/choke_steps.h"
#include "calc/core_heating.h"
#include "calc/cp1251.h"
#include "calc/maker_limits.h"
#include "calc/material.h"
#include "calc/wound_stack.h"

namespace zelva {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMu0Si = 1.2566370614359172e-6;  // H/m

constexpr FigureNote kPublished = {"published", "по справочнику"_w1251};
constexpr FigureNote kByGeometry = {"geometry", "по размерам"_w1251};

// The further figures; the solve fills them in this order.
enum Figure {
    kCoreTemperature,
    kUnbiasedAl,
    kDcFluxDensity,
    kFactor,
    kAmbientTemperature,
    kTemperatureSteps,
    kAmbientInductance,
    kInductanceMin,
    kInductanceMax,
    kCoreLoss,
    kCoreLossMax,
    kCopperLoss,
    kLayers,
    kFinishedOuterDiameter,
    kFinishedInnerDiameter,
    kFinishedHeight,
    kCoolingSurface,
    kFigureCount
};
constexpr std::array<ModelFigure, kFigureCount> kFigures = {{
    {"CoreTemperature", "Температура сердечника, °C"_w1251, "", 1, FigureRole::Condition, true},
    {"UnbiasedAl", "AL без подмагничивания, нГн/виток^2"_w1251, "", 3, FigureRole::Result},
    {"DcFluxDensity", "Индукция от постоянного тока, Т"_w1251, "", 3, FigureRole::Result},
    {"FrequencyTemperatureFactor", "Множитель частоты и температуры"_w1251, "F_f·F_T"_w1251, 3,
     FigureRole::Result},
    {"AmbientTemperature", "Температура окружающей среды, °C"_w1251, "", 1, FigureRole::Condition,
     true},
    {"TemperatureSteps", "Шагов расчета температуры"_w1251, "", 0, FigureRole::Result, true},
    {"AmbientInductance", "Индуктивность при температуре среды, мкГн"_w1251, "", 3,
     FigureRole::Result, true},
    {"InductanceMin", "Индуктивность наименьшая (AL -10 %), мкГн"_w1251, "", 3, FigureRole::Result,
     true},
    {"InductanceMax", "Индуктивность наибольшая (AL +10 %), мкГн"_w1251, "", 3, FigureRole::Result,
     true},
    {"CoreLoss", "Потери в сердечнике, Вт"_w1251, "", 3, FigureRole::Result, true},
    {"CoreLossMax", "Потери в сердечнике наибольшие (+15 %), Вт"_w1251, "", 3, FigureRole::Result,
     true},
    {"CopperLoss", "Потери в меди, Вт"_w1251, "", 3, FigureRole::Result, true},
    {"Layers", "Слоев обмотки"_w1251, "", 0, FigureRole::Result, true},
    {"FinishedOuterDiameter", "Наружный диаметр с обмоткой, мм"_w1251, "", 2, FigureRole::Result,
     true},
    {"FinishedInnerDiameter", "Внутренний диаметр с обмоткой, мм"_w1251, "", 2, FigureRole::Result,
     true},
    {"FinishedHeight", "Высота с обмоткой, мм"_w1251, "", 2, FigureRole::Result, true},
    {"CoolingSurface", "Поверхность охлаждения, см^2"_w1251, "", 2, FigureRole::Result, true},
}};
static_assert(kFigures.size() <= kMostModelFigures);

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

double SolvedCoreTemperature(const ChokeResult& result) {
    if (result.model != MaterialModel::Maker) return 25.0;
    return result.figures[kCoreTemperature].value;
}

std::string_view AlSourceName(AlSource source) {
    return source == AlSource::Published ? "published" : "geometry";
}

namespace {

// L in µH of N turns on AL (µH per turn²) at the %µ of their DC force.
double InductanceAt(double al, double turns, double percent) {
    if (std::isinf(turns) && turns > 0) return kInfinity;  // L(N) grows without bound
    return al * turns * turns * percent / 100.0;
}

}  // namespace

double MakerInductance(const MixFit& fit, double al, double turns, double current, double le) {
    if (std::isinf(turns) && turns > 0) return kInfinity;
    const double h = turns * current / le * 1000.0;
    return InductanceAt(al, turns, BiasPercent(fit, h));
}

namespace {

// The continuous N with L(N) = wanted, by Newton's method in ln N from below. ln L is concave in
// ln N (its slope 2 − c·(1 − a·(%µ − d)) falls as the bias grows), so from the unbiased turns,
// which lie below the answer, each step lands below it again and the steps converge fast.
// It is an estimate: the whole turns beside it are checked against L itself, and a miss only
// costs a search. So it is worked out in single precision, which takes about half the time and
// leaves N within about 1e-7 of the answer.
double ContinuousTurns(const MixFit& fit, double al, double wanted, double current, double le) {
    const auto a = static_cast<float>(fit.BiasA);
    const auto b = static_cast<float>(fit.BiasB);
    const auto c = static_cast<float>(fit.BiasC);
    const auto d = static_cast<float>(fit.BiasD);
    const auto alF = static_cast<float>(al);
    const auto force = static_cast<float>(current / le * 1000.0);  // H per turn
    const auto target = static_cast<float>(std::log(wanted));
    float n = std::sqrt(static_cast<float>(wanted / al));
    for (int step = 0; step < 12; ++step) {
        const float percent = 1.0f / (a + b * std::pow(std::fabs(n * force), c)) + d;
        const float gap = target - std::log(alF * n * n * percent / 100.0f);
        const float slope = 2.0f - c * (1.0f - a * (percent - d));
        n *= std::exp(gap / slope);
        // The steps converge quadratically: after a gap this small the step just taken leaves
        // N as close as single precision goes.
        if (!(std::fabs(gap) > 1e-4f) || !(n <= kMostMakerTurns)) break;
    }
    return n;
}

}  // namespace

namespace {

// The smallest whole N of MakerTurns, with %µ at its DC force (where it is finite).
struct TurnsFound {
    double turns;
    double percent;
};

TurnsFound SearchTurns(const MixFit& fit, double al, double wanted, double current, double le) {
    // %µ of the N tried last that reached the inductance.
    double percentOfMore = kNaN;
    const auto reaches = [&](double n) {
        const double percent = BiasPercent(fit, n * current / le * 1000.0);
        const bool reached = InductanceAt(al, n, percent) >= wanted;
        if (reached) percentOfMore = percent;
        return reached;
    };
    const auto none = [&] {
        return TurnsFound{kInfinity, BiasPercent(fit, kInfinity * current / le * 1000.0)};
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
        const double percent = percentOfMore;
        if (candidate == 1.0 || !reaches(candidate - 1.0)) return {candidate, percent};
        more = candidate - 1.0;
    } else {
        fewer = candidate;
        if (fewer >= kMostMakerTurns) return none();
        // Galloping up from the estimate.
        for (double stride = 1.0; std::isinf(more); stride *= 2.0) {
            const double next = std::min(kMostMakerTurns, fewer + stride);
            if (reaches(next)) {
                more = next;
            } else {
                fewer = next;
                if (next >= kMostMakerTurns) return none();
            }
        }
    }
    double percent = percentOfMore;  // of `more`
    while (more - fewer > 1.0) {
        const double middle = std::floor((fewer + more) / 2.0);
        if (reaches(middle)) {
            more = middle;
            percent = percentOfMore;
        } else {
            fewer = middle;
        }
    }
    return {more, percent};
}

}  // namespace

double MakerTurns(const MixFit& fit, double al, double wanted, double current, double le) {
    return SearchTurns(fit, al, wanted, current, le).turns;
}

namespace {

// Everything of a design that follows the turns at one core temperature.
struct Operating {
    double inductance = kNaN;  // µH
    double ripple = kNaN;      // A
    double peakCurrent = kNaN;
    double dcFlux = kNaN;  // T
    double peakInduction = kNaN;
    double factor = kNaN;          // F_f·F_T
    double coreLoss = kNaN;        // mW, with the worst case's tolerance where asked for
    double copperLoss = kNaN;      // mW
    double wireLength = kNaN;      // mm, one strand
    double wireResistance = kNaN;  // Ω
    double surface = kNaN;  // cm², the wound stack's or, where it does not fit, the estimate's
    double rise = kNaN;     // K
    Winding winding{};
};

// The design with its turns chosen. What does not depend on the core temperature (the bias, the
// swing, the core loss) is worked out once; a step at another temperature redoes the rest, and
// winds the stack again only when the strands have changed.
class MakerDesign {
public:
    MakerDesign(const ChokeInputs& in, const MixFit& fit, double unbiasedAl, double frequency,
                double lossFactor, const TurnsFound& turns)
        : in_(in),
          fit_(fit),
          unbiasedAl_(unbiasedAl),
          frequency_(frequency),
          turns_(turns.turns),
          percent_(turns.percent) {
        const double h = turns_ * in.i / in.le * 1000.0;
        biasIntegral_ = BiasIntegral(fit, h);
        swing_ = in.vt / (turns_ * in.a);
        coreLoss_ = FitLossDensity(fit, swing_ * 0.5, in.f) * (in.rings * in.ve) * lossFactor;
    }

    Operating At(double celsius, ChokeResult& result) {
        Operating o;
        const double thermal = TemperatureFactor(fit_, celsius);
        o.factor = frequency_ * thermal;
        // L(N) as MakerInductance gives it, with the bias of these turns.
        const double al = unbiasedAl_ * o.factor;
        o.inductance = InductanceAt(al, turns_, percent_);
        o.ripple = in_.vt / o.inductance;
        o.peakCurrent = in_.i + o.ripple * 0.5;
        // DC flux is not a small-signal figure: no frequency factor.
        o.dcFlux = kMu0Si * fit_.InitialPermeability * thermal * biasIntegral_;
        o.peakInduction = o.dcFlux + swing_ * 0.5;
        o.coreLoss = coreLoss_;

        o.winding = SolveWinding(in_, o.ripple, turns_, result);
        if (!wound_ || !(result.strands == strands_)) {
            stack_ = WindStack({in_.ae, in_.an, in_.le, in_.rings, turns_, result.strands, in_.d});
            strands_ = result.strands;
            wound_ = true;
        }
        o.surface = stack_.coolingSurface;
        o.wireLength = stack_.wireLength;
        if (stack_.status != StackStatus::Fits) {
            const EstimatedWinding estimate = EstimateWinding(in_.a, in_.an, turns_);
            o.surface = estimate.coolingSurface;
            o.wireLength = estimate.wireLength;
        }
        o.wireResistance = CopperResistance(o.wireLength, o.winding.acu, celsius);
        o.copperLoss = o.winding.irms * o.winding.irms * o.wireResistance * 1000.0;
        o.rise = TemperatureRise(o.copperLoss + o.coreLoss, o.surface);
        return o;
    }

    // The stack as the last step wound it.
    const WoundStack& stack() const { return stack_; }

private:
    const ChokeInputs& in_;
    const MixFit& fit_;
    double unbiasedAl_;  // µH per turn², with the worst case's tolerance where asked for
    double frequency_;   // F_f
    double turns_;
    double percent_;         // %µ at the turns' DC force
    double biasIntegral_ = 0;  // ∫₀ᴴ %µ/100 dh at the turns' DC force, A/m
    double swing_ = 0;       // T
    double coreLoss_ = 0;    // mW, with the worst case's tolerance where asked for
    bool wound_ = false;
    double strands_ = 0;  // of the stack wound last
    WoundStack stack_{};
};

// F_f of the mix at the frequency. A ranking asks it for every design at one frequency, so the
// last answer of each mix is kept, per thread.
double CachedFrequencyFactor(const MixFit& fit, int materialCode, double frequencyKhz) {
    struct Last {
        const MixFit* fit = nullptr;
        double frequencyKhz = 0;
        double factor = 0;
    };
    thread_local std::array<Last, 3> last;
    Last& kept = last[static_cast<std::size_t>(materialCode) % last.size()];
    if (kept.fit != &fit || std::bit_cast<std::uint64_t>(kept.frequencyKhz) !=
                                std::bit_cast<std::uint64_t>(frequencyKhz)) {
        kept = {&fit, frequencyKhz, FrequencyFactor(fit, frequencyKhz)};
    }
    return kept.factor;
}

ChokeResult Solve(const ChokeInputs& in, int materialCode, std::string_view coreName,
                  const MakerOptions& options) {
    ChokeResult result;
    result.model = MaterialModel::Maker;
    std::fill_n(result.figures.begin(), kFigureCount, FigureValue{kNaN});
    const bool fixed = options.coreTemperature.has_value();
    result.figures[kCoreTemperature] = {fixed ? *options.coreTemperature : options.ambient};
    result.figures[kAmbientTemperature] = {fixed ? kNaN : options.ambient};
    result.figures[kUnbiasedAl] = {0, &kByGeometry};
    const MaterialData* m = MaterialByCode(materialCode);
    const MixFit* fit = MixFitByCode(materialCode);
    if (m == nullptr || fit == nullptr) return result;
    result.calculated = true;

    // Unbiased AL of the stack, at its lowest tolerance for the worst case.
    WoundCore core;
    core.materialCode = materialCode;
    core.rings = in.rings;
    core.coreArea = in.ae;
    core.pathLength = in.le;
    core.coreName = coreName;
    const UnbiasedAl unbiased = MakerUnbiasedAl(core);
    const double tolerance = options.worstCase ? kInductanceMinFactor : 1.0;
    const double frequency = CachedFrequencyFactor(*fit, materialCode, in.f);

    // The turns at the given core temperature, or cold, at the ambient: µ is lowest there.
    const double turnsAt = fixed ? *options.coreTemperature : options.ambient;
    const double coldAl = unbiased.alUh * tolerance * frequency * TemperatureFactor(*fit, turnsAt);
    const TurnsFound found = SearchTurns(*fit, coldAl, in.l, in.i, in.le);
    const double n = found.turns;
    const double lossFactor = options.worstCase ? kCoreLossMaxFactor : 1.0;
    MakerDesign design(in, *fit, unbiased.alUh * tolerance, frequency, lossFactor, found);

    Operating o;
    double celsius = turnsAt;
    WarningBits warnings = 0;
    if (fixed) {
        o = design.At(celsius, result);
        result.figures[kTemperatureSteps] = {0};
    } else {
        const CoreTemperature solved = SolveCoreTemperature(options.ambient, [&](double t) {
            o = design.At(t, result);
            return o.rise;
        });
        celsius = solved.temperature;
        result.figures[kTemperatureSteps] = {static_cast<double>(solved.steps)};
        if (solved.state == ThermalState::Runaway)
            warnings |= WarningBit(CalculationWarning::ThermalRunaway);
    }

    const double alPerTurn = o.inductance / (n * n);
    result.permeability = alPerTurn * 1000.0 * in.le / (kMu0 * in.a);
    result.inductanceFactor = alPerTurn * 1000.0;
    result.turns = n;
    result.inductance = o.inductance;
    result.peakInduction = o.peakInduction;
    result.inductionLimit = m->InductionLimit;
    result.peakCurrent = o.peakCurrent;
    result.ripple = o.ripple;
    result.totalLoss = (o.copperLoss + o.coreLoss) / 1000.0;
    result.temperatureRise = o.rise;
    result.wireLength = o.wireLength / 1000.0;
    result.wireResistance = o.wireResistance;

    warnings |= ChokeWarnings(in, o.winding.kfill, m->InductionLimit, o.peakInduction);
    const WoundStack& stack = design.stack();
    if (stack.status == StackStatus::DoesNotFit)
        warnings |= WarningBit(CalculationWarning::WindingDoesNotFit);
    if (n * o.peakCurrent / in.le * 1000.0 > kFitFieldLimit)
        warnings |= WarningBit(CalculationWarning::OutsideFitRange);
    result.warnings = warnings;

    // With the worst case the inductance is already the lowest, and the core loss the highest.
    const double typical = o.inductance / tolerance;
    result.figures[kCoreTemperature] = {celsius};
    result.figures[kUnbiasedAl] = {unbiased.alUh * 1000.0, unbiased.source == AlSource::Published
                                                               ? &kPublished
                                                               : &kByGeometry};
    result.figures[kDcFluxDensity] = {o.dcFlux};
    result.figures[kFactor] = {o.factor};
    result.figures[kAmbientInductance] = {fixed ? kNaN : InductanceAt(coldAl, n, found.percent)};
    result.figures[kInductanceMin] = {typical * kInductanceMinFactor};
    result.figures[kInductanceMax] = {typical * kInductanceMaxFactor};
    result.figures[kCoreLoss] = {o.coreLoss / 1000.0};
    result.figures[kCoreLossMax] = {o.coreLoss / lossFactor * kCoreLossMaxFactor / 1000.0};
    result.figures[kCopperLoss] = {o.copperLoss / 1000.0};
    const bool wound = stack.status == StackStatus::Fits;
    result.figures[kLayers] = {wound ? static_cast<double>(stack.layers) : kNaN};
    result.figures[kFinishedOuterDiameter] = {stack.finishedOuterDiameter};
    result.figures[kFinishedInnerDiameter] = {stack.finishedInnerDiameter};
    result.figures[kFinishedHeight] = {stack.finishedHeight};
    result.figures[kCoolingSurface] = {o.surface};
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
        MaterialModel::Maker, "maker", "Производителя"_w1251, kFigures, Solve, Permeability,
        Inductance,           true};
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
