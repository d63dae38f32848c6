#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Reading the maps a salary slip is made from (a payroll row, a staff map), which come from a
// caller and may lack a key or hold something else than the kind expected.
namespace tessivo::payslip_values {

// A finite number held as a number (of any numeric type); nothing for anything else, text included.
std::optional<double> numberValue(const QVariant& value);
// A finite number held as a number, or as a text that reads whole as one; nothing else.
std::optional<double> number(const QVariant& value);
// The amount under `key`; 0 when it is missing or not a number.
double amount(const QVariantMap& map, const QString& key);
// Whether the map holds a value (not null) under `key`.
bool has(const QVariantMap& map, const QString& key);
// The text under `key`, or `fallback` when it is missing or null.
QString text(const QVariantMap& map, const QString& key, const QString& fallback);
// The day of a stored date-time under `key` as dd/MM/yyyy; `fallback` when it is missing, null
// or empty; the text as stored when it does not read as a date.
QString day(const QVariantMap& map, const QString& key, const QString& fallback);

}  // namespace tessivo::payslip_values
