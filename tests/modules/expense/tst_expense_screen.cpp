/*
 * GUI tests for the expenses page, driven through a ShellFixture that is rebuilt for every test,
 * so each test starts with a fresh clock, database, dialog host and messenger. A test seeds rows
 * with insertExpense and opens the page with openExpensePage. It then reads the cards through
 * cardTitles and the three summary tiles through figures(), and drives the search field, date
 * fields and category dropdown with the shared helpers. The checks cover the default
 * financial-year range, what each filter narrows, the rounding of the tiles, which filters survive
 * leaving the page, and that filtering sends no database statements. They also cover the card
 * menu, the history viewer, the empty and load-failure states, and the layout at two window sizes.
 */
#include "modules/expense/widgets/edit_history_dialog.h"
#include "modules/expense/widgets/expense_dialog.h"
#include "modules/expense/widgets/summary_tile.h"
#include "shared/providers/expense_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/page_states.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/admission_pages.h"
#include "support/gui/expense_pages.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"
#include "support/statement_counter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <optional>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::expense;

namespace {

// Every money tile starts with this rupee sign.
const QString kRupee = QStringLiteral("\u20B9");

// The three tile texts are compared as one value, so a failing QCOMPARE shows all three at once.
struct Figures {
    QString total;
    QString month;
    QString categories;
    bool operator==(const Figures&) const = default;
};

// QCOMPARE prints a Figures value through this overload when it fails; QTest takes ownership of
// the returned buffer.
char* toString(const Figures& f)
{
    return QTest::toString(QStringLiteral("total %1, month %2, categories %3").arg(f.total, f.month, f.categories));
}

}  // namespace

// The expenses page: its default days, what each filter narrows, the cards' menu, the edit
// history viewer and the empty state.
class TestExpenseScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A new fixture per test keeps seeded rows, the clock and page state from carrying over from
    // one test to the next.
    void init() { m_shell = std::make_unique<ShellFixture>(); }
    void cleanup() { m_shell.reset(); }

    void defaultRange_data();
    void defaultRange();
    void filterScopes();
    void tilesAddPaise_data();
    void tilesAddPaise();
    void categoryOutlivesThePageWhileSearchAndDaysStartAfresh();
    void filtersQueryNothing();
    void menuOffersTheLogOnlyWhenThereIsOne_data();
    void menuOffersTheLogOnlyWhenThereIsOne();
    void historyViewerShowsTheEntriesOldestFirst();
    void cardMenuOpensInsideTheWindow();
    void menuKeyOpensTheCurrentCardsMenu();
    void noCardShowsTheEmptyState();
    void failedFirstLoadShowsNoFigures_data();
    void failedFirstLoadShowsNoFigures();
    void categoriesButtonPushesItsPage();
    void narrowWindowKeepsEverythingInside();

private:
    DatabaseHelper& db() { return m_shell->data.db(); }
    // qobject_cast gives null when the home's current page is not an ExpenseScreen, so the helpers
    // below are only meaningful after openExpensePage has succeeded.
    ExpenseScreen* page() const { return qobject_cast<ExpenseScreen*>(m_shell->home().currentPage()); }
    // Reads each tile by object name; all three tiles must exist on the current page.
    Figures figures() const
    {
        const auto value = [this](const char* name) {
            return page()->findChild<SummaryTile*>(QString::fromLatin1(name))->value();
        };
        return {value("totalExpensesTile"), value("thisMonthTile"), value("categoriesTile")};
    }
    CustomTextField* field(const char* name) const
    {
        return page()->findChild<CustomTextField*>(QString::fromLatin1(name));
    }
    CustomDropdown* categoryFilter() const { return page()->findChild<CustomDropdown*>(QStringLiteral("categoryFilter")); }
    // The dropdown is driven by index, so the visible text is first turned into its entry's index.
    void chooseCategory(const QString& text)
    {
        chooseEntry(categoryFilter(), admission::entryIndex(categoryFilter(), text));
    }
    void search(const QString& text) { typeInto(field("expenseSearchField"), text); }
    // Four expenses in June 2024's financial year and one before it.
    void seedFour();

    std::unique_ptr<ShellFixture> m_shell;
};

