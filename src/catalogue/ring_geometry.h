#pragma once

#include "calc/design_sheet.h"

namespace zelva {

// Reads OuterDiameter, InnerDiameter and RingHeight with ReadNumber (their commas become points)
// and writes CoreArea ("%.2f" mm2), WindowArea ("%.2f" mm2), PathLength ("%.1f" mm) and
// CoreVolume ("%.3f" cm3) of a ring of rectangular cross-section, with pi = 3.14159265359.
void ComputeRingData(DesignSheet& sheet);

}  // namespace zelva
