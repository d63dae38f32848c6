#include "core/database/database_helper.h"
#include "modules/academic/widgets/academic_year_card.h"
#include "modules/fees/widgets/payment_dialog.h"
#include "modules/home/screens/home_screen.h"
#include "modules/reports/screens/reports_main_screen.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/named_record_card.h"
#include "support/academic_seed.h"
#include "support/fees_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/shell_fixture.h"
#include "support/held_lock.h"
#include "support/payroll_seed.h"
#include "support/queued_work.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

class OpeningDriver;

// One way a page or dialog opens: `start` reaches the place it opens from before another
// program takes the lock (a page, a dialog over it, a search done), `open` is the user's
// gesture under the lock. `reads` when the opening reads the database at all.
struct Opening {
    std::function<void(OpeningDriver&)> start;
    std::function<void(OpeningDriver&)> open;
    bool reads = false;
    // What shows it opened when no page or dialog comes in front.
    std::function<bool(OpeningDriver&)> opened;
};

// The user's gestures on the shell, from the keys and the pointer.
class OpeningDriver {
public:
    explicit OpeningDriver(ShellFixture& shell) : m_shell(shell) {}

    ShellFixture& shell() { return m_shell; }

    void home(int index)
    {
        m_shell.home().selectPage(index);
        QVERIFY(runQueuedWork(4));
    }

    void route(const QString& name)
    {
        m_shell.navigator.pushNamed(name);
        QVERIFY(runQueuedWork(4));
    }

    // What the user works on: the top dialog, else the top page.
    QWidget* front() const
    {
        if (QWidget* dialog = m_shell.dialogs->currentDialog())
            return dialog;
        QWidget* top = m_shell.topPage();
        return qobject_cast<HomeScreen*>(top) ? m_shell.home().currentPage() : top;
    }

    template <class T = QWidget>
    T* find(const QString& name) const
    {
        T* found = front()->findChild<T*>(name);
        if (!found)
            qWarning().noquote() << "no" << name << "on" << front()->objectName();
        return found;
    }

    // A click on the button (or any widget) named `name` of the front, once it is in view.
    void click(const QString& name)
    {
        QWidget* target = find(name);
        QVERIFY(target);
        bringIntoView(target);
        m_shell.click(target);
    }

    // Types into the field named `name` and presses Enter in it.
    void search(const QString& name, const QString& text)
    {
        auto* editor = find<QWidget>(name)->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setFocus();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(runQueuedWork(4));
    }

    // Opens the menu of a list's first row with the menu key, as the keys do.
    QMenu* rowMenu(const QString& viewName)
    {
        auto* view = find<QAbstractItemView>(viewName);
        if (!view || view->model()->rowCount() == 0)
            return nullptr;
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Menu);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Moves to the first line of a list, as the keys do, and presses Enter on it.
    void enterOnFirstRow(const QString& viewName)
    {
        auto* view = find<QAbstractItemView>(viewName);
        QVERIFY(view && view->model()->rowCount() > 0);
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }

    // Opens the menu of the first card of class T the same way.
    template <class T>
    QMenu* cardMenu()
    {
        const QList<T*> cards = front()->findChildren<T*>();
        if (cards.isEmpty())
            return nullptr;
        T* card = cards.first();
        card->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card, Qt::Key_Menu);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // In an open menu, Down to the entry named `name` and Enter on it.
    void choose(QMenu* menu, const QString& name)
    {
        QVERIFY(menu);
        QPointer<QMenu> open(menu);
        for (int i = 0; i < menu->actions().size() && open && !(menu->activeAction() &&
                                                                  menu->activeAction()->objectName() == name);
             ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QVERIFY2(open && menu->activeAction() && menu->activeAction()->objectName() == name, qPrintable(name));
        m_menuArea = QRect(menu->geometry());
        QTest::keyClick(menu, Qt::Key_Return);
    }

    // Where the last chosen menu stood, in global coordinates.
    QRect menuArea() const { return m_menuArea; }

private:
    void bringIntoView(QWidget* target)
    {
        for (QWidget* up = target->parentWidget(); up; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                if (scroll->widget() && scroll->widget()->isAncestorOf(target))
                    scroll->ensureWidgetVisible(target);
            }
        }
        QApplication::processEvents();
    }

