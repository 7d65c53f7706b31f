// Time of the wound stack, and of the maker's working point solved for its core temperature:
// the turns chosen at the ambient, then at each step of the temperature the inductance, ripple,
// strands, the wound stack, the copper at that temperature and the rise. No sheet is read or
// written, so this is the figures' part of one calculation.

#include <benchmark/benchmark.h>

#include <cmath>

#include "calc/core_heating.h"
#include "calc/maker_model.h"
#include "calc/mix_fits.h"
#include "calc/wound_stack.h"

namespace {

constexpr double kPi = 3.141592653589793;

// T106-26, one ring: 24 V to 12 V, 7 A/mm², 0.63 mm wire, ambient 25 °C.
struct Design {
    double ae = 69.04, an = 164.67, le = 65.0, ve = 4.490;
    double alNh = 93.0;  // published
    double l, i, f;      // µH, A, kHz
    double vt = 12.0 / 24.0 / 100.0 * 1000.0 * 12.0;
    double j = 7.0, d = 0.63;
};

// Only the temperature factor, the ripple, the strands, the stack and the copper change from
// step to step: the turns, the bias, the frequency factor, the swing and the core loss do not.
zelva::CoreTemperature SolveDesign(const Design& x) {
    const zelva::MixFit& fit = *zelva::MixFitByCode(0);
    const double ambient = 25.0;
    const double vt = 12.0 / 24.0 / x.f * 1000.0 * 12.0;
    const double al = x.alNh / 1000.0 * zelva::FrequencyFactor(fit, x.f);
    const double n =
        zelva::MakerTurns(fit, al * zelva::TemperatureFactor(fit, ambient), x.l, x.i, x.le);
    const double h = n * x.i / x.le * 1000.0;
    const double biased = al * n * n * zelva::BiasPercent(fit, h) / 100.0;  // L at F_T = 1
    const double swing = vt / (n * x.ae);
    const double coreLoss = zelva::FitLossDensity(fit, swing * 0.5, x.f) * x.ve;
    const double aw = x.d * x.d * 0.25 * kPi;
    const auto rise = [&](double t) {
        const double ripple = vt / (biased * zelva::TemperatureFactor(fit, t));
        const double half = ripple * 0.5;
        const double irms = std::sqrt(x.i * x.i + half * half / 3.0);
        const double strands = std::ceil(irms / x.j / aw);
        const zelva::WoundStack stack = zelva::WindStack({x.ae, x.an, x.le, 1, n, strands, x.d});
        const double r = zelva::CopperResistance(stack.wireLength, strands * aw, t);
        return zelva::TemperatureRise(irms * irms * r * 1000.0 + coreLoss, stack.coolingSurface);
    };
    return zelva::SolveCoreTemperature(ambient, rise);
}

// 10 µH at 10 A and 100 kHz; 22 µH at 15 A and 50 kHz; 100 µH at 3 A and 100 kHz.
const Design kDesigns[] = {
    {.l = 10, .i = 10, .f = 100}, {.l = 22, .i = 15, .f = 50}, {.l = 100, .i = 3, .f = 100}};

void BM_MakerWorkingPointWithSteps(benchmark::State& state) {
    const Design& design = kDesigns[state.range(0)];
    const zelva::CoreTemperature once = SolveDesign(design);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SolveDesign(design));
    }
    state.counters["steps"] = once.steps;
    state.counters["core_C"] = once.temperature;
}
BENCHMARK(BM_MakerWorkingPointWithSteps)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

// The stack alone: 3 layers on T106, 2 on a 3-ring T200.
void BM_WindStack(benchmark::State& state) {
    const zelva::StackInput inputs[] = {{69.04, 164.67, 65.0, 1, 50, 3, 0.63},
                                        {133.06, 791.73, 129.7, 3, 60, 2, 1.0}};
    const zelva::StackInput& input = inputs[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(zelva::WindStack(input));
    }
}
BENCHMARK(BM_WindStack)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
