#include "shared/providers/fees_report_queries.h"

#include "core/database/database_helper.h"
#include "core/utils/category_amounts.h"
#include "core/utils/money.h"
#include "core/utils/receipt_number.h"
#include "core/utils/wall_time.h"

#include <QByteArray>
#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tessivo {

namespace {

QString sql(const char* text)
{
    return QString::fromLatin1(text);
}

// A stored amount or a SUM: NULL (no payments) is 0; a text counts only as the one number
// it holds, any other fails the read, as does an amount money cannot hold.
double number(const RowCursor& row, int column)
{
    const std::optional<double> amount = row.number(column);
    return amount ? heldAmount(*amount, row.name(column)) : 0.0;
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

// Every student with an active admission, each fee master of the admission's year assigned
// to its class, by first name, last name, fee type name, student id and master id. The
// students, admissions, assignments and masters are read apart and joined here: the joined
// statement and its sort of tens of thousands of rows cost several times the four reads.
QList<StoredStudentMaster> readStudentMasters(DatabaseHelper& db, const DueReportFilter& filter)
{
    struct Master {
        qint64 id = 0;
        qint64 academicYearId = 0;
        int typeRank = 0;  // equal fee type names share a rank
        QString feesTypeName;
        QString yearName;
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
        std::string lastType;
        db.forEachRow(sql("SELECT fm.id, ay.id, ft.name, ay.year_name, fm.category_amounts FROM fees_master AS fm"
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
                          masters.append({row.integer(0), row.integer(1), rank, typeName, row.text(3), row.text(4)});
                      });
    }
    QHash<qint64, const Master*> masterById;
    for (const Master& master : std::as_const(masters))
        masterById.insert(master.id, &master);
    // Each class's masters, one entry per assignment row.
    QHash<qint64, QList<const Master*>> mastersOfClass;
    db.forEachRow(sql("SELECT fa.class_id, fa.fees_master_id FROM fees_assignments AS fa"), {},
                  [&](const RowCursor& row) {
                      const auto master = masterById.constFind(row.integer(1));
                      if (master != masterById.constEnd())
                          mastersOfClass[row.integer(0)].append(*master);
                  });

    QString where;
    QVariantList args;
    if (!filter.className.isEmpty()) {
        where += QStringLiteral(" AND c.name = ?");
        args << filter.className;
    }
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
    QHash<qint64, QString> classNames;
    QHash<qint64, QString> sectionNames;
    const auto shared = [](QHash<qint64, QString>& names, const RowCursor& row, int idColumn) {
        auto found = names.constFind(row.integer(idColumn));
        if (found == names.constEnd())
            found = names.insert(row.integer(idColumn), row.text(idColumn + 1));
        return *found;
    };
    db.forEachRow(sql("SELECT s.id, s.first_name, s.last_name, sa.class_id, c.name, sa.section_id, sec.name,"
                      " sa.academic_year_id FROM students AS s"
                      " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
                      " JOIN classes AS c ON sa.class_id = c.id"
                      " JOIN sections AS sec ON sa.section_id = sec.id WHERE 1=1") +
                      where + sql(" ORDER BY s.first_name, s.last_name, s.id"),
                  args, [&](const RowCursor& row) {
                      const bool sameStudent = !admissions.isEmpty() && admissions.last().studentId == row.integer(0);
                      admissions.append({row.integer(0), row.integer(3), row.integer(7),
                                         sameStudent ? admissions.last().firstName : row.text(1),
                                         sameStudent ? admissions.last().lastName : row.text(2),
                                         shared(classNames, row, 3), shared(sectionNames, row, 5)});
                  });

    // Students of one name follow each other; their rows are ordered together by fee type
    // name, student and master.
    struct Pair {
        const Admission* admission;
        const Master* master;
    };
    QList<StoredStudentMaster> rows;
    QList<Pair> group;
    for (qsizetype first = 0; first < admissions.size();) {
        qsizetype end = first + 1;
        while (end < admissions.size() && admissions.at(end).firstName == admissions.at(first).firstName &&
               admissions.at(end).lastName == admissions.at(first).lastName)
            ++end;
        group.clear();
        for (qsizetype at = first; at < end; ++at) {
            const Admission& admission = admissions.at(at);
            for (const Master* master : mastersOfClass.value(admission.classId)) {
                if (master->academicYearId == admission.academicYearId)
                    group.append({&admission, master});
            }
        }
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
                         master.categoryAmounts});
        }
        first = end;
    }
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
                entries.append({owner, categoryId, amount, paid, balance, {}});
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

