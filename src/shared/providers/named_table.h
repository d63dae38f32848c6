#pragma once

#include "core/database/database_helper.h"
#include "core/database/detailed_record_error.h"
#include "shared/providers/record_list.h"
#include "shared/providers/store_failure.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace tessivo {

// The reads and writes of a table of records with an id and a name (fee categories and types,
// expense categories, classes, sections), each write patching the store's loaded list after
// the row was written. Every failure throws; the store catches it with its own console line
// and answer.
template <typename Record>
class NamedTable {
public:
    // Whether one name comes before another in the list's order.
    using Before = bool (*)(const QString&, const QString&);

    // `rowName` names a row in the failure of a write to a missing id ("no fees category with
    // id 3"), `recordName` a record without id ("the category has no id"). Without `before`
    // the list is in name order, character codes compared, as SQLite's "name ASC".
    NamedTable(QString table, QString rowName, QString recordName, Before before = nullptr)
        : m_table(std::move(table)),
          m_rowName(std::move(rowName)),
          m_recordName(std::move(recordName)),
          m_before(before)
    {
    }

    // Every row, in the list's order.
    QList<Record> read(DatabaseHelper& db) const
    {
        QueryOptions options;
        // A list in its own order is sorted here, from the table's order, so that names the
        // order holds equal keep the order they were stored in.
        if (!m_before)
            options.orderBy = QStringLiteral("name ASC");
        const Rows rows = db.query(m_table, options);
        QList<Record> records;
        records.reserve(rows.size());
        for (const Row& row : rows) {
            try {
                records.append(Record::fromMap(row));
            } catch (const RecordError& error) {
                // Which row, in words: 'Fees category "January" cannot be read: ...'.
                QString what = m_rowName;
                what[0] = what[0].toUpper();
                throwRecordError(QStringLiteral("%1 \"%2\" cannot be read: %3")
                                     .arg(what, row.value(QStringLiteral("name")).toString(), error.text()),
                                 detailOf(error));
            }
        }
        if (m_before)
            sort(records);
        return records;
    }

    // Stores the record as a new row and puts it in its place in `records`.
    void insert(DatabaseHelper& db, QList<Record>& records, const Record& record) const
    {
        Record stored = record;
        stored.id.reset();
        stored.id = db.insert(m_table, stored.toMap());
        records.append(stored);
        sort(records);
    }

    // The record's id; a record without one fails.
    qint64 idOf(const Record& record) const
    {
        if (!record.id)
            store_failure::fail(QStringLiteral("the %1 has no id").arg(m_recordName));
        return *record.id;
    }

    // Writes the record over the row of its id; a missing row fails and changes nothing.
    void update(DatabaseHelper& db, QList<Record>& records, const Record& record) const
    {
        const qint64 id = idOf(record);
        if (db.update(m_table, record.toMap(), QStringLiteral("id = ?"), {id}) == 0)
            failMissing(id);
        if (record_list::replace(records, record))
            sort(records);
    }

    // Deletes the row of the id; a missing row fails and changes nothing.
    void remove(DatabaseHelper& db, QList<Record>& records, qint64 id) const
    {
        if (db.remove(m_table, QStringLiteral("id = ?"), {id}) == 0)
            failMissing(id);
        record_list::removeId(records, id);
    }

private:
    void sort(QList<Record>& records) const
    {
        if (!m_before) {
            record_list::sortByName(records);
            return;
        }
        const Before before = m_before;
        std::stable_sort(records.begin(), records.end(),
                         [before](const Record& a, const Record& b) { return before(a.name, b.name); });
    }

    [[noreturn]] void failMissing(qint64 id) const
    {
        store_failure::fail(QStringLiteral("no %1 with id %2").arg(m_rowName).arg(id));
    }

    QString m_table;
    QString m_rowName;
    QString m_recordName;
    Before m_before;
};

// The count that a "SELECT COUNT(*) AS count ..." statement of one bound id answers: how many
// rows refer to a record. A statement that answers no number fails.
qint64 countUses(DatabaseHelper& db, const QString& countSql, qint64 id);

}  // namespace tessivo