    ShellFixture& m_shell;
    QRect m_menuArea;
};

// The gestures of the table, built from their parts.
Opening fromHome(int index, std::function<void(OpeningDriver&)> open, bool reads = false)
{
    return {[index](OpeningDriver& d) { d.home(index); }, std::move(open), reads};
}

Opening fromRoute(const QString& name, std::function<void(OpeningDriver&)> open, bool reads = false)
{
    return {[name](OpeningDriver& d) { d.route(name); }, std::move(open), reads};
}

std::function<void(OpeningDriver&)> click(const QString& name)
{
    return [name](OpeningDriver& d) { d.click(name); };
}

std::function<void(OpeningDriver&)> rowEntry(const QString& view, const QString& entry)
{
    return [view, entry](OpeningDriver& d) { d.choose(d.rowMenu(view), entry); };
}

template <class Card>
std::function<void(OpeningDriver&)> cardEntry(const QString& entry)
{
    return [entry](OpeningDriver& d) { d.choose(d.cardMenu<Card>(), entry); };
}

std::function<void(OpeningDriver&)> enterOnRow(const QString& view)
{
    return [view](OpeningDriver& d) { d.enterOnFirstRow(view); };
}

// Starts on the fee collection page with the search for Asha done.
void searchAsha(OpeningDriver& d)
{
    d.home(3);
    d.search(QStringLiteral("searchField"), QStringLiteral("Asha"));
}

// The school the openings work on: a student with a fee master of her class and a payment,
// a staff member with a month's payroll, an expense.
void seedSchool(DatabaseHelper& db)
{
    using namespace fees_seed;
    const qint64 asha = addStudent(db, QStringLiteral("Asha"));
    admit(db, asha, kLkg);
    const qint64 master = addMaster(db, QStringLiteral("Tuition"), {{1, 1000.0}, {2, 1000.0}});
    assign(db, master, kLkg);
    Payment payment;
    payment.studentId = asha;
    payment.masterId = master;
    payment.receiptNo = QStringLiteral("RCP001_CAT1");
    payment.paid = 400.0;
    addPayment(db, payment);
    const qint64 staff = seed::staff(db, QStringLiteral("STF001"), QStringLiteral("Ravi"));
    seed::payroll(db, staff, 6, 2024);
    db.execute(QStringLiteral(
        "INSERT INTO expenses (title, amount, category_id, expense_date, created_at, updated_at, edit_log)"
        " VALUES ('Chalk', 120.0, 1, '2024-06-10T09:00:00.000', '2024-06-10T09:00:00.000',"
        " '2024-06-11T09:00:00.000', 'Edited on 11/06/2024: Amount: 100.00')"));
}

// Gathers, in global coordinates, what the window has painted since a menu last hid.
class PaintWatch : public QObject {
public:
    PaintWatch(QRegion* painted, QWidget* window) : m_painted(painted), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == m_window)
            *m_painted += static_cast<QPaintEvent*>(event)->region().translated(widget->mapToGlobal(QPoint(0, 0)));
        if (event->type() == QEvent::Hide && qobject_cast<QMenu*>(watched))
            *m_painted = QRegion();
        return false;
    }

private:
    QRegion* m_painted;
    QWidget* m_window;
};

