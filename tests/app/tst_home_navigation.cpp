/*
 * Tests of the home screen's page switching and of the sidebar that drives it, each test function
 * starting from a fresh ShellFixture made in init and dropped in cleanup. The tests choose pages
 * either directly with selectPage or through the sidebar's SidebarEntryButton widgets, by click or
 * by key. They then check selectedIndex, the current page's objectName, which entries are
 * highlighted, whether the Reports group is open, the scroll geometry and where keyboard focus
 * lands. Entries are found by objectName: "sidebarItem_N" for main entries and "sidebarSubItem_N"
 * for the report sub-entries, and in every row shown the N matches the page index the entry
 * chooses.
 */
#include "app/my_app.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/widgets/sidebar.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/message_bar.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/shell_fixture.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// Page switching on the home screen and the sidebar that drives it.
class TestHomeNavigation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A new shell for every test function, so each one starts on the dashboard with Reports
    // closed; highlighting and sidebarEntriesChoosePages toggle Reports without checking first and
    // rely on that.
    void init() { m_shell = std::make_unique<ShellFixture>(); }
    // Dropping the fixture destroys its window and pages before the next row builds its own.
    void cleanup() { m_shell.reset(); }

    void startsOnTheDashboard();
    void pageByIndex_data();
    void pageByIndex();
    void everySwitchBuildsTheNewPageAfresh();
    void sidebarEntriesChoosePages_data();
    void sidebarEntriesChoosePages();
    void highlighting_data();
    void highlighting();
    void reportsOnlyOpensAndCloses();
    void reportsStaysAsLeftAcrossPageSwitches();
    void openReportsInAShortWindowKeepTheEntriesWidth();
    void arrowsStayInTheSidebar_data();
    void arrowsStayInTheSidebar();
    void everyEntryComesIntoViewInAShortWindow_data();
    void everyEntryComesIntoViewInAShortWindow();
    void sidebarIsOneTabStop_data();
    void sidebarIsOneTabStop();

private:
    // Searches the whole window by objectName and yields nullptr when nothing matches; only
    // sidebarEntriesChoosePages checks for that before using the result.
    SidebarEntryButton* entry(const QString& name) const
    {
        return m_shell->window.findChild<SidebarEntryButton*>(name);
    }
    // A click on the Reports entry only flips its group between open and closed, so two calls
    // restore the earlier state; tests that need a given state compare isReportsExpanded before
    // calling.
    void toggleReports() { m_shell->click(entry(QStringLiteral("sidebarItem_6"))); }

    std::unique_ptr<ShellFixture> m_shell;
};

void TestHomeNavigation::startsOnTheDashboard()
{
    QCOMPARE(m_shell->home().selectedIndex(), 0);
    QCOMPARE(m_shell->home().currentPage()->objectName(), QStringLiteral("DashboardScreen"));
    QVERIFY(entry(QStringLiteral("sidebarItem_0"))->isHighlighted());
    // The home screen itself is the page stack's first widget and is on top, so nothing has been
    // pushed above it.
    QCOMPARE(m_shell->topPage(), m_shell->app->pageStack()->widget(0));
}

// Indices 0 to 7 are the main entries and 60 to 62 the standalone reports; every other index in
// these rows, including 8, 59, 63, -1 and INT_MIN, is expected to show ReportsMainScreen.
void TestHomeNavigation::pageByIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");

    QTest::newRow("1") << 1 << "AdmissionListScreen";
    QTest::newRow("2") << 2 << "AcademicYearScreen";
    QTest::newRow("3") << 3 << "FeesCollectionScreen";
    QTest::newRow("4") << 4 << "StaffScreen";
    QTest::newRow("5") << 5 << "ExpenseScreen";
    QTest::newRow("6") << 6 << "ReportsMainScreen";
    QTest::newRow("7") << 7 << "SettingsScreen";
    QTest::newRow("60") << 60 << "DueFeesReportScreenStandalone";
    QTest::newRow("61") << 61 << "DailyFeeReportScreenStandalone";
    QTest::newRow("62") << 62 << "MonthlyFeesCollectionReportScreenStandalone";
    QTest::newRow("8") << 8 << "ReportsMainScreen";
    QTest::newRow("59") << 59 << "ReportsMainScreen";
    QTest::newRow("63") << 63 << "ReportsMainScreen";
    QTest::newRow("-1") << -1 << "ReportsMainScreen";
    QTest::newRow("most negative") << std::numeric_limits<int>::min() << "ReportsMainScreen";
}

