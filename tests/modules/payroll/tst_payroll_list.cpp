/*
 * Qt Test cases that drive the payroll list page end to end inside a ShellFixture, which holds a
 * database, a navigator, a dialog host, a messenger and a document printer. Before each case, init
 * builds a fresh fixture, fixes its clock at 15 March 2025 and seeds two staff with March rows
 * (Asha pending, Bala paid) and a February row for Asha. Most cases then call openPage, which
 * pushes the page's route and waits until its first month read has run. From there they click row
 * actions through the delegate's button geometry, choose dropdown entries, or press keys, and
 * check the model, the summary labels, stored rows, the last message and the printer's record.
 * StatementCounter objects opened at chosen points count the month reads made after them, which is
 * how the cases tell a reload from work done on rows already held.
 */
#include "modules/payroll/screens/payroll_generation_screen.h"

#include "app/navigator.h"
#include "modules/payroll/widgets/payroll_details_dialog.h"
#include "modules/payroll/widgets/payroll_edit_dialog.h"
#include "modules/payroll/widgets/payroll_table_model.h"
#include "shared/providers/payroll_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "support/academic_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/admission_pages.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/message_time.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"
#include "support/payroll_seed.h"
#include "support/pdf_reading.h"
#include "support/queued_work.h"
#include "support/statement_counter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <memory>
#include <optional>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::admission;

// The payroll list page: its filters and summary, marking as paid, and the edit and details dialogs.
class TestPayrollList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Dropping the fixture here and building a new one in init gives each case its own database,
    // window and dialogs, so nothing a case seeds or opens leaks into the next.
    void cleanup() { m_shell.reset(); }

    void rowsAndSummary();
    void emptyMonth();
    void staffFilterReadsNothing();
    void monthAndYearChoices();
    void markAsPaid();
    void rowActionsLeaveTheFocusOnTheRow_data();
    void rowActionsLeaveTheFocusOnTheRow();
    void twoClicksWriteOnce();
    void failedMarkAsPaid_data();
    void failedMarkAsPaid();
    void failedLoadIsNotAnEmptyMonth();
    void staffThatCannotBeReadIsTold_data();
    void staffThatCannotBeReadIsTold();
    void longNameGivesWayToTheTitles();

    void editLimits_data();
    void editLimits();
    void nothingIsCutAt800x600();
    void columnsShareTheWidthByWhatTheyHold_data();
    void columnsShareTheWidthByWhatTheyHold();
    void longUnbrokenNameStaysInsideTheEditDialog();
    void badInputsAreRefused_data();
    void badInputsAreRefused();
    void failedUpdateKeepsTheDialog();
    void closingTheEditChangesNothing_data();
    void closingTheEditChangesNothing();
    void details_data();
    void details();
    void printFromTheDetailsClosesThemFirst();
    void printFromTheList();

private:
    void openPage();
    // qobject_cast yields nullptr when the top page is not the payroll page, so QVERIFY(page())
    // also checks that the route opened the right screen.
    PayrollGenerationScreen* page() const { return qobject_cast<PayrollGenerationScreen*>(m_shell->topPage()); }
    // Row order is the model's own, so comparisons against these lists check the sort as well as
    // the content.
    QStringList shownNames() const;
    // Gives -1 when the name is not shown, which callers check before using the row.
    int rowOf(const QString& name) const { return int(shownNames().indexOf(name)); }
    // A click on a row's action button, as the user makes it.
    void clickAction(const QString& name, PayrollAction action);
    PayrollEditDialog* openEdit(const QString& name);
    // Finds the summary label by its object name, e.g. "paidValue", and returns its text as shown.
    QString summary(const char* name) const { return page()->findChild<QLabel*>(name)->text(); }
    // Chooses by visible text, so a case can name "March" or "2024" rather than an index that
    // depends on which entries are offered.
    void choose(CustomDropdown* dropdown, const QString& text) { chooseEntry(dropdown, entryIndex(dropdown, text)); }
    // A message still queued behind the one on screen is the newest, so the queue's last entry
    // wins; only an empty queue falls back to what the bar shows now, whose text is empty when
    // nothing was said.
    Message lastMessage() const
    {
        const QList<Message> waiting = m_shell->messenger->queued();
        return waiting.isEmpty() ? Message{m_shell->messenger->currentText(), m_shell->messenger->currentKind(), 0}
                                 : waiting.last();
    }
    // Each case gets a new database from init, so rows written here never reach another case.
    DatabaseHelper& db() { return m_shell->data.db(); }
    // The reads of a month's payroll rows among the statements run.
    static int monthReads(const StatementCounter& statements) { return statements.count("FROM payroll p"); }
    // Reads the row straight from the table, bypassing the page, so a case can check what was
    // written rather than what is shown; the id must exist because first() is taken unchecked.
    Row stored(qint64 id) { return db().rawQuery("SELECT * FROM payroll WHERE id = ?", {id}).first(); }

    // Rebuilt in init and reset in cleanup; every helper goes through it.
    std::unique_ptr<ShellFixture> m_shell;
    // Staff ids from init, used as foreign keys for the seeded payroll rows.
    qint64 m_asha = 0;
    qint64 m_bala = 0;
    // Ids of the two March payroll rows, which the cases read back with stored() or change
    // directly.
    qint64 m_ashaMarch = 0;
    qint64 m_balaMarch = 0;
};

void TestPayrollList::init()
{
    m_shell = std::make_unique<ShellFixture>();
    // A fixed clock makes the stored payment date predictable (markAsPaid expects
    // 2025-03-15T11:30) and fixes which months of 2025 the month field offers.
    m_shell->clock.set(QDateTime(QDate(2025, 3, 15), QTime(11, 30)));
    m_asha = seed::staff(db(), "STF001", "Asha", {{"position", "Teacher"}});
    m_bala = seed::staff(db(), "STF002", "Bala", {{"position", "Clerk"}});
    // Asha's March row keeps the seed's other figures; the later cases show these as basic 20000,
    // allowances 1500 and deductions 500, with net set to 12000.
    m_ashaMarch = seed::payroll(db(), m_asha, 3, 2025, {{"net_salary", 12000.0}});
    // Bala starts paid with a date, so his row offers only View and Print and the details show a
    // payment date.
    m_balaMarch = seed::payroll(db(), m_bala, 3, 2025,
                                {{"net_salary", 8500.5}, {"status", "paid"}, {"payment_date", "2025-03-10T09:00:00.000"}});
    // A February row for Asha only, so February shows Asha alone and the staff filter can be
    // checked against a month Bala has no row in.
    seed::payroll(db(), m_asha, 2, 2025);
}

