#include "app/my_app.h"
#include "modules/academic/screens/academic_year_screen.h"
#include "modules/academic/widgets/academic_year_card.h"
#include "modules/expense/widgets/edit_history_dialog.h"
#include "modules/expense/widgets/expense_dialog.h"
#include "modules/fees/screens/fees_collection_screen.h"
#include "modules/fees/widgets/fees_student_list.h"
#include "modules/fees/widgets/payment_dialog.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/widgets/sidebar.h"
#include "modules/payroll/screens/payroll_generation_screen.h"
#include "modules/payroll/widgets/payroll_generation_dialog.h"
#include "modules/payroll/widgets/staff_dialog.h"
#include "modules/reports/screens/reports_main_screen.h"
#include "modules/reports/screens/standalone_report_page.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/named_record_card.h"
#include "support/fees_seed.h"
#include "support/gui/expense_pages.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/payroll_seed.h"
#include "support/pdf_reading.h"
#include "support/xlsx_reader.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
namespace fees = tessivo::test::fees_seed;

namespace {

constexpr qint64 kJanuary = 1;
constexpr qint64 kFebruary = 2;

QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Whether a cell of the sheet holds `text`.
bool sheetHolds(const QJsonObject& sheet, const QString& text)
{
    const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (it->toObject().value(QStringLiteral("value")).toString() == text)
            return true;
    }
    return false;
}

QString cellValue(const QJsonObject& sheet, const QString& reference)
{
    return sheet.value(QStringLiteral("cells")).toObject().value(reference).toObject().value(QStringLiteral("value")).toString();
}

}  // namespace

// A clerk's day with the keyboard alone, from the home page: every step a key press on the
// focused control, the results read back from the database and the files written.
class TestKeyboardOnly : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_shell.reset(); }
    void collectWithADiscountAndPrintTheReceipt();
    void addAnExpenseAndOpenItsLog();
    void addStaffGeneratePayrollAndMarkItPaid();
    void reportsByTabAndExportFromTheSidebarPages();
    void menusFromTheKeysStartOnTheirFirstEntry_data();
    void menusFromTheKeysStartOnTheirFirstEntry();

private:
    void start(const std::function<void(DatabaseHelper&)>& seed = {});
    // Enter on the sidebar's entry: its page shows with the focus on its first control.
    QWidget* openFromSidebar(int index);
    template <class T>
    T* dialog() const { return qobject_cast<T*>(m_shell->dialogs->currentDialog()); }

    std::unique_ptr<ShellFixture> m_shell;
};

