/*
 * Reads numbers, texts and dates from variant maps with fallbacks: number adds text parsing to
 * numberValue, amount and monthName build on number, and day parses text through iso_time.
 */
#include "core/utils/payslip_values.h"

#include "core/database/values.h"
#include "core/utils/iso_time.h"
#include "core/utils/period_choices.h"

#include <cmath>

namespace tessivo::payslip_values {

std::optional<double> numberValue(const QVariant& value)
{
    if (!values::isNumber(value))
        return std::nullopt;
    const double result = value.toDouble();
    return std::isfinite(result) ? std::optional<double>(result) : std::nullopt;
}

std::optional<double> number(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return numberValue(value);
    bool ok = false;
    // Trimmed first: " 12.5 " reads 12.5, while "12.5 rupees" is refused.
    const double result = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(result) ? std::optional<double>(result) : std::nullopt;
}

double amount(const QVariantMap& map, const QString& key)
{
    return number(map.value(key)).value_or(0.0);
}

bool has(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    // An absent key and a stored null both count as missing.
    return value.isValid() && !value.isNull();
}

QString text(const QVariantMap& map, const QString& key, const QString& fallback)
{
    return has(map, key) ? map.value(key).toString() : fallback;
}

QString day(const QVariantMap& map, const QString& key, const QString& fallback)
{
    const QString stored = text(map, key, QString());
    if (stored.isEmpty())
        return fallback;
    const std::optional<QDateTime> date = iso_time::parse(stored);
    // A text that does not parse is returned as stored, so a bad value still shows.
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : stored;
}

QString monthName(const QVariant& month)
{
    const std::optional<double> number = payslip_values::number(month);
    // Fractions are refused as well as values out of range: 3.0 and "3" give March, 3.5 gives
    // Unknown.
    if (!number || *number != std::trunc(*number) || *number < 1 || *number > 12)
        return QStringLiteral("Unknown");
    return period_choices::monthName(int(*number));
}

}  // namespace tessivo::payslip_values
