#pragma once

#include "core/database/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo {

class RowCursor;

// A row of expenses.
struct Expense {
    std::optional<qint64> id;
    QString title;
    std::optional<QString> description;
    double amount = 0.0;
    qint64 categoryId = 0;
    QDateTime expenseDate;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QString> remarks;
    // The log of edits as one text; the expense store composes its lines.
    std::optional<QString> editLog;

    static Expense fromMap(const Row& row);
    // The columns, in the order fromCursor reads them, for a SELECT of the expenses table.
    static QString columns();
    // One row of a SELECT of columns(), read without building a Row: the expense list is
    // read twenty thousand at a time.
    static Expense fromCursor(const RowCursor& row);
    Values toMap() const;
};

}  // namespace tessivo
