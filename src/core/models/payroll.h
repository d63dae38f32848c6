#pragma once

#include "core/database/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo {

// A row of payroll: one staff member's salary for one month.
struct Payroll {
    std::optional<qint64> id;
    // The staff row's id, not the staff code.
    qint64 staffId = 0;
    qint64 month = 0;  // 1 to 12
    qint64 year = 0;
    double basicSalary = 0.0;
    double allowances = 0.0;
    double deductions = 0.0;
    double netSalary = 0.0;
    // Absent until the salary is paid.
    std::optional<QDateTime> paymentDate;
    QString status = QStringLiteral("pending");  // "pending" or "paid"
    QDateTime createdAt;
    QDateTime updatedAt;

    static Payroll fromMap(const Row& row);
    Values toMap() const;
};

}  // namespace tessivo