void TestKeyboardOnly::start(const std::function<void(DatabaseHelper&)>& seed)
{
    m_shell = std::make_unique<ShellFixture>(seed);
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QWidget* TestKeyboardOnly::openFromSidebar(int index)
{
    QWidget* sidebar = m_shell->home().sidebar();
    QWidget* entry = sidebar->findChild<QWidget*>(QStringLiteral("sidebarSubItem_%1").arg(index));
    // The sidebar is one Tab stop, backwards from the page; the arrows move in it.
    if (!tabTo(sidebar, 200, true))
        return nullptr;
    if (entry && !entry->isVisible()) {
        // The report pages are under "Reports": Enter opens it.
        if (!arrowTo(sidebar->findChild<QWidget*>(QStringLiteral("sidebarItem_6"))))
            return nullptr;
        press(Qt::Key_Return);
    }
    if (!entry)
        entry = sidebar->findChild<QWidget*>(QStringLiteral("sidebarItem_%1").arg(index));
    if (!arrowTo(entry))
        return nullptr;
    press(Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QWidget* page = m_shell->home().currentPage();
    // The sidebar is not walked again: the page's first control has the focus (the window's
    // focus: the offscreen platform may still hand a closed popup the activation).
    if (!page || !page->isAncestorOf(m_shell->window.focusWidget()))
        return nullptr;
    return page;
}

// (a) Finds a student, collects one category with a discount and prints the receipt.
void TestKeyboardOnly::collectWithADiscountAndPrintTheReceipt()
{
    qint64 asha = 0;
    start([&](DatabaseHelper& db) {
        for (int i = 0; i < 300; ++i)
            fees::admit(db, fees::addStudent(db, QStringLiteral("Student%1").arg(i), QStringLiteral("Kumar")), fees::kUkg);
        asha = fees::addStudent(db, QStringLiteral("Asha"), QStringLiteral("Rao"));
        fees::admit(db, asha, fees::kLkg);
        fees::assign(db, fees::addMaster(db, QStringLiteral("Tuition"), {{kJanuary, 500.0}, {kFebruary, 700.0}}),
                     fees::kLkg);
    });
    auto* page = qobject_cast<FeesCollectionScreen*>(openFromSidebar(3));
    QVERIFY(page);
    QVERIFY(tabTo(page->searchField()));
    QTest::keyClicks(keyTarget(), QStringLiteral("asha"));
    press(Qt::Key_Return);
    QTRY_COMPARE(page->resultsModel()->rowCount(), 1);
    // The results are the next stop; Enter on the card collects.
    press(Qt::Key_Tab);
    if (QApplication::focusWidget() != page->resultsView())
        QVERIFY(tabTo(page->resultsView()));
    press(Qt::Key_Return);
    auto* payment = dialog<PaymentDialog>();
    QVERIFY(payment);
    // It opens on its first row, January: Space takes it off, February alone stays on, one
    // category, so a discount may be given.
    auto* january = payment->findChild<QWidget*>(QStringLiteral("dueTitle_") + payment->tickedIds().value(0));
    QTRY_COMPARE(keyTarget(), january);
    press(Qt::Key_Space);
    QCOMPARE(payment->tickedIds().size(), 1);
    QVERIFY(tabTo(payment->discountField()));
    typeOver(QStringLiteral("50"));
    QVERIFY(tabTo(payment->paidAmountField()));
    typeOver(QStringLiteral("650"));
    press(Qt::Key_Return);

    const Rows stored = m_shell->data.db().rawQuery(
        QStringLiteral("SELECT student_id, paid_amount, discount_amount, balance_amount, receipt_no FROM fees_collections"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().value(QStringLiteral("student_id")).toLongLong(), asha);
    QCOMPARE(stored.first().value(QStringLiteral("paid_amount")).toDouble(), 650.0);
    QCOMPARE(stored.first().value(QStringLiteral("discount_amount")).toDouble(), 50.0);
    QCOMPARE(stored.first().value(QStringLiteral("balance_amount")).toDouble(), 0.0);
    const QString receipt = stored.first().value(QStringLiteral("receipt_no")).toString();
    QVERIFY(receipt.endsWith(QStringLiteral("_CAT2")));

    QTRY_VERIFY(m_shell->dialogs->currentDialog());
    QWidget* success = m_shell->dialogs->currentDialog();
    QCOMPARE(success->objectName(), QStringLiteral("paymentSuccessDialog"));
    // It opens on printing the receipt: Enter prints it.
    QCOMPARE(keyTarget(), static_cast<QWidget*>(success->findChild<CustomButton*>(QStringLiteral("printReceiptButton"))));
    press(Qt::Key_Return);
    QCOMPARE(m_shell->documents.shares().size(), 1);
    const QString text = pdfText(m_shell->documents.shares().first().path);
    QVERIFY2(hasTextLine(text, QStringLiteral("Paid Amount: 650.00")), qPrintable(text));
    QVERIFY(hasTextLine(text, QStringLiteral("Discount: 50.00")));
    // Back on the card that opened it all.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->resultsView()));
}

// (b) Adds an expense and opens its log.
void TestKeyboardOnly::addAnExpenseAndOpenItsLog()
{
    start();
    QWidget* page = openFromSidebar(5);
    QVERIFY(page);
    QVERIFY(tabTo(page->findChild<CustomButton*>(QStringLiteral("addExpenseButton"))));
    press(Qt::Key_Return);
    auto* form = dialog<ExpenseDialog>();
    QVERIFY(form);
    QVERIFY(tabTo(form->findChild<CustomTextField*>(QStringLiteral("titleField"))));
    QTest::keyClicks(keyTarget(), QStringLiteral("Chalk boxes"));
    QVERIFY(tabTo(form->findChild<CustomTextField*>(QStringLiteral("amountField"))));
    QTest::keyClicks(keyTarget(), QStringLiteral("1250.50"));
    auto* category = form->findChild<CustomDropdown*>(QStringLiteral("categoryField"));
    QVERIFY(tabTo(category));
    QVERIFY(chooseByKeys(category, QStringLiteral("Utilities")));
    QVERIFY(tabTo(form->findChild<CustomButton*>(QStringLiteral("saveButton"))));
    press(Qt::Key_Return);
    QTRY_VERIFY(!dialog<ExpenseDialog>());
    const Rows stored = m_shell->data.db().rawQuery(QStringLiteral(
        "SELECT e.title, e.amount, c.name AS category, e.edit_log FROM expenses e"
        " JOIN expense_categories c ON c.id = e.category_id"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().value(QStringLiteral("title")).toString(), QStringLiteral("Chalk boxes"));
    QCOMPARE(stored.first().value(QStringLiteral("amount")).toDouble(), 1250.5);
    QCOMPARE(stored.first().value(QStringLiteral("category")).toString(), QStringLiteral("Utilities"));
    QVERIFY(!stored.first().value(QStringLiteral("edit_log")).toString().isEmpty());

    // Back on the add button; the list is the stop after the filters.
    auto* list = page->findChild<QListView*>(QStringLiteral("expenseList"));
    QTRY_COMPARE(list->model()->rowCount(), 1);
    QVERIFY(tabTo(list));
    press(Qt::Key_Menu);
    QVERIFY(takeMenuEntry(QStringLiteral("View Logs")));
    QTRY_VERIFY(dialog<EditHistoryDialog>());
    press(Qt::Key_Escape);
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
}

// (c) Adds a staff member, generates this month's payroll for them and marks it paid.
void TestKeyboardOnly::addStaffGeneratePayrollAndMarkItPaid()
{
    start();
    QWidget* page = openFromSidebar(4);
    QVERIFY(page);
    QVERIFY(tabTo(page->findChild<CustomButton*>(QStringLiteral("addStaffButton"))));
    press(Qt::Key_Return);
    auto* form = dialog<StaffDialog>();
    QVERIFY(form);
    // The next staff ID arrives after the dialog's first frame.
    QTRY_VERIFY(!form->findChild<CustomTextField*>(QStringLiteral("staffIdField"))->text().isEmpty());
    for (const auto& [field, text] : {std::pair{"fullNameField", "Meena Iyer"}, std::pair{"positionField", "Teacher"},
                                      std::pair{"monthlySalaryField", "30000"}}) {
        QVERIFY2(tabTo(form->findChild<CustomTextField*>(QString::fromLatin1(field))), field);
        typeOver(QString::fromUtf8(text));
    }
    QVERIFY(tabTo(form->findChild<QWidget*>(QStringLiteral("confirmButton"))));
    press(Qt::Key_Return);
    QTRY_VERIFY(!dialog<StaffDialog>());
    QCOMPARE(m_shell->data.db().rawQuery(QStringLiteral("SELECT name FROM staff")).size(), 1);

    // The staff list is a Tab stop; its card's menu generates the payroll.
    auto* list = page->findChild<QListView*>(QStringLiteral("staffList"));
    QTRY_COMPARE(list->model()->rowCount(), 1);
    QVERIFY(tabTo(list));
    press(Qt::Key_Menu);
    QVERIFY(takeMenuEntry(QStringLiteral("Generate Payroll")));
    QTRY_VERIFY(dialog<PayrollGenerationDialog>());
    auto* generation = dialog<PayrollGenerationDialog>();
    // The dialog's chain runs both ways from its first field.
    QWidget* month = QApplication::focusWidget();
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != month);
    QVERIFY(generation->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(tabTo(generation->findChild<QWidget*>(QStringLiteral("generateButton"))));
    press(Qt::Key_Return);
    QTRY_VERIFY(!dialog<PayrollGenerationDialog>());
    const QDate today = m_shell->clock.now().date();
    Rows payrolls = m_shell->data.db().rawQuery(QStringLiteral("SELECT month, year, status FROM payroll"));
    QCOMPARE(payrolls.size(), 1);
    QCOMPARE(payrolls.first().value(QStringLiteral("month")).toInt(), today.month());
    QCOMPARE(payrolls.first().value(QStringLiteral("year")).toInt(), today.year());
    QCOMPARE(payrolls.first().value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));

    // "View Payrolls", the table as one stop, Enter for the row's actions.
    QWidget* viewPayrolls = page->findChild<QWidget*>(QStringLiteral("viewPayrollsButton"));
    QVERIFY(tabTo(viewPayrolls, 120, true));
    press(Qt::Key_Return);
    auto* payrollPage = qobject_cast<PayrollGenerationScreen*>(m_shell->topPage());
    QVERIFY(payrollPage);
    auto* table = payrollPage->findChild<QTableView*>(QStringLiteral("payrollTable"));
    QTRY_COMPARE(table->model()->rowCount(), 1);
    QVERIFY(tabTo(table));
    press(Qt::Key_Return);
    QVERIFY(takeMenuEntry(QStringLiteral("Mark as Paid")));
    QTRY_COMPARE(m_shell->data.db().rawQuery(QStringLiteral("SELECT status FROM payroll")).first()
                     .value(QStringLiteral("status")).toString(),
                 QStringLiteral("paid"));
    // A paid row offers only what is left.
    QTRY_VERIFY(!openMenu());
    press(Qt::Key_Menu);
    QVERIFY(openMenu());
    QStringList entries;
    for (QAction* action : openMenu()->actions())
        entries << action->text();
    QCOMPARE(entries, (QStringList{"View Details", "Print Payroll"}));
    press(Qt::Key_Escape);
    QTRY_VERIFY(!openMenu());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(table));

    // Alt+Left leaves the page; the focus is back on the button that opened it.
    press(Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(m_shell->topPage(), m_shell->app->pageStack()->widget(0));
    QCOMPARE(QApplication::focusWidget(), viewPayrolls);
}

// (d) Opens each report page and tab, picks a day, a month and a class, and exports a
// workbook from each of the sidebar's report pages.
void TestKeyboardOnly::reportsByTabAndExportFromTheSidebarPages()
{
    start([](DatabaseHelper& db) {
        const qint64 student = fees::addStudent(db, QStringLiteral("Asha"), QStringLiteral("Rao"));
        fees::admit(db, student, fees::kLkg);
        const qint64 master = fees::addMaster(db, QStringLiteral("Tuition"), {{kJanuary, 500.0}, {kFebruary, 700.0}});
        fees::assign(db, master, fees::kLkg);
        // Payments on the day before the clock's and in the month before its.
        fees::addPayment(db, {student, master, QStringLiteral("RCP001_CAT1"), 300.0, 0.0, 0.0,
                              QStringLiteral("2024-06-14T10:30:00.000")});
        fees::addPayment(db, {student, master, QStringLiteral("RCP002_CAT1"), 200.0, 0.0, 0.0,
                              QStringLiteral("2024-05-10T10:30:00.000")});
    });
    // The reports page opens from the dashboard's "Pending Fees" card.
    // The cards are one Tab stop: Tab reaches the first, the arrows the fourth.
    QVERIFY(tabTo(m_shell->home().currentPage()->findChild<QWidget*>(QStringLiteral("totalStudentsCard"))));
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("pendingFeesCard"));
    press(Qt::Key_Return);
    auto* reports = qobject_cast<ReportsMainScreen*>(m_shell->home().currentPage());
    QVERIFY(reports);
    QVERIFY(reports->isAncestorOf(QApplication::focusWidget()));
    const int tabs = 4;
    for (int i = 1; i <= tabs; ++i) {
        press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(reports->currentTabIndex(), i % tabs);
        // The new tab's first control has the focus.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused && focused->isVisible() && reports->isAncestorOf(focused), qPrintable(QString::number(i)));
    }
    press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(reports->currentTabIndex(), tabs - 1);

    // The sidebar's report pages: a class, a day, a month; each exported to a workbook.
    const struct {
        int entry;
        const char* field;
        const char* choice;
        const char* file;
        const char* title;
    } pages[] = {{60, "classFilter", "LKG", "due.xlsx", "Due Fees Report"},
                 {61, "dateBox", nullptr, "daily.xlsx", "Daily Fee Report"},
                 {62, "monthFilter", "May", "monthly.xlsx", "Monthly Fees Collection Report"}};
    press(Qt::Key_Tab, Qt::ShiftModifier);
    for (const auto& report : pages) {
        auto* page = qobject_cast<StandaloneReportPage*>(openFromSidebar(report.entry));
        QVERIFY2(page, report.file);
        QWidget* field = page->findChild<QWidget*>(QString::fromLatin1(report.field));
        QVERIFY2(field, report.field);
        QVERIFY(tabTo(field));
        if (auto* dropdown = qobject_cast<CustomDropdown*>(field)) {
            QVERIFY2(chooseByKeys(dropdown, QString::fromLatin1(report.choice)),
                     qPrintable(entryTexts(dropdown).join(QLatin1Char(','))));
        } else {
            // Enter opens the picker; a day back with the arrows, Enter takes it.
            press(Qt::Key_Return);
            auto* picker = dialog<DatePickerDialog>();
            QVERIFY(picker);
            QVERIFY(tabTo(picker->findChild<QCalendarWidget*>()->findChild<QTableView*>()));
            press(Qt::Key_Left);
            press(Qt::Key_Return);
            QTRY_VERIFY(!dialog<DatePickerDialog>());
            QCOMPARE(static_cast<CustomTextField*>(field)->text(),
                     m_shell->clock.now().date().addDays(-1).toString(QStringLiteral("d/M/yyyy")));
        }
        const QString path = QDir(m_shell->paths.documentsDir()).filePath(QString::fromLatin1(report.file));
        m_shell->fileDialogs.answerSaveFile(path);
        QVERIFY(tabTo(page->findChild<CustomButton*>(QStringLiteral("exportExcelButton")), 120, true));
        press(Qt::Key_Return);
        QString error;
        const QJsonObject sheet = reportSheet(readXlsx(path, &error));
        QVERIFY2(!sheet.isEmpty(), qPrintable(error));
        QCOMPARE(cellValue(sheet, QStringLiteral("A1")), QString::fromLatin1(report.title));
        QVERIFY(sheetHolds(sheet, QStringLiteral("Asha Rao")));
        // On to the next page through the sidebar, backwards from the page: the keys come back
        // to the entry of the page they leave.
        QVERIFY(tabTo(m_shell->home().sidebar(), 200, true));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("sidebarSubItem_%1").arg(report.entry));
    }
}

void TestKeyboardOnly::menusFromTheKeysStartOnTheirFirstEntry_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("first");
    const int menuKey = Qt::Key_Menu;
    QTest::newRow("student cards, Menu") << "admission list" << menuKey << "View Details";
    QTest::newRow("student cards, Shift+F10") << "admission list" << int(Qt::Key_F10) << "View Details";
    QTest::newRow("fee collection cards, Menu") << "fees collection" << menuKey << "Collect Fees";
    QTest::newRow("staff cards, Menu") << "staff" << menuKey << "Generate Payroll";
    QTest::newRow("expense cards, Menu") << "expenses" << menuKey << "Edit";
    QTest::newRow("fee master cards, Menu") << "/fees-master" << menuKey << "Assign to Classes";
    QTest::newRow("payroll rows, Menu") << "/payroll-generation" << menuKey << "Mark as Paid";
    QTest::newRow("payroll rows, Enter") << "/payroll-generation" << int(Qt::Key_Return) << "Mark as Paid";
    QTest::newRow("class cards, Menu") << "/classes" << menuKey << "Edit";
    QTest::newRow("year cards, Enter") << "academic years" << int(Qt::Key_Return) << "Edit";
}

