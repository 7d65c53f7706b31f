/*
 * Turns each control of a dialog template into a Qt widget, placed in the parent through the
 * font's dialog-unit mapping and tagged with the control's id as a widget property.
 * CreateTemplateControl picks a builder by kind, then sets the geometry and the id.
 * TemplateControlId reads that property back, walking up from any widget to the nearest tagged
 * ancestor, so a child widget inside a control resolves to the control's id.
 */
#include "ui/qt/template_widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

#include "ui/qt/app_icon.h"
#include "ui/qt/button_text.h"
#include "ui/qt/fit_width_validator.h"
#include "ui/qt/list_combo.h"
#include "ui/qt/qt_text.h"

namespace zelva {
namespace {

Qt::Alignment HorizontalAlignment(const TemplateControl& control) {
    // Centred wins over right when both styles are set; with neither, the text is left-aligned.
    if (control.Has(style::kCentred)) return Qt::AlignHCenter;
    if (control.Has(style::kRight)) return Qt::AlignRight;
    return Qt::AlignLeft;
}

QWidget* CreateLabel(const TemplateControl& control, QWidget& parent) {
    auto* label = new QLabel(ToQt(control.text), &parent);
    label->setTextFormat(Qt::PlainText);
    label->setMargin(0);
    label->setIndent(0);
    // A label not marked vertically centred is treated as multi-line text: aligned to the top and
    // wrapped at the control's width.
    if (control.Has(style::kVerticallyCentred)) {
        label->setAlignment(HorizontalAlignment(control) | Qt::AlignVCenter);
    } else {
        label->setAlignment(HorizontalAlignment(control) | Qt::AlignTop);
        label->setWordWrap(true);
    }
    return label;
}

QWidget* CreateButton(const TemplateControl& control, QWidget& parent, const DialogFont& font) {
    auto* button = new QPushButton(&parent);
    // The button's width in pixels, from its template width in dialog units, goes to ButtonText
    // together with the font's metrics and the style.
    const int width = font.units.X(control.w);
    button->setText(ButtonText(control, QFontMetrics(font.font), width, *button->style()));
    // Every button is auto-default, so Enter presses whichever button has focus; only the button
    // with the default style is the dialog's default.
    button->setAutoDefault(true);
    button->setDefault(control.Has(style::kDefault));
    return button;
}

QWidget* CreateEdit(const TemplateControl& control, QWidget& parent) {
    auto* edit = new QLineEdit(&parent);
    edit->setAlignment(HorizontalAlignment(control) | Qt::AlignVCenter);
    LimitToWidth(*edit, control.Has(style::kDigitsOnly));
    return edit;
}

QWidget* CreateGroupBox(const TemplateControl& control, QWidget& parent) {
    auto* box = new QGroupBox(ToQt(control.text), &parent);
    box->setAlignment(Qt::AlignHCenter);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QWidget* CreateIcon(QWidget& parent) {
    auto* icon = new QLabel(&parent);
    icon->setPixmap(AppIcon().pixmap(kStandardIconSize, kStandardIconSize));
    return icon;
}

}  // namespace

QWidget* CreateTemplateControl(const TemplateControl& control, QWidget& parent, const DialogFont& font) {
    QWidget* widget = nullptr;
    switch (control.kind) {
        case ControlKind::PushButton: widget = CreateButton(control, parent, font); break;
        case ControlKind::CheckBox: widget = new QCheckBox(ToQt(control.text), &parent); break;
        case ControlKind::Edit: widget = CreateEdit(control, parent); break;
        case ControlKind::ComboBox: widget = new ListCombo(&parent); break;
        case ControlKind::Label:
        case ControlKind::ResultLabel: widget = CreateLabel(control, parent); break;
        case ControlKind::GroupBox: widget = CreateGroupBox(control, parent); break;
        case ControlKind::Icon: widget = CreateIcon(parent); break;
    }
    QRect rect = font.units.Rect(control);
    // An icon control takes the size of the icon it shows.
    if (control.kind == ControlKind::Icon) rect.setSize({kStandardIconSize, kStandardIconSize});
    widget->setGeometry(rect);
    widget->setProperty(kControlIdProperty, control.id);
    if (control.kind == ControlKind::GroupBox) widget->lower();
    return widget;
}

int TemplateControlId(const QWidget* widget) {
    // The walk stops at the first widget that has the property, so a nested widget reports the id
    // of the nearest tagged control, not of a parent further up.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QVariant id = widget->property(kControlIdProperty);
        if (id.isValid()) return id.toInt();
    }
    return -1;
}

}  // namespace zelva
