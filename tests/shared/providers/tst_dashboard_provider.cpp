/*
 * Tests DashboardProvider against a seeded database from DbFixture, with the pending-fees figure
 * supplied by a fake source that records the year each load asks for. Each test builds a provider
 * over the fixture's database and clock, seeds rows through the small insert helpers in the
 * anonymous namespace, calls loadDashboardData directly or through refreshDashboard, and then
 * checks the figures, the per-figure read results and the warnings printed. Failures are provoked
 * by dropping tables or by storing amounts whose month sum is not finite money. Because init turns
 * every unexpected warning into a failure, each expected warning must be declared with
 * ignoreMessage before the load that prints it.
 */
#include "shared/providers/dashboard_provider.h"

#include "core/database/database_helper.h"
#include "support/fixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace tessivo;
using namespace tessivo::test;

// QTest runs each private slot as one test, calling init before each; a slot ending in _data feeds
// rows to the slot of the same name without it, which then runs once per row.
class TestDashboardProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void freshFile();
    void emptyTables();
    void studentCounts_data();
    void studentCounts();
    void currentMonthFigures();
    void storedDateForms_data();
    void storedDateForms();
    void pendingFeesNeverBelowZero();
    void failedPendingFeesLeavesTheCollection();
    void failedLoader_data();
    void failedLoader();
    void sumsThatAreNoMoney_data();
    void sumsThatAreNoMoney();
    void notifiesOnceTheFiguresAreIn();
    void refreshLoadsLater();
    void refreshAsksForTheYearWhenItLoads();
};

namespace {

// Fixed stamp for the bookkeeping columns and for admission dates; it lies in January 2024, so
// nothing seeded with it falls in the fixture's current month.
const QString kStamp = QStringLiteral("2024-01-01T09:00:00.000");

// A pending-fees source that records the years it was asked for.
struct FakePending {
    // One entry per load, in call order; std::nullopt means the load was given no academic year.
    QList<std::optional<qint64>> calls;
    // Returned on every call; tests change it between loads to switch the figure from a value to a
    // failure.
    Result<double> answer = Result<double>::ok(0.0);

