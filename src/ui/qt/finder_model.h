#pragma once

// The core finder's table as the view shows it: Russian headers, the figures as the main dialog
// shows them. The table itself, and its sort, belong to the assistant's presenter.

#include <QAbstractTableModel>

#include "design/finder_table.h"

namespace zelva {

class FinderModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows this table, which must outlive the model or be replaced before it goes.
    void Show(const FinderTable& table);
    const FinderTable& Table() const { return *table_; }
    static const FinderTable& Empty() { return kEmpty; }
    int SortColumn() const { return table_->SortColumn(); }
    // The table has been replaced, or sorted anew.
    void Reset();
    void Sorted();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static const FinderTable kEmpty;
    const FinderTable* table_ = &kEmpty;
};

}  // namespace zelva
