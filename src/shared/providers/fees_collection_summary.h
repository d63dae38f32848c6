#pragma once

#include "core/database/values.h"
#include "core/utils/date_range.h"
#include "shared/providers/fees_collection_lines.h"

#include <QList>

// The collection summary of a range on the database alone. It throws on a failure (DbError,
// RecordError).
namespace tessivo {

class DatabaseHelper;

// total_receipts, total_collected, average_collection, class_wise and fee_type_wise of the
// payments in the range.
Row readCollectionSummary(DatabaseHelper& db, const StoredDateRange& range);

// The lines of `query` and the summary of every payment of its range (its other conditions
// narrow the lines only). The query must not ask for the payment's own year.
struct CollectionReport {
    QList<CollectionLine> lines;
    Row summary;
};
CollectionReport readCollectionReport(DatabaseHelper& db, const CollectionListQuery& query);
// The summary of a month without payments (and of a failed read).
Row emptyCollectionSummary();

}  // namespace tessivo
