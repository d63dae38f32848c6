/*
 * Tests the payroll provider against a fixture database and a settable clock. It covers payroll
 * generation (its checks, messages and stored amounts), next staff codes, email uniqueness, the
 * name-ordered staff list with add, update and delete, payroll rows joined with staff for a month,
 * field edits of a stored payroll, and marking payroll paid. init turns any warning into a
 * failure, so every warning a case expects is declared with ignoreMessage just before the call
 * that logs it. Helpers seed staff straight into the database, build fixed June 2024 requests and
 * print doubles bit-exactly for comparison.
 */
#include "shared/providers/payroll_provider.h"

#include "core/database/database_helper.h"
#include "core/utils/iso_time.h"
#include "core/utils/money.h"
#include "support/fixture.h"
#include "support/record_texts.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include <limits>

using namespace tessivo;
using namespace tessivo::test;

class TestPayrollProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void generation_data();
    void generation();
    void failedGenerationStoresNothing();
    void staffCodes_data();
    void staffCodes();
    void unreadableStaffGivesTheFirstCode();
    void emailUniqueness_data();
    void emailUniqueness();
    void emailCheckFailsWhenTheStaffCannotBeRead();
    void staffListStaysInNameOrder();
    void payrollRowsOfAMonth();
    void updatePayrollFields_data();
    void updatePayrollFields();
    void markPayrollAsPaid();
};

namespace {

// Used by the rows that expect the "Values must be valid numbers" refusal.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A stored or expected amount to the last bit, sign included, so that -1.1e-16 never passes for 0.
QString exact(double value)
{
    // Seventeen significant digits tell any two doubles apart, and the sign suffix separates -0.0
    // from 0.0, which compare equal as numbers.
    return QString::number(value, 'g', 17) + (std::signbit(value) ? QStringLiteral(" (negative)") : QString());
}

QString exact(const QVariant& stored)
{
    // A null stored value converts to 0, so a missing amount compares as zero here.
    return exact(stored.toDouble());
}
const double kInfinity = std::numeric_limits<double>::infinity();

// Inserts through db rather than the provider, so a provider built afterwards only lists these
// members once it loads staff; the email defaults to an empty QVariant.
qint64 seedStaff(DatabaseHelper& db, const QString& code, const QString& name, const QVariant& email = {})
{
    const QString when = QStringLiteral("2024-01-01T09:00:00.000");
    return db.insert(QStringLiteral("staff"), {{QStringLiteral("staff_id"), code},
                                               {QStringLiteral("name"), name},
                                               {QStringLiteral("position"), QStringLiteral("Teacher")},
                                               {QStringLiteral("email"), email},
                                               {QStringLiteral("monthly_salary"), 30000.0},
                                               {QStringLiteral("created_at"), when},
                                               {QStringLiteral("updated_at"), when}});
}

// Every request is for June 2024, so a second request for the same staff hits the "Already
// Generated" check unless its month is changed.
PayrollRequest request(qint64 staffId, double salary, int leaveDays, double other, double incentive)
{
    PayrollRequest r;
    r.staffId = staffId;
    r.month = 6;
    r.year = 2024;
    r.basicSalary = salary;
    r.leaveDays = leaveDays;
    r.otherDeductions = other;
    r.incentive = incentive;
    return r;
}

// Leaves id unset; the staff-list test reads the id that addStaff fills in from the stored row.
Staff newStaff(const QString& code, const QString& name, const QDateTime& when)
{
    Staff staff;
    staff.staffId = code;
    staff.name = name;
    staff.position = QStringLiteral("Clerk");
    staff.monthlySalary = 18000;
    staff.createdAt = staff.updatedAt = when;
    return staff;
}

QStringList staffNames(const QList<Staff>& staff)
{
    return fieldTexts(staff, &Staff::name);
}

qint64 payrollCount(DatabaseHelper& db)
{
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM payroll")).toLongLong();
}

}  // namespace

