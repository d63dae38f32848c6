/*
 * Counts the payments of a date range and sums what was paid, overall, per fee type and per class
 * of the student's active admission, with each sum kept compensated. The constructor of
 * CollectionSummaryTotals reads every fee master's type and every active admission's class once,
 * so it must run before any add(). Each payment added is then matched in memory against those
 * tables, and summary() turns the counts and sums into the report's Row. readCollectionSummary
 * reads the range's payments and feeds them through the same path the collection report's single
 * read uses.
 */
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
        // The error term keeps the low-order bits that rounding drops from `next`, and it is taken
        // from the operand of larger magnitude. For example, with m_sum = 1e16 and amount = 1,
        // next rounds to 1e16 and the error gains (1e16 - 1e16) + 1 = 1.
        m_error += std::abs(m_sum) >= std::abs(amount) ? (m_sum - next) + amount : (amount - next) + m_sum;
        m_sum = next;
    }
    // The sum and the error are added together only here, so the error keeps building up while
    // payments are added.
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
    // The place is an index into m_names and m_groups, which grow side by side. Fee types or
    // classes with the same name, even under different ids, get one place and so one group.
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
            // Names are compared by their UTF-8 bytes, not by QString's UTF-16 units, which order
            // characters above U+FFFF differently.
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

}  // namespace

// typeOfMaster maps a master id to its place in byType. classesOfStudent maps a student id to
// places in byClass, one per active admission.
struct CollectionSummaryTotals::Data {
    qint64 count = 0;
    AmountSum total;
    NamedGroups byType;
    NamedGroups byClass;
    QHash<qint64, int> typeOfMaster;
    QHash<qint64, QList<int>> classesOfStudent;
};

// The students' classes and masters' types are read apart and met in memory with each payment.
CollectionSummaryTotals::CollectionSummaryTotals(DatabaseHelper& db) : m_data(std::make_unique<Data>())
{
    Data& data = *m_data;
    {
        QHash<qint64, int> placeOfType;
        db.forEachRow(QStringLiteral("SELECT fm.id, ft.id, ft.name FROM fees_master AS fm"
                                     " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"),
                      {}, [&](const RowCursor& row) {
                          // A cache by fee type id, so each type's name is looked up in byType
                          // once, however many masters share that type.
                          auto place = placeOfType.constFind(row.integer(1));
                          if (place == placeOfType.constEnd())
                              place = placeOfType.insert(row.integer(1), data.byType.placeOf(row.text(2)));
                          data.typeOfMaster.insert(row.integer(0), *place);
                      });
    }
    QHash<qint64, int> placeOfClass;
    db.forEachRow(QStringLiteral("SELECT sa.student_id, c.id, c.name FROM student_admissions AS sa"
                                 " JOIN students AS s ON sa.student_id = s.id"
                                 " JOIN classes AS c ON sa.class_id = c.id WHERE sa.is_active = 1"),
                  {}, [&](const RowCursor& row) {
                      auto place = placeOfClass.constFind(row.integer(1));
                      if (place == placeOfClass.constEnd())
                          place = placeOfClass.insert(row.integer(1), data.byClass.placeOf(row.text(2)));
                      // A student with several active admissions gets a place for each one, and
                      // add() counts the payment in every one of those classes. The class totals
                      // can therefore add up to more than total_collected.
                      data.classesOfStudent[row.integer(0)].append(*place);
                  });
}

CollectionSummaryTotals::~CollectionSummaryTotals() = default;

// A payment always counts toward the overall count and total, even when its master or student is
// not in the tables, and then it joins no type or class group.
void CollectionSummaryTotals::add(qint64 studentId, qint64 feesMasterId, double paid)
{
    Data& data = *m_data;
    ++data.count;
    data.total.add(paid);
    const auto type = data.typeOfMaster.constFind(feesMasterId);
    if (type != data.typeOfMaster.constEnd())
        data.byType.add(*type, paid);
    const auto classes = data.classesOfStudent.constFind(studentId);
    if (classes != data.classesOfStudent.constEnd()) {
        for (const int place : *classes)
            data.byClass.add(place, paid);
    }
}

Row CollectionSummaryTotals::summary() const
{
    const Data& data = *m_data;
    Row summary = emptyCollectionSummary();
    summary[QStringLiteral("total_receipts")] = data.count;
    const double sum = data.total.value();
    summary[QStringLiteral("total_collected")] = sum;
    // With no payments the average is 0 rather than a division by zero.
    summary[QStringLiteral("average_collection")] = data.count > 0 ? sum / double(data.count) : 0.0;
    summary[QStringLiteral("class_wise")] = data.byClass.list("class_name", "class_total");
    summary[QStringLiteral("fee_type_wise")] = data.byType.list("fee_type_name", "type_total");
    return summary;
}

Row emptyCollectionSummary()
{
    return {{QStringLiteral("total_receipts"), qint64(0)},
            {QStringLiteral("total_collected"), 0.0},
            {QStringLiteral("average_collection"), 0.0},
            {QStringLiteral("class_wise"), QVariantList()},
            {QStringLiteral("fee_type_wise"), QVariantList()}};
}

// Builds the summary of the range's payments by reading them once, with no list lines.
Row readCollectionSummary(DatabaseHelper& db, const StoredDateRange& range)
{
    CollectionSummaryTotals totals(db);
    CollectionListQuery ofRange;
    ofRange.range = range;
    QVariantList args;
    const QString where = ListConditions(ofRange).where({ListedTable::Payment}, args);
    // Newest first, as the collection report's one read adds them: the same payments in the same
    // order give the same sums to the last bit.
    db.forEachRow(QStringLiteral("SELECT fc.student_id, fc.fees_master_id, fc.paid_amount FROM fees_collections AS fc") +
                      where + QStringLiteral(" ORDER BY fc.payment_date DESC"),
                  args, [&](const RowCursor& row) { totals.add(row.integer(0), row.integer(1), storedAmount(row, 2)); });
    return totals.summary();
}

}  // namespace tessivo
