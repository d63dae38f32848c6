/*
 * Reads typed fields from stored values and formats dates for writing. A value of the wrong kind
 * throws a RecordError naming the column. Each reader has a QVariant form that does the checking
 * and a Row form that looks the column up, reading a missing key as NULL. Each required form calls
 * its optional form and turns an absent result into "has no value", so NULL and a missing column
 * fail alike. Numbers go through storedNumber, and dates are read as text and then parsed by
 * iso_time.
 */
#include "core/models/record_fields.h"

#include "core/database/db_error.h"
#include "core/database/values.h"
#include "core/utils/iso_time.h"

namespace tessivo::record_fields {

namespace {

// The value, or absent for an SQL NULL (an invalid QVariant).
const QVariant* present(const QVariant& value)
{
    // By QVariant::isNull, a QVariant holding a null QString also counts as NULL here, as an
    // invalid QVariant does.
    return value.isValid() && !value.isNull() ? &value : nullptr;
}

// The value under `column`; a missing key reads as an SQL NULL.
QVariant valueIn(const Row& row, const QString& column)
{
    // constFind keeps the lookup to one search and returns an invalid QVariant for a column the
    // query did not select.
    const auto it = row.constFind(column);
    return it == row.constEnd() ? QVariant() : *it;
}

std::optional<qint64> asInteger(const QVariant& v)
{
    return values::wholeNumber(v);
}

[[noreturn]] void throwMissing(const QString& column)
{
    throw RecordError(QStringLiteral("Column %1 has no value").arg(column));
}

[[noreturn]] void throwWrongKind(const QString& column, const QVariant& v, const char* wanted)
{
    throw RecordError(QStringLiteral("Column %1 holds %2, not %3").arg(column, values::inWords(v), QLatin1String(wanted)));
}

}  // namespace

// Only integer types are accepted, so a stored real such as 3.0, a text "3" or a bool throws here
// instead of being converted.
std::optional<qint64> optionalInt(const QVariant& value, const QString& column)
{
    const QVariant* v = present(value);
    if (!v)
        return std::nullopt;
    const auto integer = asInteger(*v);
    if (!integer)
        throwWrongKind(column, *v, "an integer");
    return integer;
}

// NULL passes optionalInt as absent and is then refused here, so the message says "has no value"
// rather than naming a wrong kind.
qint64 requiredInt(const QVariant& value, const QString& column)
{
    const auto integer = optionalInt(value, column);
    if (!integer)
        throwMissing(column);
    return *integer;
}

// Text that SQLite reads whole as a number is accepted, e.g. " 12.5 " gives 12.5. Binary data, an
// infinity or an amount too large for paise throws through storedNumber.
std::optional<double> optionalNumber(const QVariant& value, const QString& column)
{
    // Every number a record holds is an amount of money.
    return storedNumber(value, column);
}

double requiredNumber(const QVariant& value, const QString& column)
{
    const auto number = optionalNumber(value, column);
    if (!number)
        throwMissing(column);
    return *number;
}

std::optional<QString> optionalText(const QVariant& value, const QString& column)
{
    const QVariant* v = present(value);
    if (!v)
        return std::nullopt;
    // The type must be QString exactly; a number in a text column, such as 42 under name, throws
    // rather than being turned into "42".
    if (v->typeId() != QMetaType::QString)
        throwWrongKind(column, *v, "text");
    return v->toString();
}

QString requiredText(const QVariant& value, const QString& column)
{
    auto text = optionalText(value, column);
    if (!text)
        throwMissing(column);
    return std::move(*text);
}

std::optional<QDateTime> optionalDate(const QVariant& value, const QString& column)
{
    // A date must be stored as text; a number in a date column fails through optionalText before
    // any parse is tried.
    const auto text = optionalText(value, column);
    if (!text)
        return std::nullopt;
    // A text that iso_time cannot parse is quoted in the error, so the stored value is visible to
    // whoever reads the message.
    auto date = iso_time::parse(*text);
    if (!date)
        throw RecordError(QStringLiteral("Column %1 holds \"%2\", which is not a date").arg(column, *text));
    return date;
}

QDateTime requiredDate(const QVariant& value, const QString& column)
{
    auto date = optionalDate(value, column);
    if (!date)
        throwMissing(column);
    return std::move(*date);
}

std::optional<qint64> optionalInt(const Row& row, const QString& column)
{
    return optionalInt(valueIn(row, column), column);
}

qint64 requiredInt(const Row& row, const QString& column)
{
    return requiredInt(valueIn(row, column), column);
}

std::optional<double> optionalNumber(const Row& row, const QString& column)
{
    return optionalNumber(valueIn(row, column), column);
}

double requiredNumber(const Row& row, const QString& column)
{
    return requiredNumber(valueIn(row, column), column);
}

std::optional<QString> optionalText(const Row& row, const QString& column)
{
    return optionalText(valueIn(row, column), column);
}

QString requiredText(const Row& row, const QString& column)
{
    return requiredText(valueIn(row, column), column);
}

std::optional<QDateTime> optionalDate(const Row& row, const QString& column)
{
    return optionalDate(valueIn(row, column), column);
}

QDateTime requiredDate(const Row& row, const QString& column)
{
    return requiredDate(valueIn(row, column), column);
}

// Unlike the readers, this never throws; NULL, a missing key, 0, 2, -1, a text or a real all read
// as false.
bool isOne(const Row& row, const QString& column)
{
    const QVariant field = valueIn(row, column);
    const QVariant* v = present(field);
    if (!v)
        return false;
    const auto integer = asInteger(*v);
    return integer && *integer == 1;
}

// Writes the iso_time text form, the same form that optionalDate parses back.
QVariant dateValue(const QDateTime& date)
{
    return iso_time::format(date);
}

// An absent date is written as an invalid QVariant, which the database stores as NULL.
QVariant dateValue(const std::optional<QDateTime>& date)
{
    return date ? QVariant(iso_time::format(*date)) : QVariant();
}

}  // namespace tessivo::record_fields