    DashboardProvider::PendingFeesSource source()
    {
        // The lambda captures this, so the fake must outlive the provider holding it; every test
        // declares the fake before the provider for that reason.
        return [this](std::optional<qint64> year) {
            calls.append(year);
            return answer;
        };
    }
};

// Adds an inactive academic year with the given name and returns its id; the dates are the same
// whatever the name.
qint64 seedYear(DatabaseHelper& db, const QString& name)
{
    return db.insert(QStringLiteral("academic_years"), {{QStringLiteral("year_name"), name},
                                                        {QStringLiteral("start_date"), QStringLiteral("2025-04-01")},
                                                        {QStringLiteral("end_date"), QStringLiteral("2026-03-31")},
                                                        {QStringLiteral("is_active"), 0},
                                                        {QStringLiteral("created_at"), kStamp},
                                                        {QStringLiteral("updated_at"), kStamp}});
}

// Adds a student with fixed details apart from the first name and returns the new id.
qint64 seedStudent(DatabaseHelper& db, const QString& name)
{
    return db.insert(QStringLiteral("students"), {{QStringLiteral("first_name"), name},
                                                  {QStringLiteral("last_name"), QStringLiteral("K")},
                                                  {QStringLiteral("gender"), QStringLiteral("Female")},
                                                  {QStringLiteral("date_of_birth"), QStringLiteral("2015-01-01")},
                                                  {QStringLiteral("guardian_name"), QStringLiteral("Parent")},
                                                  {QStringLiteral("created_at"), kStamp},
                                                  {QStringLiteral("updated_at"), kStamp}});
}

// The roll number is the student id padded to three digits, so student 7 gets "007"; the section
// is always 1, and only the active flag and the ids vary.
void admit(DatabaseHelper& db, qint64 student, qint64 year, qint64 classId, bool active)
{
    db.insert(QStringLiteral("student_admissions"),
              {{QStringLiteral("student_id"), student},
               {QStringLiteral("roll_no"), QStringLiteral("%1").arg(student, 3, 10, QLatin1Char('0'))},
               {QStringLiteral("class_id"), classId},
               {QStringLiteral("section_id"), 1},
               {QStringLiteral("academic_year_id"), year},
               {QStringLiteral("admission_date"), kStamp},
               {QStringLiteral("is_active"), active ? 1 : 0},
               {QStringLiteral("created_at"), kStamp},
               {QStringLiteral("updated_at"), kStamp}});
}

// The total is always 1000, so the balance is 1000 minus the paid amount (paid 300 leaves 700);
// the payment date also fills the bookkeeping columns.
void seedPayment(DatabaseHelper& db, double paid, const QString& date, qint64 year)
{
    db.insert(QStringLiteral("fees_collections"), {{QStringLiteral("student_id"), 1},
                                                   {QStringLiteral("fees_master_id"), 1},
                                                   {QStringLiteral("total_amount"), 1000.0},
                                                   {QStringLiteral("paid_amount"), paid},
                                                   {QStringLiteral("balance_amount"), 1000.0 - paid},
                                                   {QStringLiteral("payment_date"), date},
                                                   {QStringLiteral("receipt_no"), QStringLiteral("RCP001_CAT1")},
                                                   {QStringLiteral("academic_year_id"), year},
                                                   {QStringLiteral("created_at"), date},
                                                   {QStringLiteral("updated_at"), date}});
}

// Every expense is in category 1; its date fills the bookkeeping columns too.
void seedExpense(DatabaseHelper& db, double amount, const QString& date)
{
    db.insert(QStringLiteral("expenses"), {{QStringLiteral("title"), QStringLiteral("item")},
                                           {QStringLiteral("amount"), amount},
                                           {QStringLiteral("category_id"), 1},
                                           {QStringLiteral("expense_date"), date},
                                           {QStringLiteral("created_at"), date},
                                           {QStringLiteral("updated_at"), date}});
}

// The code serves as both staff_id and name, and every salary is 20000.
void seedStaff(DatabaseHelper& db, const QString& code)
{
    db.insert(QStringLiteral("staff"), {{QStringLiteral("staff_id"), code},
                                        {QStringLiteral("name"), code},
                                        {QStringLiteral("position"), QStringLiteral("Teacher")},
                                        {QStringLiteral("monthly_salary"), 20000.0},
                                        {QStringLiteral("created_at"), kStamp},
                                        {QStringLiteral("updated_at"), kStamp}});
}

// The clock of the fixture stands at 15 June 2024: payments and expenses in and around that month.
void seedMonth(DatabaseHelper& db, qint64 otherYear)
{
    // With the clock in June 2024, the June payments 300, 200 and 1000 make 1500; the ones for 31
    // May, June 2023 and 1 July fall outside.
    seedPayment(db, 300, QStringLiteral("2024-06-01T00:00:00.000"), 1);
    seedPayment(db, 200, QStringLiteral("2024-06-30T23:59:59.999"), otherYear);
    seedPayment(db, 1000, QStringLiteral("2024-06-20"), 1);  // a date alone still falls in its month
    seedPayment(db, 4000, QStringLiteral("2024-05-31T23:59:59.999"), 1);
    seedPayment(db, 5000, QStringLiteral("2023-06-15T10:00:00.000"), 1);
    seedPayment(db, 7000, QStringLiteral("2024-07-01T00:00:00.000"), 1);
    // The June expenses 150.5 and 49.5 make 200; the 10 on 1 July counts only once the clock moves
    // into July.
    seedExpense(db, 150.5, QStringLiteral("2024-06-10T08:00:00.000"));
    seedExpense(db, 49.5, QStringLiteral("2024-06-30T23:59:00.000"));
    seedExpense(db, 1000, QStringLiteral("2023-06-10T08:00:00.000"));
    seedExpense(db, 10, QStringLiteral("2024-07-01T00:00:00.000"));
}

}  // namespace

