#pragma once

#include "core/database/values.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// Reading and writing the fields of a record's row. A key that the row lacks and an SQL NULL
// (an invalid QVariant) both count as absent. The readers throw RecordError naming the column
// when a value is of the wrong kind, absent where it is required, or a date that does not parse.
namespace tessivo::record_fields {

// Integers: integer values only; a text or a real is the wrong kind.
std::optional<qint64> optionalInt(const Row& row, const QString& column);
qint64 requiredInt(const Row& row, const QString& column);

// Amounts: an integer, a real or a text of one number, as a double, read by storedNumber (an
// amount money cannot hold fails).
std::optional<double> optionalNumber(const Row& row, const QString& column);
double requiredNumber(const Row& row, const QString& column);

// Text: a QString value only.
std::optional<QString> optionalText(const Row& row, const QString& column);
QString requiredText(const Row& row, const QString& column);

// Dates: text in the stored form, read tolerantly (a date alone reads as midnight).
std::optional<QDateTime> optionalDate(const Row& row, const QString& column);
QDateTime requiredDate(const Row& row, const QString& column);

// The same readers for a value on its own (an invalid QVariant is an SQL NULL), as a cursor
// gives it without a row of its own; `column` names it in an error.
std::optional<qint64> optionalInt(const QVariant& value, const QString& column);
qint64 requiredInt(const QVariant& value, const QString& column);
std::optional<double> optionalNumber(const QVariant& value, const QString& column);
double requiredNumber(const QVariant& value, const QString& column);
std::optional<QString> optionalText(const QVariant& value, const QString& column);
QString requiredText(const QVariant& value, const QString& column);
std::optional<QDateTime> optionalDate(const QVariant& value, const QString& column);
QDateTime requiredDate(const QVariant& value, const QString& column);

// A boolean column is true only when it holds the integer 1; 0, NULL, 2 or the text "1" are false.
bool isOne(const Row& row, const QString& column);

// An absent value is written as an invalid QVariant so that it binds NULL; QVariant(QString())
// is not null in Qt 6 and would store an empty text.
inline QVariant value(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }
inline QVariant value(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant dateValue(const QDateTime& date);
QVariant dateValue(const std::optional<QDateTime>& date);
inline QVariant flag(bool on) { return QVariant(on ? 1 : 0); }

}  // namespace tessivo::record_fields
