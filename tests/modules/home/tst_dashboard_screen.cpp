/*
 * Drives the dashboard page inside a full program shell seeded with a two-year school. The tests
 * check its eight figure cards, its year chip, its loading state and the pages its cards lead to.
 * init builds a new shell for each test and runs the queued start-up work, so every test begins on
 * the loaded dashboard of the active year; cleanup destroys it. Failures are provoked from outside
 * the page: a held file lock, rows damaged by SQL, or years that cannot be read. Each such test
 * then checks both the cards and the single message bar. Every console warning a load writes is
 * announced with ignoreMessage before that load runs.
 */
#include "modules/home/screens/dashboard_screen.h"

#include "app/my_app.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/widgets/dashboard_card.h"
#include "modules/home/widgets/sidebar.h"
#include "support/dashboard_seed.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/years_unreadable_at_start.h"
#include "support/held_lock.h"
#include "support/queued_work.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/page_states.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <utility>

#include <sqlite3.h>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// A second set of stores on the shell's database with nothing loaded, for pages built
// by hand: the program's first loads have not run on them.
struct FreshStores {
    // New services are built on the shell's database, clock and paths. The context shares the
    // shell's navigator, dialogs and messenger, but points at these new services rather than the
    // shell's own.
    explicit FreshStores(ShellFixture& shell)
        : services(shell.data.db(), shell.clock, shell.paths, shell.fileDialogs, shell.documents),
          context{shell.clock,          shell.paths,       shell.navigator,     *shell.dialogs,
                  *shell.messenger,     shell.fileDialogs, services.photos,     services.backup,
                  services.pdf,
                  services.students,    services.academic, services.fees,       services.payroll,
                  services.expenses,    services.schoolInfo, services.dashboard}
    {
    }

    // Declared before context, so it is built first. The context takes references into it, and
    // swapping the two fields would hand the context members not yet built.
    AppServices services;
    AppContext context;
};

}  // namespace

// The dashboard page on a school with two academic years, as the program starts it.
class TestDashboardScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Each test function gets a shell of its own: init makes it and this destroys it.
    void cleanup() { m_shell.reset(); }

    void startsOnTheActiveYear();
    void settlesOnTheActiveYearWhateverTheOrder_data();
    void settlesOnTheActiveYearWhateverTheOrder();
    void beforeAnyLoad();
    void onlyASpinnerWhileLoading();
    void cardsLeadToTheirPages_data();
    void cardsLeadToTheirPages();
    void classesCardLeavesTheDashboardAsItWas();
    void failedLoadShowsItsReasonOnce();
    void unreadableMasterFailsThePendingFees_data();
    void unreadableMasterFailsThePendingFees();
    void unreadableRowFailsOnlyItsFigures_data();
    void unreadableRowFailsOnlyItsFigures();
    void openingUnderALongLockWaitsOnce();
    void picksUpRowsWrittenBehindItsBack_data();
    void picksUpRowsWrittenBehindItsBack();
    void yearsThatCannotBeReadAreToldInPlace_data();
    void yearsThatCannotBeReadAreToldInPlace();

private:
    // Null when the shell's current page is not the dashboard. card() finds a card by object name,
    // and callers dereference its result without a check.
    DashboardScreen* page() const { return qobject_cast<DashboardScreen*>(m_shell->home().currentPage()); }
    DashboardCard* card(const QString& name) const { return page()->findChild<DashboardCard*>(name); }
    static void verifyFigures(const DashboardScreen& page, const seed::DashboardFigures& figures);

    std::unique_ptr<ShellFixture> m_shell;
};

void TestDashboardScreen::init()
{
    m_shell = std::make_unique<ShellFixture>([](DatabaseHelper& db) { seed::twoYearSchool(db); });
    QVERIFY(page());
    // Every load the start arranged has run.
    QVERIFY(runQueuedWork());
    // The year's name on its card shows that the start-up load settled on 2024-25 rather than the
    // other year.
    QCOMPARE(card(QStringLiteral("academicYearCard"))->value(), QStringLiteral("2024-25"));
}

