/*
 * Copies the chosen core's four catalogue values into the sheet, each label looked up by its own
 * scan of the text; MaterialCode changes only when the name holds a known suffix.
 */
#include "catalogue/core_selection.h"

#include "catalogue/catalogue_text.h"

namespace zelva {

void ApplyCoreToSheet(std::string_view catalogueText, std::string_view name, DesignSheet& sheet) {
    sheet.CoreArea = FindCoreValue(catalogueText, name, "Ae");
    sheet.WindowArea = FindCoreValue(catalogueText, name, "An");
    sheet.PathLength = FindCoreValue(catalogueText, name, "le");
    sheet.CoreVolume = FindCoreValue(catalogueText, name, "Ve");
    if (const auto code = MaterialCodeFromName(name)) sheet.MaterialCode = *code;
}

}  // namespace zelva
