#include "ui/qt/list_combo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>

#include "ui/qt/fit_width_validator.h"

namespace zelva {

// The list's text field. When it finishes an edit (Enter, losing the focus) QComboBox selects
// an item of the same text by itself; that is no choice of the user's, so it is marked here.
class ListComboEdit : public QLineEdit {
public:
    explicit ListComboEdit(ListCombo& combo) : QLineEdit(&combo), combo_(combo) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        Finishing(event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter,
                  [&] { QLineEdit::keyPressEvent(event); });
    }
    void focusOutEvent(QFocusEvent* event) override {
        Finishing(true, [&] { QLineEdit::focusOutEvent(event); });
    }

private:
    template <typename F>
    void Finishing(bool finishing, F&& run) {
        const bool before = combo_.finishingEdit_;
        combo_.finishingEdit_ = before || finishing;
        run();
        combo_.finishingEdit_ = before;
    }
    ListCombo& combo_;
};

ListCombo::ListCombo(QWidget* parent) : QComboBox(parent), model_(new TextListModel(this)) {
    setModel(model_);
    setLineEdit(new ListComboEdit(*this));
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(30);
    setDuplicatesEnabled(true);
    // Sizing to the contents would measure every item; the geometry is fixed anyway.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    LimitToWidth(*lineEdit(), false);

    connect(this, &QComboBox::activated, this, [this](int index) {
        if (finishingEdit_) return;
        selection_ = index;
        emit UserChose();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        selection_ = -1;
        emit UserEdited();
    });
}

void ListCombo::SetItems(std::vector<std::string> items) {
    const QSignalBlocker blocker(this);
    model_->SetTexts(std::move(items));
    Select(-1);
}

void ListCombo::Select(int index) {
    const QSignalBlocker blocker(this);
    const QSignalBlocker editBlocker(lineEdit());
    selection_ = index >= 0 && index < count() ? index : -1;
    setCurrentIndex(selection_);
    lineEdit()->setText(selection_ >= 0 ? itemText(selection_) : QString());
}

QString ListCombo::EditText() const { return lineEdit()->text(); }

}  // namespace zelva