// Students, pending fees and the year name depend on which year was loaded, so they come from
// figures. The other five are the same for any year of the seed, and fees collection and monthly
// revenue both show the collected total.
void TestDashboardScreen::verifyFigures(const DashboardScreen& page, const seed::DashboardFigures& figures)
{
    const auto value = [&page](const char* name) {
        return page.findChild<DashboardCard*>(QString::fromLatin1(name))->value();
    };
    QCOMPARE(value("totalStudentsCard"), figures.students);
    QCOMPARE(value("pendingFeesCard"), figures.pendingFees);
    QCOMPARE(value("academicYearCard"), figures.yearName);
    QCOMPARE(value("totalStaffCard"), seed::TwoYearSchool::kStaff);
    QCOMPARE(value("feesCollectionCard"), seed::TwoYearSchool::kCollected);
    QCOMPARE(value("monthlyRevenueCard"), seed::TwoYearSchool::kCollected);
    QCOMPARE(value("totalExpensesCard"), seed::TwoYearSchool::kExpenses);
    QCOMPARE(value("classesCard"), seed::TwoYearSchool::kClasses);
}

void TestDashboardScreen::startsOnTheActiveYear()
{
    // Start-up left no load still running.
    QCOMPARE(m_shell->services.dashboard.isLoading(), false);
    verifyFigures(*page(), seed::TwoYearSchool::kFiguresA);
    QCOMPARE(page()->yearChipText()->text(), QStringLiteral("Academic Year: 2024-25"));
    // The school profile is loaded too.
    QVERIFY(m_shell->services.schoolInfo.schoolInfo());
    QCOMPARE(m_shell->services.schoolInfo.schoolInfo()->schoolName, QStringLiteral("My School"));

    // Card order is fixed; unreadableRowFailsOnlyItsFigures pairs expected figures with cards by
    // this same index.
    QStringList titles;
    for (const DashboardCard* each : page()->cards())
        titles << each->title();
    QCOMPARE(titles, (QStringList{"Total Students", "Total Staff", "Fees Collection", "Pending Fees",
                                  "Monthly Revenue", "Total Expenses", "Classes", "Academic Year"}));
    // Four square cells to a row.
    const QList<DashboardCard*>& cards = page()->cards();
    // Card 3 shares the first row and card 4 starts the second row under card 0, so a row holds
    // four cards.
    QCOMPARE(cards[0]->width(), cards[0]->height());
    QCOMPARE(cards[3]->y(), cards[0]->y());
    QCOMPARE(cards[4]->x(), cards[0]->x());
    // right() and bottom() are the last pixel inside the card, hence the extra 1. A card at x 0
    // that is 200 wide has right() 199, so a next card at x 216 gives 216 - 199 - 1 = 16.
    QCOMPARE(cards[1]->x() - cards[0]->geometry().right() - 1, 16);
    QCOMPARE(cards[4]->y() - cards[0]->geometry().bottom() - 1, 16);
}

