/*
 * Builds, for one student and academic year, a list of fee dues with one entry per fee master and
 * category. The masters come from those assigned to the class of the student's active admission,
 * and the amounts come from the student's payment totals. readStudentDues does the reading and
 * parsing, readStudentFeesDetails turns its dues into rows through StudentFeeDue::toRow, and
 * getStudentFeesDetails returns those rows or nothing on failure. A master whose category amounts
 * cannot be parsed is either skipped and reported through the optional out-list, or fails the
 * whole read when no list is given.
 */
#include "shared/providers/fees_provider.h"

#include "core/database/database_helper.h"
#include "core/database/detailed_record_error.h"
#include "core/utils/category_amounts.h"
#include "core/utils/money.h"
#include "shared/providers/fees_provider_support.h"
#include "shared/providers/fees_report_queries.h"
#include "shared/providers/store_failure.h"

#include <QDebug>

#include <algorithm>

// The fee store's answer to what a student owes.

namespace tessivo {

using namespace fees_store;
using store_failure::attempt;

// Unique per master and category: master 12 with category 3 gives "12_3".
QString StudentFeeDue::id() const
{
    return QStringLiteral("%1_%2").arg(feesMasterId).arg(categoryId);
}

// Paise totals are turned back into money amounts, and a null fees-type name becomes a null value
// rather than an empty text.
Row StudentFeeDue::toRow() const
{
    return {{QStringLiteral("id"), id()},
            {QStringLiteral("fees_master_id"), feesMasterId},
            {QStringLiteral("category_id"), categoryId},
            {QStringLiteral("category_name"), categoryName},
            {QStringLiteral("fees_type_id"), feesTypeId},
            {QStringLiteral("fees_type_name"), feesTypeName.isNull() ? QVariant() : QVariant(feesTypeName)},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("total_paid"), money::fromPaise(paidPaise)},
            {QStringLiteral("total_discount"), money::fromPaise(discountPaise)},
            {QStringLiteral("total_fine"), money::fromPaise(finePaise)},
            {QStringLiteral("balance"), money::fromPaise(balancePaise)},
            {QStringLiteral("status"), status},
            {QStringLiteral("academic_year_id"), academicYearId},
            {QStringLiteral("created_at"), createdAt},
            {QStringLiteral("updated_at"), updatedAt}};
}

// Calls readStudentDues without an out-list, so one unreadable fee master fails the whole read
// instead of being skipped.
Result<Rows> FeesProvider::readStudentFeesDetails(qint64 studentId, qint64 academicYearId)
{
    const Result<QList<StudentFeeDue>> dues = readStudentDues(studentId, academicYearId);
    if (!dues)
        return Result<Rows>::failure(dues.error());
    Rows rows;
    rows.reserve(dues.value().size());
    for (const StudentFeeDue& due : dues.value())
        rows.append(due.toRow());
    return Result<Rows>::ok(std::move(rows));
}

