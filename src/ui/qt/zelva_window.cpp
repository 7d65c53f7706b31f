/*
 * Implements the main dialog window. The constructor chooses a dialog font for the main template,
 * adds a menu bar whose commands are plain actions, gives the client area a fixed size taken from
 * the template, and builds one widget per template control. User actions become Command calls to
 * the handler set by SetHandlers and are dropped while no handler is set. The dialog logic reads
 * and changes controls by id through the IZelvaWindow methods; when an id has no control of the
 * expected kind, each of them does nothing or returns an empty, zero or -1 value.
 */
#include "ui/qt/zelva_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "catalogue/catalogue_text.h"
#include "ui/dialog_template.h"
#include "ui/qt/about_dlg.h"
#include "ui/qt/app_icon.h"
#include "ui/qt/button_tips.h"
#include "ui/qt/list_combo.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/template_widgets.h"

namespace zelva {

ZelvaWindow::ZelvaWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      font_(ChooseDialogFont(QApplication::font(), MainDialogTemplate(), *style())) {
    const DialogTemplate& dialog = MainDialogTemplate();
    setWindowTitle(ToQt(dialog.caption));
    setFont(font_.font);

    menuBar_ = new QMenuBar(this);
    // The bar stays inside the window rather than becoming a platform-wide menu bar, so the
    // window's height includes it.
    menuBar_->setNativeMenuBar(false);
    // Each command sits on the bar itself: one click runs it, nothing drops down.
    QAction* about = menuBar_->addAction(ToQt("О программе..."_w1251));
    // About goes through the command handler with its own command id, like any control, instead of
    // opening the box here.
    connect(about, &QAction::triggered, this, [this] { Command(ctl::kAboutCommand, Notification::Command); });
    // The design assistant's window, beside the dialog; Ctrl+F opens it too.
    finderAction_ = menuBar_->addAction(ToQt("Подбор сердечника..."_w1251));
    finderAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(finderAction_, &QAction::triggered, this, &ZelvaWindow::FinderRequested);
    // The design report's preview; Ctrl+P opens it too.
    reportAction_ = menuBar_->addAction(ToQt("Отчёт..."_w1251));
    reportAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(reportAction_, &QAction::triggered, this, &ZelvaWindow::ReportRequested);

    client_ = new QWidget(this);
    client_->setFixedSize(font_.units.ClientSize(dialog));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(client_);
    // A fixed client size under the SetFixedSize constraint makes the window exactly the menu bar
    // plus the client area, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    BuildControls();
}

ZelvaWindow::~ZelvaWindow() = default;

void ZelvaWindow::BuildControls() {
    for (const TemplateControl& control : MainDialogTemplate().controls) {
        QWidget* widget = CreateTemplateControl(control, *client_, font_);
        controls_.append(widget);
        // Controls with id -1 are still built and kept in template order, but Control cannot find
        // them.
        if (control.id != -1) byId_.insert(control.id, widget);
        const int id = control.id;
        // Buttons and check boxes report user clicks only, so setting a check from code sends no
        // command.
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            connect(button, &QPushButton::clicked, this, [this, id] { Command(id, Notification::Clicked); });
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            connect(check, &QCheckBox::clicked, this, [this, id] { Command(id, Notification::Clicked); });
        } else if (auto* list = qobject_cast<ListCombo*>(widget)) {
            connect(list, &ListCombo::UserChose, this, [this, id] { Command(id, Notification::SelectionChanged); });
            connect(list, &ListCombo::UserEdited, this, [this, id] { Command(id, Notification::EditChanged); });
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // textChanged also fires when text is set from code, so SetControlText on an edit
            // sends a TextChanged command back; that is why SetControlText skips unchanged text.
            connect(edit, &QLineEdit::textChanged, this, [this, id] { Command(id, Notification::TextChanged); });
        }
    }
}

void ZelvaWindow::SetHandlers(InitHandler init, CommandHandler command) {
    init_ = std::move(init);
    command_ = std::move(command);
}

void ZelvaWindow::CentreOnScreen() {
    // adjustSize comes first so that frameGeometry reflects the layout's fixed size before
    // centring.
    adjustSize();
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void ZelvaWindow::InitDialog() {
    // Boxes that the start-up shows appear where the window will open.
    CentreOnScreen();
    if (init_) init_();
}

int ZelvaWindow::RunModal() {
    InitDialog();
    // exec shows the window and returns only once done has been called, which here happens through
    // EndDialog.
    return exec();
}

void ZelvaWindow::Command(int id, Notification code) {
    if (command_) command_(id, code);
}

void ZelvaWindow::reject() { Command(ctl::kExit, Notification::Clicked); }

void ZelvaWindow::EndDialog() { done(QDialog::Rejected); }

void ZelvaWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show centres the window again and emits FirstShown; later shows keep the
    // window where it is.
    if (!shown_) {
        shown_ = true;
        CentreOnScreen();  // now with the menu bar's final height
        emit FirstShown();
    }
}

