/*
 * Drives the reports page inside a full application shell and checks its four-tab bar, the four
 * quick cards that mirror it, and the print, export and refresh actions. Each test gets a fresh
 * ShellFixture from init, which opens the page and drains queued work, and cleanup destroys it, so
 * no window, dialog or message carries over between tests. verifyActive is the shared check after
 * every switch: tab index, the class of the shown tab page, each card's active flag and badge, and
 * a single page left under the tab host. Switching tabs is expected to build a new page, so tests
 * keep QPointers to the old one and check that they went null.
 */
#include "modules/reports/screens/reports_main_screen.h"

#include "modules/reports/screens/due_fees_report_screen.h"

#include "modules/home/screens/home_screen.h"
#include "modules/reports/widgets/quick_report_card.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dialog_panel.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/message_bar.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/report_tab_helpers.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/queued_work.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// The reports page: its tab bar over one tab page, the quick cards and the page actions.
class TestReportsMainScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Destroying the fixture here makes the next init start with a new window, messenger and
    // dialog host.
    void cleanup() { m_shell.reset(); }

    void startsOnTheFirstTab();
    void waysToSwitch_data();
    void waysToSwitch();
    void cardPressedFromTheKeysKeepsTheFocus();
    void keysStepThroughTheTabs();
    void wheelNeverSwitches();
    void printDialogNamesTheShownTab();
    void exportAllOffersAnAction();
    void refreshAllOnlyTellsSo();
    void aTabComesBackAfresh();

private:
    // Returns null whenever the home shows some other page, so every helper depends on init having
    // selected the reports page.
    ReportsMainScreen* page() const { return qobject_cast<ReportsMainScreen*>(m_shell->home().currentPage()); }
    QuickReportCard* card(int index) const
    {
        // Cards are found by object name, "quickCard_0" to "quickCard_3" in the same order as the
        // tabs.
        return page()->findChild<QuickReportCard*>(QStringLiteral("quickCard_%1").arg(index));
    }
    // The tab pages under the host that are still alive and not yet on their way out.
    QList<QWidget*> tabPages() const;
    void verifyActive(int index) const;
    // Null both when no dialog is open and when the open one is not a DialogPanel; tests use it to
    // tell whether a dialog is up.
    DialogPanel* openDialog() const { return qobject_cast<DialogPanel*>(m_shell->dialogs->currentDialog()); }

    std::unique_ptr<ShellFixture> m_shell;
};

void TestReportsMainScreen::init()
{
    m_shell = std::make_unique<ShellFixture>();
    // Index 6 must hold the reports screen, because page() casts to ReportsMainScreen and the next
    // check fails on anything else.
    m_shell->home().selectPage(6);
    QVERIFY(page());
    // Draining the page's queued work here means later signal counts and message lists see only
    // what the test itself triggers.
    QVERIFY(runQueuedWork());
}