void TestHomeNavigation::pageByIndex()
{
    QFETCH(int, index);
    QFETCH(QString, page);

    m_shell->home().selectPage(index);
    // The selected index is expected to be the one passed in, even when the page shown is the
    // ReportsMainScreen fallback (for example 42 or -1).
    QCOMPARE(m_shell->home().selectedIndex(), index);
    QWidget* shown = m_shell->home().currentPage();
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), page);
    // QTRY_VERIFY keeps processing events until the page is visible or the timeout passes.
    QTRY_VERIFY(shown->isVisible());
    // Main pages stay inside the home screen, below the title bar.
    QCOMPARE(m_shell->navigator.depth(), 0);
    QVERIFY(m_shell->home().isAncestorOf(shown));
}

// A QPointer becomes null once its page is deleted, so these checks prove that the old pages are
// destroyed and not just hidden; QTRY allows the deletion to happen later, in the event loop.
void TestHomeNavigation::everySwitchBuildsTheNewPageAfresh()
{
    QPointer<QWidget> dashboard = m_shell->home().currentPage();
    m_shell->home().selectPage(3);
    QPointer<QWidget> fees = m_shell->home().currentPage();
    // Leaving the dashboard for index 3 destroys the dashboard page.
    QTRY_VERIFY(dashboard.isNull());

    // The index already shown keeps its page.
    m_shell->home().selectPage(3);
    // Selecting the index already shown is a no-op: the same fees page object remains.
    QCOMPARE(m_shell->home().currentPage(), fees.data());

    // Another index with the same page still builds it anew.
    m_shell->home().selectPage(8);
    QPointer<QWidget> reports = m_shell->home().currentPage();
    m_shell->home().selectPage(6);
    QCOMPARE(m_shell->home().currentPage()->objectName(), QStringLiteral("ReportsMainScreen"));
    // Indices 8 and 6 both show ReportsMainScreen, but the switch still builds a second object,
    // distinct from the one index 8 made.
    QVERIFY(m_shell->home().currentPage() != reports.data());
    QTRY_VERIFY(reports.isNull());
    // The fees page went when index 8 was chosen.
    QTRY_VERIFY(fees.isNull());

    m_shell->home().selectPage(0);
    // Going back to index 0 builds a new dashboard.
    QCOMPARE(m_shell->home().currentPage()->objectName(), QStringLiteral("DashboardScreen"));
}