// Runs before every test function; matching every text makes any warning not declared through
// ignoreMessage fail the test.
void TestPayrollProvider::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestPayrollProvider::generation_data()
{
    QTest::addColumn<double>("salary");
    QTest::addColumn<int>("leaveDays");
    QTest::addColumn<double>("other");
    QTest::addColumn<double>("incentive");
    QTest::addColumn<bool>("alreadyStored");
    QTest::addColumn<QString>("message");
    // deductions and net are only checked on rows whose message is the success text.
    QTest::addColumn<double>("deductions");
    QTest::addColumn<double>("net");

    const QString ok = QStringLiteral("Payroll generated successfully");
    // 30000 / 30 is 1000 a day, so 2 days plus 500 other gives 2500, and net is 30000 + 1000 -
    // 2500 = 28500.
    QTest::newRow("leave, other deductions and incentive")
        << 30000.0 << 2 << 500.0 << 1000.0 << false << ok << 2500.0 << 28500.0;
    // A July-like 31000 salary still loses 31000 / 30 = 1033.33... for one day, not 31000 / 31.
    QTest::newRow("a thirtieth a day whatever the month")
        << 31000.0 << 1 << 0.0 << 0.0 << false << ok << (31000.0 / 30) << (31000.0 - 31000.0 / 30);
    // 30 x (1000 / 30) is 1000.0000000000001 in floating point; in paise it is the whole salary.
    QTest::newRow("deductions equal to the salary")
        << 1000.0 << 30 << 0.0 << 0.0 << false << ok << 1000.0 << 0.0;
    // Salary plus incentive is 0.70 + 0.10, which equals the 0.80 deduction, so net must be stored
    // as exactly 0.
    QTest::newRow("amounts that cancel leave a net of exactly nothing")
        << 0.70 << 0 << 0.80 << 0.10 << false << ok << 0.80 << 0.0;
    // 31 days at 3000 / 30 = 100 a day gives 3100, above the 3000 salary; amounts show with the
    // rupee sign and two decimals.
    QTest::newRow("leave above the salary")
        << 3000.0 << 31 << 0.0 << 0.0 << false
        << "Total deductions (\u20B9" "3100.00) cannot exceed total salary (\u20B9" "3000.00)" << 0.0 << 0.0;
    // Incentive counts toward the total: 1000 + 500 = 1500, below the 1600.50 deduction.
    QTest::newRow("other deductions above salary and incentive")
        << 1000.0 << 0 << 1600.5 << 500.0 << false
        << "Total deductions (\u20B9" "1600.50) cannot exceed total salary (\u20B9" "1500.00)" << 0.0 << 0.0;
    QTest::newRow("negative salary") << -1.0 << 0 << 0.0 << 0.0 << false << "Values cannot be negative" << 0.0 << 0.0;
    QTest::newRow("negative leave days")
        << 30000.0 << -1 << 0.0 << 0.0 << false << "Values cannot be negative" << 0.0 << 0.0;
    QTest::newRow("negative incentive")
        << 30000.0 << 0 << 0.0 << -5.0 << false << "Values cannot be negative" << 0.0 << 0.0;
    // alreadyStored first stores a payroll for the same staff and month with a salary of 100.
    QTest::newRow("month already generated")
        << 30000.0 << 0 << 0.0 << 0.0 << true << "Already Generated" << 0.0 << 0.0;
    // With a stored month and a negative deduction, the negative message wins, so that check comes
    // before the duplicate check.
    QTest::newRow("negatives refused before the month is looked up")
        << 30000.0 << 0 << -1.0 << 0.0 << true << "Values cannot be negative" << 0.0 << 0.0;
    QTest::newRow("not a number") << kNaN << 0 << 0.0 << 0.0 << false << "Values must be valid numbers" << 0.0 << 0.0;
    QTest::newRow("infinite incentive")
        << 30000.0 << 0 << 0.0 << kInfinity << false << "Values must be valid numbers" << 0.0 << 0.0;
    // About 1.23e19 rupees, which the provider refuses as too large to hold in paise.
    QTest::newRow("a salary beyond what paise can hold")
        << 12345678901234567890.0 << 0 << 0.0 << 0.0 << false << "Values are too large" << 0.0 << 0.0;
}

