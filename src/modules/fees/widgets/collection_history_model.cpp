/*
 * A table model over a payment history whose length is known up front but whose lines are fetched
 * lazily. setLines stores a count and a reader function. line() maps a row to its chunk of kChunk
 * lines, calls the reader the first time that chunk is needed, and caches the result in m_chunks,
 * which data() uses for display text. The first failed read sets m_failed and emits chunkFailed;
 * no further reads happen until the next setLines or clear. The other roles depend on the column
 * alone: a shared receipt icon and tooltip, alignment, colours and a bold amount.
 */
#include "modules/fees/widgets/collection_history_model.h"

#include "core/utils/number_format.h"
#include "core/utils/wall_time.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"

#include <QFont>
#include <QIcon>

namespace tessivo {

namespace {

QString dayOf(const CollectionLine& line)
{
    // A stored date the reader cannot take shows as stored rather than as no day at all.
    if (!line.paymentWallMs)
        return line.paymentDate;
    // Two-digit day and month and a four-digit year, joined by slashes.
    return wall_time::toDateTime(*line.paymentWallMs).date().toString(QStringLiteral("dd/MM/yyyy"));
}

Qt::Alignment alignmentOf(int column)
{
    switch (column) {
    case CollectionHistoryModel::AmountColumn:
        return Qt::AlignRight | Qt::AlignVCenter;
    case CollectionHistoryModel::DateColumn:
    case CollectionHistoryModel::ReceiptColumn:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

CollectionHistoryModel::CollectionHistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

void CollectionHistoryModel::setLines(qsizetype count, ChunkReader reader)
{
    // The reset wraps every change to the reader, count and cache, so attached views drop all rows
    // and no cached chunk outlives the reader that filled it.
    beginResetModel();
    m_reader = std::move(reader);
    // With no reader the count is forced to zero, so line() is never asked for a row it has no way
    // to read.
    m_count = m_reader ? count : 0;
    m_chunks.clear();
    // Clearing the flag lets the new list read again and report its own first failure.
    m_failed = false;
    endResetModel();
}

void CollectionHistoryModel::clear()
{
    setLines(0, {});
}

const CollectionLine* CollectionHistoryModel::line(int row) const
{
    if (row < 0 || row >= m_count)
        return nullptr;
    // Row 450 falls in chunk 2 (450 / 200). The reader is asked for 200 lines starting at 400, and
    // the row sits at index 50 of that chunk.
    const qsizetype chunk = row / kChunk;
    auto found = m_chunks.constFind(chunk);
    if (found == m_chunks.constEnd()) {
        // After a failure, no missing chunk is read again for this list, so scrolling over unread
        // rows does not repeat the failing read.
        if (m_failed)
            return nullptr;
        Result<QList<CollectionLine>> lines = m_reader(chunk * kChunk, kChunk);
        if (!lines) {
            m_failed = true;
            Q_EMIT chunkFailed(lines.error());
            return nullptr;
        }
        found = m_chunks.insert(chunk, std::move(lines.value()));
    }
    const qsizetype at = row - chunk * kChunk;
    // The reader may return fewer than kChunk lines; a row beyond those it returned gives null
    // rather than reading past the list.
    return at < found->size() ? &found->at(at) : nullptr;
}

int CollectionHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_count);
}

int CollectionHistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CollectionHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        // Only the display role reads lines, so asking for alignment, colours or fonts never
        // triggers a chunk read.
        const CollectionLine* read = line(index.row());
        if (!read)
            return {};
        const CollectionLine& line = *read;
        switch (column) {
        case StudentColumn:
            return line.studentFirstName + QLatin1Char(' ') + line.studentLastName;
        case ClassColumn:
            return line.className + QLatin1Char('-') + line.sectionName;
        case AmountColumn:
            return number_format::rupees(line.paidAmount, number_format::RupeeStyle::TwoDecimals);
        case DateColumn:
            return dayOf(line);
        default:
            return {};
        }
    }
    case Qt::DecorationRole:
        if (column == ReceiptColumn) {
            // Built once on first use and shared by every row's receipt cell.
            static const QIcon receipt = icons::icon(QStringLiteral("receipt"), colors::kPrimary, 22);
            return receipt;
        }
        return {};
    case Qt::ToolTipRole:
        return column == ReceiptColumn ? QVariant(QStringLiteral("Generate Receipt")) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(column));
    case Qt::ForegroundRole:
        return column == AmountColumn ? QVariant(colors::kSuccess) : QVariant(colors::kTextDark);
    case Qt::FontRole:
        if (column == AmountColumn) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant CollectionHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(section));
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case StudentColumn:
        return QStringLiteral("Student Name");
    case ClassColumn:
        return QStringLiteral("Class");
    case AmountColumn:
        return QStringLiteral("Amount");
    case DateColumn:
        return QStringLiteral("Date");
    case ReceiptColumn:
        return QStringLiteral("Receipt");
    default:
        return {};
    }
}

}  // namespace tessivo
