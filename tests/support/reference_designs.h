#pragma once

// The three reference designs: the texts a user types and the texts the dialog must show after
// one calculation (UTF-8 here; the sheet holds Windows-1251).

#include <map>
#include <string>
#include <vector>

#include "calc/choke.h"
#include "calc/design_sheet.h"

namespace zelva::test {

struct ReferenceDesign {
    const char* title;
    int materialCode;
    std::map<std::string, std::string> inputs;    // field -> text typed
    std::map<std::string, std::string> expected;  // field -> text shown afterwards
    std::vector<CalculationWarning> warnings;
};

const std::vector<ReferenceDesign>& ReferenceDesigns();

// A new sheet with the design's material code and typed texts.
DesignSheet SheetFor(const ReferenceDesign& design);

}  // namespace zelva::test
