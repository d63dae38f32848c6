#pragma once

#include "shared/providers/fees_report_queries.h"

#include <QAbstractTableModel>
#include <QList>

namespace tessivo {

// The payments of the fee collection history, one line each: the student, the class and
// section, the amount paid, the day, and the receipt button.
class CollectionHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { StudentColumn, ClassColumn, AmountColumn, DateColumn, ReceiptColumn, ColumnCount };

    explicit CollectionHistoryModel(QObject* parent = nullptr);

    void setLines(QList<CollectionLine> lines);
    const QList<CollectionLine>& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<CollectionLine> m_lines;
};

}  // namespace tessivo