QMap<QString, Opening> openings()
{
    QMap<QString, Opening> all;
    const auto add = [&all](const char* name, Opening opening) { all.insert(QString::fromLatin1(name), opening); };

    // Admission list: its buttons, the card menu, the form's own dialogs.
    add("new admission", fromHome(1, click("newAdmissionButton"), true));
    add("student card: edit", fromHome(1, rowEntry("studentList", "editAction"), true));
    add("student card: view details", fromHome(1, rowEntry("studentList", "viewDetailsAction"), false));
    add("student card: delete", fromHome(1, rowEntry("studentList", "deleteAction"), false));
    add("student filter", fromHome(1, click("filterButton"), false));
    add("promote students", fromHome(1, click("promoteStudentsButton"), true));
    add("admission form: date of birth",
        {[](OpeningDriver& d) {
             d.home(1);
             d.click(QStringLiteral("newAdmissionButton"));
             QVERIFY(runQueuedWork(4));
         },
         click("dateOfBirthField"), false});

    // Academic years: buttons, the year card's menu, the dialog's date picker.
    add("add academic year", fromHome(2, click("addYearButton")));
    add("year card: edit", fromHome(2, cardEntry<AcademicYearCard>("editButton")));
    add("year card: delete", fromHome(2, cardEntry<AcademicYearCard>("deleteButton")));
    add("manage classes", fromHome(2, click("manageClassesButton"), true));
    add("manage sections", fromHome(2, click("manageSectionsButton"), true));

    // The named-record pages: their add button and card menus.
    add("class card: edit", fromRoute("/classes", cardEntry<NamedRecordCard>("editAction")));
    add("class card: delete", fromRoute("/classes", cardEntry<NamedRecordCard>("deleteAction")));
    add("add class", fromRoute("/classes", click("addButton")));
    add("section card: edit", fromRoute("/sections", cardEntry<NamedRecordCard>("editAction")));
    add("expense category card: delete",
        fromRoute("/expense-categories", cardEntry<NamedRecordCard>("deleteAction")));

    // Fee collection: the header's pages, the student card's menu, the payment dialog's own dialogs.
    add("fee types", fromHome(3, click("feeTypesButton"), true));
    add("fee categories", fromHome(3, click("feeCategoriesButton"), true));
    add("fees master", fromHome(3, click("feesMasterButton"), true));
    add("collection history", fromHome(3, click("collectionHistoryButton"), true));
    add("fee student card: collect fees", {searchAsha, rowEntry("studentResults", "collectFeesAction"), true});
    add("fee student card: view details", {searchAsha, rowEntry("studentResults", "viewDetailsAction")});
    add("payment dialog: delete payment",
        {[](OpeningDriver& d) {
             searchAsha(d);
             d.choose(d.rowMenu(QStringLiteral("studentResults")), QStringLiteral("collectFeesAction"));
             QVERIFY(runQueuedWork(4));
             // The paid month's history, where its payments can be deleted.
             auto* dialog = qobject_cast<PaymentDialog*>(d.front());
             QVERIFY(dialog);
             for (const StudentFeeDue& due : dialog->feesDetails())
                 dialog->setExpanded(due.id(), true);
             QVERIFY(runQueuedWork());
         },
         [](OpeningDriver& d) {
             const QList<QAbstractButton*> buttons = d.front()->findChildren<QAbstractButton*>();
             for (QAbstractButton* button : buttons) {
                 if (button->objectName().startsWith(QStringLiteral("deletePayment_"))) {
                     d.click(button->objectName());
                     return;
                 }
             }
             QFAIL("no payment to delete");
         },
         false});

    // Fee masters: the add button, the card's menu.
    add("add fees master", fromRoute("/fees-master", click("addFeesMasterButton")));
    add("fees master card: assign to classes", fromRoute("/fees-master", rowEntry("feesMasterList", "assignAction"), true));
    add("fees master card: edit", fromRoute("/fees-master", rowEntry("feesMasterList", "editAction")));
    add("fees master card: delete", fromRoute("/fees-master", rowEntry("feesMasterList", "deleteAction")));

    // Staff: the add button, the card's menu, the payroll page.
    add("add staff", fromHome(4, click("addStaffButton"), true));
    add("staff: view payrolls", fromHome(4, click("viewPayrollsButton"), true));
    add("staff card: generate payroll", fromHome(4, rowEntry("staffList", "generatePayrollAction")));
    add("staff card: edit", fromHome(4, rowEntry("staffList", "editAction")));
    add("staff card: delete", fromHome(4, rowEntry("staffList", "deleteAction")));
    add("payroll row: edit", fromRoute("/payroll-generation", rowEntry("payrollTable", "editAction")));
    add("payroll row: view details", fromRoute("/payroll-generation", rowEntry("payrollTable", "viewDetailsAction")));

    // Expenses: the add button, the card's menu, the categories page.
    add("add expense", fromHome(5, click("addExpenseButton")));
    add("expenses: categories", fromHome(5, click("categoriesButton"), true));
    add("expense card: edit", fromHome(5, rowEntry("expenseList", "editAction")));
    add("expense card: view logs", fromHome(5, rowEntry("expenseList", "viewLogsAction")));

    // Reports, settings and the dashboard.
    Opening quickCard = fromHome(6, click("quickCard_1"), true);
    quickCard.opened = [](OpeningDriver& d) {
        return qobject_cast<ReportsMainScreen*>(d.front())->currentTabIndex() == 1;
    };
    add("report quick card", quickCard);
    // The due fees tab, the reports page's first: Enter on a line opens its collection history.
    add("due fees row: collect fees", fromHome(6, enterOnRow("reportTable"), true));
    add("dashboard: classes card", fromHome(0, click("classesCard"), true));
    add("school information", fromHome(7, click("schoolInformationItem"), true));
    return all;
}

}  // namespace