void TestPayrollList::openPage()
{
    // The counter is opened before the push so the page's first read is counted; QTRY_VERIFY then
    // waits for it, since the load may be queued rather than run inside pushNamed.
    StatementCounter statements(db().database());
    QVERIFY(m_shell->navigator.pushNamed("/payroll-generation"));
    QVERIFY(page());
    QTRY_VERIFY(monthReads(statements) >= 1);
    // Lets the results of that read reach the table before the case inspects rows or summary
    // labels.
    QApplication::processEvents();
}

QStringList TestPayrollList::shownNames() const
{
    QStringList names;
    const QAbstractItemModel* model = page()->table()->model();
    for (int i = 0; i < model->rowCount(); ++i)
        names << model->index(i, PayrollTableModel::NameColumn).data().toString();
    return names;
}

// Finds the button the way a user would see it: the row's status decides which actions the
// delegate draws and in what order, the action's place in that list picks the button, and the
// click lands on the centre of buttonRect within the Actions cell. For a paid row the list is View
// then Print, so Print is at position 1.
void TestPayrollList::clickAction(const QString& name, PayrollAction action)
{
    QTableView* table = page()->table();
    const int row = rowOf(name);
    QVERIFY(row >= 0);
    const QModelIndex index = table->model()->index(row, PayrollTableModel::ActionsColumn);
    const int position =
        int(PayrollRowDelegate::actionsFor(index.data(PayrollTableModel::StatusRole).toString()).indexOf(action));
    QVERIFY(position >= 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      PayrollRowDelegate::buttonRect(table->visualRect(index), position).center());
}

PayrollEditDialog* TestPayrollList::openEdit(const QString& name)
{
    clickAction(name, PayrollAction::Edit);
    // The dialog may open on a later turn of the event loop, so this waits up to two seconds and
    // returns nullptr on a timeout; every caller follows with QVERIFY(dialog).
    if (!QTest::qWaitFor([&] { return openDialog<PayrollEditDialog>(*m_shell->dialogs) != nullptr; }, 2000))
        return nullptr;
    return openDialog<PayrollEditDialog>(*m_shell->dialogs);
}

