/*
 * Keeps the staff list in memory and reads and writes the staff and payroll tables through
 * DatabaseHelper, with the clock stamping payroll times. Each try method runs its database work
 * inside attempt, which turns a thrown failure into a Result error, and each boolean form only
 * reports isOk. Staff writes patch m_staff after the row is written and then emit changed. Payroll
 * rows are never held, so payroll writes call loadPayrolls to tell listeners to read again. Money
 * is checked for finiteness, sign and size, then converted to whole paise so that net amounts come
 * out exact.
 */
#include "shared/providers/payroll_provider.h"

#include "core/database/database_helper.h"
#include "core/platform/clock.h"
#include "core/utils/iso_time.h"
#include "core/utils/money.h"
#include "core/utils/number_format.h"
#include "shared/providers/record_list.h"
#include "shared/providers/store_failure.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace tessivo {

namespace {

// Table names, the id filter and the refusal texts that the staff and payroll writes share.
const QString kStaff = QStringLiteral("staff");
const QString kPayroll = QStringLiteral("payroll");
const QString kById = QStringLiteral("id = ?");
const QString kNegative = QStringLiteral("Values cannot be negative");
const QString kNotANumber = store_failure::invalidNumbersText();
const QString kTooLarge = QStringLiteral("Values are too large");

// NaN compares false here, so callers check finiteness before this test.
bool anyNegative(std::initializer_list<double> values)
{
    return std::any_of(values.begin(), values.end(), [](double v) { return v < 0; });
}

}  // namespace

using store_failure::attempt;
using store_failure::fail;
using store_failure::warn;

// The database and the clock are held by reference, so both must outlive the provider.
PayrollProvider::PayrollProvider(DatabaseHelper& db, const Clock& clock, QObject* parent)
    : QObject(parent), m_db(db), m_clock(clock)
{
}

// The load's Result is dropped; callers that must tell a failed load from an empty list use
// tryLoadStaff.
void PayrollProvider::loadStaff()
{
    tryLoadStaff();
}

Result<void> PayrollProvider::tryLoadStaff()
{
    // The flag is raised and announced before the read, and lowered and announced after it, on
    // success and failure alike, so a listener sees the loading both start and end.
    m_loading = true;
    Q_EMIT changed();
    const Result<void> loaded = attempt(QStringLiteral("Error loading staff: "), [&] {
        QList<Staff> staff;
        for (const Row& row : m_db.rawQuery(QStringLiteral("SELECT * FROM staff ORDER BY name ASC")))
            staff.append(Staff::fromMap(row));
        // The list is replaced only as the lambda's last step, so a throw from the query or from
        // any row keeps the previous list whole.
        m_staff = std::move(staff);
    });
    m_loading = false;
    Q_EMIT changed();
    return loaded;
}

Result<QString> PayrollProvider::readNextStaffId()
{
    // Only plain digits count, so a sign or any other character makes the code unreadable instead
    // of giving a negative number.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const Result<std::optional<qint64>> greatest = attempt(QStringLiteral("Error generating staff ID: "), [&] {
        std::optional<qint64> greatest;
        for (const Row& row : m_db.rawQuery(QStringLiteral("SELECT staff_id FROM staff"))) {
            // The first three characters are dropped without being checked: "STF041" gives "041",
            // read as 41. "STF" gives an empty string, which the pattern rejects.
            const QString number = row.value(QStringLiteral("staff_id")).toString().mid(3);
            bool ok = false;
            // A digit run too long for 64 bits matches the pattern but fails toLongLong, so ok
            // stays false and the code is skipped.
            const qint64 value = digits.match(number).hasMatch() ? number.toLongLong(&ok) : 0;
            // The largest 64-bit number has no successor: passed over like an unreadable code.
            if (!ok || value == std::numeric_limits<qint64>::max())
                continue;
            // The first readable number seeds the maximum through value_or.
            greatest = std::max(greatest.value_or(value), value);
        }
        return greatest;
    });
    if (!greatest)
        return Result<QString>::failure(greatest.error());
    // The number is padded with zeros to a width of 3. A greatest of 41 gives "STF042" and 1234
    // gives "STF1235". With no readable code the number is 0 + 1, which gives "STF001".
    return Result<QString>::ok(QStringLiteral("STF%1").arg(greatest.value().value_or(0) + 1, 3, 10, QLatin1Char('0')));
}

