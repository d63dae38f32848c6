#include "shared/providers/fees_collection_summary.h"

#include "core/database/database_helper.h"
#include "shared/providers/fees_query_parts.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace tessivo {

namespace {

// A sum of amounts kept compensated, so that the order the payments come in does not change
// the total.
class AmountSum {
public:
    void add(double amount)
    {
        const double next = m_sum + amount;
        m_error += std::abs(m_sum) >= std::abs(amount) ? (m_sum - next) + amount : (amount - next) + m_sum;
        m_sum = next;
    }
    double value() const { return m_sum + m_error; }

private:
    double m_sum = 0.0;
    double m_error = 0.0;
};

struct Group {
    qint64 count = 0;
    AmountSum total;
    void add(double paid)
    {
        ++count;
        total.add(paid);
    }
};

// Groups by name, as GROUP BY on the name does: each name has one place, found once per id.
class NamedGroups {
public:
    int placeOf(const QString& name)
    {
        auto found = m_places.constFind(name);
        if (found == m_places.constEnd()) {
            found = m_places.insert(name, int(m_names.size()));
            m_names.append(name);
            m_groups.append(Group());
        }
        return *found;
    }
    void add(int place, double paid) { m_groups[place].add(paid); }

    // Largest total first; equal totals by name from the last, as SQLite's sort of the
    // grouped statement gave them. Groups without payments are left out.
    QVariantList list(const char* nameKey, const char* totalKey) const
    {
        struct Entry {
            QString name;
            QByteArray utf8;
            qint64 count;
            double total;
        };
        QList<Entry> entries;
        for (qsizetype at = 0; at < m_names.size(); ++at) {
            const Group& group = m_groups.at(at);
            if (group.count > 0)
                entries.append({m_names.at(at), m_names.at(at).toUtf8(), group.count, group.total.value()});
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.total != b.total ? a.total > b.total : a.utf8 > b.utf8;
        });
        QVariantList list;
        list.reserve(entries.size());
        for (const Entry& entry : entries) {
            list.append(Row{{QLatin1String(nameKey), entry.name},
                            {QStringLiteral("receipt_count"), entry.count},
                            {QLatin1String(totalKey), entry.total}});
        }
        return list;
    }

private:
    QHash<QString, int> m_places;
    QStringList m_names;
    QList<Group> m_groups;
};

// The payments of a range counted and summed as a whole, by the class of each active
// admission of the student, and by the fee type of the master. One pass over the range's
// payments; their students' classes and masters' types are read apart and met in memory.
Row summaryOf(DatabaseHelper& db, const PaymentDateBounds& range)
{
    NamedGroups byType;
    QHash<qint64, int> typeOfMaster;
    {
        QHash<qint64, int> placeOfType;
        db.forEachRow(QStringLiteral("SELECT fm.id, ft.id, ft.name FROM fees_master AS fm"
                                     " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"),
                      {}, [&](const RowCursor& row) {
                          auto place = placeOfType.constFind(row.integer(1));
                          if (place == placeOfType.constEnd())
                              place = placeOfType.insert(row.integer(1), byType.placeOf(row.text(2)));
                          typeOfMaster.insert(row.integer(0), *place);
                      });
    }
    NamedGroups byClass;
    QHash<qint64, QList<int>> classesOfStudent;
    {
        QHash<qint64, int> placeOfClass;
        db.forEachRow(QStringLiteral("SELECT sa.student_id, c.id, c.name FROM student_admissions AS sa"
                                     " JOIN students AS s ON sa.student_id = s.id"
                                     " JOIN classes AS c ON sa.class_id = c.id WHERE sa.is_active = 1"),
                      {}, [&](const RowCursor& row) {
                          auto place = placeOfClass.constFind(row.integer(1));
                          if (place == placeOfClass.constEnd())
                              place = placeOfClass.insert(row.integer(1), byClass.placeOf(row.text(2)));
                          classesOfStudent[row.integer(0)].append(*place);
                      });
    }

    CollectionListQuery ofRange;
    ofRange.range = range;
    QVariantList args;
    const QString where = ListConditions(ofRange).where({ListedTable::Payment}, args);
    qint64 count = 0;
    AmountSum total;
    db.forEachRow(QStringLiteral("SELECT fc.student_id, fc.fees_master_id, fc.paid_amount FROM fees_collections AS fc") +
                      where,
                  args, [&](const RowCursor& row) {
                      const double paid = storedAmount(row, 2);
                      ++count;
                      total.add(paid);
                      const auto type = typeOfMaster.constFind(row.integer(1));
                      if (type != typeOfMaster.constEnd())
                          byType.add(*type, paid);
                      const auto classes = classesOfStudent.constFind(row.integer(0));
                      if (classes != classesOfStudent.constEnd()) {
                          for (const int place : *classes)
                              byClass.add(place, paid);
                      }
                  });

    Row summary = emptyCollectionSummary();
    summary[QStringLiteral("total_receipts")] = count;
    const double sum = total.value();
    summary[QStringLiteral("total_collected")] = sum;
    summary[QStringLiteral("average_collection")] = count > 0 ? sum / double(count) : 0.0;
    summary[QStringLiteral("class_wise")] = byClass.list("class_name", "class_total");
    summary[QStringLiteral("fee_type_wise")] = byType.list("fee_type_name", "type_total");
    return summary;
}

}  // namespace

Row emptyCollectionSummary()
{
    return {{QStringLiteral("total_receipts"), qint64(0)},
            {QStringLiteral("total_collected"), 0.0},
            {QStringLiteral("average_collection"), 0.0},
            {QStringLiteral("class_wise"), QVariantList()},
            {QStringLiteral("fee_type_wise"), QVariantList()}};
}

Row readCollectionSummary(DatabaseHelper& db, const StoredDateRange& range)
{
    return summaryOf(db, range);
}

CollectionReport readCollectionReport(DatabaseHelper& db, const CollectionListQuery& query)
{
    Q_ASSERT(!query.paymentYearId);
    CollectionReport report;
    report.lines = readCollectionLines(db, query);
    report.summary = summaryOf(db, query.range);
    return report;
}

}  // namespace tessivo