// When unreadable is given, masters whose category amounts do not parse are skipped with a warning
// and their texts are handed back on success; when it is null, any such master makes the read
// fail, with every one named in the error.
Result<QList<StudentFeeDue>> FeesProvider::readStudentDues(qint64 studentId, qint64 academicYearId,
                                                           QStringList* unreadable)
{
    QStringList unreadableHere;
    QStringList details;
    Result<QList<StudentFeeDue>> read = attempt("Error getting student fees details: ", [&] {
        ensureCategoriesLoaded();
        // Filled by brace initialization below in declaration order, so its fields and the column
        // indices there must stay in step; the indices follow the SELECT list, in which the
        // master's name is column 6.
        struct Master {
            qint64 id = 0;
            QString name;
            qint64 feesTypeId = 0;
            QString categoryAmounts;
            QVariant createdAt;
            QVariant updatedAt;
            QString feesTypeName;
        };
        QList<Master> masters;
        // Grouped so that each master comes once, also for a student with two active admissions.
        m_db.forEachRow(
            sql("SELECT fm.id, fm.fees_type_id, fm.category_amounts, fm.created_at, fm.updated_at, ft.name, fm.name"
                " FROM fees_master AS fm"
                " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
                " JOIN fees_assignments AS fa ON fm.id = fa.fees_master_id"
                " JOIN student_admissions AS sa ON fa.class_id = sa.class_id AND sa.student_id = ?"
                " AND sa.academic_year_id = ? AND sa.is_active = 1"
                " WHERE fm.academic_year_id = ?"
                " GROUP BY fm.id, fm.name, fm.fees_type_id, fm.category_amounts, fm.academic_year_id, fm.created_at,"
                " fm.updated_at, ft.name"
                " ORDER BY ft.name, fm.id"),
            {studentId, academicYearId, academicYearId}, [&masters](const RowCursor& row) {
                masters.append(
                    {row.integer(0), row.text(6), row.integer(1), row.text(2), row.value(3), row.value(4), row.text(5)});
            });
        // Payment totals of the student for the year, read once and shared by every master in the
        // loop.
        const PaymentTotals totals = PaymentTotals::read(m_db, academicYearId, studentId);

        QList<StudentFeeDue> dues;
        for (const Master& master : std::as_const(masters)) {
            CategoryAmounts amounts;
            try {
                amounts = category_amounts::read(master.categoryAmounts);
            } catch (const RecordError& error) {
                // One unreadable master must not hide the dues of the others from a caller that
                // names it; any other caller fails, naming each.
                if (unreadable) {
                    qWarning().noquote()
                        << QStringLiteral("Error getting student fees details: fees master %1 skipped: %2")
                               .arg(master.id)
                               .arg(QString::fromUtf8(error.what()));
                }
                // Collected whether or not the master is skipped, so the error raised after the
                // loop can name every unreadable master, not only the first.
                unreadableHere.append(unreadableMasterText(master.name, error.text()));
                details.append(detailOf(error));
                continue;
            }
            forEachCategoryDue(amounts, totals, studentId, master.id, [&](qint64 categoryId, double amount,
                                                                         const CategoryTotals& paid, qint64 balance) {
                StudentFeeDue due;
                due.feesMasterId = master.id;
                due.categoryId = categoryId;
                due.categoryName = categoryNameOf(categoryId);
                due.feesTypeId = master.feesTypeId;
                due.feesTypeName = master.feesTypeName;
                due.amount = amount;
                due.paidPaise = paid.paidPaise;
                due.discountPaise = paid.discountPaise;
                due.finePaise = paid.finePaise;
                // The stored balance never goes below zero, but the status below tests the
                // unclamped balance.
                due.balancePaise = std::max<qint64>(balance, 0);
                // Nothing paid gives Unpaid even when the balance is 0, for example through a full
                // discount; otherwise a zero or negative balance gives Paid, and a positive one
                // with some payment gives Partial.
                due.status = paid.paidPaise == 0  ? QStringLiteral("Unpaid")
                             : balance <= 0       ? QStringLiteral("Paid")
                             : paid.paidPaise > 0 ? QStringLiteral("Partial")
                                                  : QStringLiteral("Unpaid");
                due.academicYearId = academicYearId;
                due.createdAt = master.createdAt;
                due.updatedAt = master.updatedAt;
                dues.append(std::move(due));
            });
        }
        // Makes the read fail for a caller without the out-list, with the error details joined by
        // semicolons.
        if (!unreadable && !unreadableHere.isEmpty())
            throwRecordError(unreadableMastersText(unreadableHere), details.join(QStringLiteral("; ")));
        return dues;
    });
    // The out-list is written only on success, so a failed read leaves the caller's list
    // untouched.
    if (read && unreadable)
        *unreadable = std::move(unreadableHere);
    return read;
}

// A failure gives an empty list, which looks the same as a student with no dues.
Rows FeesProvider::getStudentFeesDetails(qint64 studentId, qint64 academicYearId)
{
    return readStudentFeesDetails(studentId, academicYearId).valueOr({});
}

}  // namespace tessivo