QString PayrollProvider::generateStaffId()
{
    // A read failure answers "STF001", as if no code were stored.
    return readNextStaffId().valueOr(QStringLiteral("STF001"));
}

Result<bool> PayrollProvider::readEmailTaken(const QString& email, std::optional<qint64> exceptStaffId)
{
    // The wanted address is trimmed and lower-cased once here; the stored addresses get the same
    // treatment in the comparison.
    const QString wanted = email.trimmed().toLower();
    if (wanted.isEmpty())
        return Result<bool>::ok(false);
    // A list that could not be read would let a duplicate through.
    if (const Result<void> loaded = tryLoadStaff(); !loaded) {
        // The failure is passed to warn with this check's own prefix, besides being answered.
        warn(QStringLiteral("Error checking email uniqueness: ") + loaded.error());
        return Result<bool>::failure(loaded.error());
    }
    // Members with no e-mail never match. The member whose id equals exceptStaffId is skipped, so
    // an edit does not collide with its own address.
    return Result<bool>::ok(std::any_of(m_staff.cbegin(), m_staff.cend(), [&](const Staff& member) {
        return member.email && member.email->trimmed().toLower() == wanted &&
               !(exceptStaffId && member.id == exceptStaffId);
    }));
}

bool PayrollProvider::isEmailUnique(const QString& email, std::optional<qint64> exceptStaffId)
{
    const Result<bool> taken = readEmailTaken(email, exceptStaffId);
    // A failed read gives false, the same answer as a taken address.
    return taken && !taken.value();
}

Result<void> PayrollProvider::tryAddStaff(const Staff& staff)
{
    const Result<void> done = attempt(QStringLiteral("Error adding staff: "), [&] {
        Staff stored = staff;
        // The copy kept in the list takes the id that the insert answered.
        stored.id = m_db.insert(kStaff, staff.toMap());
        m_staff.append(stored);
        // Re-sorting keeps the list in the name order that the load gives.
        record_list::sortByName(m_staff);
    });
    // Listeners are told only when the row was written and the list was patched.
    if (done)
        Q_EMIT changed();
    return done;
}

bool PayrollProvider::addStaff(const Staff& staff)
{
    return tryAddStaff(staff).isOk();
}

Result<void> PayrollProvider::tryUpdateStaff(const Staff& staff)
{
    const Result<void> done = attempt(QStringLiteral("Error updating staff: "), [&] {
        // A record without an id fails before any write.
        if (!staff.id)
            fail(QStringLiteral("the staff member has no id"));
        // Zero changed rows means no row has the id; the failure leaves the list untouched.
        if (m_db.update(kStaff, staff.toMap(), kById, {*staff.id}) == 0)
            fail(QStringLiteral("no staff member with id %1").arg(*staff.id));
        // The list is re-sorted only when record_list::replace answers true, since the name may
        // have changed.
        if (record_list::replace(m_staff, staff))
            record_list::sortByName(m_staff);
    });
    if (done)
        Q_EMIT changed();
    return done;
}

bool PayrollProvider::updateStaff(const Staff& staff)
{
    return tryUpdateStaff(staff).isOk();
}

Result<void> PayrollProvider::tryDeleteStaff(qint64 staffId)
{
    const Result<void> done = attempt(QStringLiteral("Error deleting staff: "), [&] {
        // Only the delete runs inside attempt. The list is patched after it, and only when a row
        // was removed.
        if (m_db.remove(kStaff, kById, {staffId}) == 0)
            fail(QStringLiteral("no staff member with id %1").arg(staffId));
    });
    if (!done)
        return done;
    record_list::removeId(m_staff, staffId);
    Q_EMIT changed();
    return done;
}

bool PayrollProvider::deleteStaff(qint64 staffId)
{
    return tryDeleteStaff(staffId).isOk();
}

void PayrollProvider::loadPayrolls()
{
    // Nothing is read here: the signal alone makes listeners fetch their payroll rows again.
    Q_EMIT changed();
}