namespace {

// A payment's fee master with what the lists' conditions ask of it.
struct ListedMaster {
    qint64 feesTypeId = 0;
    qint64 academicYearId = 0;
    QString feesTypeName;
    QString categoryAmounts;
};

// One active admission of a payment's student; a student may hold more than one, and each
// gives a line, as the joined statement does.
struct ListedAdmission {
    qint64 classId = 0;
    QString firstName;
    QString lastName;
    QString guardianName;
    QString className;
    QString sectionName;
    bool hasSection = true;  // the lines need the section row; the summary's classes do not
};

bool listed(const ListedMaster& master, const CollectionListQuery& query)
{
    return (!query.feesTypeId || master.feesTypeId == *query.feesTypeId) &&
           (!query.academicYearId || master.academicYearId == *query.academicYearId) &&
           (!query.feesTypeName || *query.feesTypeName == QLatin1String("all") ||
            master.feesTypeName == *query.feesTypeName);
}

bool listed(const ListedAdmission& admission, const CollectionListQuery& query)
{
    return admission.hasSection && (!query.classId || admission.classId == *query.classId);
}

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

// The payments of a range counted and summed as a whole, by the class of each active
// admission of the student, and by fee type.
class SummaryTotals {
public:
    void add(double paid, const ListedMaster* master, const QList<ListedAdmission>* admissions)
    {
        ++m_count;
        m_total.add(paid);
        if (master)
            m_byType[master->feesTypeName].add(paid);
        if (admissions) {
            for (const ListedAdmission& admission : *admissions)
                m_byClass[admission.className].add(paid);
        }
    }

    Row summary() const
    {
        Row summary = emptyCollectionSummary();
        summary[QStringLiteral("total_receipts")] = m_count;
        const double total = m_total.value();
        summary[QStringLiteral("total_collected")] = total;
        summary[QStringLiteral("average_collection")] = m_count > 0 ? total / double(m_count) : 0.0;
        summary[QStringLiteral("class_wise")] = list(m_byClass, "class_name", "class_total");
        summary[QStringLiteral("fee_type_wise")] = list(m_byType, "fee_type_name", "type_total");
        return summary;
    }

private:
    struct Group {
        qint64 count = 0;
        AmountSum total;
        void add(double paid)
        {
            ++count;
            total.add(paid);
        }
    };