void TestPayrollList::rowsAndSummary()
{
    openPage();
    QCOMPARE(page()->appBar()->title(), QStringLiteral("View Payrolls"));
    QCOMPARE(shownNames(), (QStringList{"Asha", "Bala"}));
    const QAbstractItemModel* model = page()->table()->model();
    // Asha's basic salary comes from the seed's default; amounts show with the currency sign and
    // two decimals.
    QCOMPARE(model->index(0, PayrollTableModel::BasicColumn).data().toString(), QStringLiteral("\u20B9" "20000.00"));
    QCOMPARE(model->index(1, PayrollTableModel::NetColumn).data().toString(), QStringLiteral("\u20B9" "8500.50"));
    QCOMPARE(model->index(1, PayrollTableModel::StatusColumn).data().toString(), QStringLiteral("PAID"));
    // Column 6 is the status column, checked by its header title.
    QCOMPARE(model->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Status"));
    QVERIFY(page()->summaryRow()->isVisible());
    QCOMPARE(summary("totalPayrollsValue"), QStringLiteral("2"));
    // Only March is counted: 12000.00 for Asha plus 8500.50 for Bala gives 20500.50, and Asha's
    // February row is left out.
    QCOMPARE(summary("totalAmountValue"), QStringLiteral("\u20B9" "20500.50"));
    QCOMPARE(summary("paidValue"), QStringLiteral("1"));
    QCOMPARE(summary("pendingValue"), QStringLiteral("1"));
    // A paid row offers only the details and the slip.
    QCOMPARE(PayrollRowDelegate::actionsFor("paid"), (QList<PayrollAction>{PayrollAction::View, PayrollAction::Print}));
}

void TestPayrollList::emptyMonth()
{
    openPage();
    // January 2025 has no rows at all, which is the case an empty month has to handle.
    choose(page()->monthField(), "January");
    QVERIFY(shownNames().isEmpty());
    QVERIFY(!page()->summaryRow()->isVisible());
    QVERIFY(page()->emptyText()->isVisible());
    QCOMPARE(page()->emptyText()->text(), QStringLiteral("No payroll data for the selected filters"));
    // An empty month is not an error, so no message is raised; failedLoadIsNotAnEmptyMonth checks
    // the other side.
    QVERIFY(lastMessage().text.isEmpty());
}

void TestPayrollList::staffFilterReadsNothing()
{
    openPage();
    // Opened after the page has loaded, so only reads caused by the filter choices below are
    // counted.
    StatementCounter statements(db().database());
    QCOMPARE(entryTexts(page()->staffFilter()), (QStringList{"All Employees", "Asha", "Bala"}));
    choose(page()->staffFilter(), "Asha");
    QCOMPARE(shownNames(), QStringList{"Asha"});
    QCOMPARE(summary("totalPayrollsValue"), QStringLiteral("1"));
    QCOMPARE(summary("totalAmountValue"), QStringLiteral("\u20B9" "12000.00"));
    QCOMPARE(summary("paidValue"), QStringLiteral("0"));

    // A row written behind the page stays away: the filter works on the rows held.
    const qint64 chitra = seed::staff(db(), "STF003", "Chitra");
    seed::payroll(db(), chitra, 3, 2025);
    choose(page()->staffFilter(), "All Employees");
    QCOMPARE(shownNames(), (QStringList{"Asha", "Bala"}));
    // No month read at all while filtering, so the staff filter works on the rows already held.
    QCOMPARE(monthReads(statements), 0);

    // The chosen member stays chosen when the month changes.
    choose(page()->staffFilter(), "Bala");
    choose(page()->monthField(), "February");
    // Bala has no February row, so the list is empty while his name stays chosen.
    QVERIFY(shownNames().isEmpty());
    QCOMPARE(page()->staffFilter()->comboBox()->currentText(), QStringLiteral("Bala"));
    choose(page()->staffFilter(), "Asha");
    QCOMPARE(shownNames(), QStringList{"Asha"});
}

// The clock is at March 2025, so the current year offers months only up to March, while a past
// year offers all twelve.
void TestPayrollList::monthAndYearChoices()
{
    openPage();
    QCOMPARE(entryTexts(page()->monthField()), (QStringList{"January", "February", "March"}));
    QCOMPARE(entryTexts(page()->yearField()), (QStringList{"2025", "2024"}));
    choose(page()->yearField(), "2024");
    QCOMPARE(entryTexts(page()->monthField()).size(), 12);
    choose(page()->monthField(), "December");
    // Opened after December 2024 is chosen, so exactly the read caused by going back to 2025 is
    // counted.
    StatementCounter statements(db().database());
    choose(page()->yearField(), "2025");
    // December does not exist in 2025's choices here, so the page moves the month to the last one
    // offered, March, and reads it once.
    QCOMPARE(page()->selectedMonth(), 3);
    QCOMPARE(page()->monthField()->comboBox()->currentText(), QStringLiteral("March"));
    QCOMPARE(monthReads(statements), 1);
    QCOMPARE(shownNames(), (QStringList{"Asha", "Bala"}));
}

void TestPayrollList::markAsPaid()
{
    openPage();
    // Asha's March row is pending, so its actions include MarkPaid.
    clickAction("Asha", PayrollAction::MarkPaid);
    QTRY_COMPARE(lastMessage().text, QStringLiteral("Payroll marked as paid successfully"));
    QCOMPARE(lastMessage().kind, MessageKind::Success);
    const Row row = stored(m_ashaMarch);
    QCOMPARE(row.value("status").toString(), QStringLiteral("paid"));
    // The payment date is the fixture clock's time from init, stored with milliseconds.
    QCOMPARE(row.value("payment_date").toString(), QStringLiteral("2025-03-15T11:30:00.000"));
    const QModelIndex status = page()->table()->model()->index(rowOf("Asha"), PayrollTableModel::StatusColumn);
    QCOMPARE(status.data().toString(), QStringLiteral("PAID"));
    // Once marked, the row offers the two actions of a paid row, just as rowsAndSummary expects
    // for Bala.
    QCOMPARE(PayrollRowDelegate::actionsFor(status.data(PayrollTableModel::StatusRole).toString()).size(), 2);
    QCOMPARE(summary("paidValue"), QStringLiteral("2"));
    // Both March rows are now paid: 2 paid and 0 pending.
    QCOMPARE(summary("pendingValue"), QStringLiteral("0"));
}

void TestPayrollList::rowActionsLeaveTheFocusOnTheRow_data()
{
    QTest::addColumn<QString>("entry");   // taken from the row's menu
    QTest::addColumn<QString>("finish");  // "update": the edit's Update pressed; "close": Esc on the dialog
    QTest::addColumn<QString>("status");  // the payroll's stored status afterwards
    // An empty finish means the action completes without a dialog to answer.
    QTest::newRow("Mark as Paid") << "Mark as Paid" << "" << "paid";
    QTest::newRow("Edit Payroll, updated") << "Edit Payroll" << "update" << "pending";
    QTest::newRow("View Details, closed") << "View Details" << "close" << "pending";
    QTest::newRow("Print Payroll") << "Print Payroll" << "" << "pending";
}

// By keys alone: the row's menu, one of its actions, and the focus is back on the same row of the
// table, whose menu is the next key away, so the slip prints without walking back to the row.
void TestPayrollList::rowActionsLeaveTheFocusOnTheRow()
{
    QFETCH(QString, entry);
    QFETCH(QString, finish);
    QFETCH(QString, status);
    // Bala's row, the second, pending as Asha's is.
    db().execute("UPDATE payroll SET status = 'pending', payment_date = NULL WHERE id = ?", {m_balaMarch});
    openPage();
    // Lets the page's queued loading settle before keys are sent, so the focus and the current row
    // are not moved by late work.
    QVERIFY(runQueuedWork());
    QTableView* table = page()->table();
    QVERIFY(tabTo(table));
    // Down moves from the first row to Bala's; the compare confirms the current index before the
    // menu is opened.
    press(Qt::Key_Down);
    QCOMPARE(table->currentIndex().row(), rowOf("Bala"));
    press(Qt::Key_Menu);
    QVERIFY(takeMenuEntry(entry));
    QVERIFY(runQueuedWork());
    // Edit and View leave a dialog open; each is finished by keys so the focus path stays the
    // keyboard's own.
    if (finish == QLatin1String("update")) {
        auto* edit = openDialog<PayrollEditDialog>(*m_shell->dialogs);
        QVERIFY(edit);
        QVERIFY(tabTo(edit->updateButton()));
        press(Qt::Key_Return);
    } else if (finish == QLatin1String("close")) {
        QVERIFY(openDialog<PayrollDetailsDialog>(*m_shell->dialogs));
        press(Qt::Key_Escape);
    }
    // Lets any work queued by the action or the dialog's closing run, so the focus and stored
    // status are checked after it.
    QVERIFY(runQueuedWork());
    QVERIFY(!m_shell->dialogs->currentDialog());
    // Only Mark as Paid changes Bala's status; edit with unchanged figures and closing the details
    // leave it pending.
    QCOMPARE(stored(m_balaMarch).value("status").toString(), status);

    QWidget* focused = keyTarget();
    // On failure the message names whatever holds the focus instead.
    QVERIFY2(focused == table, focused ? qPrintable(focused->objectName()) : "nothing");
    QCOMPARE(table->currentIndex().row(), rowOf("Bala"));
    // Prints are counted before the second menu so exactly one more is expected, whatever the
    // first action printed.
    const qsizetype printed = m_shell->documents.prints().size();
    press(Qt::Key_Menu);
    QVERIFY(takeMenuEntry(QStringLiteral("Print Payroll")));
    QTRY_COMPARE(m_shell->documents.prints().size(), printed + 1);
    // The slip's name joins the staff name, the month name and the year.
    QCOMPARE(m_shell->documents.prints().last().docName, QStringLiteral("Payroll_Bala_March_2025.pdf"));
}

void TestPayrollList::twoClicksWriteOnce()
{
    // A trigger logs each UPDATE on payroll into this table, so its row count is the number of
    // writes, whichever code path made them.
    db().execute("CREATE TABLE payroll_writes (payroll_id INTEGER)");
    db().execute("CREATE TRIGGER count_writes AFTER UPDATE ON payroll"
                 " BEGIN INSERT INTO payroll_writes VALUES (NEW.id); END");
    openPage();
    // Both clicks land before the first one's work runs.
    clickAction("Asha", PayrollAction::MarkPaid);
    // The row is marked busy as soon as the first click lands, before its write runs; the second
    // click arrives while it is busy.
    QVERIFY(page()->model()->isBusy(m_ashaMarch));
    clickAction("Asha", PayrollAction::MarkPaid);
    QTRY_COMPARE(lastMessage().text, QStringLiteral("Payroll marked as paid successfully"));
    QApplication::processEvents();
    // One write despite two clicks, and below only one message and no busy flag left behind.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM payroll_writes").toLongLong(), 1);
    QVERIFY(!page()->model()->isBusy(m_ashaMarch));
    QCOMPARE(messagesOf(*m_shell->messenger).size(), 1);
}

void TestPayrollList::failedMarkAsPaid_data()
{
    // With locked false, a BEFORE UPDATE trigger fails the write with the given reason instead.
    QTest::addColumn<bool>("locked");  // else a trigger refuses the write
    QTest::addColumn<QString>("reason");
    QTest::newRow("a refused write") << false << "the books are closed";
    QTest::newRow("another program's lock") << true << "database is locked";
}

void TestPayrollList::failedMarkAsPaid()
{
    QFETCH(bool, locked);
    QFETCH(QString, reason);
    openPage();
    QVERIFY(runQueuedWork());
    const WaitClock clock(db());
    // Held in an optional so it exists only in the locked case and can be released before the
    // stored row is read back.
    std::optional<HeldLock> lock;
    if (locked)
        lock.emplace(m_shell->paths.databaseFile());
    else
        seed::failWith(db(), "BEFORE UPDATE ON payroll", reason);
    // The page logs a warning carrying the reason; ignoreMessage both expects it and keeps it out
    // of the test's output.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Error marking payroll as paid: ") + reason));
    clickAction("Asha", PayrollAction::MarkPaid);
    // The reason comes first and alone; the month's rows stay as they were.
    const QString text = QStringLiteral("Failed to mark payroll as paid: ") + reason;
    // The failure text is the fixed lead-in followed by the reason, e.g. "Failed to mark payroll
    // as paid: the books are closed".
    QTRY_COMPARE(lastMessage().text, text);
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QCOMPARE(messagesOf(*m_shell->messenger).size(), 1);
    // The failed write does not empty or reload the list; Asha's row still shows PENDING.
    QCOMPARE(shownNames(), (QStringList{"Asha", "Bala"}));
    QCOMPARE(page()->table()->model()->index(rowOf("Asha"), PayrollTableModel::StatusColumn).data().toString(),
             QStringLiteral("PENDING"));
    QCOMPARE(summary("pendingValue"), QStringLiteral("1"));
    // Released before stored() reads the row, after the page's own checks are done.
    lock.reset();
    QCOMPARE(stored(m_ashaMarch).value("status").toString(), QStringLiteral("pending"));
    // The row may be tried again.
    QVERIFY(!page()->model()->isBusy(m_ashaMarch));
}

void TestPayrollList::failedLoadIsNotAnEmptyMonth()
{
    openPage();
    // Renaming the table makes the next month read fail with "no such table".
    db().execute("ALTER TABLE payroll RENAME TO payroll_away");
    QTest::ignoreMessage(QtWarningMsg, "Error getting payroll with staff details: no such table: payroll");
    choose(page()->monthField(), "February");
    // Unlike emptyMonth, a failed read raises a failure message naming the cause rather than
    // looking like a month without rows.
    QCOMPARE(lastMessage().text, QStringLiteral("Error loading payroll data: no such table: payroll"));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QVERIFY(shownNames().isEmpty());
    // The loading state ends even though the read failed, so the page is not left busy.
    QVERIFY(!page()->isLoading());
}

void TestPayrollList::staffThatCannotBeReadIsTold_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QStringList>("namesWhileFailed");
    // A salary an outside edit left as text fails the staff, not the month's rows.
    QTest::newRow("one unreadable staff row") << "row" << "Error loading staff: " << QStringList{"Asha", "Bala"};
    // A held lock also fails the month read, so no rows are shown while it lasts.
    QTest::newRow("another program's lock") << "lock" << "Error loading staff: database is locked" << QStringList{};
}

