/*
 * Converts fee payments between three forms: the FeesCollection record, FeesCollectionEntry with
 * its times held as milliseconds, and database rows. fromRecord and toRecord copy field by field,
 * converting the dates through wall_time. read takes a row selected with kSelectColumns and checks
 * each column in turn. It throws RecordError naming the first column that is missing or of the
 * wrong kind. Columns are addressed by position, so the Column enum, kColumnNames and
 * kSelectColumns must list the columns in the same order.
 */
#include "shared/providers/fees_collection_entry.h"

#include "core/database/database_helper.h"
#include "core/utils/wall_time.h"

namespace tessivo {

namespace {

// Each value is the column's position in kSelectColumns and its index into kColumnNames.
enum Column {
    kId,
    kStudentId,
    kFeesMasterId,
    kTotalAmount,
    kPaidAmount,
    kDiscountAmount,
    kFineAmount,
    kBalanceAmount,
    kPaymentDate,
    kReceiptNo,
    kAcademicYearId,
    kCreatedAt,
    kUpdatedAt,
};

const char* const kColumnNames[] = {"id",           "student_id",     "fees_master_id", "total_amount", "paid_amount",
                                    "discount_amount", "fine_amount", "balance_amount", "payment_date", "receipt_no",
                                    "academic_year_id", "created_at", "updated_at"};

[[noreturn]] void fail(Column column, const char* what)
{
    // Produces messages such as "Column paid_amount has no value".
    throw RecordError(QStringLiteral("Column %1 %2").arg(QLatin1String(kColumnNames[column]), QLatin1String(what)));
}

// Only a stored integer is accepted; text such as "3", or any other kind, fails with the column's
// name.
qint64 requiredInt(const RowCursor& row, Column column)
{
    switch (row.kind(column)) {
    case RowCursor::Kind::Integer:
        return row.integer(column);
    case RowCursor::Kind::Null:
        fail(column, "has no value");
    default:
        fail(column, "holds a value that is not an integer");
    }
}

std::optional<double> optionalNumber(const RowCursor& row, Column column)
{
    // A present amount is checked by heldAmount under its column name; a missing one returns none
    // with no check.
    const std::optional<double> amount = row.number(column);
    if (amount)
        heldAmount(*amount, kColumnNames[column]);
    return amount;
}

// A missing amount fails as "has no value"; a present one has already passed heldAmount.
double requiredNumber(const RowCursor& row, Column column)
{
    const auto number = optionalNumber(row, column);
    if (!number)
        fail(column, "has no value");
    return *number;
}

void requireText(const RowCursor& row, Column column)
{
    // Null is tested first, so an empty column reports "has no value" rather than "not text".
    if (row.kind(column) == RowCursor::Kind::Null)
        fail(column, "has no value");
    if (row.kind(column) != RowCursor::Kind::Text)
        fail(column, "holds a value that is not text");
}

qint64 requiredDate(const RowCursor& row, Column column)
{
    // A date must be stored as text. A stored integer fails as not text, and text that
    // fromStoredText cannot parse fails as not a date.
    requireText(row, column);
    const auto ms = wall_time::fromStoredText(row.utf8(column));
    if (!ms)
        fail(column, "holds a text that is not a date");
    return *ms;
}

}  // namespace

// Same order as the Column enum, because read looks columns up by position.
const char* const FeesCollectionEntry::kSelectColumns =
    "id, student_id, fees_master_id, total_amount, paid_amount, discount_amount, fine_amount, balance_amount, "
    "payment_date, receipt_no, academic_year_id, created_at, updated_at";

FeesCollectionEntry FeesCollectionEntry::fromRecord(const FeesCollection& payment)
{
    FeesCollectionEntry entry;
    // A record without an id becomes 0 here.
    entry.id = payment.id.value_or(0);
    entry.studentId = payment.studentId;
    entry.feesMasterId = payment.feesMasterId;
    entry.academicYearId = payment.academicYearId;
    entry.totalAmount = payment.totalAmount;
    entry.paidAmount = payment.paidAmount;
    entry.discountAmount = payment.discountAmount;
    entry.fineAmount = payment.fineAmount;
    entry.balanceAmount = payment.balanceAmount;
    entry.paymentDateMs = wall_time::fromDateTime(payment.paymentDate);
    entry.createdAtMs = wall_time::fromDateTime(payment.createdAt);
    entry.updatedAtMs = wall_time::fromDateTime(payment.updatedAt);
    entry.receiptNo = payment.receiptNo;
    return entry;
}

FeesCollection FeesCollectionEntry::toRecord() const
{
    FeesCollection payment;
    // The id is always set, so an entry made from a record without an id comes back with id 0.
    payment.id = id;
    payment.studentId = studentId;
    payment.feesMasterId = feesMasterId;
    payment.academicYearId = academicYearId;
    payment.totalAmount = totalAmount;
    payment.paidAmount = paidAmount;
    payment.discountAmount = discountAmount;
    payment.fineAmount = fineAmount;
    payment.balanceAmount = balanceAmount;
    payment.paymentDate = wall_time::toDateTime(paymentDateMs);
    payment.createdAt = wall_time::toDateTime(createdAtMs);
    payment.updatedAt = wall_time::toDateTime(updatedAtMs);
    payment.receiptNo = receiptNo;
    return payment;
}

// Columns are checked in this order, and the first bad one throws. Discount and fine may be
// missing and then count as 0; every other column is required. receipt_no must be text, which may
// be empty.
FeesCollectionEntry FeesCollectionEntry::read(const RowCursor& row)
{
    FeesCollectionEntry entry;
    entry.id = requiredInt(row, kId);
    entry.studentId = requiredInt(row, kStudentId);
    entry.feesMasterId = requiredInt(row, kFeesMasterId);
    entry.totalAmount = requiredNumber(row, kTotalAmount);
    entry.paidAmount = requiredNumber(row, kPaidAmount);
    entry.discountAmount = optionalNumber(row, kDiscountAmount).value_or(0.0);
    entry.fineAmount = optionalNumber(row, kFineAmount).value_or(0.0);
    entry.balanceAmount = requiredNumber(row, kBalanceAmount);
    entry.paymentDateMs = requiredDate(row, kPaymentDate);
    requireText(row, kReceiptNo);
    entry.receiptNo = row.text(kReceiptNo);
    entry.academicYearId = requiredInt(row, kAcademicYearId);
    entry.createdAtMs = requiredDate(row, kCreatedAt);
    entry.updatedAtMs = requiredDate(row, kUpdatedAt);
    return entry;
}

}  // namespace tessivo
