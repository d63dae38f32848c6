/*
 * Turns stored values into numbers that the money code accepts, and puts rejected values into
 * words for the errors. numberFromText accepts only a plain decimal form; storedNumber and
 * requireNumbers apply it to a row's columns and pass each number through heldAmount, which throws
 * RecordError past the money range. Values is an ordered list of column and value pairs for a row
 * to be written.
 */
#include "core/database/values.h"

#include "core/database/db_error.h"
#include "core/utils/money.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace tessivo {

namespace {

bool isSpace(char c)
{
    // SQLite's own white space.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// The grammar is checked by hand before any conversion, so forms QByteArray would take on its own,
// such as "nan" or "inf", are refused. " 12.5 " gives 12.5, "+.5" gives 0.5 and "5." gives 5,
// while ".", "1e" and "0x10" give nothing.
std::optional<double> numberFromText(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    // sign? digits* ('.' digits*)? with at least one digit, then (e sign? digits+)?
    size_t at = begin;
    if (at < end && (text[at] == '+' || text[at] == '-'))
        ++at;
    size_t digits = 0;
    while (at < end && isDigit(text[at])) {
        ++at;
        ++digits;
    }
    if (at < end && text[at] == '.') {
        ++at;
        while (at < end && isDigit(text[at])) {
            ++at;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (at < end && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < end && (text[at] == '+' || text[at] == '-'))
            ++at;
        size_t exponentDigits = 0;
        while (at < end && isDigit(text[at])) {
            ++at;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (at != end)
        return std::nullopt;
    bool ok = false;
    // QByteArray's reading does not depend on the locale.
    const double value = QByteArray(text.data() + begin, qsizetype(end - begin)).toDouble(&ok);
    if (!ok)
        return std::nullopt;  // beyond the range of a double
    return value;
}

// Non-ASCII characters become UTF-8 bytes that are neither digits nor white space, so a no-break
// space or a non-ASCII digit refuses the whole text.
std::optional<double> numberFromText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return numberFromText(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// An invalid or NULL value is neither a number nor an error. A number type is taken as it is, text
// must pass numberFromText, and anything else, such as a blob or a bool, throws. Every number
// found then goes through heldAmount.
std::optional<double> storedNumber(const QVariant& value, const QString& column)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    double number = 0.0;
    if (values::isNumber(value)) {
        number = value.toDouble();
    } else if (value.typeId() == QMetaType::QString) {
        const auto parsed = numberFromText(value.toString());
        if (!parsed)
            throw RecordError(QStringLiteral("Column %1 holds \"%2\", which is not a number").arg(column, value.toString()));
        number = *parsed;
    } else {
        throw RecordError(QStringLiteral("Column %1 holds %2, not a number").arg(column, values::inWords(value)));
    }
    return heldAmount(number, column);
}

// A column already set keeps its position and takes the new value; a new column is appended. Each
// column thus appears once, and columns() keeps the order in which columns were first set.
Values& Values::set(const QString& column, const QVariant& value)
{
    for (auto& item : m_items) {
        if (item.first == column) {
            item.second = value;
            return *this;
        }
    }
    m_items.append({column, value});
    return *this;
}

QVariant Values::value(const QString& column) const
{
    for (const auto& item : m_items) {
        if (item.first == column)
            return item.second;
    }
    return {};
}

// Tells a column set to an invalid QVariant apart from one never set, which value() cannot do.
bool Values::contains(const QString& column) const
{
    for (const auto& item : m_items) {
        if (item.first == column)
            return true;
    }
    return false;
}

QStringList Values::columns() const
{
    QStringList names;
    names.reserve(m_items.size());
    for (const auto& item : m_items)
        names.append(item.first);
    return names;
}

Row Values::toRow() const
{
    Row row;
    for (const auto& item : m_items)
        row.insert(item.first, item.second);
    return row;
}

// Returns the amount unchanged when money::paiseOf accepts it, and otherwise throws, naming the
// column.
double heldAmount(double amount, const QString& column)
{
    if (!money::paiseOf(amount))
        throw RecordError(values::tooLargeForMoney(QStringLiteral("Column ") + column, amount));
    return amount;
}

// A column missing from a row is skipped and a NULL is left as it is. A number held as text, such
// as "250.50", is replaced by the double 250.5; other number types keep their own type. The first
// bad value throws, and the rows before it stay changed.
void requireNumbers(Rows& rows, const QStringList& columns)
{
    for (Row& row : rows) {
        for (const QString& column : columns) {
            const auto found = row.find(column);
            if (found == row.end())
                continue;
            const std::optional<double> number = storedNumber(*found, column);
            if (number && found->typeId() == QMetaType::QString)
                *found = *number;
        }
    }
}

namespace values {

namespace {

enum class NumberKind { None, Signed, Unsigned, Fraction };

// Bool and every non-numeric type count as None.
NumberKind numberKind(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return NumberKind::Signed;
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return NumberKind::Unsigned;
    case QMetaType::Float:
    case QMetaType::Double:
        return NumberKind::Fraction;
    default:
        return NumberKind::None;
    }
}

}  // namespace

// With 17 significant digits a double reads back exactly: 0.1 shows as 0.10000000000000001.
QString numberInWords(double number)
{
    if (std::isinf(number))
        return number > 0 ? QStringLiteral("infinity") : QStringLiteral("minus infinity");
    return QString::number(number, 'g', 17);
}

QString tooLargeForMoney(const QString& holder, double amount)
{
    return QStringLiteral("%1 holds %2, which is too large to be held as money").arg(holder, numberInWords(amount));
}

// Whole numbers are checked first, so a large qint64 shows its exact digits rather than a rounded
// double. An unsigned value beyond qint64 falls through to numberInWords: 18446744073709551615
// shows as 1.8446744073709552e+19.
QString inWords(const QVariant& value)
{
    if (const auto whole = wholeNumber(value))
        return QString::number(*whole);
    switch (value.typeId()) {
    case QMetaType::QString:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QMetaType::QByteArray:
        return QStringLiteral("binary data");
    default:
        break;
    }
    if (isNumber(value))
        return numberInWords(value.toDouble());
    return QStringLiteral("a value of another kind");
}

bool isWholeNumber(const QVariant& value)
{
    const NumberKind kind = numberKind(value);
    return kind == NumberKind::Signed || kind == NumberKind::Unsigned;
}

bool isNumber(const QVariant& value)
{
    return numberKind(value) != NumberKind::None;
}

// From 2^63 upward, an unsigned value gives nothing rather than wrapping to a negative number.
std::optional<qint64> wholeNumber(const QVariant& value)
{
    switch (numberKind(value)) {
    case NumberKind::Signed:
        return value.toLongLong();
    case NumberKind::Unsigned: {
        const quint64 unsignedValue = value.toULongLong();
        if (unsignedValue > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(unsignedValue);
    }
    default:
        return std::nullopt;
    }
}

}  // namespace values

}  // namespace tessivo
