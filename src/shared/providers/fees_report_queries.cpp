#include "shared/providers/fees_report_queries.h"

#include "core/database/database_helper.h"
#include "core/utils/category_amounts.h"
#include "core/utils/money.h"
#include "core/utils/receipt_number.h"
#include "core/utils/wall_time.h"

#include <QDebug>
#include <QStringList>

namespace tessivo {

namespace {

QString sql(const char* text)
{
    return QString::fromLatin1(text);
}

// A SUM or a column that may be an integer, a real or NULL (no payments).
double number(const RowCursor& row, int column)
{
    switch (row.kind(column)) {
    case RowCursor::Kind::Integer:
        return double(row.integer(column));
    case RowCursor::Kind::Real:
        return row.real(column);
    default:
        return 0.0;
    }
}

// A student and master as read, with the master's category amounts still as stored.
struct StoredStudentMaster {
    StudentMaster owner;
    QString categoryAmounts;
};

}  // namespace
}  // namespace tessivo

Q_DECLARE_TYPEINFO(tessivo::StoredStudentMaster, Q_RELOCATABLE_TYPE);

namespace tessivo {
namespace {

QList<StoredStudentMaster> readStudentMasters(DatabaseHelper& db, const DueReportFilter& filter)
{
    QString where;
    QVariantList args;
    if (!filter.className.isEmpty()) {
        where += QStringLiteral(" AND c.name = ?");
        args << filter.className;
    }
    if (!filter.feesTypeName.isEmpty()) {
        where += QStringLiteral(" AND ft.name = ?");
        args << filter.feesTypeName;
    }
    if (filter.academicYearId) {
        where += QStringLiteral(" AND ay.id = ?");
        args << *filter.academicYearId;
    }
    // The admission and the master belong to the same year: a master of another year is not
    // a due that can be collected from this admission.
    const QString statement =
        sql("SELECT s.id, s.first_name, s.last_name, c.name, sec.name, fm.id, fm.category_amounts, ft.name,"
            " ay.year_name, ay.id"
            " FROM students AS s"
            " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
            " JOIN classes AS c ON sa.class_id = c.id"
            " JOIN sections AS sec ON sa.section_id = sec.id"
            " JOIN fees_assignments AS fa ON sa.class_id = fa.class_id"
            " JOIN fees_master AS fm ON fa.fees_master_id = fm.id AND fm.academic_year_id = sa.academic_year_id"
            " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
            " JOIN academic_years AS ay ON fm.academic_year_id = ay.id"
            " WHERE 1=1") +
        where + sql(" ORDER BY s.first_name, s.last_name, ft.name, s.id, fm.id");

    QList<StoredStudentMaster> rows;
    db.forEachRow(statement, args, [&](const RowCursor& row) {
        rows.append({{row.integer(0), row.text(1), row.text(2), row.text(3), row.text(4), row.integer(5), row.text(7),
                      row.integer(9), row.text(8)},
                     row.text(6)});
    });
    return rows;
}

}  // namespace

qint64 unclampedBalancePaise(double amount, const CategoryTotals& totals)
{
    return money::toPaise(amount) + totals.finePaise - totals.paidPaise - totals.discountPaise;
}

PaymentTotals PaymentTotals::read(DatabaseHelper& db, std::optional<qint64> academicYearId,
                                  std::optional<qint64> studentId)
{
    QString where;
    QVariantList args;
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
                      const auto categoryId = receipt_number::categoryIdOfUtf8(row.utf8(2));
                      if (!categoryId)
                          return;
                      CategoryTotals& sum = totals.m_totals[{row.integer(0), row.integer(1), *categoryId}];
                      sum.paidPaise += money::toPaise(number(row, 3));
                      sum.discountPaise += money::toPaise(number(row, 4));
                      sum.finePaise += money::toPaise(number(row, 5));
                  });
    return totals;
}

CategoryTotals PaymentTotals::of(qint64 studentId, qint64 feesMasterId, qint64 categoryId) const
{
    return m_totals.value({studentId, feesMasterId, categoryId});
}

