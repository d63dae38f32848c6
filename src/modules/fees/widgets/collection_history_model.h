#pragma once

#include "shared/providers/fees_report_queries.h"

#include "core/utils/result.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <functional>

namespace tessivo {

// The payments of the fee collection history, one line each: the student, the class and
// section, the amount paid, the day, and the receipt button. A year holds tens of thousands
// of lines: the model knows their count and reads them a chunk at a time as the view asks
// for them, keeping what it read.
class CollectionHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { StudentColumn, ClassColumn, AmountColumn, DateColumn, ReceiptColumn, ColumnCount };
    static constexpr int kChunk = 200;

    // The lines from `first`, at most `count` of them, or the error.
    using ChunkReader = std::function<Result<QList<CollectionLine>>(qsizetype first, qsizetype count)>;

    explicit CollectionHistoryModel(QObject* parent = nullptr);

    // `count` lines, read through `reader`; none with no reader.
    void setLines(qsizetype count, ChunkReader reader);
    void clear();
    // The line of `row`, read with its chunk when not read yet; null when outside the list or
    // when its chunk could not be read (chunkFailed told it).
    const CollectionLine* line(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // Once per list: the first chunk that could not be read.
    void chunkFailed(const QString& error) const;

private:
    qsizetype m_count = 0;
    ChunkReader m_reader;
    mutable QHash<qsizetype, QList<CollectionLine>> m_chunks;
    mutable bool m_failed = false;
};

}  // namespace tessivo