// The employee filter offers only the staff its read gave: while that read failed, a line over the
// table says so with "Try again", after the bar has gone, and "Try again" once the fault is gone
// fills the filter.
void TestPayrollList::staffThatCannotBeReadIsTold()
{
    QFETCH(QString, fault);
    QFETCH(QString, told);
    QFETCH(QStringList, namesWhileFailed);
    const WaitClock clock(db());
    std::unique_ptr<HeldLock> lock;
    if (fault == QLatin1String("row"))
        seed::staff(db(), "STF003", "Chitra", {{"monthly_salary", "lots"}});
    else
        lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    // The route is pushed here rather than through openPage, because with the lock held the month
    // read that openPage waits for does not succeed.
    QVERIFY(m_shell->navigator.pushNamed("/payroll-generation"));
    QVERIFY(page());
    QVERIFY(runQueuedWork(4));
    QVERIFY(letMessagesPass(*m_shell->messenger));

    StandingFailure* line = page()->staffFailure();
    QVERIFY(line->isVisibleTo(page()));
    // The line's text leads with the expected prefix; on failure it is printed whole.
    QVERIFY2(line->text().startsWith(told), qPrintable(line->text()));
    // Nothing is offered: "All Employees" alone would read as a school without staff.
    QVERIFY(entryTexts(page()->staffFilter()).isEmpty());
    // The filter is empty and disabled while the staff cannot be read.
    QVERIFY(!page()->staffFilter()->isEnabled());
    QCOMPARE(shownNames(), namesWhileFailed);

    // The fault is removed before "Try again": the lock is released, or Chitra's salary is made a
    // number.
    if (lock)
        lock->release();
    else
        db().execute("UPDATE staff SET monthly_salary = 1000 WHERE name = 'Chitra'");
    // Reached by Tab and pressed with Return, so the retry works from the keyboard.
    QVERIFY(tabTo(line->button()));
    press(Qt::Key_Return);
    QVERIFY(runQueuedWork(4));
    QVERIFY(!line->isVisibleTo(page()));
    // In the lock case Chitra was never seeded, so only the two staff of init come back.
    const QStringList employed = lock ? QStringList{"Asha", "Bala"} : QStringList{"Asha", "Bala", "Chitra"};
    QCOMPARE(entryTexts(page()->staffFilter()), QStringList{"All Employees"} + employed);
    QVERIFY(page()->staffFilter()->isEnabled());
    // Even where the month's rows were missing while the lock was held, the retry brings them
    // back.
    QCOMPARE(shownNames(), (QStringList{"Asha", "Bala"}));
}

