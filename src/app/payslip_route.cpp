/*
 * Turns the loose argument of a salary-slip route into PayslipArguments. Only a map is accepted;
 * the payroll row is picked from it, and month and year pass through wholeNumberIn, which falls
 * back to today's value for a missing, fractional, out-of-range or non-numeric entry.
 */
#include "app/payslip_route.h"

#include "core/utils/payslip_values.h"

#include <cmath>

namespace tessivo {

namespace {

// A number with no fractional part; text, even of digits, is not one.
std::optional<qint64> wholeNumber(const QVariant& value)
{
    const std::optional<double> number = payslip_values::numberValue(value);
    // The 1e15 bound keeps the cast inside qint64. Example: 3.0 gives 3, 3.5 gives nullopt.
    if (number && std::trunc(*number) == *number && std::fabs(*number) < 1e15)
        return qint64(*number);
    return std::nullopt;
}

int wholeNumberIn(const QVariant& value, qint64 lowest, qint64 highest, int fallback)
{
    const std::optional<qint64> number = wholeNumber(value);
    return number && *number >= lowest && *number <= highest ? int(*number) : fallback;
}

}  // namespace

std::optional<PayslipArguments> payslipArguments(const QVariant& argument, QDate today)
{
    if (argument.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = argument.toMap();

    PayslipArguments result;
    const QVariant payroll = map.value(QStringLiteral("payroll"));
    // A null "payroll" entry also falls through to "payrollData"; toMap of anything that is not a
    // map gives an empty map.
    result.payroll = (payroll.isValid() && !payroll.isNull() ? payroll : map.value(QStringLiteral("payrollData"))).toMap();
    // Example: month 13 or 0 gives today's month.
    result.month = wholeNumberIn(map.value(QStringLiteral("month")), 1, 12, today.month());
    result.year = wholeNumberIn(map.value(QStringLiteral("year")), 1, 9999, today.year());
    return result;
}

}  // namespace tessivo