// The entry's objectName, whether Reports must be opened first, the expected index and page class,
// and how the entry is triggered.
void TestHomeNavigation::sidebarEntriesChoosePages_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("openReports");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("key");  // 0: a click; else the key pressed on the focused entry

    QTest::newRow("Admission") << "sidebarItem_1" << false << 1 << "AdmissionListScreen" << 0;
    QTest::newRow("Academic") << "sidebarItem_2" << false << 2 << "AcademicYearScreen" << 0;
    QTest::newRow("Fees") << "sidebarItem_3" << false << 3 << "FeesCollectionScreen" << 0;
    QTest::newRow("Payroll") << "sidebarItem_4" << false << 4 << "StaffScreen" << 0;
    QTest::newRow("Expenses") << "sidebarItem_5" << false << 5 << "ExpenseScreen" << 0;
    QTest::newRow("Settings") << "sidebarItem_7" << false << 7 << "SettingsScreen" << 0;
    QTest::newRow("Due Fees Report") << "sidebarSubItem_60" << true << 60 << "DueFeesReportScreenStandalone" << 0;
    QTest::newRow("Daily Fee Report") << "sidebarSubItem_61" << true << 61 << "DailyFeeReportScreenStandalone" << 0;
    QTest::newRow("Monthly Collection") << "sidebarSubItem_62" << true << 62
                                        << "MonthlyFeesCollectionReportScreenStandalone" << 0;
    QTest::newRow("Admission by Enter") << "sidebarItem_1" << false << 1 << "AdmissionListScreen"
                                        << int(Qt::Key_Return);
    QTest::newRow("Settings by keypad Enter") << "sidebarItem_7" << false << 7 << "SettingsScreen"
                                              << int(Qt::Key_Enter);
    QTest::newRow("Academic by Space") << "sidebarItem_2" << false << 2 << "AcademicYearScreen" << int(Qt::Key_Space);
    QTest::newRow("Daily Fee Report by Enter") << "sidebarSubItem_61" << true << 61
                                               << "DailyFeeReportScreenStandalone" << int(Qt::Key_Return);
}