void TestPayrollProvider::generation()
{
    QFETCH(double, salary);
    QFETCH(int, leaveDays);
    QFETCH(double, other);
    QFETCH(double, incentive);
    QFETCH(bool, alreadyStored);
    QFETCH(QString, message);
    QFETCH(double, deductions);
    QFETCH(double, net);

    DbFixture f;
    DatabaseHelper& db = f.db();
    const qint64 staff = seedStaff(db, QStringLiteral("STF001"), QStringLiteral("Asha"));
    PayrollProvider store(db, f.clock());
    // The pre-stored row is made before the spy exists, so it adds nothing to the signal count
    // checked below.
    if (alreadyStored)
        QVERIFY(store.generateIndividualPayroll(request(staff, 100, 0, 0, 0)).success);
    // Counted after any pre-stored row, so only the generation under test is measured.
    const qint64 before = payrollCount(db);

    QSignalSpy spy(&store, &PayrollProvider::changed);
    const PayrollGeneration result =
        store.generateIndividualPayroll(request(staff, salary, leaveDays, other, incentive));
    QCOMPARE(result.message, message);
    // Success is read off the expected message, so the data rows need no separate flag.
    const bool success = message == QLatin1String("Payroll generated successfully");
    QCOMPARE(result.success, success);
    QCOMPARE(spy.count(), success ? 1 : 0);
    QCOMPARE(payrollCount(db), before + (success ? 1 : 0));
    QCOMPARE(result.payroll.has_value(), success);
    if (!success)
        return;

    const Rows rows = db.rawQuery(QStringLiteral("SELECT * FROM payroll WHERE id = ?"), {*result.payroll->id});
    QCOMPARE(rows.size(), 1);
    const Row& row = rows.first();
    QCOMPARE(row.value("staff_id").toLongLong(), staff);
    QCOMPARE(row.value("month").toLongLong(), 6);
    QCOMPARE(row.value("year").toLongLong(), 2024);
    // Basic salary is stored as given; the request's incentive is stored in the allowances column.
    QCOMPARE(row.value("basic_salary").toDouble(), salary);
    QCOMPARE(row.value("allowances").toDouble(), incentive);
    // Stored to the paisa, exactly: no -1.1e-16 where nothing is left.
    QCOMPARE(exact(row.value("deductions")), exact(money::roundToPaisa(deductions)));
    QCOMPARE(exact(row.value("net_salary")), exact(money::roundToPaisa(net)));
    QCOMPARE(row.value("status").toString(), QStringLiteral("pending"));
    // A freshly generated payroll is pending with no payment date.
    QVERIFY(!row.value("payment_date").isValid());
    // Both stamps come from the fixture clock, formatted the same way the provider stores them.
    const QString now = iso_time::format(f.clock().now());
    QCOMPARE(row.value("created_at").toString(), now);
    QCOMPARE(row.value("updated_at").toString(), now);
}

