#pragma once

// The core finder's table as the view shows it: Russian headers, the figures as the main dialog
// shows them, sorting by a click on a header.

#include <QAbstractTableModel>

#include "design/finder_table.h"

namespace zelva {

// The calculation's warnings, short, for a cell: "Кзап больше заданного; ...".
QString WarningsText(const std::vector<CalculationWarning>& warnings);

class FinderModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A new ranking; it is sorted by the present column first.
    void SetTable(FinderTable table);
    const FinderTable& Table() const { return table_; }
    int SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return descending_; }
    void SetSort(int column, bool descending);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    // The user sorted by another column or order.
    void SortChanged(int column, bool descending);

private:
    FinderTable table_;
    int sortColumn_ = -1;
    bool descending_ = false;
};

}  // namespace zelva