// A name of fifty letters never pushes a title onto two lines: where room is short the name gives
// way, cut with "…", and its whole text is the cell's tooltip.
void TestPayrollList::longNameGivesWayToTheTitles()
{
    const QString name = QStringLiteral("Venkatalakshmi Narasimharajuvaripeta Subramaniyans");
    // The length is checked so the case keeps testing a fifty-letter name if the text is edited.
    QCOMPARE(name.size(), 50);
    const qint64 staff = seed::staff(db(), "STF003", name, {{"position", "Teacher"}});
    // A six-digit basic and net widen the amount columns, leaving the name less room.
    seed::payroll(db(), staff, 3, 2025, {{"basic_salary", 125000.0}, {"net_salary", 125000.0}});
    for (const QSize size : {QSize(1200, 800), QSize(800, 600)}) {
        m_shell->resizeWindow(size.width(), size.height());
        // The first pass opens the page; on the second the page is already open and only the
        // window size changes.
        if (!page())
            openPage();
        QTableView* table = page()->table();
        QTRY_COMPARE(table->model()->rowCount(), 3);
        // Posted layout requests are flushed so the column widths are final before they are
        // measured.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        const QAbstractItemModel* model = table->model();
        // Titles are measured in the header's own font, with 12 pixels allowed for the cell's
        // margins.
        const QFontMetrics metrics(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>());
        for (int column = 0; column < PayrollTableModel::ActionsColumn; ++column) {
            const QString title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            QVERIFY2(metrics.horizontalAdvance(title) + 12 <= table->columnWidth(column), qPrintable(title));
        }
        // The header asks for no word wrap, so a title that did not fit would be cut rather than
        // pushed onto two lines.
        QVERIFY(!(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::TextWordWrap));

        // The tooltip only where the cell cuts its text.
        // A tip put up first stays unless the cell shows one of its own.
        const auto tipAt = [table](int row, int column) {
            const QRect cell = table->visualRect(table->model()->index(row, column));
            const QPoint global = table->viewport()->mapToGlobal(cell.center());
            const QString before = QStringLiteral("(no tip of the cell)");
            QToolTip::showText(global, before, table->viewport());
            QHelpEvent help(QEvent::ToolTip, cell.center(), global);
            QApplication::sendEvent(table->viewport(), &help);
            return QToolTip::text() == before ? QString() : QToolTip::text();
        };
        const int row = rowOf(name);
        QVERIFY(row >= 0);
        // At 1200 x 800 the name has its room; at 800 x 600 it is cut, and told whole by its tooltip.
        const bool cut = size.width() < 1200;
        QCOMPARE(metrics.horizontalAdvance(name) + 12 > table->columnWidth(PayrollTableModel::NameColumn), cut);
        QCOMPARE(tipAt(row, PayrollTableModel::NameColumn), cut ? name : QString());
        // A short name fits, so its cell gives no tip; nor does an amount cell on the long name's
        // row.
        QCOMPARE(tipAt(rowOf("Asha"), PayrollTableModel::NameColumn), QString());
        QCOMPARE(tipAt(row, PayrollTableModel::BasicColumn), QString());
    }
}

// ---- edit ----

void TestPayrollList::editLimits_data()
{
    QTest::addColumn<QString>("basic");
    QTest::addColumn<QString>("allowances");
    QTest::addColumn<QString>("deductions");
    // The message under Deductions while the dialog is open, checked before Update is pressed.
    QTest::addColumn<QString>("fieldMessage");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("refusal");  // empty: written
    QTest::addColumn<double>("storedNet");

    // 20000 + 0 - 25000 gives a net of -5000.00 shown in the dialog, but the update is refused and
    // the stored net stays at the seeded 12000.
    QTest::newRow("deductions above the total")
        << "20000" << "0" << "25000" << "Cannot exceed total salary (\u20B9" "20000.00)" << "\u20B9" "-5000.00"
        << "Deductions (\u20B9" "25000.00) cannot exceed total salary (\u20B9" "20000.00)" << 12000.0;
    // The field shows no message here, yet Update is still refused because 5 exceeds a total of 0.
    QTest::newRow("nothing to deduct from")
        << "0" << "0" << "5" << "" << "\u20B9" "-5.00"
        << "Deductions (\u20B9" "5.00) cannot exceed total salary (\u20B9" "0.00)" << 12000.0;
    // Deductions may equal the total: 10000 - 10000 stores a net of 0.
    QTest::newRow("deductions equal to the total") << "10000" << "0" << "10000" << "" << "\u20B9" "0.00" << ""
                                                   << 0.0;
    // The fields take amounts only: a minus sign is refused, the digits after it stand.
    QTest::newRow("a minus sign is refused") << "-1" << "0" << "0" << "" << "\u20B9" "1.00" << "" << 1.0;
    QTest::newRow("a minus sign in deductions") << "100" << "0" << "-1" << "" << "\u20B9" "99.00" << "" << 99.0;
    // An emptied allowances field counts as 0: 20000 + 0 - 500 = 19500.
    QTest::newRow("an emptied field counts as 0") << "20000" << "" << "500" << "" << "\u20B9" "19500.00" << ""
                                                  << 19500.0;
    // 20000.25 + 1500.5 - 0.75 = 21500.00, so fractions are summed exactly before being shown and
    // stored.
    QTest::newRow("fractions of a rupee") << "20000.25" << "1500.5" << "0.75" << "" << "\u20B9" "21500.00" << ""
                                          << 21500.0;
}

void TestPayrollList::editLimits()
{
    QFETCH(QString, basic);
    QFETCH(QString, allowances);
    QFETCH(QString, deductions);
    QFETCH(QString, fieldMessage);
    QFETCH(QString, net);
    QFETCH(QString, refusal);
    QFETCH(double, storedNet);

    openPage();
    PayrollEditDialog* dialog = openEdit("Asha");
    QVERIFY(dialog);
    // The fields open with the stored values as written, one decimal place here.
    QCOMPARE(dialog->basicField()->text(), QStringLiteral("20000.0"));
    QCOMPARE(dialog->allowancesField()->text(), QStringLiteral("1500.0"));
    // Each field is cleared and then typed into, so input passes through the same filters as a
    // user's keys.
    const auto set = [](CustomTextField* field, const QString& text) {
        clear(field);
        type(field, text);
    };
    set(dialog->basicField(), basic);
    set(dialog->allowancesField(), allowances);
    set(dialog->deductionsField(), deductions);
    QCOMPARE(dialog->deductionsField()->errorText(), fieldMessage);
    QCOMPARE(dialog->netSalaryLabel()->text(), net);
    // Opened after typing, so only reads caused by pressing Update are counted.
    StatementCounter statements(db().database());
    // A QPointer turns null when the dialog is destroyed, so the success branch can wait for the
    // dialog to go.
    QPointer<PayrollEditDialog> watched(dialog);
    m_shell->click(dialog->updateButton());

    if (refusal.isEmpty()) {
        QTRY_VERIFY(watched.isNull());
        QCOMPARE(lastMessage().text, QStringLiteral("Payroll updated successfully"));
        QCOMPARE(lastMessage().kind, MessageKind::Success);
        // One month read after a successful update: the list reloads once to show the new figures.
        QCOMPARE(monthReads(statements), 1);
    } else {
        QCOMPARE(lastMessage().text, refusal);
        QCOMPARE(lastMessage().kind, MessageKind::FailureAlt);
        // A refused update leaves the same dialog open with the typed values.
        QCOMPARE(m_shell->dialogs->currentDialog(), dialog);
    }
    const Row row = stored(m_ashaMarch);
    QCOMPARE(row.value("net_salary").toDouble(), storedNet);
    // Editing the figures never changes the status.
    QCOMPARE(row.value("status").toString(), QStringLiteral("pending"));
}

