/*
 * Runs each data row through the same path. init builds a shell over a seeded database holding a
 * year, a student with one payment, a fees master and a staff member with payroll. It lets the
 * home page's queued loads finish, then shortens SQLite's busy wait. prepare steers a dialog or
 * page up to its final press and hands that press back as a callable. lockedWriteSaysWhy holds a
 * lock on the database file, runs the press and expects both the console warning and the clerk's
 * message, then checks that the dumped rows have not changed.
 */
#include "app/app_context.h"
#include "modules/academic/screens/academic_year_screen.h"
#include "modules/expense/screens/expense_category_screen.h"
#include "modules/fees/screens/fees_category_screen.h"
#include "modules/fees/screens/fees_master_screen.h"
#include "modules/fees/widgets/fees_master_card.h"
#include "modules/fees/widgets/fees_master_dialog.h"
#include "modules/fees/widgets/payment_dialog.h"
#include "modules/home/screens/home_screen.h"
#include "modules/payroll/widgets/payroll_edit_dialog.h"
#include "modules/payroll/widgets/staff_dialog.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/expense_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/payroll_provider.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/named_record_screen.h"
#include "support/db_dump.h"
#include "support/fees_seed.h"
#include "support/gui/payment_dialogs.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"
#include "support/payroll_seed.h"
#include "support/queued_work.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// Shared key for the seeded master's amount, the new master's check box and its amount field, so
// the box that prepare ticks is the one whose amount it types.
constexpr qint64 kJanuary = 1;

// Clears and types through real key events on the inner line edit (focus, select all, delete,
// type), so the field reacts as it would to a clerk's typing.
void retype(CustomTextField* field, const QString& text)
{
    QLineEdit* editor = field->lineEdit();
    editor->setFocus();
    QTest::keySequence(editor, QKeySequence::SelectAll);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
}

}  // namespace

// A write that another program's lock keeps from the file tells the clerk why, after the
// words it always had, so the clerk knows to wait rather than to type it all again elsewhere.
class TestWriteFailures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_shell.reset(); }

    void lockedWriteSaysWhy_data();
    void lockedWriteSaysWhy();

private:
    // Readies the action up to its last press; the press itself is run under the lock.
    std::function<void()> prepare(const QString& action);
    // The press on "Delete" of the open confirmation.
    std::function<void()> confirmPress();
    // The page of `route` with its cards drawn, or null.
    NamedRecordScreen* namedPage(const QString& route);
    // The newest message the clerk will see: the last one still waiting in the messenger's queue,
    // or the shown one when nothing waits, so a message queued behind another is still found.
    QString lastMessage() const
    {
        const QList<Message> waiting = m_shell->messenger->queued();
        return waiting.isEmpty() ? m_shell->messenger->currentText() : waiting.last().text;
    }

    // Rebuilt by init and dropped by cleanup, so each data row starts from a freshly seeded
    // database.
    std::unique_ptr<ShellFixture> m_shell;
    // Set inside the seed lambda; m_asha picks the student whose payment dialog opens, and
    // m_payment names that payment's delete button.
    qint64 m_asha = 0;
    qint64 m_payment = 0;
};

void TestWriteFailures::init()
{
    // Payroll is seeded for month 3 of 2025, the same period that the "update payroll" row reads
    // back.
    m_shell = std::make_unique<ShellFixture>([this](DatabaseHelper& db) {
        fees_seed::addYear(db, QStringLiteral("2025-26"));
        m_asha = fees_seed::addStudent(db, QStringLiteral("Asha"));
        fees_seed::admit(db, m_asha, fees_seed::kLkg);
        const qint64 master = fees_seed::addMaster(db, QStringLiteral("Tuition"), {{kJanuary, 5000.0}});
        fees_seed::assign(db, master, fees_seed::kLkg);
        m_payment = fees_seed::addPayment(db, {m_asha, master, QStringLiteral("RCP001_CAT1"), 1000.0});
        seed::payroll(db, seed::staff(db, QStringLiteral("STF001"), QStringLiteral("Ravi")), 3, 2025);
    });
    // A fixed time, so every row sees the same date, in the month that the payroll was seeded for.
    m_shell->clock.set(QDateTime(QDate(2025, 3, 15), QTime(11, 0)));
    // Its work is queued with the home page's loads and is finished by the runQueuedWork check
    // that follows.
    m_shell->services.payroll.loadStaff();
    // The first loads of the home page are done before any lock is taken.
    QVERIFY(runQueuedWork());
    // The lock is met at once rather than after the program's usual wait.
    sqlite3_busy_timeout(m_shell->data.db().database(), 20);
}

