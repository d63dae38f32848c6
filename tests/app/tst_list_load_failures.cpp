#include "core/database/database_helper.h"
#include "modules/expense/screens/expense_category_screen.h"
#include "modules/fees/screens/fees_category_screen.h"
#include "modules/fees/screens/fees_type_screen.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/screens/school_information_screen.h"
#include "modules/reports/screens/daily_fee_report_screen_standalone.h"
#include "modules/reports/screens/due_fees_report_screen_standalone.h"
#include "modules/reports/screens/monthly_fees_collection_report_screen_standalone.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/shell_fixture.h"
#include "support/held_lock.h"
#include "support/queued_work.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// How a test reaches a list page: a home page by its index, a route by its name, or a page
// pushed as its own button pushes it.
struct Way {
    int homeIndex = -1;
    QString route;
    std::function<QWidget*(AppContext&)> make;
};

Way home(int index)
{
    return {index, {}, {}};
}

Way route(const QString& name)
{
    return {-1, name, {}};
}

template <class Page>
Way pushed()
{
    return {-1, {}, [](AppContext& context) { return new Page(context); }};
}

bool showsText(QWidget* page, const QString& text)
{
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text() == text)
            return true;
    }
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(Way)

// A list page whose first load fails tells the reason on the red bar and where its records
// stand, never the display of a school without records ("No ... found" and its add button).
class TestListLoadFailures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_shell.reset(); }

    void failedFirstLoadTellsItsReason_data();
    void failedFirstLoadTellsItsReason();
    void loadAfterTheFailureShowsTheEmptyStateAgain();
    void openingUnderALockWaitsOnce_data();
    void openingUnderALockWaitsOnce();

private:
    QWidget* open(const Way& way);
    int count(const QString& text) const;

    std::unique_ptr<ShellFixture> m_shell;
};

QWidget* TestListLoadFailures::open(const Way& way)
{
    if (way.homeIndex >= 0) {
        m_shell->home().selectPage(way.homeIndex);
        if (!runQueuedWork())
            return nullptr;
        return m_shell->home().currentPage();
    }
    if (way.make)
        m_shell->navigator.push(way.make(m_shell->context));
    else
        m_shell->navigator.pushNamed(way.route);
    if (!runQueuedWork())
        return nullptr;
    return m_shell->topPage();
}

int TestListLoadFailures::count(const QString& text) const
{
    int found = 0;
    for (const Message& message : messagesOf(*m_shell->messenger))
        found += message.text == text ? 1 : 0;
    return found;
}

void TestListLoadFailures::failedFirstLoadTellsItsReason_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("table");
    // Dropped before the program starts, so that no earlier load holds its records.
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QString>("barText");
    QTest::addColumn<QStringList>("emptyTexts");

    QTest::newRow("academic years")
        << home(2) << "academic_years" << true << "Error loading academic years: no such table: academic_years"
        << QStringList{"No academic years found", "Add First Academic Year"};
    QTest::newRow("classes") << route("/classes") << "classes" << false
                             << "Error loading classes: no such table: classes"
                             << QStringList{"No classes found", "Add First Class"};
    QTest::newRow("sections") << route("/sections") << "sections" << false
                              << "Error loading sections: no such table: sections"
                              << QStringList{"No sections found", "Add First Section"};
    QTest::newRow("fee types") << pushed<FeesTypeScreen>() << "fees_types" << false
                               << "Error loading fees types: no such table: fees_types"
                               << QStringList{"No fees types found", "Add First Fees Type"};
    QTest::newRow("fee categories") << pushed<FeesCategoryScreen>() << "fees_categories" << false
                                    << "Error loading fees categories: no such table: fees_categories"
                                    << QStringList{"No fees categories found", "Add First Category"};
    QTest::newRow("expense categories") << route("/expense-categories") << "expense_categories" << false
                                        << "Error loading expense categories: no such table: expense_categories"
                                        << QStringList{"No categories found", "Add First Category"};
    QTest::newRow("fee masters") << route("/fees-master") << "fees_master" << false
                                 << "Error loading fees masters: no such table: fees_master"
                                 << QStringList{"No fees master configurations found", "Add First Configuration"};
    QTest::newRow("staff") << home(4) << "staff" << false << "Error loading staff: no such table: staff"
                           << QStringList{"No staff members found", "Add First Staff Member"};
    QTest::newRow("expenses") << home(5) << "expenses" << false << "Error loading expenses: no such table: expenses"
                              << QStringList{"No expenses found", "Add First Expense"};
    QTest::newRow("admissions") << home(1) << "student_admissions" << false
                                << "Error loading data: Database is not fully initialized. Please restart the app."
                                << QStringList{"No students found", "Add First Student"};
    QTest::newRow("payrolls") << route("/payroll-generation") << "payroll" << false
                              << "Error loading payroll data: no such table: payroll"
                              << QStringList{"No payroll data for the selected filters"};
}

