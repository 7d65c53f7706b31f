/*
 * Builds the About box from its dialog template. The font is chosen to fit the template, and each
 * template control is created as a widget. The control with id 1 is taken as a push button that
 * accepts the dialog. All other controls lose keyboard focus, leaving the focus on that button.
 * The window gets a fixed size computed from the template in the chosen font's dialog units.
 */
#include "ui/qt/about_dlg.h"

#include <QApplication>
#include <QPushButton>

#include "ui/dialog_template.h"
#include "ui/qt/app_icon.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/template_widgets.h"

namespace zelva {

CAboutDlg::CAboutDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    const DialogTemplate& dialog = AboutDialogTemplate();
    const DialogFont font = ChooseDialogFont(QApplication::font(), dialog, *style());
    setFont(font.font);
    setWindowTitle(ToQt(dialog.caption));
    setWindowIcon(AppIcon());
    for (const TemplateControl& control : dialog.controls) {
        QWidget* widget = CreateTemplateControl(control, *this, font);
        // The static_cast relies on the template making control 1 a push button.
        if (control.id == 1) {
            connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this, &QDialog::accept);
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
    }
    // The size follows from the chosen font's dialog units, so the template's layout keeps its
    // proportions in any font.
    setFixedSize(font.units.ClientSize(dialog));
}

CAboutDlg::~CAboutDlg() = default;

}  // namespace zelva
