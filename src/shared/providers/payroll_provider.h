#pragma once

#include "core/database/values.h"
#include "core/models/payroll.h"
#include "core/models/staff.h"
#include "core/utils/result.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tessivo {

class Clock;
class DatabaseHelper;

// What the payroll generation dialog asks for one staff member and one month.
struct PayrollRequest {
    qint64 staffId = 0;  // the staff row's id
    int month = 0;       // 1 to 12
    int year = 0;
    double basicSalary = 0.0;
    double otherDeductions = 0.0;
    int leaveDays = 0;
    double incentive = 0.0;  // stored as allowances
};

// The answer of a generation: success, the message for the user, and the new payroll.
struct PayrollGeneration {
    bool success = false;
    QString message;
    std::optional<Payroll> payroll;
};

// The staff list, staff codes, e-mail uniqueness and the monthly payroll rows.
class PayrollProvider : public QObject {
    Q_OBJECT

public:
    PayrollProvider(DatabaseHelper& db, const Clock& clock, QObject* parent = nullptr);

    // By name, character codes compared (capitals before small letters).
    const QList<Staff>& staffMembers() const { return m_staff; }
    bool isLoading() const { return m_loading; }

    void loadStaff();
    // The load's failure answered, so a page can tell it from an empty list.
    Result<void> tryLoadStaff();
    // "STF" and one more than the greatest stored number, at least three digits. Codes
    // whose number does not read are passed over; "STF001" when none reads. The error when
    // the codes could not be read.
    Result<QString> readNextStaffId();
    // The same; "STF001" also when the codes could not be read.
    QString generateStaffId();
    // Reloads the staff first, then whether a member other than `exceptStaffId` holds the
    // e-mail, both sides trimmed and lower-cased; false for a blank e-mail. A staff list that
    // could not be read answers the failure, never "not taken".
    Result<bool> readEmailTaken(const QString& email, std::optional<qint64> exceptStaffId = std::nullopt);
    // True for a blank e-mail; false also when the staff could not be read.
    bool isEmailUnique(const QString& email, std::optional<qint64> exceptStaffId = std::nullopt);
    // Done, or why not ("database is locked"); the boolean forms are written on them.
    Result<void> tryAddStaff(const Staff& staff);
    bool addStaff(const Staff& staff);
    Result<void> tryUpdateStaff(const Staff& staff);
    bool updateStaff(const Staff& staff);
    // Leaves the member's payroll rows in place; the joined payroll rows no longer show them.
    Result<void> tryDeleteStaff(qint64 staffId);
    bool deleteStaff(qint64 staffId);

    // The store keeps no payroll rows; this tells the listeners to read theirs again.
    void loadPayrolls();
    // One month's payrolls joined with their staff, by staff name: the payroll's columns,
    // then staff_display_id (the staff code), name and position. The error when the read failed.
    Result<Rows> readPayrollWithStaffDetails(int month, int year);
    // The same; an empty list when the read failed.
    Rows getPayrollWithStaffDetails(int month, int year);
    // Net salary = basic - other deductions - leave deduction + incentive, a day's leave
    // being a thirtieth of the basic salary.
    PayrollGeneration generateIndividualPayroll(const PayrollRequest& request);
    // Fails when no payroll has the id.
    Result<void> tryUpdatePayrollFields(qint64 payrollId, double basicSalary, double allowances, double deductions);
    bool updatePayrollFields(qint64 payrollId, double basicSalary, double allowances, double deductions);
    // Fails when no payroll has the id.
    Result<void> tryMarkPayrollAsPaid(qint64 payrollId);
    bool markPayrollAsPaid(qint64 payrollId);
    void refreshDataForAcademicYear();

Q_SIGNALS:
    void changed();

private:
    DatabaseHelper& m_db;
    const Clock& m_clock;
    QList<Staff> m_staff;
    bool m_loading = false;
};

}  // namespace tessivo
