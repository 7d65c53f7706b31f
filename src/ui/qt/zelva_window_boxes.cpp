// The modal boxes of the main window: message boxes and the Open and Save file dialogs.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "ui/qt/qt_text.h"
#include "ui/qt/zelva_app.h"
#include "ui/qt/zelva_window.h"

namespace zelva {
namespace {

int RunMessageBox(QWidget* owner, QMessageBox::Icon icon, std::string_view text, const QString& title,
                  QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, ToQt(text), buttons, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    // Russian whether or not Qt's translation is installed.
    box.button(QMessageBox::Ok)->setText(ToQt("ОК"_w1251));
    if (buttons.testFlag(QMessageBox::Cancel)) {
        box.button(QMessageBox::Cancel)->setText(ToQt("Отмена"_w1251));
        box.setEscapeButton(QMessageBox::Cancel);
    }
    return box.exec();
}

// "Description (pattern)", the form in which Qt takes a filter; on this platform "*.*" is
// written "*" so that it lists every file, also those without an extension.
QString NameFilter(const FileFilter& filter) {
    const QString pattern = filter.pattern == "*.*" ? QStringLiteral("*") : ToQt(filter.pattern);
    return ToQt(filter.description) + QStringLiteral(" (") + pattern + u')';
}

std::optional<std::filesystem::path> RunFileDialog(QWidget* owner, const FileDialogRequest& request,
                                                   QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner, ToQt(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The descriptions already name their patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    QStringList filters;
    for (const FileFilter& filter : request.filters) filters.append(NameFilter(filter));
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
    dialog.setDefaultSuffix(ToQt(request.defaultExtension));
    if (!request.initialName.empty()) dialog.selectFile(ToQt(request.initialName));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(QFile::encodeName(chosen.front()).toStdString());
}

}  // namespace

void ZelvaWindow::ShowMessage(std::string_view text, std::string_view title) {
    RunMessageBox(this, QMessageBox::NoIcon, text, ToQt(title), QMessageBox::Ok);
}

bool ZelvaWindow::AskOkCancel(std::string_view text, std::string_view title) {
    return RunMessageBox(this, QMessageBox::NoIcon, text, ToQt(title), QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void ZelvaWindow::ShowError(std::string_view message) {
    // The application's error box carries the application's name.
    RunMessageBox(this, QMessageBox::Critical, message, QString::fromLatin1(kApplicationName),
                  QMessageBox::Ok);
}

std::optional<std::filesystem::path> ZelvaWindow::AskOpenFileName(const FileDialogRequest& r) {
    return RunFileDialog(this, r, QFileDialog::AcceptOpen);
}

std::optional<std::filesystem::path> ZelvaWindow::AskSaveFileName(const FileDialogRequest& r) {
    return RunFileDialog(this, r, QFileDialog::AcceptSave);
}

}  // namespace zelva
