// The main dialog: start-up, event table, the two transfers and the calculation.

#include "ui/zelva_dlg.h"

#include <string>
#include <utility>
#include <vector>

#include "calc/choke.h"
#include "calc/material.h"
#include "calc/number_text.h"
#include "ui/dialog_messages.h"
#include "ui/dialog_template.h"

namespace zelva {
namespace {

// Marks a transfer as running for as long as it lives; transfers may nest.
class TransferScope {
public:
    // A nested scope takes the depth from 1 to 2 and back to 1, and the destructor restores it
    // even when the transfer throws.
    explicit TransferScope(int& depth) : depth_(depth) { ++depth_; }
    ~TransferScope() { --depth_; }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;

private:
    int& depth_;
};

// OnRingCountChange caps the ring count at this value.
constexpr int kMaxRingCount = 5;

}  // namespace

CZelvaDlg::CZelvaDlg(IZelvaWindow& window) : window_(window) {}

void CZelvaDlg::OnInitDialog() {
    // The window's controls start out showing the defaults of a new sheet.
    ShowSheetInControls();

    window_.SetWindowIcons();
    std::vector<std::string> materials;
    for (const int code : MaterialListOrder()) {
        materials.emplace_back(MaterialByCode(code)->ListEntry);
    }
    window_.SetListItems(ctl::kMaterialList, std::move(materials));
    window_.SetupTooltips();

    ReadSettingsFile();
    // The settings file may have changed the sheet, so the controls are filled again.
    ShowSheetInControls();

    // Order matters: the catalogue must be loaded before its names are listed, and the list must
    // be filled before SelectPendingCore searches it for PendingCoreName.
    LoadCatalogue();
    ListCoreNames();
    SelectPendingCore();

    for (const int id : ctl::kCoreFields) window_.EnableControl(id, false);
    window_.SetFocus(ctl::kCalculate);
}

bool CZelvaDlg::OnCommand(int controlId, Notification code) {
    // The program's own writes into the controls start no handler.
    if (transferDepth_ > 0) return false;

    using N = Notification;
    struct Entry {
        int id;
        Notification code;
        void (CZelvaDlg::*handler)();
    };
    static constexpr Entry kEventTable[] = {
        {ctl::kExit, N::Clicked, &CZelvaDlg::OnExit},
        {ctl::kCalculate, N::Clicked, &CZelvaDlg::OnCalculate},
        {ctl::kAboutCommand, N::Command, &CZelvaDlg::OnAbout},
        {ctl::kAddCore, N::Clicked, &CZelvaDlg::AddCore},
        {ctl::kDeleteCore, N::Clicked, &CZelvaDlg::DeleteCore},
        {ctl::kDimensionEntry, N::Clicked, &CZelvaDlg::ToggleDimensionEntry},
        {ctl::kDataEntry, N::Clicked, &CZelvaDlg::ToggleDataEntry},
        {ctl::kCoreList, N::SelectionChanged, &CZelvaDlg::SelectCore},
        {ctl::kCoreList, N::EditChanged, &CZelvaDlg::CoreNameEdited},
        {ctl::kLoad, N::Clicked, &CZelvaDlg::OnLoad},
        {ctl::kSave, N::Clicked, &CZelvaDlg::OnSave},
        {ctl::kRingCount, N::TextChanged, &CZelvaDlg::OnRingCountChange},
    };
    // The table is searched from the top, and only the first entry matching both the id and the
    // notification runs.
    for (const Entry& entry : kEventTable) {
        if (entry.id == controlId && entry.code == code) {
            (this->*entry.handler)();
            return true;
        }
    }
    return false;
}

void CZelvaDlg::ReadSheetFromControls() {
    TransferScope scope(transferDepth_);
    for (const SheetField& field : SheetFields()) {
        Sheet.*field.member = window_.GetControlText(ControlOfField(field));
    }
}

void CZelvaDlg::ShowSheetInControls() {
    TransferScope scope(transferDepth_);
    for (const SheetField& field : SheetFields()) {
        window_.SetControlText(ControlOfField(field), Sheet.*field.member);
    }
}

void CZelvaDlg::OnCalculate() {
    ReadSheetFromControls();
    // The new calculation replaces the stored one before any warning box is shown.
    Calculation = CalculateDesign(Sheet);
    const std::vector<CalculationWarning> warnings = Calculation->result.Warnings();
    // The previous results stay on screen until the last warning has been closed.
    for (const CalculationWarning warning : warnings) {
        window_.ShowMessage(WarningText(warning), kAttentionTitle);
    }
    ShowSheetInControls();
    // The listener runs only after the controls have been refreshed.
    if (calculated_) calculated_();
}

CalculatedDesign CZelvaDlg::calculation() const {
    // Before the first calculation, or after an entry mode has reset it, this returns the
    // uncalculated design of the current sheet.
    return Calculation ? *Calculation : UncalculatedDesign(Sheet);
}

void CZelvaDlg::OnRingCountChange() {
    ReadSheetFromControls();
    // For example, a typed "12" becomes "5"; values up to 5 are left as typed. The write back
    // raises no handler, because it runs inside a transfer.
    if (ReadInteger(Sheet.RingCount) > kMaxRingCount) {
        Sheet.RingCount = std::to_string(kMaxRingCount);
    }
    ShowSheetInControls();
}

void CZelvaDlg::OnAbout() {
    window_.ShowAbout();
}

}  // namespace zelva