void TestHomeNavigation::sidebarEntriesChoosePages()
{
    QFETCH(QString, entry);
    QFETCH(bool, openReports);
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(int, key);

    // Sub-entries are hidden while Reports is closed, so rows for them open the group first and
    // then wait until the button is shown.
    if (openReports)
        toggleReports();
    SidebarEntryButton* button = this->entry(entry);
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    if (key == 0) {
        m_shell->click(button);
    } else {
        // The window is made active first so the entry's setFocus gives it real keyboard focus
        // before the key arrives.
        QApplication::setActiveWindow(&m_shell->window);
        button->setFocus(Qt::TabFocusReason);
        // Qt::Key_Enter is the keypad key, so it is sent with KeypadModifier to look like a keypad
        // press; Return and Space go without modifiers.
        QTest::keyClick(button, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    QCOMPARE(m_shell->home().selectedIndex(), index);
    QCOMPARE(m_shell->home().currentPage()->objectName(), page);
    // The entry that chose the page is now the highlighted one.
    QVERIFY(button->isHighlighted());

    // Each row ends by clicking Dashboard, which puts index 0 back.
    m_shell->click(this->entry(QStringLiteral("sidebarItem_0")));
    QCOMPARE(m_shell->home().currentPage()->objectName(), QStringLiteral("DashboardScreen"));
}

// Expected highlights per index, sorted by name: the reports dashboard (6) lights no entry, a
// report page lights both Reports and its sub-entry whether the group is open or closed, and an
// index with no entry lights nothing.
void TestHomeNavigation::highlighting_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<QStringList>("highlighted");

    QTest::newRow("dashboard") << 0 << false << QStringList{"sidebarItem_0"};
    QTest::newRow("fees") << 3 << false << QStringList{"sidebarItem_3"};
    QTest::newRow("settings, reports open") << 7 << true << QStringList{"sidebarItem_7"};
    QTest::newRow("reports dashboard") << 6 << false << QStringList{};
    QTest::newRow("reports dashboard, reports open") << 6 << true << QStringList{};
    QTest::newRow("due fees, closed") << 60 << false << QStringList{"sidebarItem_6", "sidebarSubItem_60"};
    QTest::newRow("daily, open") << 61 << true << QStringList{"sidebarItem_6", "sidebarSubItem_61"};
    QTest::newRow("monthly, open") << 62 << true << QStringList{"sidebarItem_6", "sidebarSubItem_62"};
    QTest::newRow("an index of no entry") << 42 << true << QStringList{};
}

void TestHomeNavigation::highlighting()
{
    QFETCH(int, index);
    QFETCH(bool, expanded);
    QFETCH(QStringList, highlighted);

    if (expanded)
        toggleReports();
    m_shell->home().selectPage(index);

    const QList<SidebarEntryButton*> all = m_shell->home().sidebar()->findChildren<SidebarEntryButton*>();
    // Eight main entries (0 to 7) plus three report sub-entries (60 to 62); findChildren counts
    // them whether or not they are visible.
    QCOMPARE(all.size(), 11);
    QStringList actual;
    for (SidebarEntryButton* button : all) {
        if (button->isHighlighted())
            actual.append(button->objectName());
    }
    // Sorting makes the comparison independent of child order; the expected lists are already in
    // sorted order.
    actual.sort();
    QCOMPARE(actual, highlighted);
    // A highlighted sub-entry of a closed "Reports" is out of sight.
    QTRY_COMPARE(entry(QStringLiteral("sidebarSubItem_60"))->isVisible(), expanded);
    // The Reports arrow points Up while the group is open and Down while it is closed.
    QCOMPARE(entry(QStringLiteral("sidebarItem_6"))->arrow(),
             expanded ? SidebarEntryButton::Arrow::Up : SidebarEntryButton::Arrow::Down);
}

// Opening and closing Reports on the payroll page must not emit itemSelected, change the index,
// rebuild the page or highlight Reports itself.
void TestHomeNavigation::reportsOnlyOpensAndCloses()
{
    m_shell->home().selectPage(4);
    QPointer<QWidget> page = m_shell->home().currentPage();
    QSignalSpy chosen(m_shell->home().sidebar(), &Sidebar::itemSelected);
    SidebarEntryButton* reports = entry(QStringLiteral("sidebarItem_6"));

    toggleReports();
    QVERIFY(m_shell->home().sidebar()->isReportsExpanded());
    QTRY_VERIFY(entry(QStringLiteral("sidebarSubItem_61"))->isVisible());
    toggleReports();
    QVERIFY(!m_shell->home().sidebar()->isReportsExpanded());
    QTRY_VERIFY(!entry(QStringLiteral("sidebarSubItem_61"))->isVisible());

    QCOMPARE(chosen.count(), 0);
    QCOMPARE(m_shell->home().selectedIndex(), 4);
    QCOMPARE(m_shell->home().currentPage(), page.data());
    QVERIFY(!reports->isHighlighted());
}

// Whether Reports is open belongs to the sidebar, not to a page: it survives choosing pages,
// resizing and a trip above the home screen.
void TestHomeNavigation::reportsStaysAsLeftAcrossPageSwitches()
{
    toggleReports();
    m_shell->click(entry(QStringLiteral("sidebarItem_7")));
    QCOMPARE(m_shell->home().currentPage()->objectName(), QStringLiteral("SettingsScreen"));
    QVERIFY(m_shell->home().sidebar()->isReportsExpanded());

    m_shell->click(entry(QStringLiteral("sidebarSubItem_61")));
    QCOMPARE(m_shell->home().selectedIndex(), 61);
    QVERIFY(m_shell->home().sidebar()->isReportsExpanded());

    // Closed, it stays closed while a report page is chosen elsewhere and on resizes.
    toggleReports();
    m_shell->home().selectPage(62);
    m_shell->resizeWindow(900);
    QVERIFY(!m_shell->home().sidebar()->isReportsExpanded());
    // With the group closed, the Reports entry still carries the highlight for sub-page 62.
    QVERIFY(entry(QStringLiteral("sidebarItem_6"))->isHighlighted());

    // Above the home page and back: the sidebar is the same.
    QVERIFY(m_shell->navigator.pushNamed(QStringLiteral("/classes")));
    QVERIFY(m_shell->navigator.pop());
    QVERIFY(!m_shell->home().sidebar()->isReportsExpanded());
    QCOMPARE(m_shell->home().selectedIndex(), 62);
}

// At the minimum size the open "Reports" entry makes the list scroll; the themed bar must
// not narrow the entries, or the sub-entries' titles are cut short.
void TestHomeNavigation::openReportsInAShortWindowKeepTheEntriesWidth()
{
    // The real theme's style sheet is applied; the scope guard clears it on every exit path so
    // later test functions run unthemed.
    MyApp::applyTheme(*qApp);
    const auto unthemed = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    m_shell->resizeWindow(800, 600);
    auto* bar = m_shell->window.findChild<QScrollArea*>(QStringLiteral("sidebarScroll"))->verticalScrollBar();
    SidebarEntryButton* dashboard = entry(QStringLiteral("sidebarItem_0"));
    QTRY_VERIFY(!bar->isVisible());
    const int width = dashboard->width();
    // Before the bar shows, each entry is 20 pixels narrower than the sidebar.
    QCOMPARE(width, m_shell->home().sidebar()->width() - 20);

    toggleReports();
    QTRY_VERIFY(bar->isVisible());
    // Pending layout requests are flushed so the widths read below reflect the bar now being
    // shown.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(dashboard->width(), width);
    QCOMPARE(entry(QStringLiteral("sidebarSubItem_62"))->width(), width);
    // The bar sits in the right margin, clear of the entries.
    const int entriesRight = dashboard->mapTo(m_shell->home().sidebar(), dashboard->rect().topRight()).x();
    // Both points are mapped into the sidebar's coordinates: the entries' right edge must lie left
    // of the bar's left edge.
    QVERIFY(entriesRight < bar->mapTo(m_shell->home().sidebar(), QPoint(0, 0)).x());

    toggleReports();
    QTRY_VERIFY(!bar->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Closing the group hides the bar again, and the width still does not change.
    QCOMPARE(dashboard->width(), width);
}

// Each row gives the starting entry, the key, and the entry that should then hold focus.
void TestHomeNavigation::arrowsStayInTheSidebar_data()
{
    QTest::addColumn<bool>("reportsOpen");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    const QString dashboard = QStringLiteral("sidebarItem_0");
    const QString reports = QStringLiteral("sidebarItem_6");
    const QString settings = QStringLiteral("sidebarItem_7");
    const QString monthly = QStringLiteral("sidebarSubItem_62");
    QTest::newRow("Down on the last entry") << false << settings << int(Qt::Key_Down) << settings;
    QTest::newRow("Down on the last entry, Reports open") << true << settings << int(Qt::Key_Down) << settings;
    QTest::newRow("Up on the first entry") << false << dashboard << int(Qt::Key_Up) << dashboard;
    QTest::newRow("Down from Payroll") << false << QStringLiteral("sidebarItem_4") << int(Qt::Key_Down)
                                       << QStringLiteral("sidebarItem_5");
    // Down from a closed Reports skips its hidden sub-entries and goes to Settings.
    QTest::newRow("Down from closed Reports") << false << reports << int(Qt::Key_Down) << settings;
    QTest::newRow("Down from open Reports") << true << reports << int(Qt::Key_Down)
                                            << QStringLiteral("sidebarSubItem_60");
    QTest::newRow("Down from the last sub-entry") << true << monthly << int(Qt::Key_Down) << settings;
    QTest::newRow("Up from Settings, Reports open") << true << settings << int(Qt::Key_Up) << monthly;
    QTest::newRow("Up from Settings, Reports closed") << false << settings << int(Qt::Key_Up) << reports;
    QTest::newRow("Home") << true << settings << int(Qt::Key_Home) << dashboard;
    QTest::newRow("End, Reports closed") << false << dashboard << int(Qt::Key_End) << settings;
    QTest::newRow("End, Reports open") << true << QStringLiteral("sidebarSubItem_61") << int(Qt::Key_End) << settings;
    QTest::newRow("Right stays") << false << QStringLiteral("sidebarItem_3") << int(Qt::Key_Right)
                                 << QStringLiteral("sidebarItem_3");
    QTest::newRow("Left stays") << true << QStringLiteral("sidebarSubItem_60") << int(Qt::Key_Left)
                                << QStringLiteral("sidebarSubItem_60");
}

// Up and Down go from entry to entry and stop at the ends, Home and End go to them, Left and
// Right stay: the keys never lead out of the sidebar to a control of the page (where Enter
// would act again).
void TestHomeNavigation::arrowsStayInTheSidebar()
{
    QFETCH(bool, reportsOpen);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    // A page whose last control is "Export to Excel".
    m_shell->home().selectPage(61);
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    // toggleReports flips the group, so it is called only when the current state differs from the
    // row's.
    if (reportsOpen != m_shell->home().sidebar()->isReportsExpanded())
        toggleReports();
    QTRY_COMPARE(entry(QStringLiteral("sidebarSubItem_60"))->isVisible(), reportsOpen);
    entry(from)->setFocus(Qt::TabFocusReason);
    // The spy starts after focus is placed, so it counts only what the keys emit; moving with the
    // arrows must emit nothing.
    QSignalSpy chosen(m_shell->home().sidebar(), &Sidebar::itemSelected);
    QTest::keyClick(entry(from), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(entry(to)));
    QCOMPARE(chosen.count(), 0);
    // Enter then chooses that entry's page, nothing on the page.
    if (to != QLatin1String("sidebarItem_6")) {
        QTest::keyClick(entry(to), Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
    }
}

// Two window sizes, four pages and Reports open or closed: sixteen rows.
void TestHomeNavigation::everyEntryComesIntoViewInAShortWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("reportsOpen");
    for (const QSize window : {QSize(800, 600), QSize(1200, 800)}) {
        for (const int page : {0, 6, 60, 7}) {
            for (const bool open : {true, false}) {
                const QString name = QStringLiteral("%1x%2, page %3, Reports %4")
                                         .arg(window.width())
                                         .arg(window.height())
                                         .arg(page)
                                         .arg(open ? QStringLiteral("open") : QStringLiteral("closed"));
                QTest::newRow(qPrintable(name)) << window << page << open;
            }
        }
    }
}

// The sidebar lies inside the window whatever page it stands beside, and above the message
// bar's band; where its entries do not all fit, each one the keys reach scrolls into view.
void TestHomeNavigation::everyEntryComesIntoViewInAShortWindow()
{
    QFETCH(QSize, window);
    QFETCH(int, page);
    QFETCH(bool, reportsOpen);
    m_shell->resizeWindow(window.width(), window.height());
    m_shell->home().selectPage(page);
    if (reportsOpen != m_shell->home().sidebar()->isReportsExpanded())
        toggleReports();
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();

    Sidebar* sidebar = m_shell->home().sidebar();
    const QRect inWindow(sidebar->mapTo(&m_shell->window, QPoint(0, 0)), sidebar->size());
    // QRect::bottom is top plus height minus one, so this means the sidebar reaches exactly the
    // window's last row of pixels.
    QCOMPARE(inWindow.bottom(), m_shell->window.height() - 1);
    auto* scroll = sidebar->findChild<QScrollArea*>(QStringLiteral("sidebarScroll"));
    const QRect viewport(scroll->viewport()->mapTo(&m_shell->window, QPoint(0, 0)), scroll->viewport()->size());
    // The scroll viewport must end above the band the message bar keeps at the window's foot.
    QVERIFY(viewport.bottom() < m_shell->window.height() - m_shell->messenger->footBand());

    QList<SidebarEntryButton*> entries;
    for (SidebarEntryButton* button : sidebar->findChildren<SidebarEntryButton*>()) {
        if (button->isVisibleTo(sidebar))
            entries.append(button);
    }
    // Closed, Reports hides its three sub-entries: 8 of the 11 are visible.
    QCOMPARE(entries.size(), reportsOpen ? 11 : 8);
    // A failing QVERIFY2 inside the lambda records the failure but returns only from the lambda,
    // so the loop after it goes on.
    const auto checkInView = [&](const QString& why) {
        auto* focused = qobject_cast<SidebarEntryButton*>(QApplication::focusWidget());
        QVERIFY2(focused, qPrintable(why));
        const QRect at(focused->mapTo(&m_shell->window, QPoint(0, 0)), focused->size());
        QVERIFY2(viewport.contains(at), qPrintable(focused->text() + QStringLiteral(" out of view ") + why));
    };
    // Down through every entry, then Home and End: each entry the focus reaches is whole in view.
    entry(QStringLiteral("sidebarItem_0"))->setFocus(Qt::TabFocusReason);
    checkInView(QStringLiteral("at the first entry"));
    // One Down fewer than there are visible entries moves from the first entry to the last, for
    // example seven presses across eight entries, ending on Settings.
    for (int i = 1; i < entries.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        checkInView(QStringLiteral("after Down"));
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(entry(QStringLiteral("sidebarItem_7"))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    checkInView(QStringLiteral("after Home"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    checkInView(QStringLiteral("after End"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(entry(QStringLiteral("sidebarItem_7"))));
}

// With Reports closed, a report page's landing is the Reports entry itself, since its sub-entry is
// hidden.
void TestHomeNavigation::sidebarIsOneTabStop_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("reportsOpen");
    QTest::addColumn<QString>("landing");  // the entry Shift+Tab from the page reaches
    QTest::newRow("dashboard") << 0 << false << "sidebarItem_0";
    QTest::newRow("fees, Reports open") << 3 << true << "sidebarItem_3";
    QTest::newRow("settings, Reports open") << 7 << true << "sidebarItem_7";
    QTest::newRow("daily report, Reports open") << 61 << true << "sidebarSubItem_61";
    QTest::newRow("due fees, Reports closed") << 60 << false << "sidebarItem_6";
    QTest::newRow("reports dashboard") << 6 << true << "sidebarItem_6";
}

// The sidebar's entries are one Tab stop: Shift+Tab from the page lands on the entry of the page
// shown, a whole round of Shift+Tab through the window stops in the sidebar once, the arrows
// move in it and Tab leaves it for the page.
void TestHomeNavigation::sidebarIsOneTabStop()
{
    QFETCH(int, page);
    QFETCH(bool, reportsOpen);
    QFETCH(QString, landing);
    m_shell->home().selectPage(page);
    if (reportsOpen != m_shell->home().sidebar()->isReportsExpanded())
        toggleReports();
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    Sidebar* sidebar = m_shell->home().sidebar();
    const auto focused = [] { return QApplication::focusWidget(); };

    QWidget* shown = m_shell->home().currentPage();
    // From the page's first control: a page may open elsewhere (the fees page in its search).
    QVERIFY(tabTo(shown));
    // Shift+Tab is pressed from the page's first control, so the next stop backwards is the
    // sidebar.
    QVERIFY(focusFirstControl(shown));
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), static_cast<QWidget*>(entry(landing)));

    // A round of Shift+Tab from there back to it meets the sidebar once.
    int stopsInSidebar = 0;
    int presses = 0;
    // Counts the presses that land inside the sidebar; the 300 cap ends the loop if focus never
    // comes back, and the QCOMPARE below then fails.
    do {
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        if (sidebar->isAncestorOf(focused()))
            ++stopsInSidebar;
    } while (focused() != entry(landing) && ++presses < 300);
    QCOMPARE(focused(), static_cast<QWidget*>(entry(landing)));
    QCOMPARE(stopsInSidebar, 1);

    // Moved in with the arrows but not opened, the keys still come back to the page's entry.
    QTest::keyClick(focused(), landing == QLatin1String("sidebarItem_0") ? Qt::Key_Down : Qt::Key_Up);
    QVERIFY(focused() != entry(landing) && sidebar->isAncestorOf(focused()));
    // Tab leaves the sidebar for the page, and the page is still the same object, since the arrows
    // chose nothing.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QVERIFY(shown->isAncestorOf(focused()));
    QCOMPARE(m_shell->home().currentPage(), shown);
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    // Coming back with Shift+Tab lands on the shown page's entry, not on the one the arrows had
    // moved to.
    QCOMPARE(focused(), static_cast<QWidget*>(entry(landing)));
}

QTEST_MAIN(TestHomeNavigation)
#include "tst_home_navigation.moc"
