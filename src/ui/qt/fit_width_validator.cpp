#include "ui/qt/fit_width_validator.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace zelva {

namespace {
// QLineEdit keeps this many pixels free on each side of its text, and one for the cursor.
constexpr int kTextMargin = 2;
constexpr int kCursorWidth = 1;
}  // namespace

FitWidthValidator::FitWidthValidator(QLineEdit& edit, bool digitsOnly)
    : QValidator(&edit), edit_(edit), digitsOnly_(digitsOnly) {}

int FitWidthValidator::AvailableWidth() const {
    QStyleOptionFrame option;
    option.initFrom(&edit_);
    option.rect = edit_.rect();
    option.lineWidth = edit_.hasFrame()
                           ? edit_.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit_)
                           : 0;
    const QRect contents = edit_.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit_);
    const QMargins margins = edit_.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kTextMargin - kCursorWidth;
}

QValidator::State FitWidthValidator::validate(QString& input, int&) const {
    if (digitsOnly_ &&
        !std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return Invalid;
    }
    if (edit_.fontMetrics().horizontalAdvance(input) > AvailableWidth()) return Invalid;
    return Acceptable;
}

void LimitToWidth(QLineEdit& edit, bool digitsOnly) {
    edit.setValidator(new FitWidthValidator(edit, digitsOnly));
}

}  // namespace zelva