void TestPayrollProvider::failedGenerationStoresNothing()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    const qint64 staff = seedStaff(db, QStringLiteral("STF001"), QStringLiteral("Asha"));
    // The trigger aborts every payroll insert, so the database refuses while all checks before it
    // pass; its text reaches the warning and the result message under different prefixes.
    db.execute(QStringLiteral("CREATE TRIGGER closed BEFORE INSERT ON payroll "
                              "BEGIN SELECT RAISE(ABORT, 'payroll is closed'); END"));
    PayrollProvider store(db, f.clock());
    QSignalSpy spy(&store, &PayrollProvider::changed);
    QTest::ignoreMessage(QtWarningMsg, "Error generating individual payroll: payroll is closed");
    const PayrollGeneration result = store.generateIndividualPayroll(request(staff, 30000, 0, 0, 0));
    QVERIFY(!result.success);
    QCOMPARE(result.message, QStringLiteral("Error generating payroll: payroll is closed"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(payrollCount(db), 0);
}

void TestPayrollProvider::staffCodes_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("next");
    QTest::newRow("no staff") << QStringList{} << "STF001";
    QTest::newRow("the greatest plus one") << QStringList{"STF007", "STF001"} << "STF008";
    // As text STF999 sorts after STF1000, so the expected STF1001 shows the suffixes are compared
    // as numbers.
    QTest::newRow("compared as numbers") << QStringList{"STF999", "STF1000"} << "STF1001";
    QTest::newRow("codes without a number are passed over")
        << QStringList{"STF002", "STFabc", "STF", "STF-9", "STF 5"} << "STF003";
    QTest::newRow("no code has a number") << QStringList{"TEMP", "STFx"} << "STF001";
    // Without a successor, the 64-bit limit is passed over instead of wrapping to STF-9223372036854775808.
    QTest::newRow("the 64-bit limit beside STF007") << QStringList{"STF9223372036854775807", "STF007"} << "STF008";
    // A suffix beyond 64 bits is passed over like one without digits.
    QTest::newRow("a number beyond 64 bits") << QStringList{"STF99999999999999999999", "STF007"} << "STF008";
}

void TestPayrollProvider::staffCodes()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, next);
    DbFixture f;
    for (const QString& code : stored)
        seedStaff(f.db(), code, QStringLiteral("Member ") + code);
    PayrollProvider store(f.db(), f.clock());
    // Both forms must agree whenever the staff table can be read.
    QCOMPARE(store.generateStaffId(), next);
    const Result<QString> read = store.readNextStaffId();
    QVERIFY(read);
    QCOMPARE(read.value(), next);
}

void TestPayrollProvider::unreadableStaffGivesTheFirstCode()
{
    DbFixture f;
    seedStaff(f.db(), QStringLiteral("STF004"), QStringLiteral("Asha"));
    // The row is seeded and then the table dropped, so any answer other than the fallback could
    // only come from a read that failed.
    f.db().execute(QStringLiteral("DROP TABLE staff"));
    PayrollProvider store(f.db(), f.clock());
    QTest::ignoreMessage(QtWarningMsg, "Error generating staff ID: no such table: staff");
    // generateStaffId logs the failure and falls back to STF001; readNextStaffId reports the
    // failure instead.
    QCOMPARE(store.generateStaffId(), QStringLiteral("STF001"));
    // The answer a page shows tells the failure instead: STF001 would meet STF001 stored.
    QTest::ignoreMessage(QtWarningMsg, "Error generating staff ID: no such table: staff");
    const Result<QString> read = store.readNextStaffId();
    QVERIFY(!read);
    QCOMPARE(read.error(), QStringLiteral("no such table: staff"));
}

void TestPayrollProvider::emailUniqueness_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("except");  // the name of the member left out, or empty
    QTest::addColumn<bool>("unique");
    QTest::addColumn<int>("notifications");
    // A blank address is accepted without reading staff, so no signal fires and the list stays
    // empty.
    QTest::newRow("blank is not read") << "   " << QString() << true << 0;
    // Two notifications come from the staff load the check triggers: loading begins, then ends.
    QTest::newRow("the same address") << "asha@school.in" << QString() << false << 2;
    QTest::newRow("capitals and blanks differ") << "  ASHA@School.IN " << QString() << false << 2;
    QTest::newRow("the member's own address") << "asha@school.in" << "Asha" << true << 2;
    QTest::newRow("another member left out") << "asha@school.in" << "Ravi" << false << 2;
    QTest::newRow("a new address") << "ravi@school.in" << QString() << true << 2;
}

