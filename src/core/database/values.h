#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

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

}  // namespace tessivo