void TestDashboardProvider::init()
{
    // Any warning not declared with ignoreMessage fails the test, so a load meant to succeed must
    // print nothing at all.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestDashboardProvider::freshFile()
{
    DbFixture f;
    FakePending pending;
    DashboardProvider store(f.db(), f.clock(), pending.source());
    // Before the first load the year name is empty, not "Not Set".
    QCOMPARE(store.academicYearName(), QString());
    store.loadDashboardData();
    QCOMPARE(store.totalStudents(), 0);
    QCOMPARE(store.totalStaff(), 0);
    QCOMPARE(store.feesCollection(), 0.0);
    QCOMPARE(store.pendingFees(), 0.0);
    QCOMPARE(store.monthlyRevenue(), 0.0);
    QCOMPARE(store.totalExpenses(), 0.0);
    // The 15 classes and the year name "2024-25" come from the rows the fixture seeds; every count
    // and sum is zero.
    QCOMPARE(store.totalClasses(), 15);
    QCOMPARE(store.academicYearName(), QStringLiteral("2024-25"));
    // A load without a year passes std::nullopt on to the pending source, exactly once.
    QCOMPARE(pending.calls, (QList<std::optional<qint64>>{std::nullopt}));
    // Zero formats as the currency sign followed by "0".
    QCOMPARE(DashboardProvider::formatCurrency(store.totalExpenses()), QStringLiteral("\u20B9" "0"));
    QCOMPARE(DashboardProvider::formatNumber(store.totalClasses()), QStringLiteral("15"));
}

void TestDashboardProvider::emptyTables()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    // Rows are deleted but the tables stay, so the reads succeed without a warning and only the
    // fallbacks show: 0 classes and "Not Set".
    db.execute(QStringLiteral("DELETE FROM classes"));
    db.execute(QStringLiteral("DELETE FROM academic_years"));
    FakePending pending;
    DashboardProvider store(db, f.clock(), pending.source());
    store.loadDashboardData();
    QCOMPARE(store.totalClasses(), 0);
    QCOMPARE(store.academicYearName(), QStringLiteral("Not Set"));
    // Asking for year 42, which does not exist, still gives "Not Set" and no students, and prints
    // nothing.
    store.loadDashboardData(42);
    QCOMPARE(store.academicYearName(), QStringLiteral("Not Set"));
    QCOMPARE(store.totalStudents(), 0);
}

void TestDashboardProvider::studentCounts_data()
{
    // withYear picks between a year and none, secondYear picks which year, and the last two
    // columns hold the expected count and year name.
    QTest::addColumn<bool>("withYear");
    QTest::addColumn<bool>("secondYear");
    QTest::addColumn<qint64>("students");
    QTest::addColumn<QString>("yearName");
    // An admission counts in its year whether active or not; without a year only active ones count.
    QTest::newRow("first year") << true << false << qint64(2) << "2024-25";
    // The second year has one admission from each of two students, both active, so the count is 2.
    QTest::newRow("second year") << true << true << qint64(2) << "2025-26";
    // Active admissions: the first student's in class 1 and the others' in the second year, three
    // students in all; the name expected is that of year 1.
    QTest::newRow("no year: active admissions of any year") << false << false << qint64(3) << "2024-25";
}

void TestDashboardProvider::studentCounts()
{
    QFETCH(bool, withYear);
    QFETCH(bool, secondYear);
    QFETCH(qint64, students);
    QFETCH(QString, yearName);

    DbFixture f;
    DatabaseHelper& db = f.db();
    // Id of the year the fixture seeds, named "2024-25".
    const qint64 first = 1;
    const qint64 second = seedYear(db, QStringLiteral("2025-26"));
    const qint64 asha = seedStudent(db, QStringLiteral("Asha"));
    const qint64 ravi = seedStudent(db, QStringLiteral("Ravi"));
    const qint64 meena = seedStudent(db, QStringLiteral("Meena"));
    // A student with no admission never counts, with or without a year.
    seedStudent(db, QStringLiteral("Never admitted"));
    admit(db, asha, first, 1, true);
    admit(db, asha, first, 2, false);  // two admissions in one year count once
    admit(db, ravi, first, 1, false);
    admit(db, ravi, second, 2, true);
    admit(db, meena, second, 2, true);

    FakePending pending;
    DashboardProvider store(db, f.clock(), pending.source());
    // The same optional goes to the load and, unchanged, to the pending source.
    const std::optional<qint64> year =
        withYear ? std::optional<qint64>(secondYear ? second : first) : std::nullopt;
    store.loadDashboardData(year);
    QCOMPARE(store.totalStudents(), students);
    QCOMPARE(store.academicYearName(), yearName);
    QCOMPARE(pending.calls, (QList<std::optional<qint64>>{year}));
}