void TestExpenseScreen::defaultRange_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("start");
    // Each row's expected start is the latest 1 April on or before "now"; "month" is the This
    // Month tile for the seeded 30 and 40.
    QTest::addColumn<QString>("firstDay");  // stored form of the range's first day
    QTest::addColumn<QString>("month");

    QTest::newRow("May: from this April") << QDateTime(QDate(2025, 5, 15), QTime(11, 0)) << "01/04/2025"
                                          << "2025-04-01" << "30";
    QTest::newRow("February: from last April") << QDateTime(QDate(2025, 2, 10), QTime(11, 0)) << "01/04/2024"
                                               << "2024-04-01" << "30";
    QTest::newRow("31 March: still last April") << QDateTime(QDate(2025, 3, 31), QTime(11, 0)) << "01/04/2024"
                                                << "2024-04-01" << "30";
    // On 1 April both "late today" and "first day" fall in the current month, so This Month is 30
    // + 40 = 70; in the other rows only the 30 does.
    QTest::newRow("1 April: this April") << QDateTime(QDate(2025, 4, 1), QTime(0, 0)) << "01/04/2025"
                                         << "2025-04-01" << "70";
}

void TestExpenseScreen::defaultRange()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, start);
    QFETCH(QString, firstDay);
    QFETCH(QString, month);
    // The clock is set before the page opens, because the default range is worked out from it.
    m_shell->clock.set(now);
    const QString today = now.date().toString(Qt::ISODate);
    // Stamped at the day's last millisecond, later than "now"; the page still lists it, while the
    // store's end bound equals now exactly.
    insertExpense(db(), {.title = QStringLiteral("late today"), .amount = 30, .date = today + "T23:59:59.999"});
    // Stamped at the first day's midnight, to check that the start bound is inclusive.
    insertExpense(db(), {.title = QStringLiteral("first day"), .amount = 40, .date = firstDay + "T00:00:00.000"});
    const QString dayBefore = QDate::fromString(firstDay, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    // The 500 is dated one millisecond before the range starts, so total 70 = 30 + 40 shows it
    // left out.
    insertExpense(db(), {.title = QStringLiteral("day before"), .amount = 500, .date = dayBefore + "T23:59:59.999"});

    QVERIFY(openExpensePage(*m_shell));
    QCOMPARE(field("startDateField")->text(), start);
    QCOMPARE(field("endDateField")->text(), now.date().toString(QStringLiteral("dd/MM/yyyy")));
    const ExpenseProvider& store = m_shell->services.expenses;
    QCOMPARE(store.filterStartDate(), std::optional<QDateTime>(QDateTime(QDate::fromString(firstDay, Qt::ISODate),
                                                                         QTime(0, 0))));
    QCOMPARE(store.filterEndDate(), std::optional<QDateTime>(now));
    const QStringList expected{"late today", "first day"};
    QCOMPARE(cardTitles(page()), expected);
    QCOMPARE(figures(), (Figures{kRupee + "70", kRupee + month, "8"}));

    // "Clear" brings the same days back after another pick.
    pickDate(*m_shell->dialogs, field("startDateField"), QDate(2024, 1, 1));
    // Moving the start back to 1 January 2024 brings the day before in; QTRY polls because the
    // list may update only after the event loop runs.
    QTRY_COMPARE(cardTitles(page()), (QStringList{"late today", "first day", "day before"}));
    press(page()->findChild<CustomButton*>(QStringLiteral("clearFiltersButton")));
    QCOMPARE(field("startDateField")->text(), start);
    // Clear restores the default start, and the 500 drops out again.
    QTRY_COMPARE(cardTitles(page()), expected);
    QCOMPARE(figures().total, kRupee + "70");
}

