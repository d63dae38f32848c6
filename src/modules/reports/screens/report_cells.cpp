/*
 * Text helpers shared by the report pages: a trimmed full name with "Unknown" for a blank one, a
 * fallback for empty text, and rupee amounts with two decimals.
 */
#include "modules/reports/screens/report_cells.h"

#include "core/utils/number_format.h"

namespace tessivo::report_cells {

QString studentName(const QString& firstName, const QString& lastName)
{
    const QString name = (firstName + QLatin1Char(' ') + lastName).trimmed();
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString orElse(const QString& text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text;
}

QString rupees(double amount)
{
    return QStringLiteral("₹") + number_format::twoDecimals(amount);
}

}  // namespace tessivo::report_cells