void TestPayrollList::badInputsAreRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    // The field's text after the paste: the pasted text cleaned, or the previous value when the
    // paste is refused.
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("message");  // under Deductions
    QTest::addColumn<QString>("net");

    // Group separators are dropped: 25000 + 1500 - 500 gives a net of 26000.00.
    QTest::newRow("grouped digits") << "basicSalaryField" << "25,000" << "25000" << "" << "\u20B9" "26000.00";
    QTest::newRow("Indian grouping") << "basicSalaryField" << "1,00,000" << "100000" << "" << "\u20B9" "101000.00";
    // Refused pastes keep 20000.0, so the net stays at 20000 + 1500 - 500 = 21000.00.
    QTest::newRow("letters") << "basicSalaryField" << "abc" << "20000.0" << "" << "\u20B9" "21000.00";
    QTest::newRow("not a number") << "basicSalaryField" << "nan" << "20000.0" << "" << "\u20B9" "21000.00";
    QTest::newRow("infinity") << "allowancesField" << "inf" << "1500.0" << "" << "\u20B9" "21000.00";
    QTest::newRow("an exponent") << "allowancesField" << "1e309" << "1500.0" << "" << "\u20B9" "21000.00";
    // The field keeps 500.0 and the net is unchanged, but the message under it says why the paste
    // was refused.
    QTest::newRow("more than ten digits") << "deductionsField" << "12345678901234567890" << "500.0"
                                          << "Amount cannot exceed 10 digits" << "\u20B9" "21000.00";
    QTest::newRow("negative deductions") << "deductionsField" << "-5" << "500.0" << "Cannot be negative"
                                         << "\u20B9" "21000.00";
}

// A paste stands whole or is refused whole, so no figure the clerk did not mean reaches the net
// salary or the store.
void TestPayrollList::badInputsAreRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, message);
    QFETCH(QString, net);
    openPage();
    PayrollEditDialog* dialog = openEdit("Asha");
    QVERIFY(dialog);
    auto* target = dialog->findChild<CustomTextField*>(field);
    QVERIFY(target);
    QLineEdit* editor = target->lineEdit();
    editor->setFocus();
    // All the text is selected so the paste replaces the whole value rather than adding to it.
    editor->selectAll();
    QApplication::clipboard()->setText(pasted);
    QTest::keySequence(editor, QKeySequence::Paste);
    QCOMPARE(target->text(), kept);
    // Both the field's own text and its line edit are checked, so the two stay in agreement.
    QCOMPARE(editor->text(), kept);
    QCOMPARE(dialog->deductionsField()->errorText(), message);
    QCOMPARE(dialog->netSalaryLabel()->text(), net);
}

void TestPayrollList::failedUpdateKeepsTheDialog()
{
    openPage();
    PayrollEditDialog* dialog = openEdit("Asha");
    QVERIFY(dialog);
    // A BEFORE UPDATE trigger refuses the write with this reason, so the update fails inside the
    // database.
    seed::failWith(db(), "BEFORE UPDATE ON payroll", "the books are closed");
    QTest::ignoreMessage(QtWarningMsg, "Error updating payroll fields: the books are closed");
    clear(dialog->deductionsField());
    type(dialog->deductionsField(), "100");
    StatementCounter statements(db().database());
    m_shell->click(dialog->updateButton());
    QCOMPARE(lastMessage().text, QStringLiteral("Failed to update payroll: the books are closed"));
    QCOMPARE(lastMessage().kind, MessageKind::FailureAlt);
    QCOMPARE(m_shell->dialogs->currentDialog(), dialog);
    // The typed 100 stays in the field so it can be sent again once the fault is gone.
    QCOMPARE(dialog->deductionsField()->text(), QStringLiteral("100"));
    // No reload follows a failed update, and the stored deductions keep the seeded 500.
    QCOMPARE(monthReads(statements), 0);
    QCOMPARE(stored(m_ashaMarch).value("deductions").toDouble(), 500.0);
}

void TestPayrollList::closingTheEditChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("the cross") << "cross";
    // "scrim" is a click outside the dialog.
    QTest::newRow("a click outside") << "scrim";
    QTest::newRow("Escape") << "escape";
}

void TestPayrollList::closingTheEditChangesNothing()
{
    QFETCH(QString, how);
    openPage();
    PayrollEditDialog* dialog = openEdit("Asha");
    QVERIFY(dialog);
    clear(dialog->deductionsField());
    type(dialog->deductionsField(), "100");
    StatementCounter statements(db().database());
    dismissDialog(*m_shell->dialogs, how, dialog->cancelButton(), dialog->closeIcon(), dialog->deductionsField()->lineEdit());
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    // However it is dismissed, no write is made, no reload follows and no message is raised.
    QCOMPARE(monthReads(statements), 0);
    QVERIFY(lastMessage().text.isEmpty());
    QCOMPARE(stored(m_ashaMarch).value("deductions").toDouble(), 500.0);
}

// ---- details ----