void TestExpenseScreen::seedFour()
{
    // Chalk, Bus and Paper fall on or after 1 April 2024; Old chalk, dated 20 March 2024, is
    // before that and stays outside the default range.
    insertExpense(db(), {.title = QStringLiteral("Chalk"), .amount = 100, .category = QStringLiteral("Supplies"),
                         .date = QStringLiteral("2024-06-10T09:00:00.000"),
                         .description = QStringLiteral("White BOXES")});
    insertExpense(db(), {.title = QStringLiteral("Bus"), .amount = 250.4, .category = QStringLiteral("Transport"),
                         .date = QStringLiteral("2024-06-12T09:00:00.000")});
    insertExpense(db(), {.title = QStringLiteral("Paper"), .amount = 1500, .category = QStringLiteral("Supplies"),
                         .date = QStringLiteral("2024-05-05T09:00:00.000")});
    insertExpense(db(), {.title = QStringLiteral("Old chalk"), .amount = 40, .category = QStringLiteral("Supplies"),
                         .date = QStringLiteral("2024-03-20T09:00:00.000")});
}

void TestExpenseScreen::filterScopes()
{
    seedFour();
    QVERIFY(openExpensePage(*m_shell));
    // 15 June 2024: from 1 April 2024; June holds Chalk and Bus.
    const Figures all{kRupee + "1,850", kRupee + "350", "8"};
    // Cards run newest first: Bus on 12 June, Chalk on 10 June, Paper on 5 May.
    QCOMPARE(cardTitles(page()), (QStringList{"Bus", "Chalk", "Paper"}));
    QCOMPARE(figures(), all);

    // The search narrows the cards only, in the title or the description, ignoring case.
    search(QStringLiteral("CHALK"));
    QCOMPARE(cardTitles(page()), QStringList{"Chalk"});
    QCOMPARE(figures(), all);
    // "boxes" matches only Chalk's description "White BOXES", which shows the search also reads
    // descriptions and ignores case.
    search(QStringLiteral("boxes"));
    QCOMPARE(cardTitles(page()), QStringList{"Chalk"});
    // Not trimmed: a blank after the word finds nothing.
    search(QStringLiteral("chalk "));
    QVERIFY(page()->isEmptyStateShown());
    // Bus has no "a", and Old chalk is outside the range.
    search(QStringLiteral("a"));
    QCOMPARE(cardTitles(page()), (QStringList{"Chalk", "Paper"}));

    // A category narrows the cards and "Total Expenses".
    chooseCategory(QStringLiteral("Supplies"));
    QCOMPARE(m_shell->services.expenses.filterCategoryId(),
             std::optional<qint64>(categoryId(db(), QStringLiteral("Supplies"))));
    QCOMPARE(cardTitles(page()), (QStringList{"Chalk", "Paper"}));
    // Total 1,600 is Chalk's 100 + Paper's 1500, while This Month stays 350 because it still
    // counts Transport's Bus; a category does not narrow This Month.
    QTRY_COMPARE(figures(), (Figures{kRupee + "1,600", kRupee + "350", "8"}));
    // With the search cleared, Supplies alone still gives two cards, because Old chalk is outside
    // the days.
    search(QString());
    QCOMPARE(cardTitles(page()), (QStringList{"Chalk", "Paper"}));

    chooseCategory(QStringLiteral("All Categories"));
    QVERIFY(!m_shell->services.expenses.filterCategoryId());
    QCOMPARE(cardTitles(page()), (QStringList{"Bus", "Chalk", "Paper"}));
    QTRY_COMPARE(figures(), all);

    // The days narrow the cards and the total, not "This Month".
    pickDate(*m_shell->dialogs, field("endDateField"), QDate(2024, 6, 10));
    QCOMPARE(field("endDateField")->text(), QStringLiteral("10/06/2024"));
    QCOMPARE(cardTitles(page()), (QStringList{"Chalk", "Paper"}));
    // Total 1,600 = 100 + 1500, while This Month keeps Bus's 250.4 and stays 350.
    QTRY_COMPARE(figures(), (Figures{kRupee + "1,600", kRupee + "350", "8"}));
}