void TestDashboardScreen::failedLoadShowsItsReasonOnce()
{
    Messenger& messenger = *m_shell->messenger;
    QSignalSpy shown(&messenger, &Messenger::messageShown);
    QVERIFY(messenger.currentText().isEmpty());
    // Another program holds the file longer than a read waits (shortened here).
    sqlite3_busy_timeout(m_shell->data.db().database(), 20);
    // Holds a lock on the database file, as another program would, until release.
    HeldLock lock(m_shell->paths.databaseFile());
    QVERIFY(lock.isHeld());

    const QString text = QStringLiteral("Error loading data: Database is busy. Please try again in a moment.");
    // One console line per figure's read, one bar for the load.
    const auto expectFailedReads = [] {
        // Seven warnings come from each load. Each ignoreMessage call absorbs one, so they must be
        // registered again before every load.
        for (int i = 0; i < 7; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error loading .*database is locked$")));
    };
    expectFailedReads();
    page()->refreshButton()->click();
    QVERIFY(runQueuedWork());
    // No figure reads as a fact: each card says its read failed, and why.
    for (const DashboardCard* each : page()->cards()) {
        // Every card fails, the year card included, since each read hits the same lock.
        QCOMPARE(each->value(), kFailedFigure);
        QCOMPARE(each->failure(), QStringLiteral("Could not be read: database is locked"));
        QCOMPARE(each->toolTip(), each->failure());
    }
    QCOMPARE(messenger.currentText(), text);
    QCOMPARE(messenger.currentKind(), MessageKind::Failure);
    // One bar for the whole load, though seven reads failed.
    QCOMPARE(shown.count(), 1);

    // A second failed load while the bar still tells it adds no second bar.
    // Loads are counted from outside: each one ends with a notice that no longer shows it loading.
    DashboardProvider& dashboard = m_shell->services.dashboard;
    int finishedLoads = 0;
    QObject counter;
    // The connection lives only as long as counter. It therefore ends when this function returns,
    // and the lambda's references to locals cannot outlive them.
    QObject::connect(&dashboard, &DashboardProvider::changed, &counter, [&] {
        if (!dashboard.isLoading())
            ++finishedLoads;
    });
    expectFailedReads();
    QTest::keyClick(m_shell->handle(), Qt::Key_F5);
    QVERIFY(runQueuedWork());
    // Exactly one load ran, so the missing second bar is not explained by a load that never
    // happened.
    QCOMPARE(finishedLoads, 1);
    QCOMPARE(shown.count(), 1);
    // Nor is a second bar waiting behind the first.
    QVERIFY(messenger.queued().isEmpty());

    // Once the lock is gone the figures come back, without a message.
    lock.release();
    page()->refreshButton()->click();
    QVERIFY(runQueuedWork());
    verifyFigures(*page(), seed::TwoYearSchool::kFiguresA);
    for (const DashboardCard* each : page()->cards()) {
        QVERIFY(each->failure().isEmpty());
        QVERIFY(each->toolTip().isEmpty());
    }
    // A load that succeeds after a failure shows no new message.
    QCOMPARE(shown.count(), 1);
    QVERIFY(messenger.queued().isEmpty());
}

void TestDashboardScreen::unreadableMasterFailsThePendingFees_data()
{
    // consoleLine is the tail of a regular expression, so the parser text in it is escaped. why is
    // the plain reason the bar ends with.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("consoleLine");
    QTest::addColumn<QString>("why");

    // An outside edit left the year's master with an amount as text: its dues cannot be counted.
    QTest::newRow("an amount as text") << R"({"1":"1000"})" << ""
                                       << R"(category amounts: the amount of category 1 is not a number: "1000")";
    // The parser's own text goes to the console line, not on the bar.
    QTest::newRow("not JSON") << "{broken"
                              << R"(category amounts is not valid JSON \(\[json\.exception\.parse_error\.101\] )"
                              << "category amounts is not valid JSON";
}

void TestDashboardScreen::unreadableMasterFailsThePendingFees()
{
    QFETCH(QString, stored);
    QFETCH(QString, consoleLine);
    QFETCH(QString, why);
    // Only the 2024-25 master is damaged. The text is bound as a parameter, so what is stored is
    // exactly the row's text.
    m_shell->data.db().execute(
        QStringLiteral("UPDATE fees_master SET category_amounts = ? WHERE name = 'Tuition 2024-25'"), {stored});
    // With an empty consoleLine the pattern has no end anchor, so only its prefix has to match.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Error loading fees data: Fees master \"Tuition 2024-25\" "
                                                           "cannot be read: ") +
                                            consoleLine));
    page()->refreshButton()->click();
    QVERIFY(runQueuedWork());
    // Not a smaller figure, as if the master's dues were paid: a failed one, and the bar says why.
    QCOMPARE(card(QStringLiteral("pendingFeesCard"))->value(), kFailedFigure);
    // Unlike the busy case, the bar wraps the reason as an unexpected error followed by its
    // details.
    QCOMPARE(m_shell->messenger->currentText(),
             QStringLiteral("Error loading data: Unexpected error while loading data. Details: Fees master "
                            "\"Tuition 2024-25\" cannot be read: ") +
                 why);
    QCOMPARE(m_shell->messenger->currentKind(), MessageKind::Failure);
    // The other figures stand.
    QCOMPARE(card(QStringLiteral("totalStudentsCard"))->value(), seed::TwoYearSchool::kFiguresA.students);
}