void TestDashboardProvider::currentMonthFigures()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    const qint64 otherYear = seedYear(db, QStringLiteral("2025-26"));
    seedMonth(db, otherYear);
    seedStaff(db, QStringLiteral("STF001"));
    seedStaff(db, QStringLiteral("STF002"));
    FakePending pending;
    pending.answer = Result<double>::ok(400.0);
    DashboardProvider store(db, f.clock(), pending.source());

    // Payments are counted by month whatever their academic year, so the row in the other year
    // still adds its 200.
    store.loadDashboardData(1);
    // A payment of this month in another academic year still counts as collected this month.
    QCOMPARE(store.feesCollection(), 1500.0);
    QCOMPARE(store.monthlyRevenue(), 1500.0);
    QCOMPARE(store.totalExpenses(), 200.0);
    // The pending figure is the source's answer passed through as it is.
    QCOMPARE(store.pendingFees(), 400.0);
    QCOMPARE(store.totalStaff(), 2);
    QCOMPARE(pending.calls, (QList<std::optional<qint64>>{1}));
    // 1500 is shown in thousands with one decimal, as "1.5K" after the currency sign.
    QCOMPARE(DashboardProvider::formatCurrency(store.feesCollection()), QStringLiteral("\u20B9" "1.5K"));

    // The month comes from the clock at each load, not at construction: at midnight on 1 July only
    // the 7000 payment and the 10 expense fall in the month.
    f.clock().set(QDateTime(QDate(2024, 7, 1), QTime(0, 0)));
    store.loadDashboardData(1);
    QCOMPARE(store.feesCollection(), 7000.0);
    QCOMPARE(store.totalExpenses(), 10.0);
}

void TestDashboardProvider::storedDateForms_data()
{
    // Each row seeds a payment and an expense with the same date text and says whether that date
    // lies in June 2024.
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("inJune");
    // Every form the date reader accepts, at the month's two edges.
    QTest::newRow("first day alone") << "2024-06-01" << true;
    QTest::newRow("first day, blank for the T") << "2024-06-01 00:00:00" << true;
    QTest::newRow("first day, stored form") << "2024-06-01T00:00:00.000" << true;
    QTest::newRow("mid-month alone") << "2024-06-20" << true;
    QTest::newRow("six-digit fraction") << "2024-06-15 10:00:00.123456" << true;
    QTest::newRow("last day alone") << "2024-06-30" << true;
    QTest::newRow("last day, blank for the T") << "2024-06-30 23:59:59" << true;
    QTest::newRow("last moment") << "2024-06-30T23:59:59.999" << true;
    QTest::newRow("day before, blank for the T") << "2024-05-31 23:59:59" << false;
    QTest::newRow("day before alone") << "2024-05-31" << false;
    QTest::newRow("next month alone") << "2024-07-01" << false;
    QTest::newRow("next month, blank for the T") << "2024-07-01 00:00:00" << false;
    QTest::newRow("next month, stored form") << "2024-07-01T00:00:00.000" << false;
    QTest::newRow("same month a year before") << "2023-06-01" << false;
}

void TestDashboardProvider::storedDateForms()
{
    QFETCH(QString, date);
    QFETCH(bool, inJune);

    DbFixture f;
    // Payment 300 and expense 120 share the date under test, so both figures must agree on the
    // month boundary.
    seedPayment(f.db(), 300, date, 1);
    seedExpense(f.db(), 120, date);
    FakePending pending;
    DashboardProvider store(f.db(), f.clock(), pending.source());
    store.loadDashboardData(1);
    QCOMPARE(store.feesCollection(), inJune ? 300.0 : 0.0);
    QCOMPARE(store.totalExpenses(), inJune ? 120.0 : 0.0);
}

