#pragma once

#include <QDate>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tessivo {

// What the salary-slip page is built from.
struct PayslipArguments {
    QVariantMap payroll;
    int month = 0;  // 1 to 12
    int year = 0;
};

// Reads the argument of a salary-slip route: the payroll row under "payroll", else
// "payrollData", else an empty map; "month" a whole number from 1 to 12 and "year" a
// whole number from 1 to 9999, each today's when missing or not such a number.
// Without a map there is nothing to show: nullopt.
std::optional<PayslipArguments> payslipArguments(const QVariant& argument, QDate today);

}  // namespace tessivo
