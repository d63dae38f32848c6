/*
 * Maps a fees_collections Row to a FeesCollection and back to Values. Ids must be stored integers,
 * amounts go through storedNumber, and dates must be iso_time text. Any value of the wrong kind
 * throws a RecordError naming its column, so a damaged row stops the load instead of showing as
 * zero. toMap writes the columns in the order fromMap reads them.
 */
#include "core/models/fees_collection.h"

#include "core/models/record_fields.h"

namespace tessivo {

namespace {

const QString kId = QStringLiteral("id");
const QString kStudentId = QStringLiteral("student_id");
const QString kFeesMasterId = QStringLiteral("fees_master_id");
const QString kTotalAmount = QStringLiteral("total_amount");
const QString kPaidAmount = QStringLiteral("paid_amount");
const QString kDiscountAmount = QStringLiteral("discount_amount");
const QString kFineAmount = QStringLiteral("fine_amount");
const QString kBalanceAmount = QStringLiteral("balance_amount");
const QString kPaymentDate = QStringLiteral("payment_date");
const QString kReceiptNo = QStringLiteral("receipt_no");
const QString kAcademicYearId = QStringLiteral("academic_year_id");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");

}  // namespace

using namespace record_fields;

FeesCollection FeesCollection::fromMap(const Row& row)
{
    FeesCollection payment;
    payment.id = optionalInt(row, kId);
    payment.studentId = requiredInt(row, kStudentId);
    payment.feesMasterId = requiredInt(row, kFeesMasterId);
    // Total, paid and balance must be present; a NULL or missing value throws "has no value", and
    // an amount stored as text is read only when SQLite would read all of it as a number, e.g.
    // "1000" but not "1,000".
    payment.totalAmount = requiredNumber(row, kTotalAmount);
    payment.paidAmount = requiredNumber(row, kPaidAmount);
    // Discount and fine may be NULL and then count as 0, so a row written without them still
    // loads; a present but unreadable value still throws.
    payment.discountAmount = optionalNumber(row, kDiscountAmount).value_or(0.0);
    payment.fineAmount = optionalNumber(row, kFineAmount).value_or(0.0);
    payment.balanceAmount = requiredNumber(row, kBalanceAmount);
    payment.paymentDate = requiredDate(row, kPaymentDate);
    payment.receiptNo = requiredText(row, kReceiptNo);
    // The academic year is required, so a payment never loads without one.
    payment.academicYearId = requiredInt(row, kAcademicYearId);
    payment.createdAt = requiredDate(row, kCreatedAt);
    payment.updatedAt = requiredDate(row, kUpdatedAt);
    return payment;
}

Values FeesCollection::toMap() const
{
    // Amounts are written as plain doubles, not as text, so on the next read they pass through
    // storedNumber unchanged.
    return {{kId, value(id)},
            {kStudentId, studentId},
            {kFeesMasterId, feesMasterId},
            {kTotalAmount, totalAmount},
            {kPaidAmount, paidAmount},
            {kDiscountAmount, discountAmount},
            {kFineAmount, fineAmount},
            {kBalanceAmount, balanceAmount},
            {kPaymentDate, dateValue(paymentDate)},
            {kReceiptNo, receiptNo},
            {kAcademicYearId, academicYearId},
            {kCreatedAt, dateValue(createdAt)},
            {kUpdatedAt, dateValue(updatedAt)}};
}

}  // namespace tessivo