void TestDashboardProvider::pendingFeesNeverBelowZero()
{
    DbFixture f;
    FakePending pending;
    // A negative answer from the source is shown as zero, not passed through.
    pending.answer = Result<double>::ok(-50.0);
    DashboardProvider store(f.db(), f.clock(), pending.source());
    store.loadDashboardData(1);
    QCOMPARE(store.pendingFees(), 0.0);
}

void TestDashboardProvider::failedPendingFeesLeavesTheCollection()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    // Passing year 1 as the other year puts all six payments in year 1; the June sum is still
    // 1500.
    seedMonth(db, 1);
    FakePending pending;
    pending.answer = Result<double>::ok(400.0);
    DashboardProvider store(db, f.clock(), pending.source());
    store.loadDashboardData(1);
    QCOMPARE(store.feesCollection(), 1500.0);

    // What is still due failed; what came in this month was read and stands.
    pending.answer = Result<double>::failure(QStringLiteral("no such table: fees_master"));
    // A pending failure prints the same "Error loading fees data" prefix as a failed collection
    // read.
    QTest::ignoreMessage(QtWarningMsg, "Error loading fees data: no such table: fees_master");
    store.loadDashboardData(1);
    QCOMPARE(store.feesCollection(), 1500.0);
    QCOMPARE(store.monthlyRevenue(), 1500.0);
    // Only the pending read failed, so the collection figure keeps its read result and its value.
    QVERIFY(store.readOf(DashboardProvider::Figure::FeesCollection));
    QCOMPARE(store.pendingFees(), 0.0);
    QCOMPARE(store.readOf(DashboardProvider::Figure::PendingFees).error(), QStringLiteral("no such table: fees_master"));
    // The failure of the whole load carries the pending error, even though the other figures
    // loaded.
    QCOMPARE(store.loadResult().error(), QStringLiteral("no such table: fees_master"));
    QCOMPARE(store.totalExpenses(), 200.0);
    QCOMPARE(store.totalClasses(), 15);
}

void TestDashboardProvider::failedLoader_data()
{
    // Columns: the table to drop, the exact warning line expected, and the name of the figure that
    // should fail.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("console");
    QTest::addColumn<QString>("figure");
    QTest::newRow("students") << "student_admissions"
                              << "Error loading student count: no such table: student_admissions"
                              << "totalStudents";
    QTest::newRow("staff") << "staff" << "Error loading staff count: no such table: staff" << "totalStaff";
    QTest::newRow("fees") << "fees_collections" << "Error loading fees data: no such table: fees_collections"
                          << "feesCollection";
    QTest::newRow("expenses") << "expenses" << "Error loading expenses data: no such table: expenses"
                              << "totalExpenses";
    QTest::newRow("classes") << "classes" << "Error loading classes count: no such table: classes" << "totalClasses";
    QTest::newRow("academic year") << "academic_years" << "Error loading academic year: no such table: academic_years"
                                   << "academicYearName";
}

