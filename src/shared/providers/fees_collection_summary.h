#pragma once

#include "core/database/values.h"
#include "core/utils/date_range.h"
#include "shared/providers/fees_collection_lines.h"

#include <QList>

#include <memory>

// The collection summary of a range on the database alone. It throws on a failure (DbError,
// RecordError).
namespace tessivo {

class DatabaseHelper;

// total_receipts, total_collected, average_collection, class_wise and fee_type_wise of the
// payments in the range.
Row readCollectionSummary(DatabaseHelper& db, const StoredDateRange& range);

// The summary of a month without payments (and of a failed read).
Row emptyCollectionSummary();

// The summary's figures of the payments added to it: counted and summed as a whole, by the
// class of each active admission of the student, and by the fee type of the master.
class CollectionSummaryTotals {
public:
    // Reads the masters' fee types and the students' classes.
    explicit CollectionSummaryTotals(DatabaseHelper& db);
    ~CollectionSummaryTotals();
    CollectionSummaryTotals(const CollectionSummaryTotals&) = delete;
    CollectionSummaryTotals& operator=(const CollectionSummaryTotals&) = delete;

    void add(qint64 studentId, qint64 feesMasterId, double paid);
    Row summary() const;

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};

// The lines of `query` and the summary of every payment of its range (its other conditions
// narrow the lines only), from one read of the range's payments. The query must not ask for
// the payment's own year.
struct CollectionReport {
    QList<CollectionLine> lines;
    Row summary;
};
CollectionReport readCollectionReport(DatabaseHelper& db, const CollectionListQuery& query);

}  // namespace tessivo
