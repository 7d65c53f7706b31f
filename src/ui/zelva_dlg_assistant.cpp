// What windows beside the main dialog (the core finder) may ask of it: the sheet that the
// controls show, and a core with its ring count chosen the way the user chooses them.

#include <string>
#include <vector>

#include "ui/dialog_template.h"
#include "ui/zelva_dlg.h"

namespace zelva {

DesignSheet CZelvaDlg::SheetInControls() {
    DesignSheet sheet = Sheet;
    for (const SheetField& field : SheetFields()) {
        sheet.*field.member = window_.GetControlText(ControlOfField(field));
    }
    return sheet;
}

CZelvaDlg::CoreChoice CZelvaDlg::ChooseCoreAndRings(const std::string& name, int listIndex, int rings) {
    if (window_.IsChecked(ctl::kDimensionEntry)) return CoreChoice::DimensionEntry;
    const int count = window_.GetListCount(ctl::kCoreList);
    int index = -1;
    if (listIndex >= 0 && listIndex < count && window_.GetListItemText(ctl::kCoreList, listIndex) == name) {
        index = listIndex;
    }
    for (int i = 0; index < 0 && i < count; ++i) {
        if (window_.GetListItemText(ctl::kCoreList, i) == name) index = i;
    }
    if (index < 0) return CoreChoice::NotListed;

    // The ring count typed into its box: the program's own write raises nothing, so the box's
    // handler is run as the user's typing runs it.
    {
        ++transferDepth_;
        window_.SetControlText(ctl::kRingCount, std::to_string(rings));
        --transferDepth_;
    }
    OnCommand(ctl::kRingCount, Notification::TextChanged);
    // The core chosen in the list.
    window_.SetListSelection(ctl::kCoreList, index);
    OnCommand(ctl::kCoreList, Notification::SelectionChanged);
    return CoreChoice::Chosen;
}

}  // namespace zelva