void TestPayrollProvider::emailUniqueness()
{
    QFETCH(QString, email);
    QFETCH(QString, except);
    QFETCH(bool, unique);
    QFETCH(int, notifications);
    DbFixture f;
    QHash<QString, qint64> ids;
    ids.insert(QStringLiteral("Asha"),
               seedStaff(f.db(), QStringLiteral("STF001"), QStringLiteral("Asha"), QStringLiteral(" Asha@School.in ")));
    ids.insert(QStringLiteral("Ravi"), seedStaff(f.db(), QStringLiteral("STF002"), QStringLiteral("Ravi")));
    PayrollProvider store(f.db(), f.clock());
    QSignalSpy spy(&store, &PayrollProvider::changed);
    // The name in the row is mapped to that member's stored id, or to no id when the name is
    // empty.
    const std::optional<qint64> left = except.isEmpty() ? std::nullopt : std::optional<qint64>(ids.value(except));
    QCOMPARE(store.isEmailUnique(email, left), unique);
    // Only the signals from isEmailUnique are counted, as readEmailTaken is called after this
    // check.
    QCOMPARE(spy.count(), notifications);
    // The answer the dialog reads: taken is the other side of unique.
    const Result<bool> taken = store.readEmailTaken(email, left);
    QVERIFY(taken.isOk());
    QCOMPARE(taken.value(), !unique);
    // The staff list is filled as a side effect of the check whenever it read the table.
    QCOMPARE(store.staffMembers().size(), notifications ? 2 : 0);
}

void TestPayrollProvider::emailCheckFailsWhenTheStaffCannotBeRead()
{
    DbFixture f;
    PayrollProvider store(f.db(), f.clock());
    f.db().execute(QStringLiteral("DROP TABLE staff"));
    QTest::ignoreMessage(QtWarningMsg, "Error loading staff: no such table: staff");
    QTest::ignoreMessage(QtWarningMsg, "Error checking email uniqueness: no such table: staff");
    // A failed read answers not unique rather than unique, and the loading flag is cleared again
    // afterwards.
    QVERIFY(!store.isEmailUnique(QStringLiteral("new@school.in")));
    QVERIFY(!store.isLoading());
    // The answer the dialog reads is the failure with its reason, never "taken" nor "free".
    QTest::ignoreMessage(QtWarningMsg, "Error loading staff: no such table: staff");
    QTest::ignoreMessage(QtWarningMsg, "Error checking email uniqueness: no such table: staff");
    const Result<bool> taken = store.readEmailTaken(QStringLiteral("new@school.in"));
    QVERIFY(!taken.isOk());
    QCOMPARE(taken.error(), QStringLiteral("no such table: staff"));
}

