/*
 * Qt Test cases that drive the app's main window through a ShellFixture and check three things:
 * where the keyboard focus lands after a page rebuilds itself, where each dialog puts the focus
 * when it opens, and that a mouse click in the sidebar keeps its scroll position. Every test first
 * calls start with an optional Seed for the database, then reaches a page through open. It acts
 * with key presses and waits on runQueuedWork, and most tests end in verifyFocusOn. The data
 * functions pass each case as columns: the way to the page, the table or seed, and the object name
 * of the control expected to hold the focus.
 */
#include "app/my_app.h"
#include "core/models/staff.h"
#include "modules/academic/widgets/academic_year_dialog.h"
#include "modules/admission/widgets/student_filter_dialog.h"
#include "modules/expense/widgets/expense_dialog.h"
#include "modules/fees/screens/fees_master_screen.h"
#include "modules/fees/widgets/assign_to_class_dialog.h"
#include "modules/fees/widgets/fees_master_dialog.h"
#include "modules/payroll/widgets/payroll_edit_dialog.h"
#include "modules/payroll/widgets/payroll_generation_dialog.h"
#include "modules/payroll/widgets/staff_dialog.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/named_record_screen.h"
#include "support/fees_seed.h"
#include "core/database/database_helper.h"
#include "modules/fees/screens/fees_category_screen.h"
#include "modules/fees/screens/fees_type_screen.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/widgets/sidebar.h"
#include "shared/providers/expense_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/card_group_keys.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "support/academic_seed.h"
#include "support/gui/expense_pages.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/page_ways.h"
#include "support/gui/shell_fixture.h"
#include "support/payroll_seed.h"
#include "support/queued_work.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

using Seed = std::function<void(DatabaseHelper&)>;

// Builds the failure message for a focus check: class name and object name of the widget and of
// each parent, stopping before the window. A child "b" in a parent "a" reads "Cls#b in Cls#a". A
// window itself gives an empty text.
QString described(const QWidget* widget)
{
    // Nothing focused is reported as "nothing" instead of dereferencing null.
    if (!widget)
        return QStringLiteral("nothing");
    QStringList names;
    // The loop stops at the first window, so the top-level widget and anything above it are left
    // out of the chain.
    for (; widget && !widget->isWindow(); widget = widget->parentWidget())
        names << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('#') + widget->objectName();
    return names.join(QStringLiteral(" in "));
}

// Returns the first "tryAgainButton" under the page that would show in its window, or nullptr. A
// page may hold several such buttons with only some visible, so visibility decides. The tests use
// nullptr both to mean "no failure shown" and "failure gone".
CustomButton* tryAgainShown(QWidget* page)
{
    for (CustomButton* button : page->findChildren<CustomButton*>(QStringLiteral("tryAgainButton"))) {
        if (button->isVisibleTo(page->window()))
            return button;
    }
    return nullptr;
}

}  // namespace

// Registers the two std::function types with the meta-type system, which QTest data columns and
// QFETCH need.
Q_DECLARE_METATYPE(Seed)
Q_DECLARE_METATYPE(std::function<void(tessivo::test::ShellFixture&)>)

// When a page's own rebuild takes away the control that has the focus, the focus goes to the
// page's first control, never to the back arrow or out of the page; and a click in the sidebar
// never scrolls it.
class TestFocusAfterRebuild : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every data row, so each row's start builds a new window and database with nothing
    // kept from the last row.
    void cleanup() { m_shell.reset(); }

    void tryAgainLeavesTheFocusOnTheFirstControl_data();
    void tryAgainLeavesTheFocusOnTheFirstControl();
    void lastCardGoneLeavesTheFocusOnTheFirstControl_data();
    void lastCardGoneLeavesTheFocusOnTheFirstControl();
    void everyDialogOpensOnItsFirstFieldOrList_data();
    void everyDialogOpensOnItsFirstFieldOrList();
    void aClickNeverScrollsTheSidebar_data();
    void aClickNeverScrollsTheSidebar();