void TestExpenseScreen::tilesAddPaise_data()
{
    QTest::addColumn<QList<double>>("amounts");  // newest first, the order the page adds them in
    QTest::addColumn<QString>("shown");

    // Each adds up to a half rupee, which the whole-rupee tiles round up; the doubles added in
    // this order fall just short of it and would show the rupee below.
    QTest::newRow("167.50") << QList<double>{68.49, 72.22, 26.79} << "168";
    QTest::newRow("122.50") << QList<double>{25.24, 95.71, 1.55} << "123";
}

void TestExpenseScreen::tilesAddPaise()
{
    QFETCH(QList<double>, amounts);
    QFETCH(QString, shown);
    for (int i = 0; i < amounts.size(); ++i) {
        // Entry i is dated 12 − i June, so the first amount in the list is the newest, matching
        // the order the page adds them.
        const QString date = QDate(2024, 6, 12 - i).toString(Qt::ISODate) + QStringLiteral("T09:00:00.000");
        insertExpense(db(), {.title = QStringLiteral("part %1").arg(i), .amount = amounts.at(i), .date = date});
    }
    QVERIFY(openExpensePage(*m_shell));
    QCOMPARE(cardTitles(page()).size(), amounts.size());
    // "Total Expenses" and "This Month" both hold all of them.
    QCOMPARE(figures(), (Figures{kRupee + shown, kRupee + shown, "8"}));
}

void TestExpenseScreen::categoryOutlivesThePageWhileSearchAndDaysStartAfresh()
{
    seedFour();
    QVERIFY(openExpensePage(*m_shell));
    chooseCategory(QStringLiteral("Supplies"));
    // With "pa" and a start of 1 June, Paper (5 May) falls outside and Chalk does not match, so no
    // card is left.
    search(QStringLiteral("pa"));
    pickDate(*m_shell->dialogs, field("startDateField"), QDate(2024, 6, 1));
    QCOMPARE(cardTitles(page()), QStringList{});

    // Switching to another page and back shows what the page keeps between visits.
    m_shell->home().selectPage(1);
    QVERIFY(openExpensePage(*m_shell));
    QCOMPARE(categoryFilter()->comboBox()->currentText(), QStringLiteral("Supplies"));
    QCOMPARE(field("expenseSearchField")->text(), QString());
    // The days return to the default, 1 April to the fixture's date of 15 June 2024.
    QCOMPARE(field("startDateField")->text(), QStringLiteral("01/04/2024"));
    QCOMPARE(field("endDateField")->text(), QStringLiteral("15/06/2024"));
    QCOMPARE(cardTitles(page()), (QStringList{"Chalk", "Paper"}));
    // Only the category survives the visit: 100 + 1500 = 1,600.
    QCOMPARE(figures().total, kRupee + "1,600");

    // "Clear" lifts the category too.
    press(page()->findChild<CustomButton*>(QStringLiteral("clearFiltersButton")));
    QVERIFY(!m_shell->services.expenses.filterCategoryId());
    QTRY_COMPARE(categoryFilter()->comboBox()->currentText(), QStringLiteral("All Categories"));
    QCOMPARE(cardTitles(page()), (QStringList{"Bus", "Chalk", "Paper"}));
}

void TestExpenseScreen::filtersQueryNothing()
{
    seedFour();
    QVERIFY(openExpensePage(*m_shell));
    // The build count is taken before any filter changes, so later growth would mean the cards
    // were built again.
    const int builds = page()->modelBuilds();
    // Counts the statements run on this connection from here on.
    StatementCounter statements(db().database());
    search(QStringLiteral("chalk"));
    chooseCategory(QStringLiteral("Supplies"));
    pickDate(*m_shell->dialogs, field("startDateField"), QDate(2024, 5, 1));
    // Runs any deferred handlers first, so a query they queued would still be counted.
    runQueuedWork();
    QCOMPARE(statements.count(), 0);
    // Nor are the cards built again: only the filter moved.
    QCOMPARE(page()->modelBuilds(), builds);
}

