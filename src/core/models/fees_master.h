#pragma once

#include "core/database/values.h"
#include "core/utils/category_amounts.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tessivo {

// A row of fees_master: the amount of one fee type for each of several fee categories in one
// academic year. The order of the categories is part of the record and is kept in storage.
struct FeesMaster {
    std::optional<qint64> id;
    QString name;
    qint64 feesTypeId = 0;
    CategoryAmounts categoryAmounts;
    qint64 academicYearId = 0;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Reads category_amounts, or the older category_ids and amount columns when the row has
    // no category_amounts value.
    static FeesMaster fromMap(const Row& row);
    Values toMap() const;

    // The sum of the amounts, added in whole paise.
    double totalAmount() const;
    QList<qint64> categoryIds() const;
};

}  // namespace tessivo
