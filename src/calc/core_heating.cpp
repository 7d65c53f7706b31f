/*
 * Works out copper resistance at a temperature, and the temperature rise from a loss spread over a
 * cooling surface.
 */
#include "calc/core_heating.h"

namespace zelva {

double CopperResistivity(double celsius) {
    return kCopperResistivity20 * (1.0 + kCopperCoefficient * (celsius - 20.0));
}

double CopperResistance(double lengthMm, double areaMm2, double celsius) {
    // Length arrives in mm, so dividing by 1000 gives metres: 1000 mm of 1 mm² at 20 °C gives
    // 0.0175 Ω.
    return lengthMm / 1000.0 * CopperResistivity(celsius) / areaMm2;
}

double TemperatureRise(double lossMw, double surfaceCm2) {
    return std::pow(lossMw / surfaceCm2, 0.833);
}

}  // namespace zelva