    // Largest total first; equal totals by name from the last, as SQLite's sort of the
    // grouped statement gave them.
    static QVariantList list(const QHash<QString, Group>& groups, const char* nameKey, const char* totalKey)
    {
        struct Entry {
            QString name;
            QByteArray utf8;
            qint64 count;
            double total;
        };
        QList<Entry> entries;
        for (auto group = groups.begin(); group != groups.end(); ++group)
            entries.append({group.key(), group.key().toUtf8(), group->count, group->total.value()});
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

    qint64 m_count = 0;
    AmountSum m_total;
    QHash<QString, Group> m_byClass;
    QHash<QString, Group> m_byType;
};

// The fee masters and the active admissions a collection list joins its payments with, read
// apart: the joined statement costs more than a month of a large school allows. Each
// admission list's names are shared per id.
struct ListedSources {
    QHash<qint64, ListedMaster> masters;
    QHash<qint64, QList<ListedAdmission>> admissions;
};

// With `forSummary`, every master and admission is read (the conditions are then kept in
// memory); else only those the query's conditions let through.
ListedSources readListedSources(DatabaseHelper& db, const CollectionListQuery& query, bool forSummary)
{
    ListedSources sources;
    {
        // The master's own conditions (none for the summary).
        CollectionListQuery ofMaster;
        if (!forSummary) {
            ofMaster.feesTypeId = query.feesTypeId;
            ofMaster.academicYearId = query.academicYearId;
            ofMaster.feesTypeName = query.feesTypeName;
        }
        QVariantList args;
        const QString where = collectionListWhere(ofMaster, args);
        QHash<qint64, QString> typeNames;
        db.forEachRow(sql("SELECT fm.id, fm.fees_type_id, ft.name, fm.category_amounts, fm.academic_year_id"
                          " FROM fees_master AS fm JOIN fees_types AS ft ON fm.fees_type_id = ft.id") +
                          where,
                      args, [&](const RowCursor& row) {
                          auto type = typeNames.constFind(row.integer(1));
                          if (type == typeNames.constEnd())
                              type = typeNames.insert(row.integer(1), row.text(2));
                          sources.masters.insert(row.integer(0),
                                                 {row.integer(1), row.integer(4), *type, row.text(3)});
                      });
    }

    QString where;
    QVariantList args;
    if (!forSummary && query.classId) {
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
    // The summary counts an admission by its class alone: its section may be missing.
    const char* const sections = forSummary ? " LEFT JOIN sections AS sec ON sa.section_id = sec.id"
                                            : " JOIN sections AS sec ON sa.section_id = sec.id";
    db.forEachRow(sql("SELECT s.id, s.first_name, s.last_name, s.guardian_name, sa.class_id, c.name,"
                      " sa.section_id, sec.name, sec.id IS NOT NULL FROM students AS s"
                      " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
                      " JOIN classes AS c ON sa.class_id = c.id") +
                      sql(sections) + where + sql(" ORDER BY s.id, sa.class_id, sa.section_id"),
                  args, [&](const RowCursor& row) {
                      QList<ListedAdmission>& ofStudent = sources.admissions[row.integer(0)];
                      ListedAdmission admission;
                      if (ofStudent.isEmpty()) {
                          admission.firstName = row.text(1);
                          admission.lastName = row.text(2);
                          admission.guardianName = row.text(3);
                      } else {
                          admission.firstName = ofStudent.first().firstName;
                          admission.lastName = ofStudent.first().lastName;
                          admission.guardianName = ofStudent.first().guardianName;
                      }
                      admission.classId = row.integer(4);
                      admission.className = shared(classNames, row, 4);
                      admission.hasSection = row.integer(8) != 0;
                      if (admission.hasSection)
                          admission.sectionName = shared(sectionNames, row, 6);
                      ofStudent.append(std::move(admission));
                  });
    return sources;
}

// The conditions of a list's payments on fees_collections alone (fc), in the order of
// kCollectionListOrderSql; the masters and admissions decide the rest.
QString paymentWhere(const CollectionListQuery& query, bool forSummary, QVariantList& args)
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
    // A class's payments are found through its students' index rather than by reading every
    // payment of the year (or of every year) and dropping the other classes': within a year by
    // (student, year) pairs. The admissions still decide which payments are lines. A range
    // without a year is left to the date index, which narrows it better.
    const QString classStudents =
        sql(" FROM student_admissions AS sa WHERE sa.is_active = 1 AND sa.class_id = ?)");
    // A summary covers every class of the period, so it reads every payment.
    const bool byClass = query.classId && !forSummary;
    if (byClass && query.paymentYearId) {
        where += sql(" AND (fc.student_id, fc.academic_year_id) IN (SELECT sa.student_id, ?") + classStudents;
        args << *query.paymentYearId << *query.classId;
    } else if (query.paymentYearId) {
        where += QStringLiteral(" AND fc.academic_year_id = ?");
        args << *query.paymentYearId;
    } else if (byClass && !query.range.from && !query.range.until) {
        where += sql(" AND fc.student_id IN (SELECT sa.student_id") + classStudents;
        args << *query.classId;
    }
    return where;
}

void setAdmission(CollectionLine& line, const ListedAdmission& admission)
{
    line.studentFirstName = admission.firstName;
    line.studentLastName = admission.lastName;
    line.guardianName = admission.guardianName;
    line.className = admission.className;
    line.sectionName = admission.sectionName;
}

void setMaster(CollectionLine& line, const ListedMaster& master)
{
    line.feesTypeName = master.feesTypeName;
    line.categoryAmounts = master.categoryAmounts;
}

// The payment's own columns of a line, from the columns id, student_id, fees_master_id,
// academic_year_id, receipt_no, payment_date, paid_amount, discount_amount and fine_amount.
// The payments of one receipt share their date: it is read once for a run of them.
class PaymentColumns {
public:
    void fill(CollectionLine& line, const RowCursor& row, double paid)
    {
        line.id = row.integer(0);
        line.studentId = row.integer(1);
        line.feesMasterId = row.integer(2);
        line.academicYearId = row.integer(3);
        line.receiptNo = row.text(4);
        const std::string_view date = row.utf8(5);
        if (date != m_lastDateBytes) {
            m_lastDateBytes.assign(date);
            m_lastDateText = row.text(5);
            m_lastWallMs = wall_time::fromStoredText(date);
        }
        line.paymentDate = m_lastDateText;
        line.paymentWallMs = m_lastWallMs;
        line.paidAmount = paid;
        line.discountAmount = number(row, 7);
        line.fineAmount = number(row, 8);
    }

private:
    QString m_lastDateText;
    std::optional<qint64> m_lastWallMs;
    std::string m_lastDateBytes;
};

const char* const kPaymentColumnsSql =
    "SELECT fc.id, fc.student_id, fc.fees_master_id, fc.academic_year_id, fc.receipt_no, fc.payment_date,"
    " fc.paid_amount, fc.discount_amount, fc.fine_amount FROM fees_collections AS fc";

// The lines of the query's payments joined in memory with their masters and admissions.
// With `summary`, every master and admission is read, the conditions kept in memory, and the
// summary of every payment of the range is made from the same read; without `withLines` it
// makes the summary alone.
QList<CollectionLine> readLines(DatabaseHelper& db, const CollectionListQuery& query, SummaryTotals* summary,
                                bool withLines)
{
    const ListedSources sources = readListedSources(db, query, summary != nullptr);
    QVariantList args;
    const QString where = paymentWhere(query, summary != nullptr, args);
    // Room for every line at once (one more for a student with two active admissions is
    // rare): a year's seventy thousand lines are then never copied to a larger block as the
    // list grows. The count reads only the index the list itself goes through; the masters'
    // conditions are not in it, so a list they thin out gives its spare room back below.
    QList<CollectionLine> lines;
    if (withLines) {
        db.forEachRow(sql("SELECT COUNT(*) FROM fees_collections AS fc") + where, args,
                      [&](const RowCursor& row) { lines.reserve(row.integer(0)); });
    }
    PaymentColumns columns;
    db.forEachRow(sql(kPaymentColumnsSql) + where + sql(kCollectionListOrderSql), args, [&](const RowCursor& row) {
        const auto master = sources.masters.constFind(row.integer(2));
        const auto ofStudent = sources.admissions.constFind(row.integer(1));
        const double paid = number(row, 6);
        if (summary) {
            summary->add(paid, master == sources.masters.constEnd() ? nullptr : &*master,
                         ofStudent == sources.admissions.constEnd() ? nullptr : &*ofStudent);
        }
        if (!withLines || master == sources.masters.constEnd() || ofStudent == sources.admissions.constEnd() ||
            !listed(*master, query))
            return;
        // Filled where it stays: a line is not built aside and copied in.
        CollectionLine& line = lines.emplaceBack();
        columns.fill(line, row, paid);
        setMaster(line, *master);
        // A line for each listed admission (a student with two active ones has two).
        bool placed = false;
        for (const ListedAdmission& admission : *ofStudent) {
            if (!listed(admission, query))
                continue;
            if (!placed) {
                setAdmission(line, admission);
                placed = true;
                continue;
            }
            CollectionLine other = lines.last();
            setAdmission(other, admission);
            lines.append(std::move(other));
        }
        if (!placed)
            lines.removeLast();
    });
    if (lines.size() < lines.capacity() / 2)
        lines.squeeze();
    return lines;
}

}  // namespace

QList<CollectionLine> readCollectionLines(DatabaseHelper& db, const CollectionListQuery& query)
{
    return readLines(db, query, nullptr, true);
}

struct CollectionLinePages::Data {
    struct Key {
        qint64 paymentId;
        const ListedMaster* master;
        const ListedAdmission* admission;
    };
    ListedSources sources;
    QList<Key> keys;
};

CollectionLinePages::CollectionLinePages() = default;

qsizetype CollectionLinePages::size() const
{
    return m_data ? m_data->keys.size() : 0;
}

CollectionLinePages CollectionLinePages::read(DatabaseHelper& db, const CollectionListQuery& query)
{
    auto data = std::make_shared<Data>();
    data->sources = readListedSources(db, query, false);
    const auto& masters = data->sources.masters;
    const auto& admissions = data->sources.admissions;
    QVariantList args;
    const QString where = paymentWhere(query, false, args);
    db.forEachRow(sql("SELECT COUNT(*) FROM fees_collections AS fc") + where, args,
                  [&](const RowCursor& row) { data->keys.reserve(row.integer(0)); });
    db.forEachRow(sql("SELECT fc.id, fc.student_id, fc.fees_master_id FROM fees_collections AS fc") + where +
                      sql(kCollectionListOrderSql),
                  args, [&](const RowCursor& row) {
                      const auto master = masters.constFind(row.integer(2));
                      const auto ofStudent = admissions.constFind(row.integer(1));
                      if (master == masters.constEnd() || ofStudent == admissions.constEnd() ||
                          !listed(*master, query))
                          return;
                      for (const ListedAdmission& admission : *ofStudent) {
                          if (listed(admission, query))
                              data->keys.append({row.integer(0), &*master, &admission});
                      }
                  });
    if (data->keys.size() < data->keys.capacity() / 2)
        data->keys.squeeze();
    CollectionLinePages pages;
    pages.m_data = std::move(data);
    return pages;
}

QList<CollectionLine> CollectionLinePages::lines(DatabaseHelper& db, qsizetype first, qsizetype count) const
{
    QList<CollectionLine> lines;
    const qsizetype end = qMin(size(), first + count);
    if (first < 0 || first >= end)
        return lines;
    QVariantList ids;
    ids.reserve(end - first);
    for (qsizetype at = first; at < end; ++at) {
        const qint64 id = m_data->keys.at(at).paymentId;
        // Two admissions of one student give two lines, side by side, of one payment.
        if (ids.isEmpty() || ids.last().toLongLong() != id)
            ids.append(id);
    }
    QString marks = QStringLiteral("?");
    marks += QStringLiteral(",?").repeated(ids.size() - 1);
    QHash<qint64, CollectionLine> payments;
    payments.reserve(ids.size());
    PaymentColumns columns;
    db.forEachRow(sql(kPaymentColumnsSql) + sql(" WHERE fc.id IN (") + marks + QLatin1Char(')'), ids,
                  [&](const RowCursor& row) {
                      CollectionLine& line = payments[row.integer(0)];
                      columns.fill(line, row, number(row, 6));
                  });
    lines.reserve(end - first);
    for (qsizetype at = first; at < end; ++at) {
        const Data::Key& key = m_data->keys.at(at);
        const auto payment = payments.constFind(key.paymentId);
        // A payment deleted since the list was read keeps its place, with no receipt number and
        // no amounts: the rows after it stay where the view has them.
        CollectionLine& line = payment == payments.constEnd() ? lines.emplaceBack() : lines.emplaceBack(*payment);
        line.id = key.paymentId;
        setMaster(line, *key.master);
        setAdmission(line, *key.admission);
    }
    return lines;
}

CollectionReport readCollectionReport(DatabaseHelper& db, const CollectionListQuery& query)
{
    Q_ASSERT(!query.paymentYearId);
    SummaryTotals totals;
    CollectionReport report;
    report.lines = readLines(db, query, &totals, true);
    report.summary = totals.summary();
    return report;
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
    SummaryTotals totals;
    readLines(db, {range}, &totals, false);
    return totals.summary();
}

}  // namespace tessivo
