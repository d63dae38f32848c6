#pragma once

#include "core/utils/category_amounts.h"
#include "core/utils/result.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The due-fees report and what a student owes, on the database alone: a few statements, merged
// in memory, none per row or category. They throw on a failure (DbError, RecordError), except
// dueFeesTotal, which answers a Result.
namespace tessivo {

class DatabaseHelper;

// What a student has paid towards one category of one fee master, in whole paise.
struct CategoryTotals {
    qint64 paidPaise = 0;
    qint64 discountPaise = 0;
    qint64 finePaise = 0;
};

// The amount still due: amount + fines − paid − discounts, in paise, not limited at 0.
qint64 unclampedBalancePaise(double amount, const CategoryTotals& totals);

// The sums of the payments per student, fee master and category (read from the stored receipt
// number), each payment counted only in its fee master's own academic year. One query; each
// payment is rounded to the paisa before it is added.
class PaymentTotals {
public:
    // Of the masters of one academic year or of all, and of one student or of all.
    static PaymentTotals read(DatabaseHelper& db, std::optional<qint64> academicYearId,
                              std::optional<qint64> studentId);
    // Nothing paid when no payment of that student, master and category is stored.
    CategoryTotals of(qint64 studentId, qint64 feesMasterId, qint64 categoryId) const;

private:
    struct Key {
        qint64 studentId;
        qint64 feesMasterId;
        qint64 categoryId;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed)
        {
            return qHashMulti(seed, key.studentId, key.feesMasterId, key.categoryId);
        }
    };
    QHash<Key, CategoryTotals> m_totals;
};

// The dues rule: a student owes, on a fee master assigned to the class of the student's active
// admission in the master's own year, each category of the master's amounts, in their order:
// its amount less what was paid towards it in that year. `visit` gets each category with its
// amount, what was paid and the balance (unclampedBalancePaise).
template <class Visit>
void forEachCategoryDue(const CategoryAmounts& amounts, const PaymentTotals& totals, qint64 studentId,
                        qint64 feesMasterId, Visit&& visit)
{
    for (const auto& [categoryId, amount] : amounts) {
        const CategoryTotals paid = totals.of(studentId, feesMasterId, categoryId);
        visit(categoryId, amount, paid, unclampedBalancePaise(amount, paid));
    }
}

// One student with one fee master assigned to the class of the student's active admission.
struct StudentMaster {
    qint64 studentId = 0;
    QString firstName;
    QString lastName;
    QString className;
    QString sectionName;
    qint64 feesMasterId = 0;
    QString feesTypeName;
    qint64 academicYearId = 0;
    QString academicYearName;
};

// One student, fee master and category of the due-fees report.
struct DueEntry {
    StudentMaster owner;
    qint64 categoryId = 0;
    double amount = 0.0;
    CategoryTotals totals;
    qint64 balancePaise = 0;  // above 0
    QString categoryName;     // left empty here: the fee store names it from its categories
};

struct DueReportFilter {
    std::optional<qint64> academicYearId;
    QString className;     // empty: every class
    QString feesTypeName;  // empty: every fee type
};

// The dues that can be collected: every student with an active admission, each fee master of
// the admission's own academic year assigned to the admission's class, each category of the
// master in its order, kept when the balance is above 0; by first name, last name and fee type
// name. Fails naming each master whose dues it would count and whose category amounts cannot be
// read (unreadableMasterText): left out, its dues would read as paid.
QList<DueEntry> readDueEntries(DatabaseHelper& db, const DueReportFilter& filter);

// The total balance of the due-fees report of one academic year; with no year, over all
// years. Fails when a master whose dues it would count cannot be read. Writes no console line
// of its own: the caller reports it. The Result form answers the failure's words alone; the
// other throws, so that a caller's console line keeps the parser's text.
double readDueFeesTotal(DatabaseHelper& db, std::optional<qint64> academicYearId);
Result<double> dueFeesTotal(DatabaseHelper& db, std::optional<qint64> academicYearId);

// What the user is told of a fee master whose stored amounts cannot be read, so that its dues
// are never left out without a word: Fees master "Tuition" cannot be read: <why>.
QString unreadableMasterText(const QString& name, const QString& reason);
// Several of them told at once, one line each: a bar that names one would hide the others.
QString unreadableMastersText(const QStringList& each);

}  // namespace tessivo

Q_DECLARE_TYPEINFO(tessivo::StudentMaster, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tessivo::DueEntry, Q_RELOCATABLE_TYPE);
