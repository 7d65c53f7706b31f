/*
 * Implements the flat list model: one reset replaces all the rows, and only top-level rows give a
 * text, for the display and edit roles alone.
 */
#include "ui/qt/text_list_model.h"

#include <utility>

#include "ui/qt/qt_text.h"

namespace zelva {

void TextListModel::SetTexts(std::vector<std::string> texts) {
    // A full reset, rather than row inserts, makes views drop every index and selection at once.
    beginResetModel();
    texts_ = std::move(texts);
    endResetModel();
}

int TextListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

QVariant TextListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(texts_.size())) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return ToQt(texts_[static_cast<std::size_t>(index.row())]);
}

}  // namespace zelva
