/*
 * Builds the due-fees report: which students still owe money on which fee master and category,
 * measured against the sums of their stored payments. readStudentMasters reads masters, class
 * assignments and active admissions in separate statements, then joins and orders them in memory.
 * PaymentTotals::read sums each payment by student, master and category. readDueEntries walks the
 * student-master pairs, parses each master's stored category amounts once, and keeps every
 * category with a positive balance. readDueFeesTotal adds those balances in paise, and
 * dueFeesTotal turns its exceptions into a Result.
 */
#include "shared/providers/fees_due_queries.h"

#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/database/detailed_record_error.h"
#include "core/utils/money.h"
#include "core/utils/receipt_number.h"
#include "shared/providers/fees_query_parts.h"

#include <algorithm>

namespace tessivo {

namespace {

// Turns a Latin-1 literal into a QString, so statement fragments can be joined with the QString
// filter parts using +.
QString sql(const char* text)
{
    return QString::fromLatin1(text);
}

// A student and master as read, with the master's category amounts still as stored.
struct StoredStudentMaster {
    StudentMaster owner;
    QString masterName;
    QString categoryAmounts;
};

}  // namespace
}  // namespace tessivo

// Marks the type relocatable so QList may move its elements as raw memory; the macro specializes a
// Qt template, so it must sit outside the namespace.
Q_DECLARE_TYPEINFO(tessivo::StoredStudentMaster, Q_RELOCATABLE_TYPE);