void TestExpenseScreen::menuOffersTheLogOnlyWhenThereIsOne_data()
{
    QTest::addColumn<std::optional<QString>>("log");
    QTest::addColumn<bool>("offered");
    QTest::newRow("no log") << std::optional<QString>() << false;
    // An empty log is treated the same as none: no View Logs entry.
    QTest::newRow("an empty log") << std::optional<QString>(QString()) << false;
    QTest::newRow("one entry") << std::optional<QString>(QStringLiteral("[x] CREATED")) << true;
}

void TestExpenseScreen::menuOffersTheLogOnlyWhenThereIsOne()
{
    QFETCH(std::optional<QString>, log);
    QFETCH(bool, offered);
    insertExpense(db(), {.title = QStringLiteral("Rent"), .amount = 1500, .editLog = log});
    QVERIFY(openExpensePage(*m_shell));
    ExpenseCardMenu* menu = openCardMenu(page(), QStringLiteral("Rent"));
    QVERIFY(menu);
    QCOMPARE(menu->editAction()->text(), QStringLiteral("Edit"));
    QCOMPARE(menu->viewLogsAction() != nullptr, offered);
    // The menu holds only Edit, plus View Logs when the expense has a log.
    QCOMPARE(menu->actions().size(), offered ? 2 : 1);
    // Opened with the mouse, it highlights no entry of its own accord.
    QVERIFY(!menu->activeAction());
    // Choosing Edit opens the expense dialog already filled with that card's expense.
    chooseAction(menu, menu->editAction());
    QTRY_VERIFY(openDialog<ExpenseDialog>(*m_shell->dialogs));
    QCOMPARE(openDialog<ExpenseDialog>(*m_shell->dialogs)->titleField()->text(), QStringLiteral("Rent"));
}

void TestExpenseScreen::historyViewerShowsTheEntriesOldestFirst()
{
    // The description's newline and the blank line between the entries check how split shapes what
    // the viewer shows.
    insertExpense(db(), {.title = QStringLiteral("Rent"), .amount = 1500,
                         .editLog = QStringLiteral("[01/06/2024 10:00] CREATED - Description: one\ntwo\n\n"
                                                   "[02/06/2024 11:00] EDITED - Remarks: fix")});
    QVERIFY(openExpensePage(*m_shell));
    ExpenseCardMenu* menu = openCardMenu(page(), QStringLiteral("Rent"));
    QVERIFY(menu && menu->viewLogsAction());
    QCOMPARE(menu->viewLogsAction()->text(), QStringLiteral("View Logs"));
    chooseAction(menu, menu->viewLogsAction());
    QTRY_VERIFY(openDialog<EditHistoryDialog>(*m_shell->dialogs));
    auto* viewer = openDialog<EditHistoryDialog>(*m_shell->dialogs);
    QCOMPARE(viewer->objectName(), QStringLiteral("editHistoryDialog"));
    QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("editHistoryTitle"))->text(), QStringLiteral("Edit History"));
    QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("editHistoryExpense"))->text(), QStringLiteral("Expense: Rent"));
    QStringList shown;
    for (QLabel* box : viewer->findChildren<QLabel*>(QStringLiteral("editHistoryEntry")))
        shown << box->text();
    // One label per line: the description's second line "two" gets its own box, and the blank line
    // gets none.
    QCOMPARE(shown, (QStringList{"[01/06/2024 10:00] CREATED - Description: one", "two",
                                 "[02/06/2024 11:00] EDITED - Remarks: fix"}));
    QVERIFY(viewer->width() >= EditHistoryDialog::kMinimumWidth);
    // However many entries there are, the viewer keeps at least its minimum width and grows no
    // taller than its cap.
    QVERIFY(viewer->list()->height() <= EditHistoryDialog::kMaximumContentHeight);
    press(viewer->findChild<QAbstractButton*>(QStringLiteral("closeButton")));
    // Closing the viewer leaves the dialog host with no current dialog.
    QVERIFY(!m_shell->dialogs->currentDialog());
}