void TestDashboardScreen::unreadableRowFailsOnlyItsFigures_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("consoleLine");
    QTest::addColumn<int>("failedReads");  // each writes the console line
    // Object names of the cards expected to fail. Any card not listed must show its usual figure.
    QTest::addColumn<QStringList>("failedCards");
    // Matched as a prefix only, so the second row need not spell out the parser's text.
    QTest::addColumn<QString>("reason");

    // This month's payment of 300 stored as text by an outside edit: SUM would read it as 1, and
    // what is still due is counted from the same payments.
    QTest::newRow("paid amount as text")
        << "UPDATE fees_collections SET paid_amount = '1,000' WHERE paid_amount = 300"
        << "^Error loading fees data: Column paid_amount holds \"1,000\", which is not a number$" << 2
        << QStringList{"feesCollectionCard", "monthlyRevenueCard", "pendingFeesCard"}
        << "Could not be read: Column paid_amount holds \"1,000\", which is not a number";
    // The year's master with an amount as text: its dues cannot be counted, what came in can.
    QTest::newRow("unreadable fee master")
        << "UPDATE fees_master SET category_amounts = '{\"1\":\"1000\"}' WHERE name = 'Tuition 2024-25'"
        << "^Error loading fees data: Fees master \"Tuition 2024-25\" cannot be read: " << 1
        << QStringList{"pendingFeesCard"} << "Could not be read: Fees master \"Tuition 2024-25\" cannot be read: ";
}

void TestDashboardScreen::unreadableRowFailsOnlyItsFigures()
{
    QFETCH(QString, damage);
    QFETCH(QString, consoleLine);
    QFETCH(int, failedReads);
    QFETCH(QStringList, failedCards);
    QFETCH(QString, reason);
    DatabaseHelper& db = m_shell->data.db();
    db.execute(damage);
    // One ignored warning per failing read: two for the paid amount, which feeds two reads, and
    // one for the master.
    for (int i = 0; i < failedReads; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(consoleLine));
    page()->refreshButton()->click();
    QVERIFY(runQueuedWork());

    // Expected figures in card order, the same order the titles are checked in
    // startsOnTheActiveYear.
    const QStringList figures{seed::TwoYearSchool::kFiguresA.students,    seed::TwoYearSchool::kStaff,
                              seed::TwoYearSchool::kCollected,            seed::TwoYearSchool::kFiguresA.pendingFees,
                              seed::TwoYearSchool::kCollected,            seed::TwoYearSchool::kExpenses,
                              seed::TwoYearSchool::kClasses,              seed::TwoYearSchool::kFiguresA.yearName};
    const auto verifyCards = [&] {
        for (int i = 0; i < page()->cards().size(); ++i) {
            const DashboardCard* each = page()->cards().at(i);
            if (failedCards.contains(each->objectName())) {
                QCOMPARE(each->value(), kFailedFigure);
                QVERIFY2(each->failure().startsWith(reason), qPrintable(each->failure()));
            } else {
                // The figures whose reads worked show as usual.
                QCOMPARE(each->value(), figures.at(i));
                QVERIFY(each->failure().isEmpty());
            }
        }
    };
    verifyCards();
    QVERIFY(m_shell->messenger->currentKind() == MessageKind::Failure);
    // The bar goes after its time; the cards keep saying the figure failed.
    QTRY_VERIFY_WITH_TIMEOUT(!m_shell->messenger->isShowing(), Messenger::kDefaultDurationMs + 2000);
    // Checked again once the bar is gone.
    verifyCards();
}