Result<Rows> PayrollProvider::readPayrollWithStaffDetails(int month, int year)
{
    return attempt(QStringLiteral("Error getting payroll with staff details: "), [&] {
        // The inner join drops payrolls whose staff row is gone. Month and year bind to the two
        // placeholders in that order.
        Rows rows = m_db.rawQuery(QStringLiteral("SELECT p.id, p.staff_id, p.month, p.year, p.basic_salary, p.allowances,"
                                            " p.deductions, p.net_salary, p.payment_date, p.status, p.created_at,"
                                            " p.updated_at, s.staff_id as staff_display_id, s.name, s.position"
                                            " FROM payroll p"
                                            " INNER JOIN staff s ON p.staff_id = s.id"
                                            " WHERE p.month = ? AND p.year = ?"
                                            " ORDER BY s.name"),
                             {month, year});
        // The four money columns go through requireNumbers inside attempt, so anything it throws
        // becomes this read's error.
        requireNumbers(rows, {QStringLiteral("basic_salary"), QStringLiteral("allowances"),
                              QStringLiteral("deductions"), QStringLiteral("net_salary")});
        return rows;
    });
}

Rows PayrollProvider::getPayrollWithStaffDetails(int month, int year)
{
    // A failure gives an empty list, which looks the same as a month without payrolls.
    return readPayrollWithStaffDetails(month, year).valueOr({});
}

PayrollGeneration PayrollProvider::generateIndividualPayroll(const PayrollRequest& request)
{
    const double salary = request.basicSalary;
    const double other = request.otherDeductions;
    const double incentive = request.incentive;
    // Finiteness is checked first, because NaN is not below zero and the sign test would let it
    // through.
    if (!money::allFinite({salary, other, incentive}))
        return {false, kNotANumber, std::nullopt};
    // A negative leave count is refused along with the money amounts, since it would turn the
    // leave deduction into an addition.
    if (anyNegative({salary, other, incentive}) || request.leaveDays < 0)
        return {false, kNegative, std::nullopt};

    // Every amount is kept to the paisa, so the net is exact: 0.70 + 0.10 - 0.80 is 0, not -1.1e-16.
    const double leave = request.leaveDays * (salary / 30);
    // The sums are checked as well as the parts, because the deductions total and the salary plus
    // incentive are what get converted and compared.
    if (!money::allHeld({salary, other, incentive, leave, other + leave, salary + incentive}))
        return {false, kTooLarge, std::nullopt};
    const qint64 salaryPaise = money::toPaise(salary);
    const qint64 incentivePaise = money::toPaise(incentive);
    // Other deductions and leave are rounded together as one sum. For example, salary 30000, 2
    // leave days and 100 other give 2000 + 100, which is 2100.00 or 210000 paise.
    const qint64 deductionsPaise = money::toPaise(other + leave);
    const double deductions = money::fromPaise(deductionsPaise);
    // The test runs in whole paise, so rounding noise cannot tip it. Salary 1000 with no incentive
    // and 31 leave days gives about 1033.33 in deductions, so it is refused.
    if (deductionsPaise > salaryPaise + incentivePaise) {
        return {false,
                QStringLiteral("Total deductions (%1) cannot exceed total salary (%2)")
                    .arg(number_format::rupees(deductions, number_format::RupeeStyle::TwoDecimals),
                         number_format::rupees(money::fromPaise(salaryPaise + incentivePaise),
                                               number_format::RupeeStyle::TwoDecimals)),
                std::nullopt};
    }

    const Result<PayrollGeneration> outcome = attempt(QStringLiteral("Error generating individual payroll: "), [&] {
        // There is one payroll per staff member, month and year. An existing row answers "Already
        // Generated" and nothing is written.
        const Rows existing =
            m_db.rawQuery(QStringLiteral("SELECT id FROM payroll WHERE staff_id = ? AND month = ? AND year = ?"),
                          {request.staffId, request.month, request.year});
        if (!existing.isEmpty())
            return PayrollGeneration{false, QStringLiteral("Already Generated"), std::nullopt};

        Payroll payroll;
        payroll.staffId = request.staffId;
        payroll.month = request.month;
        payroll.year = request.year;
        payroll.basicSalary = money::fromPaise(salaryPaise);
        payroll.allowances = money::fromPaise(incentivePaise);
        payroll.deductions = deductions;
        // The net comes from paise: salary 30000, incentive 500 and deductions 2100 give 28400.00.
        payroll.netSalary = money::fromPaise(salaryPaise + incentivePaise - deductionsPaise);
        // New rows start as pending; tryMarkPayrollAsPaid is what moves them to paid.
        payroll.status = QStringLiteral("pending");
        payroll.createdAt = m_clock.now();
        payroll.updatedAt = payroll.createdAt;
        // The insert's id is set on the answered payroll, and listeners are told only after the
        // row exists.
        payroll.id = m_db.insert(kPayroll, payroll.toMap());
        loadPayrolls();
        return PayrollGeneration{true, QStringLiteral("Payroll generated successfully"), payroll};
    });
    // A database failure becomes an unsuccessful generation with the error in its message, not a
    // failed Result.
    if (!outcome)
        return {false, QStringLiteral("Error generating payroll: ") + outcome.error(), std::nullopt};
    return outcome.value();
}

