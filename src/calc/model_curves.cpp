/*
 * Reads a design sheet's core into a WoundCore, then answers permeability and inductance questions
 * by handing them to the chosen material model's own functions from ModelInfo. Only
 * SpecifiedUnbiasedAlUh works from the material table directly, without a model.
 */
#include "calc/model_curves.h"

#include <cmath>

#include "calc/choke_steps.h"
#include "calc/material.h"
#include "calc/number_text.h"

namespace zelva {

WoundCore WoundCoreFromSheet(const DesignSheet& sheet, std::string_view coreName,
                             double coreTemperature) {
    WoundCore core;
    core.materialCode = sheet.MaterialCode;
    core.rings = ReadInteger(sheet.RingCount);
    // ReadInteger gives 0 for an empty or non-numeric field, so such a sheet is taken as one ring
    // rather than a stack of no area.
    if (core.rings == 0) core.rings = 1;
    core.coreArea = NumberOf(sheet.CoreArea);
    core.pathLength = NumberOf(sheet.PathLength);
    core.frequencyKhz = NumberOf(sheet.FrequencyKhz);
    core.coreTemperature = coreTemperature;
    core.coreName = coreName;
    return core;
}

double PermeabilityUnder(MaterialModel model, const WoundCore& core, double h) {
    return ModelInfo(model).permeability(core, h);
}

double SpecifiedUnbiasedAlUh(const WoundCore& core) {
    const MaterialData* m = MaterialByCode(core.materialCode);
    if (m == nullptr) return std::nan("");
    // The stack's area is rings × Ae, put into the same µ·µ0·A/le divided by 1000 that the table
    // model's Al uses.
    return ((m->PermeabilityCurve[0] * kMu0) * (static_cast<double>(core.rings) * core.coreArea) /
            core.pathLength) /
           1000.0;
}

double InductanceAt(MaterialModel model, const WoundCore& core, double turns, double current) {
    return ModelInfo(model).inductance(core, turns, current);
}

}  // namespace zelva