private:
    void start(const Seed& seed = {});
    QWidget* open(const Way& way);
    void leave(const Way& way);
    // The focus is on `control` of `page` (or a part of it), and not on its back arrow.
    void verifyFocusOn(QWidget* page, const QString& control) const;

    // Owned fixture, null until start runs. open, leave and verifyFocusOn dereference it, so start
    // must come first in every test.
    std::unique_ptr<ShellFixture> m_shell;
};

void TestFocusAfterRebuild::start(const Seed& seed)
{
    // The seed goes to the fixture, which hands it the database before the shell reads from it.
    m_shell = std::make_unique<ShellFixture>(seed);
    // Key presses reach the active window, so it is activated and awaited before any key is sent.
    // Queued work is then run so the first load has finished.
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    QVERIFY(runQueuedWork());
}

QWidget* TestFocusAfterRebuild::open(const Way& way)
{
    return openPage(*m_shell, way);
}

void TestFocusAfterRebuild::leave(const Way& way)
{
    // A page reached from home is left by selecting another home page, and a pushed page by
    // popping it. For example home(0) leaves to page 7, and home(4) leaves to page 0, so the
    // selection always changes.
    if (way.homeIndex >= 0)
        m_shell->home().selectPage(way.homeIndex == 0 ? 7 : 0);
    else
        m_shell->navigator.pop();
    QVERIFY(runQueuedWork());
}

void TestFocusAfterRebuild::verifyFocusOn(QWidget* page, const QString& control) const
{
    // The offscreen platform may have handed the activation to a menu's window.
    QWidget* focused = keyTarget();
    // The expected control is found by object name anywhere under the page. The check also passes
    // when the focus is inside it, as on the editor within a text field.
    auto* expected = page->findChild<QWidget*>(control);
    QVERIFY2(expected, qPrintable(control));
    QVERIFY2(focused == expected || expected->isAncestorOf(focused), qPrintable(described(focused)));
    // Pages without an AppBar skip the back-arrow check.
    const AppBar* bar = page->findChild<AppBar*>();
    QVERIFY(!bar || focused != bar->backButton());
}

void TestFocusAfterRebuild::tryAgainLeavesTheFocusOnTheFirstControl_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("table");
    // A later visit holds the records of the first: its failure is the line over them.
    QTest::addColumn<bool>("laterVisit");
    QTest::addColumn<QString>("firstControl");

    // These five pages share "searchField" as their first control, and each gets both a
    // first-visit row and a later-visit row.
    const struct {
        const char* name;
        Way way;
        const char* table;
        const char* firstControl;
    } pages[] = {
        {"fee categories", pushed<FeesCategoryScreen>(), "fees_categories", "searchField"},
        {"fee types", pushed<FeesTypeScreen>(), "fees_types", "searchField"},
        {"classes", route(QStringLiteral("/classes")), "classes", "searchField"},
        {"sections", route(QStringLiteral("/sections")), "sections", "searchField"},
        {"expense categories", route(QStringLiteral("/expense-categories")), "expense_categories", "searchField"},
    };
    // Gives two rows per page, such as "classes, first visit" and "classes, later visit", so ten
    // rows in all from this table.
    for (const auto& page : pages) {
        for (const bool later : {false, true}) {
            QTest::newRow(qPrintable(QString::fromLatin1(page.name) + (later ? QStringLiteral(", later visit")
                                                                              : QStringLiteral(", first visit"))))
                << page.way << QString::fromLatin1(page.table) << later << QString::fromLatin1(page.firstControl);
        }
    }
    // These pages get only a first-visit row.
    QTest::newRow("fee masters") << route(QStringLiteral("/fees-master")) << "fees_master" << false
                                 << "feeTypesButton";
    QTest::newRow("students") << home(1) << "student_admissions" << false << "newAdmissionButton";
    QTest::newRow("staff") << home(4) << "staff" << false << "addStaffButton";
    QTest::newRow("expenses") << home(5) << "expenses" << false << "addExpenseButton";
    QTest::newRow("academic years") << home(2) << "academic_years" << false << "addYearButton";
}

