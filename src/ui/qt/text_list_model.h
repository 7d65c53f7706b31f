#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

namespace zelva {

// The items of a list as the program holds them, Windows-1251 texts, taken over in one step. A
// text is converted for Qt only when a view asks for it (a dropped-down list asks for the rows it
// shows), so filling a list with thousands of cores costs no more than moving their names in.
class TextListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TextListModel(QObject* parent) : QAbstractListModel(parent) {}

    void SetTexts(std::vector<std::string> texts);
    const std::vector<std::string>& Texts() const { return texts_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<std::string> texts_;
};

}  // namespace zelva