void TestDashboardScreen::openingUnderALongLockWaitsOnce()
{
    // Leaving the dashboard first means that selecting it again opens it afresh, this time under
    // the lock.
    m_shell->home().selectPage(1);
    QVERIFY(runQueuedWork());
    DatabaseHelper& db = m_shell->data.db();
    // Told on the wait's own clock, which its pauses move on at once.
    const WaitClock clock(db);
    HeldLock lock(m_shell->paths.databaseFile());
    QVERIFY(lock.isHeld());
    for (int i = 0; i < 7; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error loading .*database is locked$")));

    m_shell->home().selectPage(0);
    QVERIFY(page());
    // The page's loads run after its first frame; each of its six reads waiting in turn would wait 30 s.
    QTRY_VERIFY(!m_shell->services.dashboard.isLoading() && !m_shell->services.dashboard.loadResult());
    QVERIFY(runQueuedWork());
    // The total wait is a single busy timeout, not one for each read.
    QCOMPARE(clock.waitedMs(), qint64(kBusyTimeoutMs));
    QCOMPARE(m_shell->messenger->currentText(),
             QStringLiteral("Error loading data: Database is busy. Please try again in a moment."));
}

void TestDashboardScreen::settlesOnTheActiveYearWhateverTheOrder_data()
{
    // Says whether a dashboard refresh is still queued when the start-up loads run.
    QTest::addColumn<bool>("refreshPending");
    QTest::newRow("a refresh that ran before the first load") << false;
    QTest::newRow("a refresh arranged before the first load, run after it") << true;
}

void TestDashboardScreen::settlesOnTheActiveYearWhateverTheOrder()
{
    QFETCH(bool, refreshPending);
    FreshStores fresh(*m_shell);
    QSignalSpy notified(&fresh.services.dashboard, &DashboardProvider::changed);
    // The int callback does nothing here, since no card is clicked in this test.
    DashboardScreen screen(fresh.context, [](int) {});
    // The page's own first refresh waits for its first frame.
    QVERIFY(runQueuedWork());
    QCOMPARE(notified.count(), 0);
    screen.show();
    // Then it runs: no year is loaded yet, so it reads every year.
    QTRY_COMPARE(notified.count(), 2);
    verifyFigures(screen, seed::TwoYearSchool::kFiguresOfNoYear);

    if (refreshPending)
        screen.refreshDashboard();
    HomeScreen::loadStartupData(fresh.context);
    QVERIFY(runQueuedWork());
    // Without the queued refresh, the start-up load is the second load, giving four notices. With
    // it, a third load gives six, and in both cases the figures end on the active year.
    QCOMPARE(notified.count(), refreshPending ? 6 : 4);
    verifyFigures(screen, seed::TwoYearSchool::kFiguresA);
    QCOMPARE(screen.yearChipText()->text(), QStringLiteral("Academic Year: 2024-25"));
}

void TestDashboardScreen::beforeAnyLoad()
{
    FreshStores fresh(*m_shell);
    DashboardScreen screen(fresh.context, [](int) {});
    QCOMPARE(screen.yearChipText()->text(), QStringLiteral("Academic Year: Not Set"));
    QStringList values;
    for (const DashboardCard* each : screen.cards())
        values << each->value();
    // Counts start at 0, money cards at 0 after the currency sign, and the year card is empty.
    QCOMPARE(values, (QStringList{"0", "0", "\u20B90", "\u20B90", "\u20B90", "\u20B90", "0", ""}));
}

void TestDashboardScreen::onlyASpinnerWhileLoading()
{
    auto* area = page()->findChild<QStackedWidget*>(QStringLiteral("dashboardCardArea"));
    QList<bool> spinnerShown;
    // On each notice, records whether the spinner page is showing while the chip and the refresh
    // button stay visible.
    connect(&m_shell->services.dashboard, &DashboardProvider::changed, this, [&] {
        const bool spinner = area->currentWidget()->findChild<QWidget*>(QStringLiteral("dashboardSpinner"));
        spinnerShown << (spinner && page()->yearChipText()->isVisible() && page()->refreshButton()->isVisible());
    });
    // The load sends both of its notices before it returns, so no queued work needs to run.
    m_shell->services.dashboard.loadDashboardData(m_shell->services.academic.activeAcademicYearId());
    QCOMPARE(spinnerShown, (QList<bool>{true, false}));
    // The page shown at the end is the one holding the cards.
    QVERIFY(area->currentWidget()->isAncestorOf(card(QStringLiteral("classesCard"))));
}

void TestDashboardScreen::cardsLeadToTheirPages_data()
{
    QTest::addColumn<QString>("cardName");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<int>("key");  // 0: a click

    // Each entry gives a card's title, its object name, and the sidebar index and page object name
    // it leads to. The classes card is absent because it opens a page on top instead.
    const struct {
        const char* title;
        const char* card;
        int index;
        const char* page;
    } cards[] = {{"Total Students", "totalStudentsCard", 1, "AdmissionListScreen"},
                 {"Total Staff", "totalStaffCard", 4, "StaffScreen"},
                 {"Fees Collection", "feesCollectionCard", 3, "FeesCollectionScreen"},
                 {"Pending Fees", "pendingFeesCard", 6, "ReportsMainScreen"},
                 {"Monthly Revenue", "monthlyRevenueCard", 3, "FeesCollectionScreen"},
                 {"Total Expenses", "totalExpensesCard", 5, "ExpenseScreen"},
                 {"Academic Year", "academicYearCard", 2, "AcademicYearScreen"}};
    for (const auto& c : cards)
        QTest::newRow(c.title) << c.card << c.index << c.page << 0;
    // A focused card answers Enter and Space as a click.
    for (const auto& [name, key] : {std::pair{"Enter", int(Qt::Key_Return)}, std::pair{"Space", int(Qt::Key_Space)}})
        QTest::addRow("Total Students by %s", name) << "totalStudentsCard" << 1 << "AdmissionListScreen" << key;
    QTest::newRow("Total Expenses by Enter") << "totalExpensesCard" << 5 << "ExpenseScreen" << int(Qt::Key_Return);
}

void TestDashboardScreen::cardsLeadToTheirPages()
{
    QFETCH(QString, cardName);
    QFETCH(int, index);
    QFETCH(QString, pageName);
    QFETCH(int, key);

    // Key 0 means a mouse click. Otherwise the card is given focus first and the key is sent to
    // it.
    if (key == 0) {
        m_shell->click(card(cardName));
    } else {
        // Key events reach the card only while its window is active.
        QApplication::setActiveWindow(&m_shell->window);
        card(cardName)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card(cardName), Qt::Key(key));
    }
    QCOMPARE(m_shell->home().selectedIndex(), index);
    QCOMPARE(m_shell->home().currentPage()->objectName(), pageName);
    // Cards switch the home page; nothing is pushed on the navigator.
    QCOMPARE(m_shell->navigator.depth(), 0);
    // The reports dashboard has no sidebar entry of its own.
    int highlighted = 0;
    for (const SidebarEntryButton* entry : m_shell->home().sidebar()->findChildren<SidebarEntryButton*>())
        highlighted += entry->isHighlighted() ? 1 : 0;
    // Exactly one sidebar entry is highlighted for each page, and none for index 6.
    QCOMPARE(highlighted, index == 6 ? 0 : 1);
}