QList<DueEntry> readDueEntries(DatabaseHelper& db, const DueReportFilter& filter, UnreadableMasterLines lines)
{
    const QList<StoredStudentMaster> studentMasters = readStudentMasters(db, filter);
    const PaymentTotals totals = PaymentTotals::read(db, filter.academicYearId, std::nullopt);

    // Each master's amounts are read once; an unreadable one keeps its error for every student.
    struct Amounts {
        CategoryAmounts amounts;
        QString error;
    };
    QHash<qint64, Amounts> amountsOfMaster;

    QList<DueEntry> entries;
    for (const auto& [owner, storedAmounts] : studentMasters) {
        auto found = amountsOfMaster.find(owner.feesMasterId);
        if (found == amountsOfMaster.end()) {
            Amounts amounts;
            try {
                amounts.amounts = category_amounts::read(storedAmounts);
            } catch (const RecordError& error) {
                amounts.error = error.text();
            }
            found = amountsOfMaster.insert(owner.feesMasterId, amounts);
            if (!amounts.error.isEmpty() && lines == UnreadableMasterLines::PerMaster) {
                qWarning().noquote() << QStringLiteral("Error processing category amounts of fees master %1: %2")
                                            .arg(owner.feesMasterId)
                                            .arg(amounts.error);
            }
        }
        if (!found->error.isEmpty()) {
            if (lines == UnreadableMasterLines::PerStudent) {
                qWarning().noquote() << QStringLiteral("Error processing category amounts for student %1: %2")
                                            .arg(owner.firstName, found->error);
            }
            continue;
        }
        for (const auto& [categoryId, amount] : found->amounts) {
            const CategoryTotals paid = totals.of(owner.studentId, owner.feesMasterId, categoryId);
            const qint64 balance = unclampedBalancePaise(amount, paid);
            if (balance > 0)
                entries.append({owner, categoryId, amount, paid, balance});
        }
    }
    return entries;
}

Result<double> dueFeesTotal(DatabaseHelper& db, std::optional<qint64> academicYearId)
{
    try {
        qint64 total = 0;
        // A total is read at every dashboard load: one line per unreadable master, not per student.
        for (const DueEntry& entry : readDueEntries(db, {academicYearId, {}, {}}, UnreadableMasterLines::PerMaster))
            total += entry.balancePaise;
        return Result<double>::ok(money::fromPaise(total));
    } catch (const std::exception& error) {
        return Result<double>::failure(QString::fromUtf8(error.what()));
    }
}

const char* const kPaymentListFromSql =
    " FROM fees_collections AS fc"
    " JOIN students AS s ON fc.student_id = s.id"
    " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
    " JOIN classes AS c ON sa.class_id = c.id"
    " JOIN sections AS sec ON sa.section_id = sec.id"
    " JOIN fees_master AS fm ON fc.fees_master_id = fm.id"
    " JOIN fees_types AS ft ON fm.fees_type_id = ft.id";

namespace {

// The WHERE clause of the collection lists and its arguments.
QString collectionListWhere(const CollectionListQuery& query, QVariantList& args)
{
    QString where = QStringLiteral(" WHERE 1=1");
    if (query.range.from) {
        where += QStringLiteral(" AND fc.payment_date >= ?");
        args << *query.range.from;
    }
    if (query.range.until) {
        where += QStringLiteral(" AND fc.payment_date < ?");
        args << *query.range.until;
    }
    if (query.classId) {
        where += QStringLiteral(" AND sa.class_id = ?");
        args << *query.classId;
    }
    if (query.feesTypeId) {
        where += QStringLiteral(" AND fm.fees_type_id = ?");
        args << *query.feesTypeId;
    }
    if (query.academicYearId) {
        where += QStringLiteral(" AND fm.academic_year_id = ?");
        args << *query.academicYearId;
    }
    if (query.paymentYearId) {
        where += QStringLiteral(" AND fc.academic_year_id = ?");
        args << *query.paymentYearId;
    }
    if (query.feesTypeName && *query.feesTypeName != QLatin1String("all")) {
        where += QStringLiteral(" AND ft.name = ?");
        args << *query.feesTypeName;
    }
    return where;
}

const char* const kCollectionListOrderSql = " ORDER BY fc.payment_date DESC, fc.created_at DESC, fc.id DESC";

}  // namespace

Rows readCollectionList(DatabaseHelper& db, const CollectionListQuery& query)
{
    QVariantList args;
    const QString where = collectionListWhere(query, args);
    const QString statement =
        sql("SELECT fc.*, s.first_name AS student_first_name, s.last_name AS student_last_name,"
            " s.id AS student_id, c.name AS class_name, sec.name AS section_name, ft.name AS fees_type_name,"
            " fm.category_amounts") +
        (query.withPaymentDay ? sql(", DATE(fc.payment_date) AS payment_day") : QString()) +
        sql(kPaymentListFromSql) + where + sql(kCollectionListOrderSql);
    return db.rawQuery(statement, args);
}

