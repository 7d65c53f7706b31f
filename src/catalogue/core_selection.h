#pragma once

// What choosing a core does to the sheet: its four data from the catalogue text and the
// material from its name.

#include <string_view>

#include "calc/design_sheet.h"

namespace zelva {

// CoreArea, WindowArea, PathLength and CoreVolume become FindCoreValue of "Ae", "An", "le" and
// "Ve" for the name; MaterialCode becomes the code of the name's suffix, and stays as it was
// when the name has none.
void ApplyCoreToSheet(std::string_view catalogueText, std::string_view name, DesignSheet& sheet);

}  // namespace zelva