// Every way a page or dialog opens waits for another program's lock once in all: what it reads
// as it is made, its first loads and the redraws that follow; a menu it opens from is gone first.
class TestOneWaitPerOpening : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_shell.reset(); }

    void openingWaitsOnce_data();
    void openingWaitsOnce();

private:
    std::unique_ptr<ShellFixture> m_shell;
};

void TestOneWaitPerOpening::openingWaitsOnce_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : openings().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestOneWaitPerOpening::openingWaitsOnce()
{
    QFETCH(QString, name);
    const Opening opening = openings().value(name);
    m_shell = std::make_unique<ShellFixture>(seedSchool);
    QVERIFY(runQueuedWork(4));
    OpeningDriver driver(*m_shell);
    opening.start(driver);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(runQueuedWork(4));
    const QWidget* frontBefore = driver.front();
    const qsizetype messagesBefore = messagesOf(*m_shell->messenger).size();

    DatabaseHelper& db = m_shell->data.db();
    WaitClock clock(db);
    HeldLock lock(m_shell->paths.databaseFile());
    QVERIFY(lock.isHeld());
    // At the wait's first pause: no menu stands, and the window has drawn itself where it stood.
    bool menuShownAtWait = false;
    bool checked = false;
    QRegion painted;
    PaintWatch watch(&painted, &m_shell->window);
    QRegion paintedAtWait;
    clock.onReaching(1, [&] {
        checked = true;
        paintedAtWait = painted;
        for (QWidget* widget : QApplication::topLevelWidgets())
            menuShownAtWait = menuShownAtWait || (qobject_cast<QMenu*>(widget) && widget->isVisible());
    });
    qApp->installEventFilter(&watch);

    opening.open(driver);
    QVERIFY(runQueuedWork(4));
    qApp->removeEventFilter(&watch);
    if (QTest::currentTestFailed())
        return;

    // Something opened, a page or a dialog in front or a report's tab, or the bar says why not.
    const bool told = messagesOf(*m_shell->messenger).size() > messagesBefore;
    QVERIFY(driver.front() != frontBefore || told || (opening.opened && opening.opened(driver)));
    // Once, or not at all for an opening that shows what the stores hold already.
    const qint64 waited = clock.waitedMs();
    QVERIFY2(waited == 0 || waited == kBusyTimeoutMs, qPrintable(QString::number(waited)));
    if (opening.reads)
        QCOMPARE(waited, qint64(kBusyTimeoutMs));
    if (checked && !driver.menuArea().isNull()) {
        QVERIFY(!menuShownAtWait);
        const QRect inWindow = driver.menuArea() & QRect(m_shell->window.mapToGlobal(QPoint()), m_shell->window.size());
        QVERIFY2((QRegion(inWindow) - paintedAtWait).isEmpty(), "the menu's place is not drawn again before the wait");
    }
    lock.release();
}

QTEST_MAIN(TestOneWaitPerOpening)
#include "tst_one_wait_per_opening.moc"