// Tab to "Try again", press it once the table is back: the records replace the failure, and
// the focus that was on the button goes to the page's first control.
void TestFocusAfterRebuild::tryAgainLeavesTheFocusOnTheFirstControl()
{
    QFETCH(Way, way);
    QFETCH(QString, table);
    QFETCH(bool, laterVisit);
    QFETCH(QString, firstControl);
    // Renaming the table makes every read of it fail while the page loads. "classes" becomes
    // "classes_away", and the statement at the end of the setup renames it back.
    const QString away = QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(table);
    // The years are read at start: gone before it, no earlier read holds them.
    const bool atStart = table == QStringLiteral("academic_years");
    start([&](DatabaseHelper& db) {
        if (atStart)
            db.execute(away);
    });
    // A later visit opens and leaves the page while the table is still readable, so the page holds
    // records when the failure comes.
    if (laterVisit) {
        QVERIFY(open(way));
        leave(way);
    }
    DatabaseHelper& db = m_shell->data.db();
    if (!atStart)
        db.execute(away);
    QWidget* page = open(way);
    QVERIFY(page);
    // The failure must be on screen before the table comes back. Otherwise the retry would have
    // nothing to replace.
    CustomButton* tryAgain = tryAgainShown(page);
    QVERIFY(tryAgain);
    // The table is restored before the press, so the retry succeeds and the rebuild removes the
    // button that holds the focus.
    db.execute(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(table));

    QVERIFY(tabTo(tryAgain));
    press(Qt::Key_Return);
    QVERIFY(runQueuedWork());
    // The button being gone shows the records replaced the failure. Only then does the focus check
    // mean the focus moved off a removed control.
    QVERIFY(!tryAgainShown(page));
    verifyFocusOn(page, firstControl);
}

void TestFocusAfterRebuild::lastCardGoneLeavesTheFocusOnTheFirstControl_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<Seed>("seed");
    QTest::addColumn<QString>("search");  // typed into the page's search field; empty: none
    QTest::addColumn<QString>("searchField");
    QTest::addColumn<QString>("list");    // the list, or the one card, Tab reaches
    QTest::addColumn<QString>("firstControl");
    // "delete": its menu's "Delete", confirmed; else the store's reload after the row went.
    QTest::addColumn<QString>("act");

    // Makes a Seed that inserts one named row. It captures pointers to string literals, which live
    // for the whole run.
    const auto named = [](const char* table, const char* name) {
        return Seed([table, name](DatabaseHelper& db) {
            seed::named(db, QString::fromLatin1(table), QString::fromLatin1(name));
        });
    };
    // "zebra" matches only the seeded "Zebra ..." record, so the search leaves one card. An empty
    // list name means the test must find that card itself.
    QTest::newRow("fee categories") << pushed<FeesCategoryScreen>() << named("fees_categories", "Zebra Fund")
                                    << "zebra" << "searchField" << "" << "searchField" << "delete";
    QTest::newRow("fee types") << pushed<FeesTypeScreen>() << named("fees_types", "Zebra Fees") << "zebra" << "searchField"
                               << "" << "searchField" << "delete";
    QTest::newRow("classes") << route(QStringLiteral("/classes")) << named("classes", "Zebra") << "zebra" << "searchField"
                             << "" << "searchField" << "delete";
    QTest::newRow("sections") << route(QStringLiteral("/sections")) << named("sections", "Zebra") << "zebra" << "searchField"
                              << "" << "searchField" << "delete";
    QTest::newRow("expense categories") << route(QStringLiteral("/expense-categories"))
                                        << named("expense_categories", "Zebra Costs") << "zebra" << "searchField"
                                        << "" << "searchField" << "delete";
    QTest::newRow("students") << home(1) << Seed([](DatabaseHelper& db) {
        const qint64 student = seed::student(db, QStringLiteral("Zebina"));
        seed::admission(db, student, QStringLiteral("001"), seed::named(db, QStringLiteral("classes"), QStringLiteral("Zeta")),
                        seed::named(db, QStringLiteral("sections"), QStringLiteral("Z")), 1);
    }) << "zebina" << "searchField" << "studentList" << "newAdmissionButton" << "delete";
    QTest::newRow("staff") << home(4) << Seed([](DatabaseHelper& db) {
        seed::staff(db, QStringLiteral("STF001"), QStringLiteral("Zebina Iyer"));
    }) << "zebina" << "searchField" << "staffList" << "addStaffButton" << "delete";
    // No search here: the page is expected to show a single year card, "yearCard_1", once the seed
    // has cleared is_active on every year.
    QTest::newRow("academic years") << home(2) << Seed([](DatabaseHelper& db) {
        db.execute(QStringLiteral("UPDATE academic_years SET is_active = 0"));
    }) << "" << "" << "yearCard_1" << "addYearButton" << "delete";
    // The expenses row removes its record from the database and reloads the store, rather than
    // deleting through a menu.
    QTest::newRow("expenses") << home(5) << Seed([](DatabaseHelper& db) {
        expense::insertExpense(db, {QStringLiteral("Zebra crayons"), 120.0, QStringLiteral("Supplies"),
                                    QStringLiteral("2024-06-10T09:00:00.000")});
    }) << "zebra" << "expenseSearchField" << "expenseList" << "addExpenseButton" << "reload expenses";
}

