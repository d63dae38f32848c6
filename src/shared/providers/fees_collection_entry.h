#pragma once

#include "core/models/fees_collection.h"

#include <QString>

namespace tessivo {

class RowCursor;

// One payment as the fee store keeps it in its list of all payments: the fields of a
// FeesCollection with the three dates held as wall-clock milliseconds (core/utils/wall_time.h),
// so that half a million payments load in a fraction of a second.
struct FeesCollectionEntry {
    qint64 id = 0;
    qint64 studentId = 0;
    qint64 feesMasterId = 0;
    qint64 academicYearId = 0;
    double totalAmount = 0.0;
    double paidAmount = 0.0;
    double discountAmount = 0.0;
    double fineAmount = 0.0;
    double balanceAmount = 0.0;
    qint64 paymentDateMs = 0;
    qint64 createdAtMs = 0;
    qint64 updatedAtMs = 0;
    QString receiptNo;

    // A stored payment: `payment` must carry its id.
    static FeesCollectionEntry fromRecord(const FeesCollection& payment);
    FeesCollection toRecord() const;

    // The columns that readEntry() expects, in its order.
    static const char* const kSelectColumns;
    // Reads a row selected with kSelectColumns; throws RecordError naming the column of a
    // missing or wrongly typed value, as FeesCollection::fromMap does.
    static FeesCollectionEntry read(const RowCursor& row);
};

}  // namespace tessivo

Q_DECLARE_TYPEINFO(tessivo::FeesCollectionEntry, Q_RELOCATABLE_TYPE);