QList<CollectionLine> readCollectionLines(DatabaseHelper& db, const CollectionListQuery& query)
{
    // The payments are read alone and joined here with the few thousand students and the
    // masters: the joined statement costs more than a month of a large school allows. The
    // conditions and the order are those of collectionListWhere and kCollectionListOrderSql.
    struct Master {
        QString feesTypeName;
        QString categoryAmounts;
    };
    QHash<qint64, Master> masters;
    {
        QString where = QStringLiteral(" WHERE 1=1");
        QVariantList args;
        if (query.feesTypeId) {
            where += QStringLiteral(" AND fm.fees_type_id = ?");
            args << *query.feesTypeId;
        }
        if (query.academicYearId) {
            where += QStringLiteral(" AND fm.academic_year_id = ?");
            args << *query.academicYearId;
        }
        if (query.feesTypeName && *query.feesTypeName != QLatin1String("all")) {
            where += QStringLiteral(" AND ft.name = ?");
            args << *query.feesTypeName;
        }
        QHash<qint64, QString> typeNames;
        db.forEachRow(sql("SELECT fm.id, fm.fees_type_id, ft.name, fm.category_amounts FROM fees_master AS fm"
                          " JOIN fees_types AS ft ON fm.fees_type_id = ft.id") +
                          where,
                      args, [&](const RowCursor& row) {
                          auto type = typeNames.constFind(row.integer(1));
                          if (type == typeNames.constEnd())
                              type = typeNames.insert(row.integer(1), row.text(2));
                          masters.insert(row.integer(0), {*type, row.text(3)});
                      });
    }

    // The active admissions (a student may hold more than one: each gives a line, as the join
    // does), the names shared per id.
    struct Admission {
        QString firstName;
        QString lastName;
        QString guardianName;
        QString className;
        QString sectionName;
    };
    QHash<qint64, QList<Admission>> admissions;
    {
        QString where;
        QVariantList args;
        if (query.classId) {
            where = QStringLiteral(" WHERE sa.class_id = ?");
            args << *query.classId;
        }
        QHash<qint64, QString> classNames;
        QHash<qint64, QString> sectionNames;
        const auto shared = [](QHash<qint64, QString>& names, const RowCursor& row, int idColumn) {
            auto found = names.constFind(row.integer(idColumn));
            if (found == names.constEnd())
                found = names.insert(row.integer(idColumn), row.text(idColumn + 1));
            return *found;
        };
        db.forEachRow(sql("SELECT s.id, s.first_name, s.last_name, s.guardian_name, sa.class_id, c.name,"
                          " sa.section_id, sec.name FROM students AS s"
                          " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
                          " JOIN classes AS c ON sa.class_id = c.id"
                          " JOIN sections AS sec ON sa.section_id = sec.id") +
                          where + sql(" ORDER BY s.id, sa.class_id, sa.section_id"),
                      args, [&](const RowCursor& row) {
                          QList<Admission>& ofStudent = admissions[row.integer(0)];
                          Admission admission;
                          if (ofStudent.isEmpty()) {
                              admission.firstName = row.text(1);
                              admission.lastName = row.text(2);
                              admission.guardianName = row.text(3);
                          } else {
                              admission.firstName = ofStudent.first().firstName;
                              admission.lastName = ofStudent.first().lastName;
                              admission.guardianName = ofStudent.first().guardianName;
                          }
                          admission.className = shared(classNames, row, 4);
                          admission.sectionName = shared(sectionNames, row, 6);
                          ofStudent.append(std::move(admission));
                      });
    }

    QString where = QStringLiteral(" WHERE 1=1");
    QVariantList args;
    if (query.range.from) {
        where += QStringLiteral(" AND fc.payment_date >= ?");
        args << *query.range.from;
    }
    if (query.range.until) {
        where += QStringLiteral(" AND fc.payment_date < ?");
        args << *query.range.until;
    }
    // A class's payments are found through its students' index rather than by reading every
    // payment of the year (or of every year) and dropping the other classes': within a year by
    // (student, year) pairs. The admissions above still decide which payments are lines. A
    // range without a year is left to the date index, which narrows it better.
    const QString classStudents =
        sql(" FROM student_admissions AS sa WHERE sa.is_active = 1 AND sa.class_id = ?)");
    if (query.classId && query.paymentYearId) {
        where += sql(" AND (fc.student_id, fc.academic_year_id) IN (SELECT sa.student_id, ?") + classStudents;
        args << *query.paymentYearId << *query.classId;
    } else if (query.paymentYearId) {
        where += QStringLiteral(" AND fc.academic_year_id = ?");
        args << *query.paymentYearId;
    } else if (query.classId && !query.range.from && !query.range.until) {
        where += sql(" AND fc.student_id IN (SELECT sa.student_id") + classStudents;
        args << *query.classId;
    }
    // Room for every line at once (one more for a student with two active admissions is
    // rare): a year's seventy thousand lines are then never copied to a larger block as the
    // list grows. The count reads only the index the list itself goes through; the masters'
    // conditions are not in it, so a list they thin out gives its spare room back below.
    QList<CollectionLine> lines;
    db.forEachRow(sql("SELECT COUNT(*) FROM fees_collections AS fc") + where, args,
                  [&](const RowCursor& row) { lines.reserve(row.integer(0)); });
    const auto setAdmission = [](CollectionLine& line, const Admission& admission) {
        line.studentFirstName = admission.firstName;
        line.studentLastName = admission.lastName;
        line.guardianName = admission.guardianName;
        line.className = admission.className;
        line.sectionName = admission.sectionName;
    };
    QString lastDateText;
    std::optional<qint64> lastWallMs;
    std::string lastDateBytes;
    db.forEachRow(sql("SELECT fc.id, fc.student_id, fc.fees_master_id, fc.academic_year_id, fc.receipt_no,"
                      " fc.payment_date, fc.paid_amount, fc.discount_amount, fc.fine_amount"
                      " FROM fees_collections AS fc") +
                      where + sql(kCollectionListOrderSql),
                  args, [&](const RowCursor& row) {
                      const auto master = masters.constFind(row.integer(2));
                      if (master == masters.constEnd())
                          return;
                      const auto ofStudent = admissions.constFind(row.integer(1));
                      if (ofStudent == admissions.constEnd())
                          return;
                      // Filled where it stays: a line is not built aside and copied in.
                      CollectionLine& line = lines.emplaceBack();
                      line.id = row.integer(0);
                      line.studentId = row.integer(1);
                      line.feesMasterId = row.integer(2);
                      line.academicYearId = row.integer(3);
                      line.receiptNo = row.text(4);
                      // The payments of one receipt share their date.
                      const std::string_view date = row.utf8(5);
                      if (date != lastDateBytes) {
                          lastDateBytes.assign(date);
                          lastDateText = row.text(5);
                          lastWallMs = wall_time::fromStoredText(date);
                      }
                      line.paymentDate = lastDateText;
                      line.paymentWallMs = lastWallMs;
                      line.paidAmount = number(row, 6);
                      line.discountAmount = number(row, 7);
                      line.fineAmount = number(row, 8);
                      line.feesTypeName = master->feesTypeName;
                      line.categoryAmounts = master->categoryAmounts;
                      setAdmission(line, ofStudent->first());
                      for (qsizetype i = 1; i < ofStudent->size(); ++i) {
                          CollectionLine other = lines.last();
                          setAdmission(other, ofStudent->at(i));
                          lines.append(std::move(other));
                      }
                  });
    if (lines.size() < lines.capacity() / 2)
        lines.squeeze();
    return lines;
}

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
    const QVariantList args{range.from, range.until};
    const Rows totals = db.rawQuery(
        sql("SELECT COUNT(*) AS total_receipts, SUM(fc.paid_amount) AS total_collected,"
            " AVG(fc.paid_amount) AS average_collection"
            " FROM fees_collections AS fc WHERE fc.payment_date >= ? AND fc.payment_date < ?"),
        args);
    const Rows byClass = db.rawQuery(
        sql("SELECT c.name AS class_name, COUNT(*) AS receipt_count, SUM(fc.paid_amount) AS class_total"
            " FROM fees_collections AS fc"
            " JOIN students AS s ON fc.student_id = s.id"
            " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
            " JOIN classes AS c ON sa.class_id = c.id"
            " WHERE fc.payment_date >= ? AND fc.payment_date < ?"
            " GROUP BY c.name ORDER BY class_total DESC"),
        args);
    const Rows byType = db.rawQuery(
        sql("SELECT ft.name AS fee_type_name, COUNT(*) AS receipt_count, SUM(fc.paid_amount) AS type_total"
            " FROM fees_collections AS fc"
            " JOIN fees_master AS fm ON fc.fees_master_id = fm.id"
            " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
            " WHERE fc.payment_date >= ? AND fc.payment_date < ?"
            " GROUP BY ft.name ORDER BY type_total DESC"),
        args);

    const auto list = [](const Rows& rows) {
        QVariantList list;
        list.reserve(rows.size());
        for (const Row& row : rows)
            list.append(row);
        return list;
    };
    Row summary = emptyCollectionSummary();
    if (!totals.isEmpty()) {
        const Row& first = totals.first();
        summary[QStringLiteral("total_receipts")] = first.value(QStringLiteral("total_receipts")).toLongLong();
        summary[QStringLiteral("total_collected")] = first.value(QStringLiteral("total_collected")).toDouble();
        summary[QStringLiteral("average_collection")] = first.value(QStringLiteral("average_collection")).toDouble();
    }
    summary[QStringLiteral("class_wise")] = list(byClass);
    summary[QStringLiteral("fee_type_wise")] = list(byType);
    return summary;
}

}  // namespace tessivo
