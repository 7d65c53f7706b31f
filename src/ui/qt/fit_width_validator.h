#pragma once

// The edit fields of the dialog do not scroll: an edit whose text would be wider than the field
// is refused, so a field takes no more characters than fit in its width. A digits-only field
// also refuses anything but the digits 0 to 9. Texts that the program itself sets are not
// checked.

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
};

// Gives `edit` a FitWidthValidator, owned by the edit.
void LimitToWidth(QLineEdit& edit, bool digitsOnly);

}  // namespace zelva
