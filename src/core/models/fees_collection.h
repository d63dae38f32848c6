#pragma once

#include "core/database/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo {

// A row of fees_collections: one payment of one student for one fee category. The category is
// carried only in the receipt number's "_CAT" suffix.
struct FeesCollection {
    std::optional<qint64> id;
    qint64 studentId = 0;
    qint64 feesMasterId = 0;
    double totalAmount = 0.0;
    double paidAmount = 0.0;
    double discountAmount = 0.0;
    double fineAmount = 0.0;
    // What is still due for the category after this payment, as it stood when it was made.
    double balanceAmount = 0.0;
    QDateTime paymentDate;
    QString receiptNo;
    qint64 academicYearId = 0;
    QDateTime createdAt;
    QDateTime updatedAt;

    static FeesCollection fromMap(const Row& row);
    Values toMap() const;
};

}  // namespace tessivo
