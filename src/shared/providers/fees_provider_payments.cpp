/*
 * Stores fee payments in the fees_collections table, one row per category under a receipt number,
 * and reads them back for reports, receipts and payment histories. The stored form of a receipt
 * number adds a category suffix, so finding a receipt's rows means parsing each stored number and
 * comparing it with the rebuilt form, not trusting a text prefix. New numbers come from
 * readNextReceiptNumber. storeReceipt writes all category payments of a receipt in one transaction
 * after checking that the number is unused. Every successful write or delete also updates the
 * cached m_feesCollections list and emits changed(). The read methods return Results, while the
 * get, generate and bool methods reduce failures to empty values or false.
 */
#include "shared/providers/fees_provider.h"

#include "core/database/database_helper.h"
#include "core/models/record_fields.h"
#include "core/platform/clock.h"
#include "core/utils/iso_time.h"
#include "core/utils/money.h"
#include "core/utils/receipt_number.h"
#include "shared/providers/fees_provider_support.h"
#include "shared/providers/fees_report_queries.h"
#include "shared/providers/record_list.h"
#include "shared/providers/store_failure.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

// The fee store's receipt numbers and payments.

namespace tessivo {

using namespace fees_store;
using store_failure::followedByReason;
using store_failure::attempt;

namespace {

const QString kCollectionsTable = QStringLiteral("fees_collections");

// Passes the rows through requireNumbers over the payment amount columns before handing them back;
// every payment list returned below goes through it.
Rows withNumberAmounts(Rows rows)
{
    requireNumbers(rows, paymentAmountColumns());
    return rows;
}

// The shortest text that reads back as the same double, with ".0" for whole numbers (500.0).
QString amountText(double amount)
{
    return QString::fromStdString(nlohmann::json(amount).dump());
}

// Uses the aliases s, c, sec, ft and fm, which the FROM text appended after it must define;
// fm.category_amounts goes out with each payment row.
const char* const kDetailsSelectSql =
    "SELECT fc.*, s.first_name, s.last_name, s.guardian_name, c.name AS class_name, sec.name AS section_name,"
    " ft.name AS fees_type_name, fm.category_amounts";
// Of payments stored at the same moment, the last written first.
const char* const kNewestPaymentFirstSql = " ORDER BY fc.payment_date DESC, fc.created_at DESC, fc.id DESC";

// A payment of the receipt: exactly the receipt number, "_CAT" and a category id, so that
// RCP001 does not take RCP0010's rows nor RCP001_CAT02.
bool isPaymentOfReceipt(const QString& storedNo, const QString& receiptNo)
{
    // Parses the category id out of the stored number, rebuilds the stored form from receiptNo and
    // that id, and requires an exact match; a stored number with no category id never matches.
    const auto categoryId = receipt_number::categoryId(storedNo);
    return categoryId && storedNo == receipt_number::stored(receiptNo, *categoryId);
}

// Whether any student's payment already carries the receipt number. The candidates share the
// number part of receiptNo + "_CAT", which every stored form of the receipt has, and are found
// through the receipt-number index rather than by reading every payment.
bool receiptNumberUsed(DatabaseHelper& db, const QString& receiptNo)
{
    // The ordering key is an SQL expression over receipt_no. Putting ?1 in place of the column
    // name gives the same expression over the bound text, and because ?1 names the first
    // parameter, one bound value serves both of its uses.
    const QString key = QString::fromLatin1(receipt_number::kNumberOrderKeySql);
    QString keyOfGiven = key;
    keyOfGiven.replace(QStringLiteral("receipt_no"), QStringLiteral("?1"));
    // Equal length and equal key narrow the candidates in SQL; the exact receipt check is then
    // done in code on each one.
    const Rows candidates = db.rawQuery(QStringLiteral("SELECT receipt_no FROM fees_collections"
                                                       " WHERE length(%1) = length(%2) AND %1 = %2")
                                            .arg(key, keyOfGiven),
                                        {receiptNo + QStringLiteral("_CAT")});
    return std::any_of(candidates.cbegin(), candidates.cend(), [&](const Row& row) {
        return isPaymentOfReceipt(row.value(QStringLiteral("receipt_no")).toString(), receiptNo);
    });
}

// Logs the stored receipt number, which carries the category suffix, not the bare receipt number.
void logCollected(const CategoryPayment& payment, const QString& storedReceiptNo)
{
    qInfo().noquote() << QStringLiteral("Category fee collected: Category %1, Amount ₹%2, Receipt: %3")
                             .arg(QString::number(payment.categoryId), amountText(payment.paid), storedReceiptNo);
}

}  // namespace

Result<QString> FeesProvider::readNextReceiptNumber()
{
    return attempt("Error generating receipt number: ", [&] {
        // Candidates come highest number first by the indexed key; the parser has the last word,
        // so a stored number that does not parse is passed over.
        const QString key = QString::fromLatin1(receipt_number::kNumberOrderKeySql);
        // Longer keys come first, then higher keys of the same length, so for digit keys 100 ranks
        // above 99 even though it sorts lower as text.
        const QString statement = QStringLiteral("SELECT receipt_no FROM fees_collections ORDER BY length(%1) DESC, %1 DESC"
                                                 " LIMIT ? OFFSET ?")
                                      .arg(key);
        // Reading 64 at a time means a run of unparsable numbers at the top costs further batches
        // rather than a failure.
        constexpr qint64 kBatch = 64;
        for (qint64 offset = 0;; offset += kBatch) {
            const Rows rows = m_db.rawQuery(statement, {kBatch, offset});
            for (const Row& row : rows) {
                const auto number = receipt_number::number(row.value(QStringLiteral("receipt_no")).toString());
                // The largest 64-bit number has no successor: it is passed over like any
                // other number that cannot be read, rather than wrap around.
                if (!number || *number == std::numeric_limits<qint64>::max())
                    continue;
                // The highest parsable number plus one: if the top parsable stored number is 41,
                // the result is format(42).
                return receipt_number::format(*number + 1);
            }
            // A short batch means the table ran out with no parsable number, an empty table
            // included, so numbering starts at 1.
            if (rows.size() < kBatch)
                return receipt_number::format(1);
        }
    });
}

QString FeesProvider::generateReceiptNumber()
{
    // An empty text stands for failure.
    return readNextReceiptNumber().valueOr(QString());
}

// Builds an unsaved payment record; every timestamp is the given moment, and the stored receipt
// number carries the payment's category.
FeesCollection FeesProvider::newPayment(qint64 academicYearId, qint64 studentId, const QString& receiptNo,
                                        const CategoryPayment& payment, const QDateTime& at) const
{
    // A NaN amount would store a balance of -9.22e16.
    if (!money::allFinite({payment.totalAmount, payment.discount, payment.fine, payment.paid})) {
        // Non-finite amounts are refused here, with the category named in the failure text.
        store_failure::fail(store_failure::invalidNumbersText() +
                            QStringLiteral(" (category %1)").arg(payment.categoryId));
    }
    FeesCollection record;
    record.studentId = studentId;
    record.feesMasterId = payment.feesMasterId;
    record.academicYearId = academicYearId;
    record.totalAmount = payment.totalAmount;
    record.paidAmount = payment.paid;
    record.discountAmount = payment.discount;
    record.fineAmount = payment.fine;
    // Exact to the paisa, so a category paid off in parts leaves a stored balance of 0.
    record.balanceAmount = money::fromPaise(unclampedBalancePaise(
        payment.totalAmount,
        {money::toPaise(payment.paid), money::toPaise(payment.discount), money::toPaise(payment.fine)}));
    // A receipt paying categories 2 and 5, for example, stores two numbers, one per category, both
    // built from the same receipt number.
    record.receiptNo = receipt_number::stored(receiptNo, payment.categoryId);
    record.paymentDate = at;
    record.createdAt = at;
    record.updatedAt = at;
    return record;
}

// Writes one category payment under receiptNo and reads the clock for this call alone; unlike
// storeReceipt, it does not check whether the number is already used.
bool FeesProvider::collectCategoryFees(qint64 academicYearId, qint64 categoryId, qint64 feesMasterId,
                                       const QString& receiptNo, qint64 studentId, double totalAmount,
                                       double discount, double fine, double paid)
{
    const CategoryPayment payment{categoryId, feesMasterId, totalAmount, discount, fine, paid};
    const Result<FeesCollection> stored = attempt(QStringLiteral("Error collecting category fees: "), [&] {
        FeesCollection record = newPayment(academicYearId, studentId, receiptNo, payment, m_clock.now());
        record.id = m_db.insert(kCollectionsTable, record.toMap());
        return record;
    });
    if (!stored)
        return false;
    // The cache is updated only after the insert succeeds, and the new payment goes to its front.
    m_feesCollections.prepend(stored.value());
    logCollected(payment, stored.value().receiptNo);
    emit changed();
    return true;
}

bool FeesProvider::collectReceiptFees(const QString& receiptNo, qint64 studentId, qint64 academicYearId,
                                      const QList<CategoryPayment>& payments)
{
    // Returns false both when the number is already used and when the write fails.
    return storeReceipt(receiptNo, studentId, academicYearId, payments).isOk();
}

Result<QString> FeesProvider::collectNewReceipt(qint64 studentId, qint64 academicYearId,
                                                const QList<CategoryPayment>& payments)
{
    // The number is read outside storeReceipt's transaction; if another writer takes it in
    // between, storeReceipt finds it used and this call fails instead of merging the two receipts.
    const Result<QString> receiptNo = readNextReceiptNumber();
    if (!receiptNo) {
        // A number guessed without the stored ones could be one already given.
        const QString reason = QStringLiteral("could not read the receipt numbers: ") + receiptNo.error();
        store_failure::warn(QStringLiteral("Error collecting fees: ") + reason);
        return Result<QString>::failure(reason);
    }
    const Result<void> stored = storeReceipt(receiptNo.value(), studentId, academicYearId, payments);
    if (!stored)
        return Result<QString>::failure(stored.error());
    return receiptNo;
}

Result<void> FeesProvider::storeReceipt(const QString& receiptNo, qint64 studentId, qint64 academicYearId,
                                        const QList<CategoryPayment>& payments)
{
    const QString failure = QStringLiteral("Error collecting receipt fees: ");
    // An empty receipt is refused before any database work, so no transaction is opened for it.
    if (payments.isEmpty()) {
        const QString reason = QStringLiteral("no category payment to store");
        store_failure::warn(failure + reason);
        return Result<void>::failure(reason);
    }
    // None when the receipt number is taken already.
    const Result<std::optional<QList<FeesCollection>>> stored = attempt(failure, [&] {
        return m_db.transaction([&](DatabaseHelper& db) -> std::optional<QList<FeesCollection>> {
            // Checked inside the write lock, so no other writer can take the number between the
            // check and the inserts: a receipt is never merged with another.
            if (receiptNumberUsed(db, receiptNo))
                return std::nullopt;
            // One reading of the clock for the whole receipt, so that a receipt taken at
            // midnight or at a month's end falls into one day's and one month's reports.
            const QDateTime at = m_clock.now();
            QList<FeesCollection> records;
            // Records are appended in the order of the payments, which the logging loop below
            // relies on to pair each record with its payment.
            for (const CategoryPayment& payment : payments) {
                FeesCollection record = newPayment(academicYearId, studentId, receiptNo, payment, at);
                record.id = db.insert(kCollectionsTable, record.toMap());
                records.append(record);
            }
            return records;
        });
    });
    if (!stored)
        return Result<void>::failure(stored.error());
    if (!stored.value()) {
        const QString reason = QStringLiteral("receipt number %1 is already used").arg(receiptNo);
        store_failure::warn(QStringLiteral("Error collecting fees: ") + reason);
        return Result<void>::failure(reason);
    }
    const QList<FeesCollection>& records = *stored.value();
    // Each record is prepended in turn, so the receipt's last category payment ends up first in
    // the cache; index i pairs a record with the payment it came from.
    for (qsizetype i = 0; i < records.size(); ++i) {
        m_feesCollections.prepend(records.at(i));
        logCollected(payments.at(i), records.at(i).receiptNo);
    }
    emit changed();
    return Result<void>::ok();
}

Result<Rows> FeesProvider::readCategoryPaymentHistory(qint64 studentId, qint64 feesMasterId, qint64 categoryId,
                                                      qint64 academicYearId)
{
    return attempt(QStringLiteral("Error getting category payment history: "), [&] {
        // The stored number must end in exactly "_CAT" and the id: category 1 is not 11 or 21.
        const QString suffix = receipt_number::categorySuffix(categoryId);
        return withNumberAmounts(
            m_db.rawQuery(sql("SELECT fc.*, fm.category_amounts, ft.name AS fees_type_name"
                              " FROM fees_collections AS fc"
                              " JOIN fees_master AS fm ON fc.fees_master_id = fm.id"
                              " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
                              " WHERE fc.student_id = ? AND fc.fees_master_id = ? AND fc.academic_year_id = ?"
                              " AND substr(fc.receipt_no, -length(?)) = ?"
                              " ORDER BY fc.payment_date DESC"),
                          {studentId, feesMasterId, academicYearId, suffix, suffix}));
    });
}

Rows FeesProvider::getCategoryPaymentHistory(qint64 studentId, qint64 feesMasterId, qint64 categoryId,
                                             qint64 academicYearId)
{
    return readCategoryPaymentHistory(studentId, feesMasterId, categoryId, academicYearId).valueOr({});
}

Result<void> FeesProvider::tryDeletePaymentRecord(qint64 paymentId)
{
    const Result<void> deleted = attempt(
        QStringLiteral("Error deleting payment record: "),
        [&]() -> Result<void> {
            // Looked up first so that a missing id gives its own failure rather than a delete that
            // removes nothing.
            if (m_db.query(kCollectionsTable, matching(kIdIs, {paymentId})).isEmpty())
                return Result<void>::failure(QStringLiteral("Payment record not found"));
            m_db.remove(kCollectionsTable, kIdIs, {paymentId});
            return Result<void>::ok();
        },
        followedByReason(QStringLiteral("Failed to delete payment record")));
    if (!deleted)
        return deleted;
    // The cache and listeners are touched only after the row is gone from the database.
    record_list::removeId(m_feesCollections, paymentId);
    qInfo().noquote() << QStringLiteral("Payment record deleted successfully: ID %1").arg(paymentId);
    emit changed();
    return deleted;
}

bool FeesProvider::deletePaymentRecord(qint64 paymentId)
{
    return keptInLastError(tryDeletePaymentRecord(paymentId));
}

Result<bool> FeesProvider::readStudentCollectedFeesForCurrentClass(qint64 studentId)
{
    // Counts the student's payments on any fee master assigned to the class of an active
    // admission, in any academic year, since no year is filtered. The joins may count a payment
    // more than once, but only whether the count is above zero matters.
    return attempt(QStringLiteral("Error checking student fees collection status: "), [&] {
        const Rows rows = m_db.rawQuery(
            sql("SELECT COUNT(*) as count FROM fees_collections AS fc"
                " JOIN fees_master AS fm ON fc.fees_master_id = fm.id"
                " JOIN fees_assignments AS fa ON fm.id = fa.fees_master_id"
                " JOIN student_admissions AS sa ON fa.class_id = sa.class_id AND sa.student_id = ? AND sa.is_active = 1"
                " WHERE fc.student_id = ?"),
            {studentId, studentId});
        // Getting no row back gives false rather than a failure.
        return !rows.isEmpty() && record_fields::requiredInt(rows.first(), QStringLiteral("count")) > 0;
    });
}

bool FeesProvider::hasStudentCollectedFeesForCurrentClass(qint64 studentId)
{
    return readStudentCollectedFeesForCurrentClass(studentId).valueOr(false);
}

Rows FeesProvider::getFeesCollectionsWithDetails(const FeesCollectionFilter& filter)
{
    return attempt(QStringLiteral("Error getting fees collections with details: "), [&] {
        // Conditions and their arguments are appended in pairs, so the placeholders and bound
        // values stay in the same order; with no filter set, every payment is returned.
        QStringList conditions;
        QVariantList args;
        if (filter.academicYearId) {
            conditions << QStringLiteral("fc.academic_year_id = ?");
            args << *filter.academicYearId;
        }
        if (filter.startDate) {
            conditions << QStringLiteral("fc.payment_date >= ?");
            // Dates are bound as ISO text, so the comparison on payment_date is textual and
            // depends on stored dates using the same format.
            args << iso_time::format(*filter.startDate);
        }
        if (filter.endDate) {
            conditions << QStringLiteral("fc.payment_date <= ?");
            args << iso_time::format(*filter.endDate);
        }
        if (filter.classId) {
            // sa is the admission alias defined by the appended FROM text.
            conditions << QStringLiteral("sa.class_id = ?");
            args << *filter.classId;
        }
        const QString where =
            conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        return withNumberAmounts(
            m_db.rawQuery(sql(kDetailsSelectSql) + sql(kPaymentListFromSql) + where + sql(kNewestPaymentFirstSql), args));
    }).valueOr({});
}

Result<Rows> FeesProvider::readPaymentsOfReceipt(const QString& receiptNo, qint64 studentId)
{
    return attempt(QStringLiteral("Error getting payments of receipt: "), [&] {
        // The SQL prefix match on the receipt plus "_CAT" narrows the rows cheaply; the removeIf
        // below then drops any whose stored number does not rebuild exactly from this receipt and
        // its category id.
        const QString prefix = receiptNo + QStringLiteral("_CAT");
        Rows rows = m_db.rawQuery(sql(kDetailsSelectSql) + sql(kPaymentListFromSql) +
                                      sql(" WHERE fc.student_id = ? AND substr(fc.receipt_no, 1, length(?)) = ?") +
                                      sql(kNewestPaymentFirstSql),
                                  {studentId, prefix, prefix});
        rows.removeIf([&](const Row& row) {
            return !isPaymentOfReceipt(row.value(QStringLiteral("receipt_no")).toString(), receiptNo);
        });
        return withNumberAmounts(std::move(rows));
    });
}

Rows FeesProvider::getPaymentsOfReceipt(const QString& receiptNo, qint64 studentId)
{
    return readPaymentsOfReceipt(receiptNo, studentId).valueOr({});
}

}  // namespace tessivo
