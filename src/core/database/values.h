#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string_view>

namespace tessivo {

// A row as read: column name (or alias) to value; SQL NULL is an invalid QVariant.
using Row = QVariantMap;
using Rows = QList<Row>;

// Which rows a query keeps: `keep` is shown a Row of the named columns alone, and a row it
// refuses is never built in full.
struct RowTest {
    QStringList columns;
    std::function<bool(const Row&)> keep;
};

// Column values to write, in the order given: INSERT and UPDATE name the columns in this
// order, and a record's toMap() keeps its table's column order.
class Values {
public:
    Values() = default;
    Values(std::initializer_list<QPair<QString, QVariant>> items) : m_items(items) {}

    // Sets a column's value, keeping the column's first position.
    Values& set(const QString& column, const QVariant& value);
    QVariant value(const QString& column) const;
    bool contains(const QString& column) const;
    QStringList columns() const;
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QList<QPair<QString, QVariant>>& items() const { return m_items; }
    Row toRow() const;

private:
    QList<QPair<QString, QVariant>> m_items;
};

// The number a stored text stands for when SQLite reads the whole of it as one ("1000",
// " 12.5 ", "1e3"); absent for any other text ("1,000", "12a4", "", "Infinity"). An outside
// edit can leave such text in a REAL column.
std::optional<double> numberFromText(std::string_view utf8);
std::optional<double> numberFromText(const QString& text);

// A stored amount in a Row as a number: an integer or real as it is, a text as
// numberFromText reads it; absent for NULL. Any other value (binary data), and an amount that
// money cannot hold (an infinity, or one too large for paise, see money::paiseOf), throws a
// RecordError naming the column, so that the load fails rather than count it as 0 or show it.
std::optional<double> storedNumber(const QVariant& value, const QString& column);
// The amount when money can hold it; else the RecordError of storedNumber.
double heldAmount(double amount, const QString& column);
// Turns each named amount of the rows that is stored as text into its number, or throws as
// storedNumber does; for rows handed to screens, which would read "1,000" as 0.
void requireNumbers(Rows& rows, const QStringList& columns);

namespace values {

// Whether the value holds a whole number of any C++ integer width, signed or unsigned. A bool,
// a char and a text ("3") are not numbers here.
bool isWholeNumber(const QVariant& value);
// Whether the value holds a number: a whole number, a double or a float.
bool isNumber(const QVariant& value);
// A stored value as an error names it, in words a clerk can read: the number, the text in
// quotes, "binary data".
QString inWords(const QVariant& value);
// A number as an error names it: "infinity", "minus infinity" or its shortest exact text.
QString numberInWords(double number);
// The refusal of an amount money cannot hold, after what holds it: "Column fine_amount holds
// infinity, which is too large to be held as money".
QString tooLargeForMoney(const QString& holder, double amount);
// The value of a whole number that 64 signed bits hold; absent for any other value and for an
// unsigned one above the largest qint64.
std::optional<qint64> wholeNumber(const QVariant& value);

}  // namespace values

}  // namespace tessivo