namespace tessivo {
namespace {

// Every student with an active admission, each fee master of the admission's year assigned
// to its class, by first name, last name, fee type name, student id and master id. The
// students, admissions, assignments and masters are read apart and joined here: the joined
// statement and its sort of tens of thousands of rows cost several times the four reads.
QList<StoredStudentMaster> readStudentMasters(DatabaseHelper& db, const DueReportFilter& filter)
{
    struct Master {
        qint64 id = 0;
        qint64 academicYearId = 0;
        // The masters arrive ordered by ft.name, so the rank goes up by one whenever the name
        // changes. For example, names "Bus", "Bus", "Tuition" get ranks 0, 0, 1, and the later
        // sort compares integers instead of strings.
        int typeRank = 0;  // equal fee type names share a rank
        QString feesTypeName;
        QString yearName;
        QString name;
        QString categoryAmounts;
    };
    QList<Master> masters;
    {
        QString where;
        QVariantList args;
        if (!filter.feesTypeName.isEmpty()) {
            where += QStringLiteral(" AND ft.name = ?");
            args << filter.feesTypeName;
        }
        if (filter.academicYearId) {
            where += QStringLiteral(" AND ay.id = ?");
            args << *filter.academicYearId;
        }
        // Holds the previous row's type name as raw UTF-8. A repeated name is recognised without
        // decoding it again, and the previous master's QString is reused.
        std::string lastType;
        db.forEachRow(sql("SELECT fm.id, ay.id, ft.name, ay.year_name, fm.category_amounts, fm.name FROM fees_master AS fm"
                          " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
                          " JOIN academic_years AS ay ON fm.academic_year_id = ay.id WHERE 1=1") +
                          where + sql(" ORDER BY ft.name, fm.id"),
                      args, [&](const RowCursor& row) {
                          const std::string_view type = row.utf8(2);
                          int rank = 0;
                          QString typeName;
                          if (!masters.isEmpty() && type == lastType) {
                              rank = masters.last().typeRank;
                              typeName = masters.last().feesTypeName;
                          } else {
                              rank = masters.isEmpty() ? 0 : masters.last().typeRank + 1;
                              typeName = row.text(2);
                              lastType.assign(type);
                          }
                          masters.append(
                              {row.integer(0), row.integer(1), rank, typeName, row.text(3), row.text(5), row.text(4)});
                      });
    }
    // These pointers stay valid only because masters is not changed after this point.
    QHash<qint64, const Master*> masterById;
    for (const Master& master : std::as_const(masters))
        masterById.insert(master.id, &master);
    // Each class's masters, one entry per assignment row.
    QHash<qint64, QList<const Master*>> mastersOfClass;
    db.forEachRow(sql("SELECT fa.class_id, fa.fees_master_id FROM fees_assignments AS fa"), {},
                  [&](const RowCursor& row) {
                      const auto master = masterById.constFind(row.integer(1));
                      // An assignment whose master was left out by the type or year filter, or
                      // that names no master read, is dropped here.
                      if (master != masterById.constEnd())
                          mastersOfClass[row.integer(0)].append(*master);
                  });

    QString where;
    QVariantList args;
    if (!filter.className.isEmpty()) {
        where += QStringLiteral(" AND c.name = ?");
        args << filter.className;
    }
    // The year filter is applied to the admissions too, so admissions of other years are not read.
    if (filter.academicYearId) {
        where += QStringLiteral(" AND sa.academic_year_id = ?");
        args << *filter.academicYearId;
    }
    struct Admission {
        qint64 studentId;
        qint64 classId;
        qint64 academicYearId;
        QString firstName;
        QString lastName;
        QString className;
        QString sectionName;
    };
    QList<Admission> admissions;
    SharedNames classNames;
    SharedNames sectionNames;
    db.forEachRow(sql("SELECT s.id, s.first_name, s.last_name, sa.class_id, c.name, sa.section_id, sec.name,"
                      " sa.academic_year_id FROM students AS s"
                      " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
                      " JOIN classes AS c ON sa.class_id = c.id"
                      " JOIN sections AS sec ON sa.section_id = sec.id WHERE 1=1") +
                      where + sql(" ORDER BY s.first_name, s.last_name, s.id"),
                  args, [&](const RowCursor& row) {
                      // Consecutive rows of one student, which come from several active
                      // admissions, reuse the previous row's name strings.
                      const bool sameStudent = !admissions.isEmpty() && admissions.last().studentId == row.integer(0);
                      admissions.append({row.integer(0), row.integer(3), row.integer(7),
                                         sameStudent ? admissions.last().firstName : row.text(1),
                                         sameStudent ? admissions.last().lastName : row.text(2),
                                         classNames.of(row, 3), sectionNames.of(row, 5)});
                  });

    // Students of one name follow each other; their rows are ordered together by fee type
    // name, student and master.
    struct Pair {
        const Admission* admission;
        const Master* master;
    };
    QList<StoredStudentMaster> rows;
    QList<Pair> group;
    // Because admissions are ordered by first name, last name and id, students sharing a full name
    // are adjacent. Each pass takes one such run from first up to end.
    for (qsizetype first = 0; first < admissions.size();) {
        qsizetype end = first + 1;
        while (end < admissions.size() && admissions.at(end).firstName == admissions.at(first).firstName &&
               admissions.at(end).lastName == admissions.at(first).lastName)
            ++end;
        group.clear();
        for (qsizetype at = first; at < end; ++at) {
            const Admission& admission = admissions.at(at);
            for (const Master* master : mastersOfClass.value(admission.classId)) {
                // Only masters of the admission's own academic year count. A class assigned a
                // master of another year gives that admission nothing.
                if (master->academicYearId == admission.academicYearId)
                    group.append({&admission, master});
            }
        }
        // Within one name group, rows are ordered by fee type rank, then student id, then master
        // id. Two students named Asha Rao with ids 3 and 7 give: Bus for 3, Bus for 7, Tuition for
        // 3, Tuition for 7. Equal pairs keep their admission order.
        std::stable_sort(group.begin(), group.end(), [](const Pair& a, const Pair& b) {
            if (a.master->typeRank != b.master->typeRank)
                return a.master->typeRank < b.master->typeRank;
            if (a.admission->studentId != b.admission->studentId)
                return a.admission->studentId < b.admission->studentId;
            return a.master->id < b.master->id;
        });
        for (const Pair& pair : std::as_const(group)) {
            const Admission& admission = *pair.admission;
            const Master& master = *pair.master;
            rows.append({{admission.studentId, admission.firstName, admission.lastName, admission.className,
                          admission.sectionName, master.id, master.feesTypeName, master.academicYearId,
                          master.yearName},
                         master.name, master.categoryAmounts});
        }
        first = end;
    }
    return rows;
}

}  // namespace

qint64 unclampedBalancePaise(double amount, const CategoryTotals& totals)
{
    // All terms are in paise. Amount 1000.50 becomes 100050; adding fine 5000 and subtracting paid
    // 60000 and discount 10000 gives 35050. An overpayment gives a negative result.
    return money::toPaise(amount) + totals.finePaise - totals.paidPaise - totals.discountPaise;
}

PaymentTotals PaymentTotals::read(DatabaseHelper& db, std::optional<qint64> academicYearId,
                                  std::optional<qint64> studentId)
{
    QString where;
    QVariantList args;
    // The join also ties the payment's year to the master's, so the year is bound twice, once for
    // each table.
    if (academicYearId) {
        where += QStringLiteral(" AND fm.academic_year_id = ? AND fc.academic_year_id = ?");
        args << *academicYearId << *academicYearId;
    }
    if (studentId) {
        where += QStringLiteral(" AND fc.student_id = ?");
        args << *studentId;
    }
    // A student's payments come through the student index; a year's through its masters, so
    // that the older years are not read.
    const QString from =
        studentId ? sql(" FROM fees_collections AS fc JOIN fees_master AS fm"
                        " ON fc.fees_master_id = fm.id AND fc.academic_year_id = fm.academic_year_id")
                  : sql(" FROM fees_master AS fm CROSS JOIN fees_collections AS fc"
                        " ON fc.fees_master_id = fm.id AND fc.academic_year_id = fm.academic_year_id");
    // One query; the rows are grouped here rather than by GROUP BY, whose temporary b-tree costs
    // two to three times the read itself at the size of a large school.
    PaymentTotals totals;
    db.forEachRow(sql("SELECT fc.student_id, fc.fees_master_id, fc.receipt_no, fc.paid_amount,"
                      " fc.discount_amount, fc.fine_amount") +
                      from + sql(" WHERE 1=1") + where,
                  args, [&](const RowCursor& row) {
                      // A payment whose receipt number yields no category id is counted nowhere.
                      const auto categoryId = receipt_number::categoryIdOfUtf8(row.utf8(2));
                      if (!categoryId)
                          return;
                      // The first payment of a key creates its zeroed totals.
                      CategoryTotals& sum = totals.m_totals[{row.integer(0), row.integer(1), *categoryId}];
                      // Each amount is rounded to paise before it is added, so the sums are exact
                      // integers.
                      sum.paidPaise += money::toPaise(storedAmount(row, 3));
                      sum.discountPaise += money::toPaise(storedAmount(row, 4));
                      sum.finePaise += money::toPaise(storedAmount(row, 5));
                  });
    return totals;
}

CategoryTotals PaymentTotals::of(qint64 studentId, qint64 feesMasterId, qint64 categoryId) const
{
    // When no payment is stored under the key, the result is all zeros.
    return m_totals.value({studentId, feesMasterId, categoryId});
}

QString unreadableMasterText(const QString& name, const QString& reason)
{
    return QStringLiteral("Fees master \"%1\" cannot be read: %2").arg(name, reason);
}

QString unreadableMastersText(const QStringList& each)
{
    return each.join(QLatin1Char('\n'));
}

QList<DueEntry> readDueEntries(DatabaseHelper& db, const DueReportFilter& filter)
{
    const QList<StoredStudentMaster> studentMasters = readStudentMasters(db, filter);
    const PaymentTotals totals = PaymentTotals::read(db, filter.academicYearId, std::nullopt);

    // Each master's amounts are read once; an unreadable one is named once.
    QHash<qint64, std::optional<CategoryAmounts>> amountsOfMaster;
    QStringList unreadableNamed;
    QStringList details;

    QList<DueEntry> entries;
    for (const auto& [owner, masterName, storedAmounts] : studentMasters) {
        auto found = amountsOfMaster.find(owner.feesMasterId);
        if (found == amountsOfMaster.end()) {
            std::optional<CategoryAmounts> amounts;
            try {
                amounts = category_amounts::read(storedAmounts);
            } catch (const RecordError& error) {
                unreadableNamed.append(unreadableMasterText(masterName, error.text()));
                details.append(detailOf(error));
            }
            found = amountsOfMaster.insert(owner.feesMasterId, amounts);
        }
        // A nullopt in the cache implies unreadableNamed is non-empty, so the dereference below is
        // reached only for parsed amounts. Once any master has failed, no entries are built; the
        // loop continues only to find the remaining unreadable masters.
        if (!unreadableNamed.isEmpty())
            continue;
        forEachCategoryDue(**found, totals, owner.studentId, owner.feesMasterId,
                           [&](qint64 categoryId, double amount, const CategoryTotals& paid, qint64 balance) {
                               // A zero or negative balance, meaning paid in full or overpaid, is
                               // left out of the report.
                               if (balance > 0)
                                   entries.append({owner, categoryId, amount, paid, balance, {}});
                           });
    }
    // Every unreadable master is named, not only the first met.
    if (!unreadableNamed.isEmpty())
        throwRecordError(unreadableMastersText(unreadableNamed), details.join(QStringLiteral("; ")));
    return entries;
}

double readDueFeesTotal(DatabaseHelper& db, std::optional<qint64> academicYearId)
{
    qint64 total = 0;
    // The filter sets only the year, so every class and fee type is counted. Summing whole paise
    // avoids floating-point drift, and the total is converted back to a decimal only once.
    for (const DueEntry& entry : readDueEntries(db, {academicYearId, {}, {}}))
        total += entry.balancePaise;
    return money::fromPaise(total);
}

Result<double> dueFeesTotal(DatabaseHelper& db, std::optional<qint64> academicYearId)
{
    try {
        return Result<double>::ok(readDueFeesTotal(db, academicYearId));
    } catch (const RecordError& error) {
        return Result<double>::failure(error.text());
    } catch (const std::exception& error) {
        return Result<double>::failure(QString::fromUtf8(error.what()));
    }
}

}  // namespace tessivo
