#pragma once

#include "core/database/values.h"

#include <QAbstractTableModel>
#include <QList>

namespace tessivo {

// The students a promotion may move, one line each, with a tick box in the first column.
// The ticked ids are kept in the order they were ticked: it decides the new roll numbers.
class EligibleStudentsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CheckColumn, NameColumn, RollColumn, ClassSectionColumn, GuardianColumn, ColumnCount };

    explicit EligibleStudentsModel(QObject* parent = nullptr);

    // Replaces the lines and empties the selection.
    void setRows(const Rows& rows);
    const Rows& rows() const { return m_rows; }
    qint64 idAt(int row) const;

    const QList<qint64>& selectedIds() const { return m_selected; }
    void setSelected(qint64 id, bool selected);
    // Every line's student, in list order.
    void selectAll();
    void deselectAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    void selectionChanged();

private:
    void selectionReplaced();

    Rows m_rows;
    QList<qint64> m_selected;
};

}  // namespace tessivo