// Everything done here runs before the lock is taken, so the reads that fill dialogs succeed and
// only the returned press meets the lock. An empty function means a wait timed out or a widget or
// record was missing, and lockedWriteSaysWhy fails on it. The last branch tests no name, so any
// unmatched action, such as "delete payment", reaches the payment dialog.
std::function<void()> TestWriteFailures::prepare(const QString& action)
{
    AppContext& context = m_shell->context;
    if (action == QLatin1String("update payroll")) {
        // valueOr({}) turns a failed read into no rows, which ends in an empty function.
        const Rows rows = context.payroll.readPayrollWithStaffDetails(3, 2025).valueOr({});
        if (rows.isEmpty())
            return {};
        PayrollEditDialog* dialog = PayrollEditDialog::open(context, rows.first(), {});
        retype(dialog->deductionsField(), QStringLiteral("100"));
        return [dialog] { QTest::mouseClick(dialog->updateButton(), Qt::LeftButton); };
    }
    // With an address, the e-mail test reads the staff again before the save: its failure is the save's.
    if (action.startsWith(QLatin1String("save staff"))) {
        StaffDialog* dialog = StaffDialog::open(context, std::nullopt);
        // Waits until the dialog has filled in a staff id, so that read is done before any field
        // is typed.
        if (!QTest::qWaitFor([dialog] { return !dialog->staffIdField()->text().isEmpty(); }))
            return {};
        retype(dialog->nameField(), QStringLiteral("Meena"));
        retype(dialog->positionField(), QStringLiteral("Clerk"));
        if (action.endsWith(QLatin1String("e-mail")))
            retype(dialog->emailField(), QStringLiteral("meena@school.in"));
        retype(dialog->salaryField(), QStringLiteral("18000"));
        return [dialog] { QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton); };
    }
    if (action == QLatin1String("add fees master")) {
        // Refreshes fees and years so that both dropdowns have an entry at index 0 and the check
        // box for kJanuary appears, which is awaited next.
        context.fees.refreshFeesData();
        context.academic.loadAcademicYears();
        FeesMasterDialog* dialog = FeesMasterDialog::open(context, std::nullopt);
        if (!QTest::qWaitFor([dialog] { return dialog->categoryCheck(kJanuary) != nullptr; }))
            return {};
        retype(dialog->nameField(), QStringLiteral("Transport"));
        chooseEntry(dialog->feesTypeField(), 0);
        chooseEntry(dialog->academicYearField(), 0);
        QCheckBox* tick = dialog->categoryCheck(kJanuary);
        // Clicks 8 pixels in from the left at mid-height, where the box itself is drawn, to tick
        // it.
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
        retype(dialog->amountField(kJanuary), QStringLiteral("700"));
        return [dialog] { QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton); };
    }
    if (action == QLatin1String("save school information")) {
        // Switches the home page to index 7 and opens the item named schoolInformationItem; the
        // new page is then read from the top of the stack.
        m_shell->home().selectPage(7);
        m_shell->click(m_shell->window.findChild<QWidget*>(QStringLiteral("schoolInformationItem")));
        QWidget* page = m_shell->topPage();
        auto* name = page ? page->findChild<CustomTextField*>(QStringLiteral("schoolNameField")) : nullptr;
        // Waits for the stored name to load, so the retyped name replaces it rather than being
        // overwritten by it.
        if (!name || !QTest::qWaitFor([name] { return !name->text().isEmpty(); }))
            return {};
        retype(name, QStringLiteral("Green Valley School"));
        auto* save = page->findChild<CustomButton*>(QStringLiteral("saveButton"));
        return [save] { QTest::mouseClick(save, Qt::LeftButton); };
    }
    // A deletion is refused when its in-use check cannot be read: the check says why.
    if (action == QLatin1String("delete category")) {
        auto* page = new FeesCategoryScreen(context);
        m_shell->navigator.push(page);
        if (!QTest::qWaitFor([page] { return !page->grid()->cards().isEmpty(); }))
            return {};
        // The last category loaded is the one put up for deletion.
        const FeesCategory unused = context.fees.feesCategories().constLast();
        // Expected to open the confirmation that confirmPress then finds.
        page->deleteRecord(unused);
        return confirmPress();
    }
    // Classes and sections share the NamedRecordScreen path; only the route and the list of the
    // last record differ.
    if (action == QLatin1String("delete class") || action == QLatin1String("delete section")) {
        const bool isClass = action == QLatin1String("delete class");
        NamedRecordScreen* page = namedPage(isClass ? QStringLiteral("/classes") : QStringLiteral("/sections"));
        if (!page)
            return {};
        page->deleteRecord(isClass ? NamedRecord(context.academic.classes().constLast())
                                   : NamedRecord(context.academic.sections().constLast()));
        return confirmPress();
    }
    // This page asks before its confirmation too: the question is what meets the lock.
    if (action == QLatin1String("delete expense category")) {
        NamedRecordScreen* page = namedPage(QStringLiteral("/expense-categories"));
        if (!page)
            return {};
        const NamedRecord category = context.expenses.expenseCategories().constLast();
        // The callable itself starts the deletion, so the question asked before the confirmation
        // runs while the lock is held.
        return [page, category] { page->deleteRecord(category); };
    }
    if (action == QLatin1String("delete academic year")) {
        auto* page = new AcademicYearScreen(context);
        m_shell->navigator.push(page);
        if (!QTest::qWaitFor([page] { return page->cards().size() == 2; }))
            return {};
        // Requests deletion of every inactive year; the row then depends on confirmPress finding
        // an open confirmation.
        for (const AcademicYear& year : context.academic.academicYears()) {
            if (!year.isActive)
                page->deleteAcademicYear(year);
        }
        return confirmPress();
    }
    if (action == QLatin1String("delete fees master")) {
        if (!m_shell->navigator.pushNamed(QStringLiteral("/fees-master")))
            return {};
        auto* page = qobject_cast<FeesMasterScreen*>(m_shell->topPage());
        // Exactly one card is expected, the master from the seed, and its record is the one
        // deleted.
        if (!page || !QTest::qWaitFor([page] { return page->cards().size() == 1; }))
            return {};
        page->deleteFeesMaster(page->cards().first()->master);
        return confirmPress();
    }
    // The deletion of a payment from its history in the payment dialog.
    PaymentDialog* dialog = openPaymentDialog(context, m_asha);
    if (!dialog || dialog->feesDetails().isEmpty())
        return {};
    // Expands the first fee detail so that its payment history and delete buttons exist.
    dialog->setExpanded(dialog->feesDetails().first().id(), true);
    // Buttons are named after the payment id, so m_payment from the seed selects the seeded
    // payment.
    auto* remove = dialog->findChild<QToolButton*>(QStringLiteral("deletePayment_%1").arg(m_payment));
    if (!remove)
        return {};
    QTest::mouseClick(remove, Qt::LeftButton);
    return confirmPress();
}

