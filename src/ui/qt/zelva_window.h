#pragma once

// The main dialog's window: every control of template 102, built in template order (the Tab
// order) at positions mapped from dialog units, and the menu bar's commands. User events
// go to the dialog logic as OnCommand calls; the logic drives the window through IZelvaWindow.

#include <QDialog>
#include <QHash>
#include <QVector>
#include <functional>
#include <memory>

#include "ui/qt/dialog_units.h"
#include "ui/window_interface.h"

class QAction;
class QMenuBar;

namespace zelva {

class ButtonTips;
class ListCombo;

class ZelvaWindow : public QDialog, public IZelvaWindow {
    Q_OBJECT
public:
    using InitHandler = std::function<void()>;
    using CommandHandler = std::function<void(int controlId, Notification code)>;

    explicit ZelvaWindow(QWidget* parent = nullptr);
    ~ZelvaWindow() override;

    // The dialog logic behind the window.
    void SetHandlers(InitHandler init, CommandHandler command);
    // Runs the start-up, shows the window and returns when the dialog has ended.
    int RunModal();
    // The start-up alone, for callers that show the window themselves.
    void InitDialog();

    // The control of template 102 with this id, or at this place in the template.
    QWidget* Control(int id) const;
    QWidget* ControlAt(int templateIndex) const { return controls_.value(templateIndex); }
    QWidget& ClientArea() const { return *client_; }
    QMenuBar& MenuBar() const { return *menuBar_; }
    QAction& FinderAction() const { return *finderAction_; }
    QAction& ReportAction() const { return *reportAction_; }
    const DialogFont& Font() const { return font_; }
    ButtonTips* Tips() const { return tips_; }

    // IZelvaWindow
    std::string GetControlText(int id) override;
    void SetControlText(int id, std::string_view text) override;
    void SetListItems(int id, std::vector<std::string> items) override;
    int GetListCount(int id) override;
    std::string GetListItemText(int id, int index) override;
    int FindListItem(int id, std::string_view prefix, int first) override;
    int GetListSelection(int id) override;
    void SetListSelection(int id, int index) override;
    std::string GetListEditText(int id) override;
    bool IsChecked(int id) override;
    void SetChecked(int id, bool checked) override;
    void EnableControl(int id, bool enabled) override;
    void SetFocus(int id) override;
    void Redraw() override;
    void SetWindowIcons() override;
    void SetupTooltips() override;
    void ShowMessage(std::string_view text, std::string_view title) override;
    bool AskOkCancel(std::string_view text, std::string_view title) override;
    void ShowError(std::string_view message) override;
    std::optional<std::filesystem::path> AskOpenFileName(const FileDialogRequest& r) override;
    std::optional<std::filesystem::path> AskSaveFileName(const FileDialogRequest& r) override;
    void ShowAbout() override;
    void EndDialog() override;

signals:
    // The window has been shown for the first time.
    void FirstShown();
    // The menu bar's "Подбор сердечника..." or Ctrl+F.
    void FinderRequested();
    // The menu bar's "Отчёт..." or Ctrl+P.
    void ReportRequested();

public slots:
    // Escape, the close button, the system menu's Close and Alt+F4 all come here: they are the
    // cancel command, which ends the dialog only through EndDialog.
    void reject() override;
    // Enter arrives as a click of the default button; nothing else accepts the dialog.
    void accept() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void CentreOnScreen();
    void Command(int id, Notification code);
    ListCombo* List(int id) const;

    DialogFont font_;
    QMenuBar* menuBar_ = nullptr;
    QAction* finderAction_ = nullptr;
    QAction* reportAction_ = nullptr;
    QWidget* client_ = nullptr;
    QVector<QWidget*> controls_;  // template order
    QHash<int, QWidget*> byId_;
    ButtonTips* tips_ = nullptr;
    InitHandler init_;
    CommandHandler command_;
    bool shown_ = false;
};

}  // namespace zelva