QList<QWidget*> TestReportsMainScreen::tabPages() const
{
    QList<QWidget*> pages;
    // Only direct children of the host are listed, so widgets nested inside a tab page never
    // count; a dropped page still counts until its deletion runs.
    for (QWidget* child : page()->tabHost()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        pages.append(child);
    return pages;
}

void TestReportsMainScreen::verifyActive(int index) const
{
    // Each tab page's object name is expected to equal its class name, indexed by tab position.
    const QStringList classes{"DueFeesReportScreen", "DailyFeeReportScreen", "MonthlyFeesCollectionReportScreen",
                              "FeesCollectionReportScreen"};
    QCOMPARE(page()->tabBar()->currentIndex(), index);
    QCOMPARE(page()->currentTabPage()->objectName(), classes.at(index));
    QVERIFY(page()->currentTabPage()->isVisible());
    // Only the card at the given index is active and shows its badge; for index 2, cards 0, 1 and
    // 3 must all be off.
    for (int i = 0; i < 4; ++i) {
        QuickReportCard* each = card(i);
        QCOMPARE(each->property("active").toBool(), i == index);
        QCOMPARE(each->findChild<QLabel*>(QStringLiteral("activeBadge"))->isVisible(), i == index);
    }
    // The dropped page is gone once the event loop has run, so one tab page remains.
    QTRY_COMPARE(tabPages().size(), 1);
    // The one remaining page must be the current one, so the host never keeps an old page alive
    // beside it.
    QCOMPARE(tabPages().first(), page()->currentTabPage());
}

void TestReportsMainScreen::startsOnTheFirstTab()
{
    QTabBar* bar = page()->findChild<QTabBar*>(QStringLiteral("reportsTabBar"));
    QVERIFY(bar);
    // Tab titles differ from card titles except for the first: tab 1 reads "Daily Fee Report"
    // while card 1 reads "Daily Collections".
    QCOMPARE(bar->count(), 4);
    QStringList titles;
    for (int i = 0; i < bar->count(); ++i)
        titles << bar->tabText(i);
    // Comparing with both the static list and the literal pins the source of the titles as well as
    // their text.
    QCOMPARE(titles, ReportsMainScreen::reportTitles());
    QCOMPARE(titles, (QStringList{"Due Fees Report", "Daily Fee Report", "Monthly Collection",
                                  "Fee Collection Report"}));
    QStringList cardTitles;
    QStringList subtitles;
    for (int i = 0; i < 4; ++i) {
        cardTitles << card(i)->title();
        subtitles << card(i)->subtitle();
    }
    QCOMPARE(cardTitles, (QStringList{"Due Fees Report", "Daily Collections", "Monthly Report", "Collection Report"}));
    QCOMPARE(subtitles, (QStringList{"Students with pending fees", "Today's fee collections",
                                     "Monthly collection summary", "Detailed fee collections"}));
    // Four cards of one width side by side, the active one raised higher.
    QCOMPARE(card(1)->width(), card(0)->width());
    // Equal y for the first and last card shows all four sit on one row.
    QCOMPARE(card(3)->y(), card(0)->y());
    // The active first card must cast a wider shadow than the inactive second one.
    QVERIFY(card(0)->shadow()->blurRadius() > card(1)->shadow()->blurRadius());
    verifyActive(0);
}

void TestReportsMainScreen::waysToSwitch_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("from");
    // Eight rows: two starting focus places, the first tab page or the export button, times four
    // switches, two by card and two by tab click.
    for (const char* from : {"tab page", "exportAllButton"}) {
        QTest::addRow("the Collection Report card, from %s", from) << "card" << 3 << from;
        QTest::addRow("the Daily Collections card, from %s", from) << "card" << 1 << from;
        QTest::addRow("a click on the second tab, from %s", from) << "tab" << 1 << from;
        QTest::addRow("a click on the third tab, from %s", from) << "tab" << 2 << from;
    }
}

void TestReportsMainScreen::waysToSwitch()
{
    QFETCH(QString, how);
    QFETCH(int, tab);
    QFETCH(QString, from);
    // A QPointer turns null when the page is deleted, which is how the test proves the switch
    // dropped it.
    QPointer<QWidget> first = page()->currentTabPage();
    // The keyboard is in the shown tab, which the switch drops, or on a page action.
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    if (from == QLatin1String("tab page")) {
        QVERIFY(focusFirstControl(first));
    } else {
        // Here the column holds an object name, so the page action is looked up and focused as if
        // reached by Tab.
        page()->findChild<QWidget*>(from)->setFocus(Qt::TabFocusReason);
        QVERIFY(page()->findChild<QWidget*>(from)->hasFocus());
    }
    if (how == QLatin1String("card"))
        QTest::mouseClick(card(tab), Qt::LeftButton);
    else
        QTest::mouseClick(page()->tabBar(), Qt::LeftButton, {}, page()->tabBar()->tabRect(tab).center());
    verifyActive(tab);
    QVERIFY(first.isNull());
    // It stays on this page, never handed on to the sidebar's first entry.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QVERIFY2(page()->isAncestorOf(focus), qPrintable(focus->objectName()));
    // The keys go on from what the mouse chose (the tab bar or the card), not from where they were.
    QCOMPARE(focus, how == QLatin1String("card") ? static_cast<QWidget*>(card(tab)) : page()->tabBar());

    // Back to the first tab: a new page, not the one shown before.
    QTest::mouseClick(card(0), Qt::LeftButton);
    verifyActive(0);
    // After a mouse click on a card the focus lands on that card, not on the tab bar.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(card(0)));
}