void TestDashboardProvider::failedLoader()
{
    QFETCH(QString, table);
    QFETCH(QString, console);
    QFETCH(QString, figure);

    DbFixture f;
    DatabaseHelper& db = f.db();
    seedMonth(db, 1);
    seedStaff(db, QStringLiteral("STF001"));
    admit(db, seedStudent(db, QStringLiteral("Asha")), 1, 1, true);
    FakePending pending;
    pending.answer = Result<double>::ok(400.0);
    DashboardProvider store(db, f.clock(), pending.source());
    // The first load succeeds and sets every figure, so the values after the failure show which
    // were read again and which were reset.
    store.loadDashboardData(1);

    // Dropping the table makes the next read of it fail with SQLite's "no such table" message.
    db.execute(QStringLiteral("DROP TABLE ") + table);
    QTest::ignoreMessage(QtWarningMsg, console.toUtf8().constData());
    store.loadDashboardData(1);

    // The failed figure is reset; every other one was read again as before.
    // The collection and the revenue are one read; what is still due is another.
    const auto fails = [&](const QString& name) {
        return name == figure || (figure == QLatin1String("feesCollection") && name == QLatin1String("monthlyRevenue"));
    };
    const auto expect = [&](const QString& name, const QVariant& loaded, const QVariant& failed) {
        return fails(name) ? failed : loaded;
    };
    // Listed in the order of the Figure values, since the loop turns each index into a Figure; a
    // change to that enum's order breaks this mapping.
    const QStringList names{"totalStudents", "totalStaff",    "feesCollection", "pendingFees",
                            "monthlyRevenue", "totalExpenses", "totalClasses",   "academicYearName"};
    for (int i = 0; i < names.size(); ++i) {
        const Result<void>& read = store.readOf(DashboardProvider::Figure(i));
        // Each figure's read must fail exactly when its name is marked failing; the name labels
        // the message.
        QVERIFY2(bool(read) != fails(names.at(i)), qPrintable(names.at(i)));
        if (!read)
            QCOMPARE(read.error(), QStringLiteral("no such table: ") + table);
    }
    // Loaded values: one admitted student, one staff member, 1500 collected, 400 pending, 200
    // spent, 15 classes and year "2024-25".
    QCOMPARE(QVariant(store.totalStudents()), expect("totalStudents", qint64(1), qint64(0)));
    QCOMPARE(QVariant(store.totalStaff()), expect("totalStaff", qint64(1), qint64(0)));
    QCOMPARE(QVariant(store.feesCollection()), expect("feesCollection", 1500.0, 0.0));
    QCOMPARE(QVariant(store.monthlyRevenue()), expect("monthlyRevenue", 1500.0, 0.0));
    QCOMPARE(QVariant(store.pendingFees()), expect("pendingFees", 400.0, 0.0));
    QCOMPARE(QVariant(store.totalExpenses()), expect("totalExpenses", 200.0, 0.0));
    QCOMPARE(QVariant(store.totalClasses()), expect("totalClasses", qint64(15), qint64(0)));
    QCOMPARE(QVariant(store.academicYearName()), expect("academicYearName", "2024-25", "Not Set"));
}

void TestDashboardProvider::sumsThatAreNoMoney_data()
{
    // True seeds expenses; false seeds payments in year 1.
    QTest::addColumn<bool>("expenses");  // else payments
    QTest::addColumn<QList<double>>("amounts");  // this month's
    QTest::addColumn<QString>("error");  // empty when the sum is shown

    // Each row seeds the listed amounts in June 2024; an empty error means the sum must show as it
    // is.
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("the largest amount money holds") << false << QList<double>{90071992547409.92} << "";
    QTest::newRow("an infinite payment")
        << false << QList<double>{500.0, infinity}
        << "Column paid_amount holds infinity, which is too large to be held as money";
    // Their SUM is no number at all, which SQLite gives as NULL.
    QTest::newRow("infinities that cancel")
        << false << QList<double>{infinity, -infinity}
        << "Column paid_amount holds minus infinity, which is too large to be held as money";
    QTest::newRow("amounts too large that cancel")
        << false << QList<double>{1e300, -1e300}
        << "Column paid_amount holds -1.0000000000000001e+300, which is too large to be held as money";
    QTest::newRow("a sum too large of amounts money holds")
        << false << QList<double>{5e13, 5e13} << "Column paid_amount holds 100000000000000, which is too large to be held as money";
    QTest::newRow("an infinite expense")
        << true << QList<double>{200.0, infinity} << "Column amount holds infinity, which is too large to be held as money";
    // A single amount too large fails the figure without needing a sum.
    QTest::newRow("an expense too large")
        << true << QList<double>{1e17} << "Column amount holds 1e+17, which is too large to be held as money";
}