void TestExpenseScreen::menuKeyOpensTheCurrentCardsMenu()
{
    seedFour();
    QVERIFY(openExpensePage(*m_shell));
    QListView* view = page()->listView();
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    // Row 1 is Chalk, since the cards are ordered Bus, Chalk, Paper.
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Menu);
    // The menu opened by the key is found as the application's active popup.
    auto* menu = qobject_cast<ExpenseCardMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // It opens on its first entry: one Enter edits.
    QCOMPARE(menu->activeAction(), menu->editAction());
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(openDialog<ExpenseDialog>(*m_shell->dialogs));
    QCOMPARE(openDialog<ExpenseDialog>(*m_shell->dialogs)->titleField()->text(), QStringLiteral("Chalk"));
}

void TestExpenseScreen::noCardShowsTheEmptyState()
{
    // The only expense's category row is gone: it has no card, yet the store still counts it.
    insertExpense(db(), {.title = QStringLiteral("Orphan"), .amount = 75, .category = QStringLiteral("Marketing")});
    // Deleting the category row directly in the database leaves the expense row in place but
    // without its category.
    db().execute(QStringLiteral("DELETE FROM expense_categories WHERE name = 'Marketing'"));
    QVERIFY(openExpensePage(*m_shell));
    QVERIFY(page()->isEmptyStateShown());
    // The orphan's 75 still counts toward both money tiles, and the categories tile drops to 7
    // once the Marketing row is gone.
    QCOMPARE(figures(), (Figures{kRupee + "75", kRupee + "75", "7"}));
    auto* empty = page()->findChild<EmptyState*>();
    QCOMPARE(empty->text(), QStringLiteral("No expenses found"));
    QCOMPARE(empty->button()->text(), QStringLiteral("Add First Expense"));
    press(empty->button());
    auto* dialog = openDialog<ExpenseDialog>(*m_shell->dialogs);
    QVERIFY(dialog);
    // The empty state's button opens the dialog to add an expense, not to edit one.
    QVERIFY(!dialog->isEditing());
}

void TestExpenseScreen::failedFirstLoadShowsNoFigures_data()
{
    QTest::addColumn<bool>("locked");  // else the expenses' table is gone
    QTest::addColumn<QString>("barText");
    // A lock makes the categories load fail first, so its message names categories; with the table
    // renamed, the categories load succeeds and the expenses load fails.
    QTest::newRow("another program's lock") << true << "Error loading expense categories: database is locked";
    QTest::newRow("a missing table") << false << "Error loading expenses: no such table: expenses";
}

void TestExpenseScreen::failedFirstLoadShowsNoFigures()
{
    QFETCH(bool, locked);
    QFETCH(QString, barText);
    // Written after the program's start, so the store holds no expense yet.
    QVERIFY(runQueuedWork());
    insertExpense(db(), {.title = QStringLiteral("Chalk"), .amount = 120});
    const WaitClock clock(db());
    // Kept in an optional so the lock can be released partway through the test with reset.
    std::optional<HeldLock> lock;
    if (locked)
        lock.emplace(m_shell->paths.databaseFile());
    else
        db().execute(QStringLiteral("ALTER TABLE expenses RENAME TO expenses_away"));
    QVERIFY(openExpensePage(*m_shell));

    // No "₹0" as if nothing had been spent: the reason stands where the figures and cards would.
    auto* tiles = page()->findChild<QWidget*>(QStringLiteral("summaryCard"));
    QVERIFY(tiles->isHidden());
    auto* failure = page()->findChild<EmptyState*>(QStringLiteral("loadFailure"));
    QVERIFY(failure && failure->isVisible());
    QCOMPARE(failure->text(), barText);
    // A failed load is not reported as "No expenses found"; that empty state stays hidden.
    QVERIFY(!page()->isEmptyStateShown());
    QStringList texts;
    for (const Message& message : messagesOf(*m_shell->messenger))
        texts << message.text;
    // The failure is posted exactly once, with the same text as the bar.
    QCOMPARE(texts, QStringList{barText});

    // The next visit that can read shows the figures again.
    lock.reset();
    if (!locked)
        db().execute(QStringLiteral("ALTER TABLE expenses_away RENAME TO expenses"));
    m_shell->home().selectPage(4);
    QVERIFY(openExpensePage(*m_shell));
    tiles = page()->findChild<QWidget*>(QStringLiteral("summaryCard"));
    QVERIFY(tiles->isVisible());
    QCOMPARE(figures().categories, QStringLiteral("8"));
    failure = page()->findChild<EmptyState*>(QStringLiteral("loadFailure"));
    // After a good load the failure widget is either gone or hidden.
    QVERIFY(!failure || !failure->isVisible());
}