void TestPayrollProvider::staffListStaysInNameOrder()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    seedStaff(db, QStringLiteral("STF001"), QStringLiteral("meena"));
    seedStaff(db, QStringLiteral("STF002"), QStringLiteral("Ravi"));
    PayrollProvider store(db, f.clock());
    QList<bool> loadingSeen;
    // Records the loading flag at each change, which shows how many notifications a load sends and
    // in what order.
    connect(&store, &PayrollProvider::changed, this, [&] { loadingSeen.append(store.isLoading()); });
    store.loadStaff();
    // One load notifies twice: first while loading, then when done.
    QCOMPARE(loadingSeen, (QList<bool>{true, false}));
    // Ravi sorts before meena, so the order compares names case-sensitively with capitals first.
    QCOMPARE(staffNames(store.staffMembers()), (QStringList{"Ravi", "meena"}));

    QVERIFY(store.addStaff(newStaff(QStringLiteral("STF003"), QStringLiteral("Asha"), f.clock().now())));
    QCOMPARE(staffNames(store.staffMembers()), (QStringList{"Asha", "Ravi", "meena"}));
    // After an add, the in-memory entry carries the id the database gave the new row.
    QCOMPARE(*store.staffMembers().first().id,
             scalar(db, QStringLiteral("SELECT id FROM staff WHERE staff_id = 'STF003'")).toLongLong());

    // The duplicate STF003 code breaks the table's unique constraint; the add fails and the list
    // keeps three members.
    QTest::ignoreMessage(QtWarningMsg, "Error adding staff: UNIQUE constraint failed: staff.staff_id");
    QVERIFY(!store.addStaff(newStaff(QStringLiteral("STF003"), QStringLiteral("Bala"), f.clock().now())));
    QCOMPARE(store.staffMembers().size(), 3);

    // Asha is first in the list; renaming her Zara moves her between Ravi and meena.
    Staff renamed = store.staffMembers().first();
    renamed.name = QStringLiteral("Zara");
    QVERIFY(store.updateStaff(renamed));
    QCOMPARE(staffNames(store.staffMembers()), (QStringList{"Ravi", "Zara", "meena"}));
    QCOMPARE(scalar(db, QStringLiteral("SELECT name FROM staff WHERE id = ?"), {*renamed.id}).toString(),
             QStringLiteral("Zara"));

    // Deleting a member leaves its payroll rows; the month's joined rows no longer show them.
    QVERIFY(store.generateIndividualPayroll(request(*renamed.id, 18000, 0, 0, 0)).success);
    QVERIFY(store.deleteStaff(*renamed.id));
    QCOMPARE(staffNames(store.staffMembers()), (QStringList{"Ravi", "meena"}));
    QCOMPARE(payrollCount(db), 1);
    // Asking for June 2024, the month of the leftover row, shows that rows of a deleted member are
    // left out.
    QVERIFY(store.getPayrollWithStaffDetails(6, 2024).isEmpty());

    db.execute(QStringLiteral("DROP TABLE staff"));
    loadingSeen.clear();
    QTest::ignoreMessage(QtWarningMsg, "Error loading staff: no such table: staff");
    // With the table gone, the refresh sends four notifications, of which only the first is while
    // loading, and the list keeps the members it already held.
    store.refreshDataForAcademicYear();
    QCOMPARE(loadingSeen, (QList<bool>{true, false, false, false}));
    QCOMPARE(staffNames(store.staffMembers()), (QStringList{"Ravi", "meena"}));
}