// A stored amount that is not money, or a month's sum too large to be, fails its figure as a text
// amount does; no card shows an infinity.
void TestDashboardProvider::sumsThatAreNoMoney()
{
    QFETCH(bool, expenses);
    QFETCH(QList<double>, amounts);
    QFETCH(QString, error);

    DbFixture f;
    DatabaseHelper& db = f.db();
    double sum = 0.0;
    // The amounts are added in the same order as they are seeded, so a passing row compares
    // against the same double sum.
    for (const double amount : std::as_const(amounts)) {
        if (expenses)
            seedExpense(db, amount, QStringLiteral("2024-06-10T09:00:00.000"));
        else
            seedPayment(db, amount, QStringLiteral("2024-06-10T09:00:00.000"), 1);
        sum += amount;
    }
    FakePending pending;
    DashboardProvider store(db, f.clock(), pending.source());
    // Only failing rows print a warning; its prefix depends on which figure failed.
    if (!error.isEmpty()) {
        const QString line = (expenses ? QStringLiteral("Error loading expenses data: ")
                                       : QStringLiteral("Error loading fees data: ")) + error;
        QTest::ignoreMessage(QtWarningMsg, line.toUtf8().constData());
    }
    store.loadDashboardData(1);

    // readOf returns a reference to the stored result for that figure.
    const Result<void>& read =
        store.readOf(expenses ? DashboardProvider::Figure::TotalExpenses : DashboardProvider::Figure::FeesCollection);
    const double shown = expenses ? store.totalExpenses() : store.feesCollection();
    if (error.isEmpty()) {
        QVERIFY(read);
        QCOMPARE(shown, sum);
    } else {
        QCOMPARE(read.error(), error);
        QCOMPARE(shown, 0.0);
        // Even when the collection fails, the revenue card must not show an infinity.
        QVERIFY(std::isfinite(store.monthlyRevenue()));
    }
}

void TestDashboardProvider::notifiesOnceTheFiguresAreIn()
{
    DbFixture f;
    seedStaff(f.db(), QStringLiteral("STF001"));
    FakePending pending;
    DashboardProvider store(f.db(), f.clock(), pending.source());
    QList<QPair<bool, qint64>> seen;
    // Records the loading flag and the staff count at each emission of changed.
    connect(&store, &DashboardProvider::changed, this,
            [&] { seen.append({store.isLoading(), store.totalStaff()}); });
    store.loadDashboardData();
    // Exactly two signals: one as loading starts with the old count still 0, and one after every
    // figure is in, with loading false and the count 1.
    QCOMPARE(seen, (QList<QPair<bool, qint64>>{{true, 0}, {false, 1}}));
}

void TestDashboardProvider::refreshLoadsLater()
{
    DbFixture f;
    FakePending pending;
    DashboardProvider store(f.db(), f.clock(), pending.source());
    QSignalSpy spy(&store, &DashboardProvider::changed);
    // Refreshing only arranges a load: nothing is emitted and the source is not called before
    // control returns to the event loop.
    store.refreshDashboard(7);
    QCOMPARE(spy.count(), 0);
    QVERIFY(pending.calls.isEmpty());
    // QTRY_COMPARE spins the event loop until the arranged load has sent both of its signals.
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(pending.calls, (QList<std::optional<qint64>>{7}));
    QVERIFY(!store.isLoading());
}

void TestDashboardProvider::refreshAsksForTheYearWhenItLoads()
{
    DbFixture f;
    FakePending pending;
    DashboardProvider store(f.db(), f.clock(), pending.source());
    std::optional<qint64> year;
    // The function is kept and called when the load runs, not when the refresh is arranged.
    store.refreshDashboard([&year] { return year; });
    // The year changes after the load was arranged and before it runs.
    year = 7;
    // Seeing 7 rather than std::nullopt shows the year was read only when the load ran.
    QTRY_COMPARE(pending.calls, (QList<std::optional<qint64>>{7}));
    QVERIFY(!store.isLoading());
}

// Runs the tests under a core application without a GUI, which still gives QTRY_COMPARE an event
// loop to spin.
QTEST_GUILESS_MAIN(TestDashboardProvider)
#include "tst_dashboard_provider.moc"
