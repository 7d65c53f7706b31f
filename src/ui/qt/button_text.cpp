/*
 * Works out the text a push button shows. ButtonTextWidth takes the button width less twice the
 * style's default frame width and one button margin. ButtonText returns the text unchanged unless
 * the control is multi-line and too wide; otherwise it packs space-separated words greedily onto
 * lines of at most that width and joins them with '\n'.
 */
#include "ui/qt/button_text.h"

#include <QStringList>
#include <QStyle>

#include "ui/qt/qt_text.h"

namespace zelva {

int ButtonTextWidth(int buttonWidth, const QStyle& style) {
    return buttonWidth - 2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth) -
           style.pixelMetric(QStyle::PM_ButtonMargin);
}

QString ButtonText(const TemplateControl& control, const QFontMetrics& metrics, int buttonWidth,
                   const QStyle& style) {
    const QString text = ToQt(control.text);
    const int width = ButtonTextWidth(buttonWidth, style);
    if (!control.Has(style::kMultiLine) || metrics.horizontalAdvance(text) <= width) return text;
    QStringList lines;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A word goes on the current line only if the line plus a space plus the word still fits.
        // A single word wider than the width gets a line of its own and is never split.
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.back() + u' ' + word) <= width) {
            lines.back() += u' ' + word;
        } else {
            lines.append(word);
        }
    }
    return lines.join(u'\n');
}

}  // namespace zelva