// Pushes the route and returns the page only when it is a NamedRecordScreen whose grid shows
// cards; otherwise it returns null.
NamedRecordScreen* TestWriteFailures::namedPage(const QString& route)
{
    if (!m_shell->navigator.pushNamed(route))
        return nullptr;
    auto* page = qobject_cast<NamedRecordScreen*>(m_shell->topPage());
    if (!page || !QTest::qWaitFor([page] { return !page->grid()->cards().isEmpty(); }))
        return nullptr;
    return page;
}

// Finds the ConfirmDialog open in the dialog host now, but clicks its confirm button only when the
// returned callable runs.
std::function<void()> TestWriteFailures::confirmPress()
{
    auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
    if (!confirm)
        return {};
    return [confirm] { QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton); };
}

// For deletions, the expected warning is the usage check's, since that read is what meets the lock
// before any delete runs.
void TestWriteFailures::lockedWriteSaysWhy_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("warning");  // the console line of the failed write

    QTest::newRow("update payroll") << "update payroll" << "Failed to update payroll: database is locked"
                                    << "Error updating payroll fields: database is locked";
    QTest::newRow("save staff") << "save staff" << "Failed to save staff: database is locked"
                                << "Error adding staff: database is locked";
    // A check that could not run is a failed save or deletion, never a taken name or a record in use.
    QTest::newRow("the staff e-mail test") << "save staff with an e-mail" << "Failed to save staff: database is locked"
                                           << "Error checking email uniqueness: database is locked";
    // This message keeps "Please try again." before its reason, unlike the other rows.
    QTest::newRow("add fees master")
        << "add fees master" << "Failed to add fees master. Please try again. Reason: database is locked"
        << "Error adding fees master: database is locked";
    QTest::newRow("save school information")
        << "save school information" << "Failed to save school information: database is locked"
        << "Error saving school info: database is locked";
    // "delete payment" matches none of prepare's named branches, so it falls through to the
    // payment dialog.
    QTest::newRow("delete a payment") << "delete payment" << "Failed to delete payment record: database is locked"
                                      << "Error deleting payment record: database is locked";
    QTest::newRow("delete a category") << "delete category" << "Failed to delete category: database is locked"
                                       << "Error checking fees category usage: database is locked";
    QTest::newRow("delete a fees master")
        << "delete fees master" << "Failed to delete fees master: database is locked"
        << "Error checking fees master usage: database is locked";
    QTest::newRow("delete a class") << "delete class" << "Failed to delete class: database is locked"
                                    << "Error checking class usage: database is locked";
    QTest::newRow("delete a section") << "delete section" << "Failed to delete section: database is locked"
                                      << "Error checking section usage: database is locked";
    QTest::newRow("delete an academic year") << "delete academic year"
                                             << "Failed to delete academic year: database is locked"
                                             << "Error checking academic year usage: database is locked";
    // The clerk's message matches the fees category row; only the warning tells the two deletions
    // apart.
    QTest::newRow("delete an expense category") << "delete expense category"
                                                << "Failed to delete category: database is locked"
                                                << "Error checking category usage: database is locked";
}

void TestWriteFailures::lockedWriteSaysWhy()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    QFETCH(QString, warning);

    // Run before the lock is held and before the first dump, so its setup writes count in the
    // baseline.
    const std::function<void()> press = prepare(action);
    QVERIFY(press);
    const QStringList before = dumpRows(m_shell->paths.databaseFile());
    {
        // The lock lives only in this scope and is released before the second dump reads the file.
        HeldLock lock(m_shell->paths.databaseFile());
        QVERIFY(lock.isHeld());
        // QTest fails the row if this warning never appears, so the failing write must really be
        // attempted.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        press();
        // Retries until the message arrives or QTest's default timeout ends, because the message
        // may reach the messenger later than the press.
        QTRY_COMPARE(lastMessage(), message);
    }
    // Equal dumps show that the refused write left no row added, changed or removed.
    QCOMPARE(dumpRows(m_shell->paths.databaseFile()), before);
}

QTEST_MAIN(TestWriteFailures)
#include "tst_write_failures.moc"