void TestPayrollList::details_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("values");

    // The labels both rows share; a paid row adds a Payment Date after them.
    const QStringList labels{"Name", "Position", "Staff ID", "Month", "Year", "Basic Salary", "Allowances",
                             "Deductions", "Net Salary", "Status"};
    QTest::newRow("pending: no payment date")
        << "Asha" << labels
        << QStringList{"Asha", "Teacher", "STF001", "March", "2025", "\u20B9" "20000.00", "\u20B9" "1500.00",
                       "\u20B9" "500.00", "\u20B9" "12000.00", "PENDING"};
    QTest::newRow("paid: the day of payment")
        << "Bala" << (QStringList(labels) << "Payment Date")
        << QStringList{"Bala", "Clerk", "STF002", "March", "2025", "\u20B9" "20000.00", "\u20B9" "1500.00",
                       "\u20B9" "500.00", "\u20B9" "8500.50", "PAID", "10/03/2025"};
}

void TestPayrollList::details()
{
    QFETCH(QString, name);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, values);

    openPage();
    clickAction(name, PayrollAction::View);
    QTRY_VERIFY(openDialog<PayrollDetailsDialog>(*m_shell->dialogs));
    auto* dialog = openDialog<PayrollDetailsDialog>(*m_shell->dialogs);
    QStringList shownLabels;
    QStringList shownValues;
    // Each line is a label and value pair, split into two lists so both orders can be compared at
    // once.
    for (const auto& line : dialog->lines()) {
        shownLabels << line.first;
        shownValues << line.second;
    }
    QCOMPARE(shownLabels, labels);
    QCOMPARE(shownValues, values);
    // Closed with its own button and waited on, since the dialog host may close it a turn later.
    m_shell->click(dialog->closeButton());
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
}

void TestPayrollList::printFromTheDetailsClosesThemFirst()
{
    openPage();
    clickAction("Bala", PayrollAction::View);
    QTRY_VERIFY(openDialog<PayrollDetailsDialog>(*m_shell->dialogs));
    auto* dialog = openDialog<PayrollDetailsDialog>(*m_shell->dialogs);
    // The print dialog would open over the details if they were still there.
    connect(m_shell->dialogs, &DialogHost::dialogClosed, this,
            [this] { QVERIFY(m_shell->documents.prints().isEmpty()); });
    // The click's own event processing may already run the queued print: the order is
    // checked when the details close.
    m_shell->click(dialog->printButton());
    // The details are gone as soon as the click returns.
    QVERIFY(!m_shell->dialogs->currentDialog());
    QTRY_COMPARE(m_shell->documents.prints().size(), 1);
    // One more turn of the loop shows that no second print was queued.
    QApplication::processEvents();
    QCOMPARE(m_shell->documents.prints().size(), 1);
    QCOMPARE(m_shell->documents.prints().first().docName, QStringLiteral("Payroll_Bala_March_2025.pdf"));
    QCOMPARE(pdfPageCount(m_shell->documents.lastFile()), 1);
    // The printed slip is one page and carries Bala's paid status.
    QVERIFY(hasTextLine(pdfText(m_shell->documents.lastFile()), "Payment Status: PAID"));
}

void TestPayrollList::printFromTheList()
{
    openPage();
    clickAction("Asha", PayrollAction::Print);
    QTRY_COMPARE(m_shell->documents.prints().size(), 1);
    QCOMPARE(m_shell->documents.prints().first().docName, QStringLiteral("Payroll_Asha_March_2025.pdf"));
    QVERIFY(hasTextLine(pdfText(m_shell->documents.lastFile()), "Employee Name: Asha"));
    // A slip sent to the printer raises no message.
    QVERIFY(lastMessage().text.isEmpty());

    // Printed to a file, the slip says where it went, as a saved receipt does.
    m_shell->documents.printToFiles(true);
    clickAction("Bala", PayrollAction::Print);
    QTRY_COMPARE(lastMessage().text, QStringLiteral("Payroll slip saved to Documents/Payroll_Bala_March_2025.pdf"));
    QCOMPARE(lastMessage().kind, MessageKind::Info);
    QCOMPARE(QFileInfo(m_shell->documents.lastFile()).fileName(), QStringLiteral("Payroll_Bala_March_2025.pdf"));
    QVERIFY(hasTextLine(pdfText(m_shell->documents.lastFile()), "Employee Name: Bala"));

    // From here each print fails with this reason, which the page shows as a failure prefixed with
    // "Error generating PDF: ".
    m_shell->documents.failPrints(QStringLiteral("the printer is offline"));
    clickAction("Asha", PayrollAction::Print);
    QTRY_COMPARE(lastMessage().text, QStringLiteral("Error generating PDF: the printer is offline"));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
}

// At the smallest window as at 1200 x 800 every column title stays on one line, the actions keep
// their four buttons, and the edit dialog's employee lines show whole.
void TestPayrollList::nothingIsCutAt800x600()
{
    openPage();
    // Checked at the smallest size first and then at 1200 x 800.
    for (const QSize size : {QSize(800, 600), QSize(1200, 800)}) {
        m_shell->resizeWindow(size.width(), size.height());
        QTableView* table = page()->table();
        const QAbstractItemModel* model = table->model();
        const QFontMetrics metrics(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>());
        int total = 0;
        for (int column = 0; column < model->columnCount(); ++column) {
            const int width = table->columnWidth(column);
            total += width;
            if (column == PayrollTableModel::ActionsColumn) {
                // Room for four buttons of kButtonSize, each followed by a 4 pixel gap, plus 4
                // pixels before the first.
                QVERIFY(width >= 4 + 4 * (PayrollRowDelegate::kButtonSize + 4));
                continue;
            }
            // No title wraps.
            const QString title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            QVERIFY2(metrics.horizontalAdvance(title) + 12 <= width, qPrintable(title));
        }
        // The columns together fit the viewport, so the table needs no horizontal scrolling.
        QVERIFY(total <= table->viewport()->width());
    }

    // The loop ended at 1200 x 800, so the window is put back to the smallest size before the
    // dialog is checked.
    m_shell->resizeWindow(800, 600);
    PayrollEditDialog* dialog = openEdit("Asha");
    QVERIFY(dialog);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // The whole dialog fits inside the window's height.
    QVERIFY(dialog->geometry().bottom() < m_shell->window.height());
    for (QLabel* line : dialog->findChild<QWidget*>(QStringLiteral("employeeBox"))->findChildren<QLabel*>()) {
        // Each label is at least as tall as its text needs at its width, and at least one line
        // high, so no wrapped line is clipped.
        QVERIFY2(line->height() >= line->heightForWidth(line->width()), qPrintable(line->text()));
        QVERIFY2(line->height() >= line->fontMetrics().height(), qPrintable(line->text()));
    }
    // The amount fields are not squeezed below the height they ask for.
    for (CustomTextField* field : {dialog->basicField(), dialog->allowancesField(), dialog->deductionsField()})
        QVERIFY(field->height() >= field->minimumSizeHint().height());
}