// A quick card pressed from the keys keeps the focus, and the keys go on from it.
void TestReportsMainScreen::cardPressedFromTheKeysKeepsTheFocus()
{
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    card(2)->setFocus(Qt::TabFocusReason);
    // Space activates the card; pressing Return on the already active card must neither switch nor
    // move the focus.
    QTest::keyClick(card(2), Qt::Key_Space);
    verifyActive(2);
    QCOMPARE(QApplication::focusWidget(), card(2));
    QTest::keyClick(card(2), Qt::Key_Return);
    verifyActive(2);
    QCOMPARE(QApplication::focusWidget(), card(2));
}

void TestReportsMainScreen::keysStepThroughTheTabs()
{
    // Ctrl+Tab steps forward and wraps: from tab 0 to 1, then three more presses reach 2, 3 and
    // back to 0.
    QWidget* focus = page()->tabBar();
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    verifyActive(1);
    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    verifyActive(0);
    // Backwards, as the keyboard sends it (Shift turns Tab into Backtab) and as typed here.
    QTest::keyClick(focus, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    verifyActive(3);
    // Ctrl+Shift with a plain Tab key also steps backward, from 3 to 2.
    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    verifyActive(2);
}

void TestReportsMainScreen::wheelNeverSwitches()
{
    // On a short window the page scrolls; the wheel over the tab bar scrolls it too.
    m_shell->resizeWindow(800, 600);
    auto* scroll = page()->findChild<QScrollArea*>(QStringLiteral("reportsScroll"));
    // The scroll range appears only after layout runs, so the check polls until the page can
    // scroll.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QTabBar* bar = page()->tabBar();
    QPointer<QWidget> shown = page()->currentTabPage();
    const QPoint at = bar->tabRect(0).center();
    // An angle delta of -120 on the y axis is one wheel notch down, sent straight to the tab bar
    // at the first tab's centre.
    QWheelEvent down(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &down);
    QCOMPARE(bar->currentIndex(), 0);
    QCOMPARE(page()->currentTabPage(), shown.data());
    // Left unclaimed, the wheel goes on to the scrolling page.
    QVERIFY(!down.isAccepted());
}

void TestReportsMainScreen::printDialogNamesTheShownTab()
{
    // Selecting tab 2 makes the dialog use the tab title "Monthly Collection", not the card title
    // "Monthly Report".
    QTest::mouseClick(card(2), Qt::LeftButton);
    verifyActive(2);
    press(page()->findChild<CustomButton*>(QStringLiteral("printReportButton")));
    DialogPanel* dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("Print Monthly Collection"));
    QStringList lines;
    // All labels except the title, in child order, form the dialog's body lines.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label != dialog->titleLabel())
            lines << label->text();
    }
    QCOMPARE(lines, (QStringList{"Report: Monthly Collection", "Print options:", "\u2022 Include summary",
                                 "\u2022 Include detailed data", "\u2022 Include charts/graphs"}));

    // "Cancel" closes it with nothing to say.
    press(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")));
    // Closing may complete after the press returns, so the check polls; an empty message list
    // shows Cancel raised nothing.
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QVERIFY(messagesOf(*m_shell->messenger).isEmpty());

    // Enter answers with "Print".
    press(page()->findChild<CustomButton*>(QStringLiteral("printReportButton")));
    QVERIFY(openDialog());
    // The key goes to whatever holds focus in the dialog, so this proves Print is the default
    // answer to Return.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    expectMessage(*m_shell->messenger, QStringLiteral("Printing Monthly Collection..."), MessageKind::Plain);
    // Printing leaves the shown tab unchanged.
    verifyActive(2);
}

