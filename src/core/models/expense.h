#pragma once

#include "core/database/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo {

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
    Values toMap() const;
};

}  // namespace tessivo