void TestDashboardScreen::classesCardLeavesTheDashboardAsItWas()
{
    // QPointer turns null if the page is destroyed, so the comparison after the pop proves the
    // same object survived.
    QPointer<DashboardScreen> before = page();
    QSignalSpy loads(&m_shell->services.dashboard, &DashboardProvider::changed);
    m_shell->click(card(QStringLiteral("classesCard")));
    // The classes card pushes a page on the navigator instead of switching the home page.
    QCOMPARE(m_shell->navigator.depth(), 1);
    QCOMPARE(m_shell->topPage()->objectName(), QStringLiteral("ClassesScreen"));

    QVERIFY(m_shell->navigator.pop());
    QVERIFY(runQueuedWork());
    QCOMPARE(page(), before.data());
    QCOMPARE(m_shell->home().selectedIndex(), 0);
    // Coming back does not reload the figures.
    QCOMPARE(loads.count(), 0);
}

void TestDashboardScreen::picksUpRowsWrittenBehindItsBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("refresh button") << "button";
    QTest::newRow("F5") << "F5";
    QTest::newRow("back from another page") << "return";
}

void TestDashboardScreen::picksUpRowsWrittenBehindItsBack()
{
    QFETCH(QString, how);
    // Rows are written straight to the database, so the services do not know about them.
    seed::staffMember(m_shell->data.db(), QStringLiteral("STF003"), QStringLiteral("Kiran"));
    seed::expense(m_shell->data.db(), QStringLiteral("Desks"), 98500.0, QStringLiteral("2024-06-14T12:00:00.000"));
    // Still two: the page does not notice these writes on its own.
    QCOMPARE(card(QStringLiteral("totalStaffCard"))->value(), QStringLiteral("2"));

    if (how == QLatin1String("button")) {
        m_shell->click(page()->refreshButton());
    } else if (how == QLatin1String("F5")) {
        // F5 reaches the window only once the window is active.
        m_shell->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
        QTest::keyClick(m_shell->handle(), Qt::Key_F5);
    } else {
        // Leaving for page 5 and coming back reloads the figures too.
        m_shell->home().selectPage(5);
        m_shell->home().selectPage(0);
    }
    QTRY_COMPARE(card(QStringLiteral("totalStaffCard"))->value(), QStringLiteral("3"));
    // The expense total now includes the new 98,500 and shows in its short form.
    QCOMPARE(card(QStringLiteral("totalExpensesCard"))->value(), QStringLiteral("\u20B91.0L"));
    // Figures the writes did not touch stay as they were.
    QCOMPARE(card(QStringLiteral("totalStudentsCard"))->value(), seed::TwoYearSchool::kFiguresA.students);
}