void TestReportsMainScreen::exportAllOffersAnAction()
{
    press(page()->findChild<CustomButton*>(QStringLiteral("exportAllButton")));
    DialogPanel* dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("Export All Reports"));
    QStringList buttons;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        buttons << button->text();
    // Buttons are read in child order; only the Excel one is also required to be a CustomButton.
    QCOMPARE(buttons, (QStringList{"Cancel", "Export PDF", "Export Excel"}));
    QVERIFY(qobject_cast<CustomButton*>(dialog->findChild<QAbstractButton*>(QStringLiteral("exportExcelButton"))));
    press(dialog->findChild<CustomButton*>(QStringLiteral("exportExcelButton")));
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());

    // A message raised behind it waits with its own text and no action.
    press(page()->findChild<CustomButton*>(QStringLiteral("refreshAllButton")));
    const QList<Message> messages = messagesOf(*m_shell->messenger);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).text, QStringLiteral("Exporting all reports as Excel..."));
    QCOMPARE(messages.at(0).kind, MessageKind::Plain);
    QCOMPARE(messages.at(0).actionText, QStringLiteral("View Progress"));
    QCOMPARE(messages.at(1).text, QStringLiteral("Refreshing all reports..."));
    QCOMPARE(messages.at(1).actionText, QString());
    // The refresh message carries neither action text nor callback.
    QVERIFY(!messages.at(1).onAction);

    QPointer<QWidget> shown = page()->currentTabPage();
    auto* action = m_shell->messenger->bar()->findChild<QPushButton*>(QStringLiteral("messageAction"));
    QVERIFY(action->isVisible());
    QCOMPARE(action->text(), QStringLiteral("View Progress"));
    // Clicking the action brings up the next queued message, the refresh text, and hides the
    // button.
    QTest::mouseClick(action, Qt::LeftButton);
    // The action closes its bar and changes nothing on the page.
    QCOMPARE(m_shell->messenger->currentText(), QStringLiteral("Refreshing all reports..."));
    QVERIFY(!action->isVisible());
    QCOMPARE(page()->currentTabPage(), shown.data());
    QVERIFY(!m_shell->dialogs->currentDialog());
}

void TestReportsMainScreen::refreshAllOnlyTellsSo()
{
    QPointer<QWidget> shown = page()->currentTabPage();
    // A non-default filter value is set so the test can later show the refresh left the page's
    // state untouched.
    QVERIFY(tabs::choose(shown, QStringLiteral("classFilter"), QStringLiteral("LKG")));
    // The spy attaches to the page shown before the refresh, so a reload of that page would count.
    QSignalSpy loads(shown.data(), SIGNAL(reportLoaded()));
    press(page()->findChild<CustomButton*>(QStringLiteral("refreshAllButton")));
    const QList<Message> messages = messagesOf(*m_shell->messenger);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, QStringLiteral("Refreshing all reports..."));
    QCOMPARE(messages.first().kind, MessageKind::Plain);
    // The message duration is only bounded, more than 1500 and at most 2100 milliseconds.
    QVERIFY(messages.first().durationMs > 1500 && messages.first().durationMs <= 2100);
    QVERIFY(runQueuedWork());
    QCOMPARE(page()->currentTabPage(), shown.data());
    verifyActive(0);
    // No load and the kept filter show that refreshing all only posts its message.
    QCOMPARE(loads.count(), 0);
    QCOMPARE(qobject_cast<DueFeesReportScreen*>(shown.data())->classFilter(), QStringLiteral("LKG"));
}

// A tab left and shown again starts with its defaults and loads anew.
void TestReportsMainScreen::aTabComesBackAfresh()
{
    auto* due = qobject_cast<DueFeesReportScreen*>(page()->currentTabPage());
    QVERIFY(due);
    QVERIFY(tabs::choose(due, QStringLiteral("classFilter"), QStringLiteral("LKG")));
    QCOMPARE(due->classFilter(), QStringLiteral("LKG"));
    QTest::mouseClick(card(1), Qt::LeftButton);
    verifyActive(1);
    QTest::mouseClick(card(0), Qt::LeftButton);
    auto* again = qobject_cast<DueFeesReportScreen*>(page()->currentTabPage());
    QVERIFY(again && again != due);
    // The spy is attached after the switch, yet one load is expected, so the new page must start
    // its load after the click returns.
    QSignalSpy loads(again, &DueFeesReportScreen::reportLoaded);
    QCOMPARE(again->classFilter(), QString());
    QTRY_COMPARE(loads.count(), 1);
    // The class list is the one its own load read, on "All Classes".
    QCOMPARE(again->findChild<CustomDropdown*>(QStringLiteral("classFilter"))->shownIndex(), 0);
    verifyActive(0);
}

QTEST_MAIN(TestReportsMainScreen)
#include "tst_reports_main_screen.moc"
