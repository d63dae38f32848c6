/*
 * Tests that the services the root builds work together: changing the active academic year reloads
 * the stores that depend on it, saving a year as active does not, and the dashboard counts pending
 * fees as what is still owed. Each test builds a fresh ShellFixture with a seed callback. It
 * asserts that runQueuedWork succeeds so the first load is done, then acts on a store in
 * AppServices and reads dashboard cards by object name. logFirstNotifications connects to each
 * store's changed signal so a test can check which stores reacted, and in what order.
 */
#include "app/app_services.h"

#include "modules/home/screens/dashboard_screen.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/widgets/dashboard_card.h"
#include "support/academic_seed.h"
#include "support/dashboard_seed.h"
#include "support/gui/shell_fixture.h"
#include "support/queued_work.h"

#include <QLabel>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// The stores as the root wires them: the academic-year change hook and the dashboard's
// pending fees.
class TestAppServices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Resetting the shell after each test means the next test gets its own database and stores;
    // m_school and m_log are rewritten by the tests that use them.
    void cleanup() { m_shell.reset(); }

    void settingAYearActiveReloadsTheStoresThatFollowIt();
    void savingAYearActiveRunsNoHook();
    void pendingFeesAreWhatIsStillDue();

private:
    void startOnTwoYears();
    // Notes the first notification of each store from now on.
    void logFirstNotifications();
    DashboardScreen* dashboard() const
    {
        // qobject_cast gives null if the home's current page is not a DashboardScreen.
        return qobject_cast<DashboardScreen*>(m_shell->home().currentPage());
    }
    QString cardValue(const char* name) const
    {
        // The card's shown string is compared, so its formatting (such as "₹1.0K") is part of what
        // the tests check.
        return dashboard()->findChild<DashboardCard*>(QString::fromLatin1(name))->value();
    }

    std::unique_ptr<ShellFixture> m_shell;
    seed::TwoYearSchool m_school;
    QStringList m_log;
};

void TestAppServices::startOnTwoYears()
{
    // The seed callback fills m_school with the ids of both years, which the tests later pass to
    // the stores (yearB).
    m_shell = std::make_unique<ShellFixture>([this](DatabaseHelper& db) { m_school = seed::twoYearSchool(db); });
    // Checking that the card shows year A's name confirms the school starts on that year before
    // anything changes.
    QVERIFY(runQueuedWork());
    QCOMPARE(cardValue("academicYearCard"), seed::TwoYearSchool::kFiguresA.yearName);
}

void TestAppServices::logFirstNotifications()
{
    // The connections target this object and the providers, so they go when the shell and its
    // providers are destroyed in cleanup.
    m_log.clear();
    AppServices& s = m_shell->services;
    // Each store is logged once, on its first notification, so the list records the order in which
    // the stores first reacted, not how often.
    const auto note = [this](const QString& store) {
        if (!m_log.contains(store))
            m_log << store;
    };
    connect(&s.academic, &AcademicProvider::changed, this, [note] { note(QStringLiteral("academic")); });
    connect(&s.students, &StudentProvider::changed, this, [note] { note(QStringLiteral("students")); });
    connect(&s.fees, &FeesProvider::changed, this, [note] { note(QStringLiteral("fees")); });
    connect(&s.payroll, &PayrollProvider::changed, this, [note] { note(QStringLiteral("payroll")); });
    connect(&s.expenses, &ExpenseProvider::changed, this, [note] { note(QStringLiteral("expenses")); });
    connect(&s.dashboard, &DashboardProvider::changed, this, [note] { note(QStringLiteral("dashboard")); });
}

void TestAppServices::settingAYearActiveReloadsTheStoresThatFollowIt()
{
    startOnTwoYears();
    AppServices& s = m_shell->services;
    logFirstNotifications();

    QVERIFY(s.academic.setActiveAcademicYear(m_school.yearB));
    // The store has answered and notified; the hook follows once the loop runs.
    QCOMPARE(m_log, QStringList{"academic"});
    QTRY_COMPARE(cardValue("academicYearCard"), seed::TwoYearSchool::kFiguresB.yearName);
    // The full list fixes the order: the academic store first, then students, fees, payroll and
    // expenses, with the dashboard last.
    QCOMPARE(m_log, (QStringList{"academic", "students", "fees", "payroll", "expenses", "dashboard"}));

    // Year B runs from 2025-04-01 to 2026-03-31, and the expense filter now holds exactly that
    // range.
    QCOMPARE(s.expenses.filterStartDate(), std::optional(QDateTime(QDate(2025, 4, 1), QTime(0, 0))));
    QCOMPARE(s.expenses.filterEndDate(), std::optional(QDateTime(QDate(2026, 3, 31), QTime(0, 0))));
    QCOMPARE(cardValue("totalStudentsCard"), seed::TwoYearSchool::kFiguresB.students);
    QCOMPARE(cardValue("pendingFeesCard"), seed::TwoYearSchool::kFiguresB.pendingFees);
    QCOMPARE(dashboard()->yearChipText()->text(), QStringLiteral("Academic Year: 2025-26"));
    // The reloaded stores read the year now marked in the table.
    QVERIFY(!s.fees.feesMasters().isEmpty());
    // The isEmpty check above keeps this loop from passing with no masters at all.
    for (const FeesMaster& master : s.fees.feesMasters())
        QCOMPARE(master.academicYearId, m_school.yearB);
}