void TestListLoadFailures::failedFirstLoadTellsItsReason()
{
    QFETCH(Way, way);
    QFETCH(QString, table);
    QFETCH(bool, atStart);
    QFETCH(QString, barText);
    QFETCH(QStringList, emptyTexts);
    const QString drop = QStringLiteral("DROP TABLE ") + table;
    m_shell = std::make_unique<ShellFixture>([&](DatabaseHelper& db) {
        if (atStart)
            db.execute(drop);
    });
    QVERIFY(runQueuedWork());
    if (!atStart)
        m_shell->data.db().execute(drop);

    QWidget* page = open(way);
    QVERIFY(page);
    QCOMPARE(count(barText), 1);
    for (const Message& message : messagesOf(*m_shell->messenger)) {
        if (message.text == barText)
            QCOMPARE(message.kind, MessageKind::Failure);
    }
    // The reason stands where the records would, and nothing says the school has none.
    QVERIFY(showsText(page, barText));
    for (const QString& text : emptyTexts)
        QVERIFY2(!showsText(page, text), qPrintable(text));
}

void TestListLoadFailures::loadAfterTheFailureShowsTheEmptyStateAgain()
{
    // The table comes back (as when the file was mended): the next page's load succeeds and
    // the records' own empty state is shown.
    m_shell = std::make_unique<ShellFixture>();
    QVERIFY(runQueuedWork());
    DatabaseHelper& db = m_shell->data.db();
    db.execute(QStringLiteral("ALTER TABLE staff RENAME TO staff_away"));
    QWidget* page = open(home(4));
    QVERIFY(page);
    QVERIFY(showsText(page, QStringLiteral("Error loading staff: no such table: staff")));
    QVERIFY(!showsText(page, QStringLiteral("No staff members found")));

    db.execute(QStringLiteral("ALTER TABLE staff_away RENAME TO staff"));
    m_shell->home().selectPage(5);
    page = open(home(4));
    QVERIFY(page);
    QVERIFY(showsText(page, QStringLiteral("No staff members found")));
    QVERIFY(showsText(page, QStringLiteral("Add First Staff Member")));
    auto* failure = page->findChild<EmptyState*>(QStringLiteral("loadFailure"));
    QVERIFY(!failure || !failure->isVisible());
}

void TestListLoadFailures::openingUnderALockWaitsOnce_data()
{
    QTest::addColumn<Way>("way");
    const QStringList homePages{"dashboard", "admissions", "academic years", "fee collection",
                                "staff",     "expenses",   "reports"};
    for (int index = 0; index < homePages.size(); ++index)
        QTest::newRow(qPrintable(homePages.at(index))) << home(index);
    for (const char* name : {"/classes", "/sections", "/fees-master", "/fees-collection-history", "/payroll-generation",
                             "/expense-categories", "/student-promotion"})
        QTest::newRow(name) << route(QString::fromLatin1(name));
    QTest::newRow("fee types") << pushed<FeesTypeScreen>();
    QTest::newRow("fee categories") << pushed<FeesCategoryScreen>();
    QTest::newRow("school information") << pushed<SchoolInformationScreen>();
    QTest::newRow("due fees report") << pushed<DueFeesReportScreenStandalone>();
    QTest::newRow("daily fee report") << pushed<DailyFeeReportScreenStandalone>();
    QTest::newRow("monthly collection report") << pushed<MonthlyFeesCollectionReportScreenStandalone>();
}

void TestListLoadFailures::openingUnderALockWaitsOnce()
{
    QFETCH(Way, way);
    m_shell = std::make_unique<ShellFixture>();
    QVERIFY(runQueuedWork());
    // Another page first, so that a home page is made anew.
    if (way.homeIndex == 0)
        m_shell->home().selectPage(2);
    QVERIFY(runQueuedWork());
    DatabaseHelper& db = m_shell->data.db();
    const WaitClock clock(db);
    HeldLock lock(m_shell->paths.databaseFile());
    QVERIFY(lock.isHeld());

    // What the page reads as it is made, its first loads and the redraws their notices
    // bring wait for the lock once in all, not once per turn of the event loop.
    QVERIFY(open(way));
    QVERIFY(runQueuedWork(4));
    QCOMPARE(clock.waitedMs(), qint64(kBusyTimeoutMs));

    // Once they are over, the next action waits afresh.
    QVERIFY_THROWS_EXCEPTION(DbError, db.rawQuery(QStringLiteral("SELECT COUNT(*) FROM classes")));
    QCOMPARE(clock.waitedMs(), qint64(2 * kBusyTimeoutMs));
    lock.release();
}

QTEST_MAIN(TestListLoadFailures)
#include "tst_list_load_failures.moc"