void TestDashboardScreen::yearsThatCannotBeReadAreToldInPlace_data()
{
    YearsUnreadableAtStart::addRows();
}

// The program starts while its academic years cannot be read: the dashboard does not say there
// is no year beside its own card's year, and its figures stand under the failure until a read
// of the years succeeds.
void TestDashboardScreen::yearsThatCannotBeReadAreToldInPlace()
{
    QFETCH(bool, locked);
    // The shell made by init is dropped, so the school can start its own shell with the years
    // unreadable.
    m_shell.reset();
    YearsUnreadableAtStart school(locked);
    ShellFixture& shell = school.shell();
    QVERIFY(runQueuedWork());
    auto* dashboard = qobject_cast<DashboardScreen*>(shell.home().currentPage());
    QVERIFY(dashboard);
    QVERIFY(!shell.services.academic.activeAcademicYear());

    const QString told = QStringLiteral("Error loading academic years: ") + school.reason();
    QVERIFY(!dashboard->yearChipText()->text().contains(QStringLiteral("Not Set")));
    // The chip shows the failed figure rather than "Not Set".
    QCOMPARE(dashboard->yearChipText()->text(), QStringLiteral("Academic Year: ") + kFailedFigure);
    // The failure stays on the page as a line with its own button, not only in the bar.
    auto* line = dashboard->findChild<StandingFailure*>(QStringLiteral("standingFailure"));
    QVERIFY(line && line->isVisible());
    QCOMPARE(line->text(), told);
    QVERIFY(line->button()->isVisible());
    QVERIFY(school.wasTold(told));

    // Makes the years readable again; the line's button then reads them.
    school.mend();
    QTest::mouseClick(line->button(), Qt::LeftButton);
    QVERIFY(runQueuedWork());
    QCOMPARE(dashboard->yearChipText()->text(), QStringLiteral("Academic Year: 2024-25"));
    // A successful read of the years hides the line, and the figures come back.
    QVERIFY(!line->isVisible());
    verifyFigures(*dashboard, seed::TwoYearSchool::kFiguresA);
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestDashboardScreen)
#include "tst_dashboard_screen.moc"
