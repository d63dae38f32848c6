/*
 * Maps a payroll Row to a Payroll and back to Values. Salary amounts go through storedNumber.
 * Allowances, deductions, the payment date and the status may be NULL and then take a default,
 * while the other columns are required and throw a RecordError naming the column. toMap writes
 * each column in read order.
 */
#include "core/models/payroll.h"

#include "core/models/record_fields.h"

namespace tessivo {

namespace {

const QString kId = QStringLiteral("id");
const QString kStaffId = QStringLiteral("staff_id");
const QString kMonth = QStringLiteral("month");
const QString kYear = QStringLiteral("year");
const QString kBasicSalary = QStringLiteral("basic_salary");
const QString kAllowances = QStringLiteral("allowances");
const QString kDeductions = QStringLiteral("deductions");
const QString kNetSalary = QStringLiteral("net_salary");
const QString kPaymentDate = QStringLiteral("payment_date");
const QString kStatus = QStringLiteral("status");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");

}  // namespace

using namespace record_fields;

Payroll Payroll::fromMap(const Row& row)
{
    Payroll payroll;
    payroll.id = optionalInt(row, kId);
    payroll.staffId = requiredInt(row, kStaffId);
    // Month and year are read as any whole number; the range 1 to 12 is not checked here, so 13
    // loads as stored.
    payroll.month = requiredInt(row, kMonth);
    payroll.year = requiredInt(row, kYear);
    payroll.basicSalary = requiredNumber(row, kBasicSalary);
    payroll.allowances = optionalNumber(row, kAllowances).value_or(0.0);
    payroll.deductions = optionalNumber(row, kDeductions).value_or(0.0);
    payroll.netSalary = requiredNumber(row, kNetSalary);
    // A NULL payment date gives an absent date; a text that iso_time cannot parse still throws.
    payroll.paymentDate = optionalDate(row, kPaymentDate);
    // A NULL status reads as "pending"; any other stored text, even one besides "pending" or
    // "paid", is kept as it is.
    payroll.status = optionalText(row, kStatus).value_or(QStringLiteral("pending"));
    payroll.createdAt = requiredDate(row, kCreatedAt);
    payroll.updatedAt = requiredDate(row, kUpdatedAt);
    return payroll;
}

Values Payroll::toMap() const
{
    // An absent payment date is written as an invalid QVariant, i.e. SQL NULL, through the
    // optional form of dateValue.
    return {{kId, value(id)},
            {kStaffId, staffId},
            {kMonth, month},
            {kYear, year},
            {kBasicSalary, basicSalary},
            {kAllowances, allowances},
            {kDeductions, deductions},
            {kNetSalary, netSalary},
            {kPaymentDate, dateValue(paymentDate)},
            {kStatus, status},
            {kCreatedAt, dateValue(createdAt)},
            {kUpdatedAt, dateValue(updatedAt)}};
}

}  // namespace tessivo
