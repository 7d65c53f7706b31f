// The main dialog's files: the settings file at start-up and exit, saving and loading a
// calculation.

#include <optional>
#include <string>

#include "files/calculation_file.h"
#include "files/calculation_record.h"
#include "ui/dialog_messages.h"
#include "ui/zelva_dlg.h"

namespace zelva {
namespace {

FileFilter CalculationFilter() {
    return {std::string(kCalculationFilterText), std::string(kCalculationPattern)};
}

}  // namespace

void CZelvaDlg::ReadSettingsFile() {
    // A missing settings file leaves the defaults; a short one leaves what it held whole.
    const RecordFileRead read = ReadCalculationFile(kSettingsFileName, Sheet, PendingCoreName);
    if (read.opened && read.error != RecordReadError::None) {
        window_.ShowError(RecordReadMessage(read.error));
    }
}

WriteResult CZelvaDlg::WriteSettingsFile() {
    return WriteCalculationFile(kSettingsFileName, Sheet, CoreName);
}

void CZelvaDlg::OnExit() {
    ReadSheetFromControls();
    const WriteResult written = WriteSettingsFile();
    // A settings file that cannot be created is passed over; a write that failed half-way is
    // reported, and the dialog ends all the same: a lasting failure (a full disk) must not keep
    // the user from closing the program.
    if (written.status == WriteStatus::WriteFailed) {
        window_.ShowError(
            FileProblemMessage(written.problem, written.path, MessageLanguage::Window));
    }
    window_.EndDialog();
}

std::string CZelvaDlg::BuildProposedFileName() const {
    return zelva::BuildProposedFileName(CoreName, Sheet);
}

void CZelvaDlg::OnSave() {
    OnCalculate();
    ReadSheetFromControls();
    FileDialogRequest request;
    request.title = kSaveDialogTitle;
    request.filters = {CalculationFilter()};
    request.defaultExtension = kCalculationExtension;
    request.initialName = BuildProposedFileName();
    const std::optional<std::filesystem::path> file = window_.AskSaveFileName(request);
    if (!file) return;
    const WriteResult written = WriteCalculationFile(*file, Sheet, CoreName);
    // The Save dialog has closed: a file that was not written must not pass for saved.
    if (!written.ok()) {
        window_.ShowError(
            FileProblemMessage(written.problem, written.path, MessageLanguage::Window));
    }
}

void CZelvaDlg::OnLoad() {
    FileDialogRequest request;
    request.title = kOpenDialogTitle;
    request.filters = {CalculationFilter(),
                       {std::string(kAllFilesPattern), std::string(kAllFilesPattern)}};
    request.defaultExtension = kCalculationExtension;
    const std::optional<std::filesystem::path> file = window_.AskOpenFileName(request);
    if (!file) return;
    // The record goes straight into the sheet: the controls are not read first.
    const RecordFileRead read = ReadCalculationFile(*file, Sheet, PendingCoreName);
    if (!read.opened) return;
    if (read.error != RecordReadError::None) {
        window_.ShowError(RecordReadMessage(read.error));
        return;
    }
    ShowSheetInControls();
    ListCoreNames();
    SelectPendingCore();
    OnCalculate();
}

}  // namespace zelva
