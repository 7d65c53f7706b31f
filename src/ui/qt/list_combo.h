#pragma once

// A drop-down list of the dialog: an editable text field above a list that shows up to 30 items.
// The items come in the order given; the list neither sorts nor completes nor adds what is
// typed. The selection is the platform's: choosing an item selects it, typing a text of one's
// own leaves the list without a selection while the text stays in the field.

#include <QComboBox>
#include <string>
#include <vector>

#include "ui/qt/text_list_model.h"

namespace zelva {

class ListCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ListCombo(QWidget* parent);

    void SetItems(std::vector<std::string> items);
    // The items, as given to SetItems.
    const std::vector<std::string>& Items() const { return model_->Texts(); }
    // A valid index selects the item and shows its text; anything else clears both. Emits nothing.
    void Select(int index);
    int Selection() const { return selection_; }
    QString EditText() const;

signals:
    // The user chose an item: with the mouse in the list, or with the arrow keys or the wheel.
    void UserChose();
    // The user changed the text in the field.
    void UserEdited();

private:
    friend class ListComboEdit;
    TextListModel* model_;
    int selection_ = -1;
    bool finishingEdit_ = false;  // the field is handing its text to the list (Enter, focus out)
};

}  // namespace zelva
