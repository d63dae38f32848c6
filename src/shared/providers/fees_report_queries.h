#pragma once

#include "core/database/values.h"
#include "core/utils/date_range.h"
#include "core/utils/result.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The fee queries that scale with the payments, on the database alone. Each reads what it
// needs in a few statements and merges in memory; none runs a query per row or category.
// They throw on a failure (DbError, RecordError), except dueFeesTotal, which answers a Result.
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
// name. A master whose category amounts cannot be read is skipped with a console line: for each
// student "Error processing category amounts for student ..." (the report), or once for the
// master "Error processing category amounts of fees master ..." (a total).
enum class UnreadableMasterLines { PerStudent, PerMaster };
QList<DueEntry> readDueEntries(DatabaseHelper& db, const DueReportFilter& filter,
                               UnreadableMasterLines lines = UnreadableMasterLines::PerStudent);

// The total balance of the due-fees report of one academic year; with no year, over all
// years. Writes no console line of its own on failure: the caller reports it.
Result<double> dueFeesTotal(DatabaseHelper& db, std::optional<qint64> academicYearId);

// The FROM clause of the payment lists: each payment with its student, the class and section
// of the student's active admission (fc, s, sa, c, sec), its fee master (fm) and fee type (ft).
// A payment of a student without an active admission is not listed.
extern const char* const kPaymentListFromSql;

// The payment dates a list covers: from (inclusive) up to until (exclusive), stored texts
// compared as text. An absent end is open.
struct PaymentDateBounds {
    std::optional<QString> from;
    std::optional<QString> until;

    PaymentDateBounds() = default;
    PaymentDateBounds(const StoredDateRange& range) : from(range.from), until(range.until) {}
    PaymentDateBounds(std::optional<QString> first, std::optional<QString> end)
        : from(std::move(first)), until(std::move(end))
    {
    }
};

// Conditions of the collection lists; each applies only when given.
struct CollectionListQuery {
    PaymentDateBounds range = {};
    std::optional<qint64> academicYearId = std::nullopt;  // the fee master's year (fm.academic_year_id)
    std::optional<qint64> classId = std::nullopt;         // of the student's active admission
    std::optional<qint64> feesTypeId = std::nullopt;
    std::optional<QString> feesTypeName = std::nullopt;  // "all" does not filter
    bool withPaymentDay = false;                         // the Rows form only
    std::optional<qint64> paymentYearId = std::nullopt;  // the payment's own year (fc.academic_year_id)
};

// The payments of the range, newest payment first (equal times: newest id first), with the
// student, class, section, fee type and category amounts (and payment_day when asked);
// category_name is left to the caller.
Rows readCollectionList(DatabaseHelper& db, const CollectionListQuery& query);

// One payment of a collection list, compact: a list of a month holds thousands, and the names
// repeated over them share one string each. The fee collection history and the report pages
// read these rather than Rows.
struct CollectionLine {
    qint64 id = 0;
    qint64 studentId = 0;
    qint64 feesMasterId = 0;
    qint64 academicYearId = 0;  // the payment's own
    QString studentFirstName;
    QString studentLastName;
    QString guardianName;
    QString className;  // of the student's active admission
    QString sectionName;
    QString feesTypeName;
    QString categoryName;     // left empty here: the fee store names it from its categories
    QString receiptNo;        // as stored, with its "_CAT" part
    QString paymentDate;      // as stored
    QString categoryAmounts;  // the fee master's, as stored
    std::optional<qint64> paymentWallMs;  // absent when the stored date does not read
    double paidAmount = 0.0;
    double discountAmount = 0.0;  // a stored NULL reads 0
    double fineAmount = 0.0;
};

// The payments readCollectionList gives, with the same conditions and in the same order, as
// lines.
QList<CollectionLine> readCollectionLines(DatabaseHelper& db, const CollectionListQuery& query);

// The lines readCollectionLines gives, read as a view needs them: the order and the count of
// every line at once from the payments' keys, the lines themselves a chunk at a time. A copy
// shares what was read; the chunks are read afresh each time.
class CollectionLinePages {
public:
    // No lines.
    CollectionLinePages();
    static CollectionLinePages read(DatabaseHelper& db, const CollectionListQuery& query);

    qsizetype size() const;
    // The lines from `first`, at most `count` of them; category_name is left to the caller.
    QList<CollectionLine> lines(DatabaseHelper& db, qsizetype first, qsizetype count) const;

private:
    struct Data;
    std::shared_ptr<const Data> m_data;
};

// total_receipts, total_collected, average_collection, class_wise and fee_type_wise of the
// payments in the range.
Row readCollectionSummary(DatabaseHelper& db, const StoredDateRange& range);

// The lines of `query` and the summary of every payment of its range (its other conditions
// narrow the lines only), from one read of the range's payments. The query must not ask for
// the payment's own year.
struct CollectionReport {
    QList<CollectionLine> lines;
    Row summary;
};
CollectionReport readCollectionReport(DatabaseHelper& db, const CollectionListQuery& query);
// The summary of a month without payments (and of a failed read).
Row emptyCollectionSummary();

}  // namespace tessivo

Q_DECLARE_TYPEINFO(tessivo::StudentMaster, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tessivo::DueEntry, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tessivo::CollectionLine, Q_RELOCATABLE_TYPE);
