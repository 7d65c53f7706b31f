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
    : QValidator(&edit), edit_(edit), digitsOnly_(digitsOnly), shown_(edit.text()) {
    // The field holds the edited text already when it asks; the text before the edit is kept here.
    connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
}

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
    // Only the change is judged: a text that the program put there (wider than the field, or
    // not only digits) can still be shortened and edited.
    const QString& before = shown_;
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < input.size() && before[prefix] == input[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < input.size() - prefix &&
           before[before.size() - 1 - suffix] == input[input.size() - 1 - suffix]) {
        ++suffix;
    }
    const QStringView inserted = QStringView(input).mid(prefix, input.size() - prefix - suffix);
    if (digitsOnly_ &&
        !std::all_of(inserted.begin(), inserted.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return Invalid;
    }
    const QFontMetrics metrics = edit_.fontMetrics();
    const int width = metrics.horizontalAdvance(input);
    if (width > AvailableWidth() && width > metrics.horizontalAdvance(before)) return Invalid;
    return Acceptable;
}

void LimitToWidth(QLineEdit& edit, bool digitsOnly) {
    edit.setValidator(new FitWidthValidator(edit, digitsOnly));
}

}  // namespace zelva
