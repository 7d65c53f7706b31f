/*
 * Turns the sheet's ring outer diameter, inner diameter and height into core area, window area,
 * mean path length and volume, written back as fixed-point text.
 */
#include "catalogue/ring_geometry.h"

#include "calc/number_text.h"

namespace zelva {

void ComputeRingData(DesignSheet& sheet) {
    constexpr double kPi = 3.14159265359;
    const double od = ReadNumber(sheet.OuterDiameter);
    const double id = ReadNumber(sheet.InnerDiameter);
    const double h = ReadNumber(sheet.RingHeight);
    sheet.CoreArea = FormatFixed((od - id) * h * 0.5, 2);
    sheet.WindowArea = FormatFixed(id * kPi * id * 0.25, 2);
    sheet.PathLength = FormatFixed((id + od) * 0.5 * kPi, 1);
    sheet.CoreVolume = FormatFixed(h * ((od * od - id * id) / 4000.0 * kPi), 3);
}

}  // namespace zelva