void TestPayrollList::columnsShareTheWidthByWhatTheyHold_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("positionWhole");
    QTest::newRow("1200x800, a long position") << QSize(1200, 800) << "Laboratory Assistant" << true;
    // Even a much longer position fits whole at 1200 x 800; at 800 x 600 a shorter one is cut.
    QTest::newRow("1200x800, a longer one") << QSize(1200, 800) << "Senior Laboratory Assistant (Chemistry)" << true;
    QTest::newRow("800x600, a long position") << QSize(800, 600) << "Laboratory Assistant" << false;
}

// The amounts and the status are as wide as their widest value and never cut; the name and the
// position share the rest by what they hold, so a long position is not cut while the amounts have
// room to spare, and the room left over goes to the name and the position, two to one.
void TestPayrollList::columnsShareTheWidthByWhatTheyHold()
{
    QFETCH(QSize, window);
    QFETCH(QString, position);
    QFETCH(bool, positionWhole);
    const qint64 staff = seed::staff(db(), "STF003", "Lakshmi Narayanan", {{"position", position}});
    seed::payroll(db(), staff, 3, 2025, {{"basic_salary", 125000.0}, {"net_salary", 125000.0}});
    m_shell->resizeWindow(window.width(), window.height());
    openPage();
    QTableView* table = page()->table();
    QTRY_COMPARE(table->model()->rowCount(), 3);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();

    // Whole when the cell paints the same with all the room it could want: no "..." at its end.
    const auto shownWhole = [table](int row, int column) {
        const QModelIndex index = table->model()->index(row, column);
        const QRect cell = table->visualRect(index);
        const QImage asShown = table->viewport()->grab(cell).toImage();
        const int width = table->columnWidth(column);
        table->setColumnWidth(column, width + 600);
        const QImage withRoom = table->viewport()->grab(QRect(cell.topLeft(), cell.size())).toImage();
        table->setColumnWidth(column, width);
        return asShown == withRoom;
    };
    const int row = rowOf("Lakshmi Narayanan");
    QVERIFY(row >= 0);
    // Every row of the amount and status columns is checked, not only the new one.
    for (const int column : {int(PayrollTableModel::BasicColumn), int(PayrollTableModel::AllowancesColumn),
                             int(PayrollTableModel::DeductionsColumn), int(PayrollTableModel::NetColumn),
                             int(PayrollTableModel::StatusColumn)}) {
        for (int r = 0; r < table->model()->rowCount(); ++r)
            QVERIFY2(shownWhole(r, column), qPrintable(QStringLiteral("column %1, row %2").arg(column).arg(r)));
    }
    // The position fits whole only where the data row expects it; when it does, the name fits too.
    QCOMPARE(shownWhole(row, PayrollTableModel::PositionColumn), positionWhole);
    if (positionWhole)
        QVERIFY(shownWhole(row, PayrollTableModel::NameColumn));
    // The columns fill the table's width, the actions keep their four buttons.
    int total = 0;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        total += table->columnWidth(column);
    // Here the columns must fill the viewport exactly, while nothingIsCutAt800x600 only asks that
    // they fit within it.
    QCOMPARE(total, table->viewport()->width());
    QVERIFY(table->columnWidth(PayrollTableModel::ActionsColumn) >= 4 + 4 * (PayrollRowDelegate::kButtonSize + 4));
    if (!positionWhole) {
        // Short of room: the name and the position share it evenly, the cut falls on the longer texts.
        QVERIFY(qAbs(table->columnWidth(PayrollTableModel::NameColumn) -
                     table->columnWidth(PayrollTableModel::PositionColumn)) <= 1);
    }
}

// A name with no blank to wrap at is broken where the line ends, so it neither widens the edit
// dialog past its edge nor runs out of the employee box.
void TestPayrollList::longUnbrokenNameStaysInsideTheEditDialog()
{
    // A first part of 28 letters followed by forty x's, with no blank anywhere to wrap at.
    const QString name = QStringLiteral("Venkatanarasimharajuvaripeta") + QString(40, QLatin1Char('x'));
    const qint64 staff = seed::staff(db(), "STF009", name, {{"position", "Teacher"}});
    seed::payroll(db(), staff, 3, 2025);
    // The row is read from the payroll provider directly and the dialog opened with it, so the
    // page's table plays no part.
    const Result<Rows> rows = m_shell->context.payroll.readPayrollWithStaffDetails(3, 2025);
    QVERIFY(rows);
    Row row;
    for (const Row& each : rows.value()) {
        if (each.value(QStringLiteral("staff_id")).toLongLong() == staff)
            row = each;
    }
    QVERIFY(!row.isEmpty());
    for (const QSize size : {QSize(1200, 800), QSize(800, 600)}) {
        m_shell->resizeWindow(size.width(), size.height());
        // Opened with the row read above and an empty third argument.
        PayrollEditDialog* dialog = PayrollEditDialog::open(m_shell->context, row, {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        // The dialog keeps its fixed width whatever the name.
        QCOMPARE(dialog->width(), PayrollEditDialog::kWidth);
        QVERIFY(dialog->geometry().right() < m_shell->window.width());
        auto* box = dialog->findChild<QWidget*>(QStringLiteral("employeeBox"));
        QVERIFY(box);
        // The employee box stays within the dialog, and the label within the box.
        QVERIFY(QRect(box->mapTo(dialog, QPoint(0, 0)), box->size()).right() < dialog->width());
        auto* line = box->findChild<ElidedLabel*>();
        QVERIFY(line);
        QVERIFY(line->geometry().right() < box->width());
        const QStringList lines = line->shownLines();
        QVERIFY2(lines.size() > 1, qPrintable(lines.join(QLatin1Char('|'))));
        // Every letter shows; only the blank where the line broke is gone.
        QCOMPARE(lines.join(QString()), QStringLiteral("Employee:") + name);
        for (const QString& shown : lines)
            QVERIFY(line->fontMetrics().horizontalAdvance(shown) <= line->contentsRect().width());
        QVERIFY2(line->height() >= line->heightForWidth(line->width()),
                 qPrintable(QStringLiteral("%1 high for %2 lines").arg(line->height()).arg(lines.size())));
        // The dialog is closed and waited on before the next size opens a new one.
        m_shell->dialogs->close(dialog);
        QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    }
}

// Builds the application object Qt Test needs and runs each private slot in turn, with init before
// and cleanup after every case.
QTEST_MAIN(TestPayrollList)
#include "tst_payroll_list.moc"
