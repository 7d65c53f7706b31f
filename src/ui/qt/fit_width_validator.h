#pragma once

// The edit fields of the dialog do not scroll: an edit that would make the text wider than the
// field is refused, so a field takes no more characters than fit in its width. A digits-only
// field also refuses any typed or pasted character but the digits 0 to 9. Texts that the
// program itself sets are not checked, and the user can always shorten them.

#include <QString>
#include <QValidator>

class QLineEdit;

namespace zelva {

class FitWidthValidator : public QValidator {
public:
    FitWidthValidator(QLineEdit& edit, bool digitsOnly);
    State validate(QString& input, int& position) const override;

    // The widest text (pixels) that shows whole in the field.
    int AvailableWidth() const;

private:
    QLineEdit& edit_;
    bool digitsOnly_;
    QString shown_;  // the field's text before the edit being judged
};

// Gives `edit` a FitWidthValidator, owned by the edit.
void LimitToWidth(QLineEdit& edit, bool digitsOnly);

}  // namespace zelva