void TestExpenseScreen::categoriesButtonPushesItsPage()
{
    QVERIFY(openExpensePage(*m_shell));
    press(page()->findChild<CustomButton*>(QStringLiteral("categoriesButton")));
    // The categories button pushes a new page on top of the shell instead of switching the home's
    // current page.
    QVERIFY(m_shell->topPage());
    QCOMPARE(m_shell->topPage()->objectName(), QStringLiteral("ExpenseCategoryScreen"));
}

void TestExpenseScreen::narrowWindowKeepsEverythingInside()
{
    seedFour();
    QVERIFY(openExpensePage(*m_shell));
    // The same checks run at a small window size and a larger one.
    for (const QSize size : {QSize(800, 600), QSize(1200, 800)}) {
        m_shell->resizeWindow(size.width(), size.height());
        // A window too short for the list's least cards scrolls the page, never sideways.
        const QWidget* content = page()->findChild<QScrollArea*>(QStringLiteral("expensePageScroll"))->widget();
        // The page's content is never wider than the page, so it scrolls only vertically.
        QVERIFY(content->width() <= page()->width());
        for (const char* name : {"expenseSearchField", "startDateField", "endDateField", "categoryFilter",
                                 "clearFiltersButton", "addExpenseButton", "categoriesButton", "expenseList"}) {
            auto* widget = page()->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(widget && widget->isVisible(), name);
            // Each widget's rectangle is mapped into the content's coordinates, so it can be
            // checked against the content's bounds.
            const QRect inPage(widget->mapTo(content, QPoint(0, 0)), widget->size());
            QVERIFY2(content->rect().contains(inPage), name);
        }
        QListView* view = page()->listView();
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        // Each card fills the viewport's width, give or take at most 8 pixels, and never spills
        // past it.
        const QRect card = ExpenseCardDelegate::cardRect(view->visualRect(view->model()->index(0, 0)));
        QVERIFY(card.width() <= view->viewport()->width());
        QVERIFY(card.width() >= view->viewport()->width() - 8);
    }
}

// The "more" button sits at the card's right edge; its menu opens leftwards rather than past
// the window's edge, at both window sizes.
void TestExpenseScreen::cardMenuOpensInsideTheWindow()
{
    seedFour();
    QVERIFY(openExpensePage(*m_shell));
    for (const QSize size : {QSize(800, 600), QSize(1200, 800)}) {
        m_shell->resizeWindow(size.width(), size.height());
        ExpenseCardMenu* menu = openCardMenu(page(), QStringLiteral("Chalk"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        const QWidget* window = page()->window();
        // The window's rectangle is taken in global coordinates, because the menu pops up as its
        // own window and its geometry is global.
        const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
        QVERIFY2(inside.contains(menu->geometry()),
                 qPrintable(QStringLiteral("menu %1,%2 %3x%4")
                                .arg(menu->geometry().x())
                                .arg(menu->geometry().y())
                                .arg(menu->width())
                                .arg(menu->height())));
        // The menu is closed so the next size opens a fresh one.
        menu->close();
    }
}

// These tests build widgets, so they need the full application that QTEST_MAIN creates.
QTEST_MAIN(TestExpenseScreen)
#include "tst_expense_screen.moc"