// Tab to the one card (or row) the page shows and take it away: the list is gone, and the
// focus goes to the page's first control.
void TestFocusAfterRebuild::lastCardGoneLeavesTheFocusOnTheFirstControl()
{
    QFETCH(Way, way);
    QFETCH(Seed, seed);
    QFETCH(QString, search);
    QFETCH(QString, list);
    QFETCH(QString, firstControl);
    QFETCH(QString, searchField);
    QFETCH(QString, act);
    start(seed);
    QWidget* page = open(way);
    QVERIFY(page);
    // The search narrows the page to the one seeded record before Tab reaches the list or card.
    if (!search.isEmpty()) {
        QVERIFY(tabTo(page->findChild<QWidget*>(searchField)));
        QTest::keyClicks(keyTarget(), search);
        QVERIFY(runQueuedWork());
    }
    // QPointer turns null if the rebuild deletes the widget, so the later check accepts either a
    // deleted or a hidden target.
    QPointer<QWidget> target;
    if (!list.isEmpty()) {
        target = page->findChild<QWidget*>(list);
    } else {
        // The one card shown: the cards are one Tab stop.
        for (QWidget* card : page->findChildren<QWidget*>()) {
            // The rows without a list name expect exactly one visible KeyCard. A second one fails
            // the test at once.
            if (dynamic_cast<KeyCard*>(card) && card->isVisibleTo(page->window())) {
                QVERIFY2(!target, "more than one card shown");
                target = card;
            }
        }
    }
    QVERIFY(target);
    QVERIFY(tabTo(target));

    if (act == QStringLiteral("delete")) {
        // The menu key opens the focused card's menu. "Delete" asks for confirmation in a dialog,
        // which appears asynchronously, hence QTRY, and then Return presses its confirm button.
        press(Qt::Key_Menu);
        QVERIFY(takeMenuEntry(QStringLiteral("Delete")));
        QTRY_VERIFY(m_shell->dialogs->currentDialog());
        QVERIFY(tabTo(m_shell->dialogs->currentDialog()->findChild<QWidget*>(QStringLiteral("confirmButton"))));
        press(Qt::Key_Return);
    } else {
        // Deletes every expense and reloads the store, so the page rebuilds without the focused
        // list.
        m_shell->data.db().execute(QStringLiteral("DELETE FROM expenses"));
        m_shell->context.expenses.loadExpenses();
    }
    QVERIFY(runQueuedWork());
    // No dialog may stay open, or the focus check would look at the wrong window.
    QVERIFY(!m_shell->dialogs->currentDialog());
    QVERIFY(!target || !target->isVisibleTo(page->window()));
    verifyFocusOn(page, firstControl);
}

using OpenDialog = std::function<void(ShellFixture&)>;