// QHash::value gives nullptr for an unknown id, and every accessor below tests for that.
QWidget* ZelvaWindow::Control(int id) const { return byId_.value(id); }

ListCombo* ZelvaWindow::List(int id) const { return qobject_cast<ListCombo*>(Control(id)); }

std::string ZelvaWindow::GetControlText(int id) {
    QWidget* widget = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return FromQt(edit->text());
    if (auto* label = qobject_cast<QLabel*>(widget)) return FromQt(label->text());
    if (auto* list = qobject_cast<ListCombo*>(widget)) return FromQt(list->EditText());
    // A check box is a QAbstractButton too, so this branch returns its caption.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return FromQt(button->text());
    return {};
}

void ZelvaWindow::SetControlText(int id, std::string_view text) {
    QWidget* widget = Control(id);
    const QString shown = ToQt(text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Only a changed text is written: a box that keeps its text keeps the user's caret and
        // selection, so that typing on goes where the user left off.
        if (edit->text() == shown) return;
        edit->setText(shown);
        // A box being typed into keeps the caret at the end; any other shows a text longer than
        // the field from its beginning, as a field that does not scroll.
        if (focusWidget() != edit) edit->setCursorPosition(0);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        // Widgets other than edits and labels, such as buttons and lists, ignore SetControlText.
        if (label->text() != shown) label->setText(shown);
    }
}

void ZelvaWindow::SetListItems(int id, std::vector<std::string> items) {
    if (ListCombo* list = List(id)) list->SetItems(std::move(items));
}

int ZelvaWindow::GetListCount(int id) {
    ListCombo* list = List(id);
    return list ? list->count() : 0;
}

std::string ZelvaWindow::GetListItemText(int id, int index) {
    const ListCombo* list = List(id);
    // A missing list or an index out of range gives an empty text.
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->Items().size())) return {};
    return list->Items()[static_cast<std::size_t>(index)];
}

int ZelvaWindow::FindListItem(int id, std::string_view prefix, int first) {
    const ListCombo* list = List(id);
    // -1 when the id has no list; otherwise the prefix search starts at `first`.
    return list ? FindItemByPrefix(list->Items(), prefix, first) : -1;
}

int ZelvaWindow::GetListSelection(int id) {
    ListCombo* list = List(id);
    return list ? list->Selection() : -1;
}

void ZelvaWindow::SetListSelection(int id, int index) {
    if (ListCombo* list = List(id)) list->Select(index);
}

std::string ZelvaWindow::GetListEditText(int id) {
    ListCombo* list = List(id);
    return list ? FromQt(list->EditText()) : std::string();
}

bool ZelvaWindow::IsChecked(int id) {
    auto* check = qobject_cast<QCheckBox*>(Control(id));
    return check != nullptr && check->isChecked();
}

void ZelvaWindow::SetChecked(int id, bool checked) {
    if (auto* check = qobject_cast<QCheckBox*>(Control(id))) check->setChecked(checked);
}

void ZelvaWindow::EnableControl(int id, bool enabled) {
    if (QWidget* widget = Control(id)) widget->setEnabled(enabled);
}

void ZelvaWindow::SetFocus(int id) {
    if (QWidget* widget = Control(id)) widget->setFocus(Qt::OtherFocusReason);
}

void ZelvaWindow::Redraw() { update(); }

void ZelvaWindow::SetWindowIcons() { setWindowIcon(AppIcon()); }

void ZelvaWindow::SetupTooltips() {
    // Tips are created once, so a second call does not add the same tips again.
    if (tips_ != nullptr) return;
    tips_ = new ButtonTips(*this);
    // Both controls must exist in the template: Control returns null for an unknown id, and the
    // result is dereferenced here.
    tips_->Add(*Control(ctl::kCalculate),
               ToQt("Вместо этой кнопки для оперативности можно нажать клавишу Enter"_w1251));
    tips_->Add(*Control(ctl::kExit), ToQt("Если изволите выйти из программы, тогда жмите сюда"_w1251));
}

void ZelvaWindow::ShowAbout() {
    // The about box lives on the stack, so it is destroyed as soon as its modal run ends.
    CAboutDlg about(this);
    about.DoModal();
}

}  // namespace zelva
