#include "calc/model_curves.h"

#include <cmath>
#include <limits>
#include <string>

#include "calc/choke_steps.h"
#include "calc/material.h"
#include "calc/mix_fits.h"
#include "calc/number_text.h"

namespace zelva {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// AL of the stack in µH per turn² for the permeability µ, as the calculation takes it.
double StackAl(double mu, const WoundCore& core) {
    return ((mu * kMu0) * (static_cast<double>(core.rings) * core.coreArea) / core.pathLength) / 1000.0;
}

double MakerFactor(const MixFit& fit, const WoundCore& core) {
    return FrequencyTemperatureFactor(fit, core.frequencyKhz, core.coreTemperature);
}

}  // namespace

WoundCore WoundCoreFromSheet(const DesignSheet& sheet, std::string_view coreName,
                             double coreTemperature) {
    const auto number = [](std::string text) { return ReadNumber(text); };
    WoundCore core;
    core.materialCode = sheet.MaterialCode;
    core.rings = ReadInteger(sheet.RingCount);
    if (core.rings == 0) core.rings = 1;
    core.coreArea = number(sheet.CoreArea);
    core.pathLength = number(sheet.PathLength);
    core.frequencyKhz = number(sheet.FrequencyKhz);
    core.coreTemperature = coreTemperature;
    core.coreName = coreName;
    return core;
}

double PermeabilityUnder(MaterialModel model, const WoundCore& core, double h) {
    if (model == MaterialModel::Specified) {
        const MaterialData* m = MaterialByCode(core.materialCode);
        return m ? PermeabilityAt(*m, h) : kNaN;
    }
    const MixFit* fit = MixFitByCode(core.materialCode);
    if (fit == nullptr) return kNaN;
    return fit->InitialPermeability * MakerFactor(*fit, core) * BiasPercent(*fit, h) / 100.0;
}

UnbiasedAl MakerUnbiasedAl(const WoundCore& core) {
    const double rings = static_cast<double>(core.rings);
    if (const auto published = PublishedAlNh(core.coreName, core.materialCode)) {
        return {rings * *published / 1000.0, AlSource::Published};
    }
    const MixFit* fit = MixFitByCode(core.materialCode);
    if (fit == nullptr) return {kNaN, AlSource::Geometry};
    return {StackAl(fit->InitialPermeability, core), AlSource::Geometry};
}

double SpecifiedUnbiasedAlUh(const WoundCore& core) {
    const MaterialData* m = MaterialByCode(core.materialCode);
    if (m == nullptr) return kNaN;
    return StackAl(m->PermeabilityCurve[0], core);
}

double InductanceAt(MaterialModel model, const WoundCore& core, double turns, double current) {
    if (model == MaterialModel::Specified) {
        const double h = turns * current / core.pathLength * 1000.0;
        return StackAl(PermeabilityUnder(model, core, h), core) * turns * turns;
    }
    const MixFit* fit = MixFitByCode(core.materialCode);
    if (fit == nullptr) return kNaN;
    return MakerInductance(*fit, MakerUnbiasedAl(core).alUh * MakerFactor(*fit, core), turns,
                           current, core.pathLength);
}

}  // namespace zelva