void TestFocusAfterRebuild::everyDialogOpensOnItsFirstFieldOrList_data()
{
    QTest::addColumn<Seed>("seed");
    QTest::addColumn<OpenDialog>("openDialog");
    QTest::addColumn<QString>("control");

    // An empty Seed, used by every row that needs no extra data.
    const Seed none;
    // Staff with id 1, and a payroll row for the same staff, give the payroll dialogs something to
    // show.
    Staff staff;
    staff.id = 1;
    staff.name = QStringLiteral("Meena Iyer");
    staff.monthlySalary = 30000;
    const Row payroll{{QStringLiteral("id"), 1}, {QStringLiteral("staff_id"), 1},
                      {QStringLiteral("staff_name"), QStringLiteral("Meena Iyer")}, {QStringLiteral("month"), 6},
                      {QStringLiteral("year"), 2024}, {QStringLiteral("basic_salary"), 30000.0},
                      {QStringLiteral("allowances"), 0.0}, {QStringLiteral("deductions"), 0.0},
                      {QStringLiteral("net_salary"), 30000.0}, {QStringLiteral("status"), QStringLiteral("pending")}};
    QTest::newRow("year") << none << OpenDialog([](ShellFixture& shell) { AcademicYearDialog::open(shell.context, std::nullopt); }) << "nameField";
    QTest::newRow("student filter") << none << OpenDialog([](ShellFixture& shell) {
        StudentFilterDialog::open(shell.context, {}, [](const StudentFilters&) {});
    }) << "classFilter";
    QTest::newRow("staff") << none << OpenDialog([](ShellFixture& shell) { StaffDialog::open(shell.context, std::nullopt); }) << "fullNameField";
    QTest::newRow("payroll generation") << none << OpenDialog([staff](ShellFixture& shell) { PayrollGenerationDialog::open(shell.context, staff); }) << "monthField";
    QTest::newRow("payroll edit") << none << OpenDialog([payroll](ShellFixture& shell) { PayrollEditDialog::open(shell.context, payroll, [] {}); }) << "basicSalaryField";
    QTest::newRow("expense") << none << OpenDialog([](ShellFixture& shell) { ExpenseDialog::open(shell.context, std::nullopt); }) << "titleField";
    QTest::newRow("fees master") << none << OpenDialog([](ShellFixture& shell) { FeesMasterDialog::open(shell.context, std::nullopt); }) << "nameField";
    QTest::newRow("assign to classes") << Seed([](DatabaseHelper& db) {
        fees_seed::addMaster(db, QStringLiteral("Tuition"), {{1, 100.0}});
    }) << OpenDialog([](ShellFixture& shell) {
        // As its card's menu opens it, over the page that loaded the classes.
        shell.navigator.pushNamed(QStringLiteral("/fees-master"));
        runQueuedWork();
        // The cast relies on the pushed route making a FeesMasterScreen the top page. The master
        // taken is the first one in the fees store, after the queued load has run.
        static_cast<FeesMasterScreen*>(shell.topPage())->assignToClass(shell.context.fees.feesMasters().first());
    }) << "classCheck_4";  // the first class by name
    QTest::newRow("class name") << none << OpenDialog([](ShellFixture& shell) {
        shell.navigator.pushNamed(QStringLiteral("/classes"));
        runQueuedWork();
        // The "/classes" route is taken to put a NamedRecordScreen on top. With std::nullopt,
        // showDialog opens it with no record to edit.
        static_cast<NamedRecordScreen*>(shell.topPage())->showDialog(std::nullopt);
    }) << "nameField";
    QTest::newRow("date picker") << none << OpenDialog([](ShellFixture& shell) {
        const QDate day(2024, 6, 15);
        // The picker gets a range a year wide that ends on the day also passed as its date, and a
        // callback that ignores the pick.
        DatePickerDialog::pick(*shell.dialogs, day.addYears(-1), day, day, [](const QDate&) {});
    }) << "datePickerCalendar";
}

