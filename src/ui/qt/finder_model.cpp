/*
 * Presents a FinderTable as a flat Qt table model. The model holds the table by pointer and never
 * owns it. It gives fixed Russian headers with tips, each cell's text from the table, and the
 * warnings column formatted by FinderWarningsText. The core and warnings columns are aligned left,
 * the figures right. Show points the model at a table inside a model reset. Reset and Sorted only
 * tell views that the table changed under them, Sorted as a layout change rather than a reset.
 */
#include "ui/qt/finder_model.h"

#include <array>

#include "ui/assistant_presenter.h"
#include "ui/qt/qt_text.h"

namespace zelva {
namespace {

QString Header(int column) {
    // Ordered by column. at() throws std::out_of_range outside 0..kFinderColumnCount-1, though
    // headerData checks the range first.
    static const std::array<std::string_view, kFinderColumnCount> kHeaders = {
        "Сердечник"_w1251,
        "Колец"_w1251,
        "Витков"_w1251,
        "Жил"_w1251,
        "Кзап"_w1251,
        "Bmax, Т"_w1251,
        "Потери, Вт"_w1251,
        "Перегрев, град."_w1251,
        "Провод, м"_w1251,
        "L под нагрузкой, мкГн"_w1251,
        "Пульсации, А"_w1251,
        "Объем пакета, см3"_w1251,
        "Потери в сердечнике, Вт"_w1251,
        "Потери в меди, Вт"_w1251,
        "Предупреждения"_w1251};
    return ToQt(kHeaders.at(static_cast<std::size_t>(column)));
}

QString HeaderTip(int column) {
    static const std::array<std::string_view, kFinderColumnCount> kTips = {
        "Сердечник из базы"_w1251,
        "Число колец в пакете"_w1251,
        "Число витков дросселя"_w1251,
        "Число жил в обмотке"_w1251,
        "Коэффициент заполнения окна"_w1251,
        "Максимальная индукция, Т"_w1251,
        "Полная мощность потерь, Вт; в основной модели потери в сердечнике - одного кольца, "
        "сколько бы колец ни было"_w1251,
        "Ожидаемый перегрев магнитопровода, град."_w1251,
        "Примерная длина провода, м"_w1251,
        "Индуктивность дросселя при номинальном токе, мкГн"_w1251,
        "Размах пульсации тока в дросселе, А"_w1251,
        "Объем сердечника, умноженный на число колец, см3"_w1251,
        "Потери в сердечнике всего пакета, Вт (модель производителя)"_w1251,
        "Потери в обмотке при температуре сердечника, Вт (модель производителя)"_w1251,
        "Предупреждения расчета"_w1251};
    return ToQt(kTips.at(static_cast<std::size_t>(column)));
}

}  // namespace

// The default table, so table_ always points at a table.
const FinderTable FinderModel::kEmpty;

void FinderModel::Show(const FinderTable& table) {
    beginResetModel();
    // The pointer is swapped between the begin and end calls, so views requery only once it points
    // at the new table.
    table_ = &table;
    endResetModel();
}

void FinderModel::Reset() {
    beginResetModel();
    endResetModel();
}

void FinderModel::Sorted() {
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

int FinderModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows; items have no children, which keeps the model flat.
    return parent.isValid() ? 0 : static_cast<int>(table_->RowCount());
}

int FinderModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFinderColumnCount;
}

QVariant FinderModel::data(const QModelIndex& index, int role) const {
    // Rows beyond the table's RowCount answer an empty QVariant.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        // Warnings come as a list and are turned into one text here; the other columns are already
        // text.
        if (column == kFinderWarningsColumn) return ToQt(FinderWarningsText(table_->Warnings(row)));
        return ToQt(table_->Text(row, column));
    }
    if (role == Qt::TextAlignmentRole) {
        const bool left = column == kFinderCoreColumn || column == kFinderWarningsColumn;
        return QVariant::fromValue(Qt::AlignVCenter | (left ? Qt::AlignLeft : Qt::AlignRight));
    }
    return {};
}

QVariant FinderModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections go to the base class, which numbers the rows from
    // 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= kFinderColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) return Header(section);
    // The tooltip explains what each column's figure means and in which units.
    if (role == Qt::ToolTipRole) return HeaderTip(section);
    return {};
}

}  // namespace zelva