void TestPayrollProvider::payrollRowsOfAMonth()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    // Ravi is seeded before Asha, so the result order below follows names, not ids or insert
    // order.
    const qint64 ravi = seedStaff(db, QStringLiteral("STF002"), QStringLiteral("Ravi"));
    const qint64 asha = seedStaff(db, QStringLiteral("STF001"), QStringLiteral("Asha"));
    PayrollProvider store(db, f.clock());
    QVERIFY(store.generateIndividualPayroll(request(ravi, 20000, 0, 0, 0)).success);
    // Asha's row uses the first generation case's figures, so its net is 28500.
    QVERIFY(store.generateIndividualPayroll(request(asha, 30000, 2, 500, 1000)).success);
    PayrollRequest july = request(asha, 30000, 0, 0, 0);
    july.month = 7;
    QVERIFY(store.generateIndividualPayroll(july).success);

    const Rows rows = store.getPayrollWithStaffDetails(6, 2024);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value("name").toString(), QStringLiteral("Asha"));
    QCOMPARE(rows.at(0).value("staff_display_id").toString(), QStringLiteral("STF001"));
    // staff_id is the member's numeric id, while staff_display_id carries the STF code.
    QCOMPARE(rows.at(0).value("staff_id").toLongLong(), asha);
    QCOMPARE(rows.at(0).value("position").toString(), QStringLiteral("Teacher"));
    QCOMPARE(rows.at(0).value("net_salary").toDouble(), 28500.0);
    QCOMPARE(rows.at(1).value("name").toString(), QStringLiteral("Ravi"));
    // The row holds the payroll columns plus name, position and staff_display_id from staff, and
    // nothing else.
    QCOMPARE(QStringList(rows.at(0).keys()),
             (QStringList{"allowances", "basic_salary", "created_at", "deductions", "id", "month", "name",
                          "net_salary", "payment_date", "position", "staff_display_id", "staff_id", "status",
                          "updated_at", "year"}));
    // Same month in another year gives nothing.
    QVERIFY(store.getPayrollWithStaffDetails(6, 2023).isEmpty());

    const Result<Rows> read = store.readPayrollWithStaffDetails(6, 2024);
    QVERIFY(read.isOk());
    QCOMPARE(read.value().size(), 2);
    const Result<Rows> none = store.readPayrollWithStaffDetails(6, 2023);
    QVERIFY(none.isOk());
    QVERIFY(none.value().isEmpty());

    // A failed read is told apart from a month without payroll; the list form stays empty.
    db.execute(QStringLiteral("ALTER TABLE payroll RENAME TO payroll_away"));
    QTest::ignoreMessage(QtWarningMsg, "Error getting payroll with staff details: no such table: payroll");
    const Result<Rows> failed = store.readPayrollWithStaffDetails(6, 2024);
    QVERIFY(!failed.isOk());
    // Only the start of the text is checked, so the error may carry more after it.
    QVERIFY(failed.error().startsWith(QStringLiteral("no such table: payroll")));
    QTest::ignoreMessage(QtWarningMsg, "Error getting payroll with staff details: no such table: payroll");
    QVERIFY(store.getPayrollWithStaffDetails(6, 2024).isEmpty());
}

void TestPayrollProvider::updatePayrollFields_data()
{
    QTest::addColumn<double>("basic");
    QTest::addColumn<double>("allowances");
    QTest::addColumn<double>("deductions");
    QTest::addColumn<bool>("missingId");
    QTest::addColumn<QString>("console");  // empty: succeeds
    QTest::addColumn<double>("net");

    // 10000 basic less 10000 deductions leaves net 0 and is accepted.
    QTest::newRow("deductions equal to the salary") << 10000.0 << 0.0 << 10000.0 << false << QString() << 0.0;
    // 10000 + 500 allowances - 2500 deductions gives 8000.
    QTest::newRow("allowances count as salary") << 10000.0 << 500.0 << 2500.0 << false << QString() << 8000.0;
    // One paisa over the 10000 total is refused.
    QTest::newRow("deductions a paisa above")
        << 10000.0 << 0.0 << 10000.01 << false
        << "Error: Deductions (\u20B9" "10000.01) cannot exceed total salary (\u20B9" "10000.00)" << 0.0;
    QTest::newRow("negative allowances")
        << 10000.0 << -1.0 << 0.0 << false << "Error: Values cannot be negative" << 0.0;
    QTest::newRow("not a number") << kNaN << 0.0 << 0.0 << false << "Error: Values must be valid numbers" << 0.0;
    // 0.70 + 0.10 - 0.80 must be stored as exactly zero.
    QTest::newRow("amounts that cancel leave a net of exactly nothing")
        << 0.70 << 0.10 << 0.80 << false << QString() << 0.0;
    // The basic salary 100.004 is stored as 100.00 and the net follows it.
    QTest::newRow("fractions of a paisa are not stored") << 100.004 << 0.0 << 0.0 << false << QString() << 100.0;
    QTest::newRow("a deduction beyond what paise can hold")
        << 10000.0 << 0.0 << 12345678901234567890.0 << false << "Error: Values are too large" << 0.0;
    // Targets id 999, which holds no payroll, while the row that is read back is the one generated
    // in the test.
    QTest::newRow("no such payroll")
        << 10000.0 << 0.0 << 0.0 << true << "Error updating payroll fields: no payroll with id 999" << 0.0;
}