// Every dialog with a field or a list opens with the focus there, never on "Cancel".
void TestFocusAfterRebuild::everyDialogOpensOnItsFirstFieldOrList()
{
    QFETCH(Seed, seed);
    QFETCH(OpenDialog, openDialog);
    QFETCH(QString, control);
    start(seed);
    openDialog(*m_shell);
    QVERIFY(runQueuedWork());
    QWidget* dialog = m_shell->dialogs->currentDialog();
    QVERIFY(dialog);
    verifyFocusOn(dialog, control);
    // An extra check on the key target's own name, in case the Cancel button sits inside the
    // expected control.
    QVERIFY(keyTarget()->objectName() != QStringLiteral("cancelButton"));
}

void TestFocusAfterRebuild::aClickNeverScrollsTheSidebar_data()
{
    // Where the keys were before the click: the page shown, or the sidebar's own entry.
    QTest::addColumn<int>("shownPage");
    QTest::addColumn<bool>("keysOnThePage");
    // Page indices are chosen by home's selectPage, and the row names describe each one.
    QTest::newRow("dashboard, keys on its cards") << 0 << true;
    QTest::newRow("daily report, keys on its fields") << 61 << true;
    QTest::newRow("reports dashboard, keys on it") << 6 << true;
    // With the keys left in the sidebar, the test does not focus the page, and the page must not
    // hold the focus.
    QTest::newRow("dashboard, keys in the sidebar") << 0 << false;
}

// At 800 x 600 with "Reports" open the list scrolls: a click on its last entry, "Settings", at
// its place on screen opens Settings and leaves the list where it was, so a second click on the
// same spot is on Settings again.
void TestFocusAfterRebuild::aClickNeverScrollsTheSidebar()
{
    QFETCH(int, shownPage);
    QFETCH(bool, keysOnThePage);
    start();
    m_shell->resizeWindow(800, 600);
    Sidebar* sidebar = m_shell->home().sidebar();
    // Clicking sidebar entry 6 expands Reports, which makes the list taller than the 800 x 600
    // window can show.
    m_shell->click(sidebar->findChild<QWidget*>(QStringLiteral("sidebarItem_6")));
    QVERIFY(sidebar->isReportsExpanded());
    // Page 0 is left as it is; any other index is selected and loaded first.
    if (shownPage != 0) {
        m_shell->home().selectPage(shownPage);
        QVERIFY(runQueuedWork());
    }
    QWidget* page = m_shell->home().currentPage();
    if (keysOnThePage)
        QVERIFY(focusFirstControl(page));
    // Confirms the focus sits where the row says before the clicks, since that is the case under
    // test.
    QCOMPARE(page->isAncestorOf(QApplication::focusWidget()), keysOnThePage);

    auto* scroll = sidebar->findChild<QScrollArea*>(QStringLiteral("sidebarScroll"));
    QScrollBar* bar = scroll->verticalScrollBar();
    // If the list could not scroll, an unchanged scroll value would prove nothing.
    QVERIFY(bar->maximum() > 0);
    // Scrolled to its end, the list shows Settings. The value actually reached is kept as the
    // baseline.
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    QWidget* settings = sidebar->findChild<QWidget*>(QStringLiteral("sidebarItem_7"));
    const QPoint spot = settings->rect().center();
    // The centre of Settings must lie inside the viewport, or a click there would hit something
    // else.
    QVERIFY(scroll->viewport()->rect().contains(settings->mapTo(scroll->viewport(), spot)));
    // Window coordinates are fixed once, so both clicks land on the same spot even if the list
    // moves.
    const QPoint inWindow = m_shell->inWindow(settings, spot);

    for (int click = 1; click <= 2; ++click) {
        // A second click on the same point only hits Settings again if the first click left the
        // scroll value unchanged. The check on widgetAt confirms it.
        QTest::mouseClick(m_shell->handle(), Qt::LeftButton, {}, inWindow);
        QVERIFY(runQueuedWork());
        QCOMPARE(m_shell->home().sidebar()->selectedIndex(), 7);
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(QApplication::widgetAt(m_shell->window.mapToGlobal(inWindow)), settings);
    }
    // Restyled, as the theme is set again, the list stays where it was too.
    qApp->setStyleSheet(qApp->styleSheet());
    QApplication::processEvents();
    QCOMPARE(bar->value(), scrolled);
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestFocusAfterRebuild)
#include "tst_focus_after_rebuild.moc"
