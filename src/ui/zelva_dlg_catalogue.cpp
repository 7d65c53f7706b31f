// The main dialog's core catalogue: loading and listing it, choosing a core, the two entry
// modes, adding and deleting cores.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calc/material.h"
#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/core_selection.h"
#include "catalogue/ring_geometry.h"
#include "ui/dialog_messages.h"
#include "ui/zelva_dlg.h"

namespace zelva {
namespace {

constexpr int kNoItem = -1;

// The fields that an entry mode lets the user type into.
std::span<const int> FieldsOf(bool dimensions) {
    return dimensions ? std::span<const int>(ctl::kDimensionFields)
                      : std::span<const int>(ctl::kCoreDataFields);
}

}  // namespace

void CZelvaDlg::LoadCatalogue() {
    CatalogueLoad load = LoadCatalogueFile(kCatalogueFileName);
    if (load.status == CatalogueLoadStatus::Missing) {
        window_.ShowMessage(kCatalogueMissingMessage, kAttentionTitle);
        return;
    }
    // It is there, but another program keeps it: saying it is missing would send the user to
    // copy it in again.
    if (load.status == CatalogueLoadStatus::Busy) {
        window_.ShowMessage(kCatalogueInUseMessage, kAttentionTitle);
        return;
    }
    window_.SetListItems(ctl::kCoreList, {});
    CatalogueText = std::move(load.text);
    // Only part of the file is held: a rewrite from it would lose the rest.
    if (load.status == CatalogueLoadStatus::TooLarge) {
        CatalogueEditable = false;
        window_.ShowMessage(kCatalogueTooLargeMessage, kAttentionTitle);
    } else if (load.status == CatalogueLoadStatus::ZeroByte) {
        CatalogueEditable = false;
        window_.ShowMessage(kCatalogueZeroByteMessage, kAttentionTitle);
    }
    if (IsUtf8Catalogue(CatalogueText))
        window_.ShowMessage(kCatalogueNotWindows1251Message, kAttentionTitle);
}

void CZelvaDlg::ListCoreNames() {
    ReadSheetFromControls();
    std::vector<std::string> names = ScanCoreNames(CatalogueText);
    // The scan leaves the last name of the text behind as the working name.
    if (!names.empty()) CoreName = names.back();
    window_.SetListItems(ctl::kCoreList, SortCoreNames(std::move(names)));
}

void CZelvaDlg::SelectMaterialInList(int materialCode) {
    const MaterialData* material = MaterialByCode(materialCode);
    if (material == nullptr) return;
    const int index = window_.FindListItem(ctl::kMaterialList, material->Name, 0);
    if (index != kNoItem) window_.SetListSelection(ctl::kMaterialList, index);
}

void CZelvaDlg::SelectCore() {
    if (window_.IsChecked(ctl::kDimensionEntry)) {
        // A new core is being typed in by its dimensions: a catalogue core may not fill them.
        SetUpEntryMode(EntryMode::Dimensions);
        return;
    }
    ReadSheetFromControls();
    CoreIndex = window_.GetListSelection(ctl::kCoreList);
    if (CoreIndex == kNoItem) return;
    CoreName = window_.GetListItemText(ctl::kCoreList, CoreIndex);
    ApplyCoreToSheet(CatalogueText, CoreName, Sheet);
    if (const auto code = MaterialCodeFromName(CoreName)) SelectMaterialInList(*code);
    ShowSheetInControls();
    OnCalculate();
}

void CZelvaDlg::SelectPendingCore() {
    const int found = window_.FindListItem(ctl::kCoreList, PendingCoreName, 0);
    if (found != kNoItem) CoreIndex = found;
    window_.SetListSelection(ctl::kCoreList, CoreIndex);
    SelectCore();
    ShowSheetInControls();
}

void CZelvaDlg::SetUpEntryMode(EntryMode mode) {
    const bool dimensions = mode == EntryMode::Dimensions;
    ReadSheetFromControls();
    for (const int id : FieldsOf(!dimensions)) window_.EnableControl(id, false);
    for (const int id : FieldsOf(dimensions)) window_.EnableControl(id, true);
    window_.SetChecked(dimensions ? ctl::kDataEntry : ctl::kDimensionEntry, false);
    for (const SheetField& field : SheetFields()) {
        if (field.group == SheetFieldGroup::Dimension || field.group == SheetFieldGroup::CoreData) {
            (Sheet.*field.member).clear();
        }
    }
    Calculation.reset();  // the calculated core is gone
    // The list's edit field is emptied for the new core's name; CoreIndex is kept for the
    // way back.
    window_.SetListSelection(ctl::kCoreList, kNoItem);
    ShowSheetInControls();
    window_.Redraw();
}

void CZelvaDlg::TearDownEntryMode(EntryMode mode) {
    ReadSheetFromControls();
    for (const int id : FieldsOf(mode == EntryMode::Dimensions)) window_.EnableControl(id, false);
    window_.SetListSelection(ctl::kCoreList, CoreIndex);
    SelectCore();
    ShowSheetInControls();
    window_.Redraw();
}

void CZelvaDlg::ToggleDimensionEntry() {
    if (window_.IsChecked(ctl::kDimensionEntry)) {
        SetUpEntryMode(EntryMode::Dimensions);
    } else {
        TearDownEntryMode(EntryMode::Dimensions);
    }
}

void CZelvaDlg::ToggleDataEntry() {
    if (window_.IsChecked(ctl::kDataEntry)) {
        SetUpEntryMode(EntryMode::Data);
    } else {
        TearDownEntryMode(EntryMode::Data);
    }
}

bool CZelvaDlg::ChangeCatalogue(const CatalogueChange& change, bool createWhenMissing) {
    CatalogueEditOptions options;
    options.createWhenMissing = createWhenMissing;
    CatalogueEditResult result = EditCatalogueFile(kCatalogueFileName, change, options);
    switch (result.status) {
        case CatalogueEditStatus::Done:
            CatalogueText = std::move(result.text);
            CatalogueEditable = true;
            return true;
        case CatalogueEditStatus::Refused:
        case CatalogueEditStatus::Busy:
            window_.ShowMessage(result.message, kAttentionTitle);
            return false;
        case CatalogueEditStatus::Failed:
            break;
    }
    // A catalogue that cannot be created or rewritten because it is read-only or its folder
    // takes no new files keeps the file layer's "... was not found."; the other causes (a
    // folder, a pipe, a loop of links, a name too long) get a message of their own.
    const FileProblem problem =
        result.problem == FileProblem::FolderRefuses ? FileProblem::NotFound : result.problem;
    window_.ShowError(problem == FileProblem::None
                          ? result.message
                          : FileProblemMessage(problem, FullPathText(kCatalogueFileName),
                                               MessageLanguage::Window));
    return false;
}

void CZelvaDlg::AddCore() {
    const bool byDimensions = window_.IsChecked(ctl::kDimensionEntry);
    if (!byDimensions && !window_.IsChecked(ctl::kDataEntry)) return;
    ReadSheetFromControls();
    if (!window_.AskOkCancel(kAddCoreQuestion, kAttentionTitle)) return;

    CoreName = window_.GetListEditText(ctl::kCoreList);
    if (CoreName.empty() || CoreNameIsBlank(CoreName)) {
        window_.ShowMessage(kEmptyCoreNameMessage, kAttentionTitle);
        return;
    }
    if (CoreNameHasBrackets(CoreName)) {
        window_.ShowMessage(kBracketNameMessage, kAttentionTitle);
        return;
    }
    if (CoreNameHasControlCharacters(CoreName)) {
        window_.ShowMessage(kControlCharacterNameMessage, kAttentionTitle);
        return;
    }
    if (byDimensions &&
        (Sheet.OuterDiameter.empty() || Sheet.InnerDiameter.empty() || Sheet.RingHeight.empty())) {
        window_.ShowMessage(kMissingDimensionsMessage, kAttentionTitle);
        return;
    }

    MaterialText = window_.GetListEditText(ctl::kMaterialList);
    CoreName = AppendMaterialSuffixes(std::move(CoreName), MaterialText);
    if (byDimensions) ComputeRingData(Sheet);
    PendingCoreName = CoreName;
    // The record goes to the end of the catalogue as it is on disk now, which may hold cores
    // that another program added since it was loaded; the list then shows them all.
    const std::string record = BuildCoreRecord(CoreName, Sheet);
    const auto append = [&](std::string& text) { return AppendCoreRecord(text, CoreName, record); };
    if (!ChangeCatalogue(append, true)) return;

    window_.SetChecked(ctl::kDimensionEntry, false);
    window_.SetChecked(ctl::kDataEntry, false);
    for (const int id : ctl::kCoreFields) window_.EnableControl(id, false);
    ListCoreNames();
    // The list's own search for a name begins after its first item and comes to it last.
    CoreIndex = window_.FindListItem(ctl::kCoreList, PendingCoreName, 1);
    window_.SetListSelection(ctl::kCoreList, CoreIndex);
    ShowSheetInControls();
    SelectCore();
}

void CZelvaDlg::DeleteCore() {
    if (!window_.AskOkCancel(kDeleteCoreQuestion, kAttentionTitle)) return;
    CoreIndex = window_.GetListSelection(ctl::kCoreList);
    if (CoreIndex == kNoItem) return;
    CoreName = window_.GetListItemText(ctl::kCoreList, CoreIndex);

    // The record is removed from the catalogue as it is on disk now. When another program has
    // removed it already, nothing is written and the list shows the catalogue as it is.
    const auto remove = [&](std::string& text) {
        RemoveCoreRecord(text, CoreName);
        return std::string();
    };
    if (!ChangeCatalogue(remove, false)) return;
    ListCoreNames();
}

void CZelvaDlg::CoreNameEdited() {
    if (window_.IsChecked(ctl::kDimensionEntry) || window_.IsChecked(ctl::kDataEntry)) return;
    // Outside the entry modes the name may not be typed over: the selected core comes back.
    window_.SetListSelection(ctl::kCoreList, CoreIndex);
    ShowSheetInControls();
}

}  // namespace zelva