// A card's or row's menu opened from the keyboard comes up on its first entry, so one Enter runs it.
void TestKeyboardOnly::menusFromTheKeysStartOnTheirFirstEntry()
{
    QFETCH(QString, page);
    QFETCH(int, key);
    QFETCH(QString, first);
    start([](DatabaseHelper& db) {
        const qint64 asha = fees::addStudent(db, QStringLiteral("Asha"), QStringLiteral("Rao"));
        fees::admit(db, asha, fees::kLkg);
        fees::assign(db, fees::addMaster(db, QStringLiteral("Tuition"), {{kJanuary, 500.0}}), fees::kLkg);
        seed::payroll(db, seed::staff(db, QStringLiteral("STF001"), QStringLiteral("Meena Iyer")), 6, 2024);
        expense::insertExpense(db, {.title = QStringLiteral("Chalk"), .amount = 120});
    });
    const QHash<QString, int> homePages{{"admission list", 1}, {"academic years", 2}, {"fees collection", 3},
                                        {"staff", 4},          {"expenses", 5}};
    QWidget* shown = nullptr;
    if (homePages.contains(page)) {
        m_shell->home().selectPage(homePages.value(page));
        shown = m_shell->home().currentPage();
    } else {
        m_shell->navigator.pushNamed(page);
        shown = m_shell->topPage();
    }
    QVERIFY(shown);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    if (page == QLatin1String("fees collection")) {
        QVERIFY(tabTo(shown->findChild<QWidget*>(QStringLiteral("searchField"))));
        QTest::keyClicks(keyTarget(), QStringLiteral("asha"));
        press(Qt::Key_Return);
    }
    // The list, table or card grid of the page, as one Tab stop.
    QWidget* stop = nullptr;
    if (page == QLatin1String("academic years"))
        stop = qobject_cast<AcademicYearScreen*>(shown)->cardOf(fees::kDefaultYear);
    else if (page == QLatin1String("/classes"))
        stop = shown->findChild<NamedRecordCard*>();
    else {
        const QList<QAbstractItemView*> views =
            shown->findChildren<QAbstractItemView*>(QRegularExpression(QStringLiteral("List$|Results$|Table$")));
        QCOMPARE(views.size(), 1);
        QAbstractItemView* view = views.first();
        QTRY_VERIFY(view->model()->rowCount() > 0);
        stop = view;
    }
    QVERIFY(stop);
    QVERIFY(tabTo(stop));
    press(key, key == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
    QTRY_VERIFY(openMenu());
    QMenu* menu = openMenu();
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->text(), first);
    QCOMPARE(menu->activeAction(), menu->actions().first());
    QSignalSpy chosen(menu->activeAction(), &QAction::triggered);
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QTRY_VERIFY(!openMenu());
}

QTEST_MAIN(TestKeyboardOnly)
#include "tst_keyboard_only.moc"
