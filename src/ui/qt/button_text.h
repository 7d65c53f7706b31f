#pragma once

// The text that a push button shows: a multi-line button breaks its text between words onto
// further lines when it is wider than the button.

#include <QFontMetrics>
#include <QString>

#include "ui/dialog_template.h"

class QStyle;

namespace zelva {

// The width (pixels) left for the text inside a button `buttonWidth` wide.
int ButtonTextWidth(int buttonWidth, const QStyle& style);

// The button's text, with '\n' where a multi-line button breaks it.
QString ButtonText(const TemplateControl& control, const QFontMetrics& metrics, int buttonWidth,
                   const QStyle& style);

}  // namespace zelva