void TestAppServices::savingAYearActiveRunsNoHook()
{
    startOnTwoYears();
    AppServices& s = m_shell->services;
    logFirstNotifications();

    // This year is saved with isActive set, and it becomes the active year. It goes through
    // addAcademicYear, not setActiveAcademicYear.
    AcademicYear year;
    year.yearName = QStringLiteral("2026-27");
    year.startDate = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
    year.endDate = QDateTime(QDate(2027, 3, 31), QTime(0, 0));
    year.isActive = true;
    year.createdAt = m_shell->clock.now();
    year.updatedAt = year.createdAt;
    QVERIFY(s.academic.addAcademicYear(year).isSuccess);
    QCOMPARE(s.academic.activeAcademicYear()->yearName, QStringLiteral("2026-27"));

    // Queued work is run before the log is read, so a hook waiting on the loop would have had its
    // chance. The log still holding only "academic" shows that none ran.
    QVERIFY(runQueuedWork(3));
    QCOMPARE(m_log, QStringList{"academic"});
    // The expense filter stays unset and the year card still shows year A, so the dependent stores
    // were not reloaded.
    QVERIFY(!s.expenses.filterStartDate());
    QCOMPARE(cardValue("academicYearCard"), seed::TwoYearSchool::kFiguresA.yearName);
    // The chip follows the academic store at once.
    QCOMPARE(dashboard()->yearChipText()->text(), QStringLiteral("Academic Year: 2026-27"));
}

void TestAppServices::pendingFeesAreWhatIsStillDue()
{
    // These are captured by reference so the seed callback can hand its ids back to the test body.
    qint64 yearId = 0, categoryId = 0, masterId = 0, studentId = 0;
    m_shell = std::make_unique<ShellFixture>([&](DatabaseHelper& db) {
        yearId = scalar(db, QStringLiteral("SELECT id FROM academic_years WHERE is_active = 1")).toLongLong();
        categoryId = scalar(db, QStringLiteral("SELECT MIN(id) FROM fees_categories")).toLongLong();
        const qint64 classId = scalar(db, QStringLiteral("SELECT MIN(id) FROM classes")).toLongLong();
        const qint64 sectionId = scalar(db, QStringLiteral("SELECT MIN(id) FROM sections")).toLongLong();
        // One 1000 Tuition master for the first class in the active year, and one student admitted
        // to that class, so the dashboard starts with 1000 pending, shown as "₹1.0K".
        masterId = seed::assignedMaster(db, QStringLiteral("Tuition"), yearId, categoryId, 1000.0, classId);
        studentId = seed::student(db, QStringLiteral("Asha"));
        seed::admission(db, studentId, QStringLiteral("001"), classId, sectionId, yearId);
    });
    QVERIFY(runQueuedWork());
    QCOMPARE(cardValue("pendingFeesCard"), QStringLiteral("\u20B91.0K"));

    FeesProvider& fees = m_shell->services.fees;
    // Two collections are made against the same master and student. The stored balances checked
    // below show 300 paid each time.
    QVERIFY(fees.collectCategoryFees(yearId, categoryId, masterId, QStringLiteral("RCP001"), studentId, 1000.0, 0.0,
                                     0.0, 300.0));
    QVERIFY(fees.collectCategoryFees(yearId, categoryId, masterId, QStringLiteral("RCP002"), studentId, 700.0, 0.0,
                                     0.0, 300.0));
    // The stored balances after each payment (700 and 400) add up to more than is owed.
    QCOMPARE(scalar(m_shell->data.db(), QStringLiteral("SELECT SUM(balance_amount) FROM fees_collections")).toDouble(),
             1100.0);

    // The dashboard is refreshed by hand. Pending fees is 400, the balance still owed, not the
    // 1100 sum of the stored balances, and the collection card shows 300 + 300 = 600.
    dashboard()->refreshDashboard();
    QTRY_COMPARE(cardValue("pendingFeesCard"), QStringLiteral("\u20B9400"));
    QCOMPARE(m_shell->services.dashboard.pendingFees(), 400.0);
    QCOMPARE(cardValue("feesCollectionCard"), QStringLiteral("\u20B9600"));
}

QTEST_MAIN(TestAppServices)
#include "tst_app_services.moc"