void TestPayrollProvider::updatePayrollFields()
{
    QFETCH(double, basic);
    QFETCH(double, allowances);
    QFETCH(double, deductions);
    QFETCH(bool, missingId);
    QFETCH(QString, console);
    QFETCH(double, net);

    DbFixture f;
    DatabaseHelper& db = f.db();
    const qint64 staff = seedStaff(db, QStringLiteral("STF001"), QStringLiteral("Asha"));
    PayrollProvider store(db, f.clock());
    // The stored payroll starts at net 28500 and is marked paid before the edit, so the checks
    // below can show the edit keeps the paid state.
    const qint64 id = *store.generateIndividualPayroll(request(staff, 30000, 2, 500, 1000)).payroll->id;
    QVERIFY(store.markPayrollAsPaid(id));
    const QString paidAt = iso_time::format(f.clock().now());
    // The clock moves a minute so a successful edit's updated_at differs from paidAt.
    f.clock().advanceMs(60000);

    QSignalSpy spy(&store, &PayrollProvider::changed);
    if (!console.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, console.toUtf8().constData());
    QCOMPARE(store.updatePayrollFields(missingId ? 999 : id, basic, allowances, deductions), console.isEmpty());
    QCOMPARE(spy.count(), console.isEmpty() ? 1 : 0);

    const Row row = db.rawQuery(QStringLiteral("SELECT * FROM payroll WHERE id = ?"), {id}).first();
    // Status and payment date are unchanged by every edit, successful or not.
    QCOMPARE(row.value("status").toString(), QStringLiteral("paid"));
    QCOMPARE(row.value("payment_date").toString(), paidAt);
    if (console.isEmpty()) {
        QCOMPARE(exact(row.value("basic_salary")), exact(money::roundToPaisa(basic)));
        // Allowances and deductions are compared bit-exactly with the values passed in, with no
        // sign or stray fraction added.
        QCOMPARE(exact(row.value("allowances")), exact(allowances));
        QCOMPARE(exact(row.value("deductions")), exact(deductions));
        QCOMPARE(exact(row.value("net_salary")), exact(net));
        QCOMPARE(row.value("updated_at").toString(), iso_time::format(f.clock().now()));
    } else {
        // A refused edit leaves the first figures and the paid-time stamp.
        QCOMPARE(row.value("net_salary").toDouble(), 28500.0);
        QCOMPARE(row.value("updated_at").toString(), paidAt);
    }
}

void TestPayrollProvider::markPayrollAsPaid()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    const qint64 staff = seedStaff(db, QStringLiteral("STF001"), QStringLiteral("Asha"));
    PayrollProvider store(db, f.clock());
    const qint64 id = *store.generateIndividualPayroll(request(staff, 30000, 0, 0, 0)).payroll->id;
    // A clock time set after generation, so the paid stamps differ from the creation stamps.
    f.clock().set(QDateTime(QDate(2024, 7, 1), QTime(9, 5)));

    QSignalSpy spy(&store, &PayrollProvider::changed);
    QVERIFY(store.markPayrollAsPaid(id));
    QCOMPARE(spy.count(), 1);
    // Joining three columns into one string checks them in one query and shows a null payment date
    // as a null result.
    QCOMPARE(scalar(db, QStringLiteral("SELECT status || '|' || payment_date || '|' || updated_at FROM payroll "
                                       "WHERE id = ?"),
                    {id})
                 .toString(),
             QStringLiteral("paid|2024-07-01T09:05:00.000|2024-07-01T09:05:00.000"));

    QTest::ignoreMessage(QtWarningMsg, "Error marking payroll as paid: no payroll with id 999");
    // A missing id fails with a warning and adds no signal to the count of 1.
    QVERIFY(!store.markPayrollAsPaid(999));
    QCOMPARE(spy.count(), 1);
}

QTEST_GUILESS_MAIN(TestPayrollProvider)
#include "tst_payroll_provider.moc"
