#pragma once

// Widgets for the controls of a dialog template.

#include <QWidget>

#include "ui/dialog_template.h"
#include "ui/qt/dialog_units.h"

namespace zelva {

// The name of the widget property that holds a control's template id.
inline constexpr char kControlIdProperty[] = "zelvaControlId";

// A widget for `control`, a child of `parent` at the control's place: push buttons (the default
// one marked), check boxes, edit fields that do not scroll, drop-down lists, labels aligned as
// the template says, group boxes with centred captions (stacked under the other controls so
// that they never take their clicks) and the application icon.
QWidget* CreateTemplateControl(const TemplateControl& control, QWidget& parent, const DialogFont& font);

// The template id of a widget or of the nearest of its parents that has one; -1 if none.
int TemplateControlId(const QWidget* widget);

}  // namespace zelva