Result<void> PayrollProvider::tryUpdatePayrollFields(qint64 payrollId, double basicSalary, double allowances,
                                                     double deductions)
{
    // The refusals the dialog has already excluded, each as its console line and its reason.
    const auto refuse = [](const QString& reason) {
        warn(QStringLiteral("Error: ") + reason);
        return Result<void>::failure(reason);
    };
    if (!money::allFinite({basicSalary, allowances, deductions}))
        return refuse(kNotANumber);
    if (anyNegative({basicSalary, allowances, deductions}))
        return refuse(kNegative);
    // The sum is checked too, since it is what the deductions are compared against.
    if (!money::allHeld({basicSalary, allowances, deductions, basicSalary + allowances}))
        return refuse(kTooLarge);
    const qint64 basicPaise = money::toPaise(basicSalary);
    const qint64 allowancesPaise = money::toPaise(allowances);
    const qint64 deductionsPaise = money::toPaise(deductions);
    // The test runs in paise, while the message shows the amounts as they were given.
    if (deductionsPaise > basicPaise + allowancesPaise) {
        return refuse(QStringLiteral("Deductions (%1) cannot exceed total salary (%2)")
                          .arg(number_format::rupees(deductions, number_format::RupeeStyle::TwoDecimals),
                               number_format::rupees(basicSalary + allowances,
                                                     number_format::RupeeStyle::TwoDecimals)));
    }
    const Result<void> done = attempt(QStringLiteral("Error updating payroll fields: "), [&] {
        // The net is recomputed from the rounded parts, so the stored net equals basic plus
        // allowances minus deductions.
        const Values values{{QStringLiteral("basic_salary"), money::fromPaise(basicPaise)},
                            {QStringLiteral("allowances"), money::fromPaise(allowancesPaise)},
                            {QStringLiteral("deductions"), money::fromPaise(deductionsPaise)},
                            {QStringLiteral("net_salary"), money::fromPaise(basicPaise + allowancesPaise - deductionsPaise)},
                            {QStringLiteral("updated_at"), iso_time::format(m_clock.now())}};
        // Zero changed rows means no payroll has the id, and then listeners are not told.
        if (m_db.update(kPayroll, values, kById, {payrollId}) == 0)
            fail(QStringLiteral("no payroll with id %1").arg(payrollId));
    });
    if (done)
        loadPayrolls();
    return done;
}

bool PayrollProvider::updatePayrollFields(qint64 payrollId, double basicSalary, double allowances, double deductions)
{
    return tryUpdatePayrollFields(payrollId, basicSalary, allowances, deductions).isOk();
}

Result<void> PayrollProvider::tryMarkPayrollAsPaid(qint64 payrollId)
{
    const Result<void> done = attempt(QStringLiteral("Error marking payroll as paid: "), [&] {
        // Status, payment date and update time are written in one update; the clock is read once
        // for each of the two stamps.
        const Values values{{QStringLiteral("status"), QStringLiteral("paid")},
                            {QStringLiteral("payment_date"), iso_time::format(m_clock.now())},
                            {QStringLiteral("updated_at"), iso_time::format(m_clock.now())}};
        // Zero changed rows means no payroll has the id; listeners are told only after a row was
        // changed.
        if (m_db.update(kPayroll, values, kById, {payrollId}) == 0)
            fail(QStringLiteral("no payroll with id %1").arg(payrollId));
    });
    if (done)
        loadPayrolls();
    return done;
}

bool PayrollProvider::markPayrollAsPaid(qint64 payrollId)
{
    return tryMarkPayrollAsPaid(payrollId).isOk();
}

void PayrollProvider::refreshDataForAcademicYear()
{
    // The staff load's failure is not answered here. Listeners see changed four times: twice from
    // the staff load, once from loadPayrolls and once more at the end.
    loadStaff();
    loadPayrolls();
    Q_EMIT changed();
}

}  // namespace tessivo
