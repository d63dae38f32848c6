/*
 * Drives the add and edit expense dialog, opened from the expense page of a fresh shell fixture,
 * through its amount filter, its validation, its writes and its edit log. The helpers open the
 * page and then either press the add button or pick Edit from a card's menu, and return the open
 * ExpenseDialog or null. The tests type, paste or set text, press Save or keys, and then compare
 * the error text under each field, the bar message and the one stored expenses row with its
 * edit_log. Other tests break the store with triggers, a held lock or an unreadable category row.
 * They then check that the dialog stays open, saves nothing and keeps its controls in place as
 * messages appear and go.
 */
#include "core/utils/iso_time.h"
#include "modules/expense/widgets/expense_dialog.h"
#include "shared/providers/expense_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/page_states.h"
#include "support/academic_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/admission_pages.h"
#include "support/gui/expense_pages.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/message_time.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"
#include "support/queued_work.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::expense;

namespace {

// The rupee sign, which every amount in the edit log carries in front of it.
const QString kRupee = QStringLiteral("\u20B9");
// The fixture's clock: 15 June 2024, 10:30.
const QDateTime kOpened(QDate(2024, 6, 15), QTime(10, 30));

// Flushes the posted layout requests and then other events, so widget geometry is current before
// it is measured.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

// The expense form's controls, as controlPlaces places them.
Places places(QWidget* dialog)
{
    // Measures the controls inside the form's scroll area named "expenseFormScroll", relative to
    // the dialog.
    return controlPlaces(dialog, dialog->findChild<QScrollArea*>(QStringLiteral("expenseFormScroll"))->widget());
}

}  // namespace

// The expense dialog: its amount field, its checks, what it writes and the log it keeps.
class TestExpenseDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Builds a fresh fixture before every test function and every data row, so each one starts
    // with no expenses and the default categories.
    void init();
    void cleanup() { m_shell.reset(); }

    void amountFilterAndValidation_data();
    void amountFilterAndValidation();
    void emptyFormShowsEveryMessageThenFollowsChanges();
    void addWithOnlyTheRequiredFields();
    void pickedDateIsThatDayAtMidnight();
    void editUnchangedNeedsRemarks();
    void editOfACategoryNoLongerLoaded();
    void failedWriteKeepsTheDialogOpen();
    void keyboard();
    void unreadCategoriesOfferNoSave_data();
    void unreadCategoriesOfferNoSave();
    void fieldsKeepStillWhenMessagesShow_data();
    void fieldsKeepStillWhenMessagesShow();

private:
    DatabaseHelper& db() { return m_shell->data.db(); }
    // The expense dialog open on the fixture's dialog host, or null once it has closed.
    ExpenseDialog* dialog() { return openDialog<ExpenseDialog>(*m_shell->dialogs); }
    // Opens the expense page and presses its add button; returns null if the page does not open.
    ExpenseDialog* openAddDialog();
    // Opens the card menu of the expense with that title and picks Edit; returns null at the first
    // step that fails.
    ExpenseDialog* openEditDialog(const QString& title);
    // Picks the dropdown entry whose text is the name, found through its index.
    void chooseCategory(ExpenseDialog* d, const QString& name)
    {
        chooseEntry(d->categoryField(), admission::entryIndex(d->categoryField(), name));
    }
    // The first row of expenses; an empty map when the table is empty.
    QVariantMap onlyRow() { return db().rawQuery(QStringLiteral("SELECT * FROM expenses")).value(0); }

    std::unique_ptr<ShellFixture> m_shell;
    ExpenseScreen* m_page = nullptr;
};

void TestExpenseDialog::init()
{
    m_shell = std::make_unique<ShellFixture>();
}

ExpenseDialog* TestExpenseDialog::openAddDialog()
{
    m_page = openExpensePage(*m_shell);
    if (!m_page)
        return nullptr;
    // Keeps the page in m_page, so tests can reach its add button and cards later.
    press(m_page->findChild<CustomButton*>(QStringLiteral("addExpenseButton")));
    return dialog();
}

ExpenseDialog* TestExpenseDialog::openEditDialog(const QString& title)
{
    m_page = openExpensePage(*m_shell);
    if (!m_page)
        return nullptr;
    ExpenseCardMenu* menu = openCardMenu(m_page, title);
    if (!menu)
        return nullptr;
    chooseAction(menu, menu->editAction());
    // The edit dialog can open after the menu action returns, so wait for it.
    if (!QTest::qWaitFor([&] { return dialog() != nullptr; }))
        return nullptr;
    return dialog();
}

void TestExpenseDialog::amountFilterAndValidation_data()
{
    QTest::addColumn<QString>("how");  // typed key by key, pasted, or put in by code
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("atOnce");   // under the field right after the edit
    QTest::addColumn<QString>("message");  // after "Add"

    // An empty string means no message is expected.
    const QString valid;
    const QString invalid = QStringLiteral("Please enter a valid amount");
    const QString digitsAndPoint = QStringLiteral("Only digits and a decimal point can be entered");
    const QString twoDecimals = QStringLiteral("Amount cannot have more than 2 decimals");
    const QString twelveCharacters = QStringLiteral("Amount cannot exceed 12 characters");
    // Typed keys are filtered one at a time: "12a3" loses the letter and keeps "123" with no
    // message.
    QTest::newRow("a typed letter is dropped") << "type" << "12a3" << "123" << "" << valid;
    // A paste drops grouping commas, in Western or Indian positions alike, and trims blanks around
    // the text.
    QTest::newRow("a paste with grouping commas") << "paste" << "1,000" << "1000" << "" << valid;
    QTest::newRow("a paste with Indian grouping") << "paste" << "1,00,000.50" << "100000.50" << "" << valid;
    QTest::newRow("a paste with blanks around") << "paste" << " 250.5 " << "250.5" << "" << valid;
    // A paste that does not clean up into an amount is refused whole: the field stays empty, says
    // why at once, and Save then finds no amount.
    QTest::newRow("a paste that is no amount is refused") << "paste" << "12a.345" << "" << digitsAndPoint
                                                          << "Amount is required";
    QTest::newRow("a negative paste is refused") << "paste" << "-5" << "" << "Cannot be negative"
                                                 << "Amount is required";
    QTest::newRow("an exponent is refused") << "paste" << "1e309" << "" << digitsAndPoint << "Amount is required";
    // The thirteen-character paste is refused whole, while the same length typed loses only its
    // last key.
    QTest::newRow("the largest amount does not fit") << "paste" << "9999999999.99" << "" << twelveCharacters
                                                     << "Amount is required";
    // Typed key by key, "12a.345" drops the letter and then the third decimal, keeping "12.34"
    // with the two-decimals message.
    QTest::newRow("typed, the same keys give two decimals") << "type" << "12a.345" << "12.34" << twoDecimals << valid;
    QTest::newRow("a second point is dropped") << "type" << "1.2.3" << "1.23" << "" << valid;
    QTest::newRow("a third decimal is dropped") << "type" << "1.234" << "1.23" << twoDecimals << valid;
    // Of "1234567890.12" the first twelve characters stand, "1234567890.1", and the thirteenth key
    // is refused.
    QTest::newRow("a 13th character is refused") << "type" << "1234567890.12" << "1234567890.1" << twelveCharacters
                                                 << valid;
    QTest::newRow("empty") << "type" << "" << "" << "" << "Amount is required";
    QTest::newRow("blanks cannot be typed") << "type" << "   " << "" << "" << "Amount is required";
    // Text set by code skips the filter, so blanks, "inf", "nan" or twelve digits reach the
    // save-time checks.
    QTest::newRow("blanks") << "set" << "   " << "   " << "" << "Amount cannot be blank";
    // Zero, however it is written, is no valid amount.
    QTest::newRow("zero") << "type" << "0" << "0" << "" << invalid;
    QTest::newRow("zero with decimals") << "type" << "0.00" << "0.00" << "" << invalid;
    QTest::newRow("two zeros") << "type" << "00" << "00" << "" << invalid;
    // Typed, only ten integer digits stand and the last two keys are refused with the digits
    // message.
    QTest::newRow("twelve digits: ten stand") << "type" << "999999999999" << "9999999999"
                                              << "Amount cannot exceed 10 digits" << valid;
    QTest::newRow("twelve digits put in by code") << "set" << "999999999999" << "999999999999" << ""
                                                  << "Amount cannot exceed 10 digits";
    QTest::newRow("infinity is not an amount") << "set" << "inf" << "inf" << "" << invalid;
    QTest::newRow("nor is nan") << "set" << "nan" << "nan" << "" << invalid;
    // "12." is accepted as is and saved as 12.
    QTest::newRow("a trailing point reads as whole") << "type" << "12." << "12." << "" << valid;
}

void TestExpenseDialog::amountFilterAndValidation()
{
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, kept);
    QFETCH(QString, atOnce);
    QFETCH(QString, message);

    ExpenseDialog* d = openAddDialog();
    QVERIFY(d);
    CustomTextField* amount = d->amountField();
    QLineEdit* line = amount->lineEdit();
    line->setFocus();
    // The three ways in: key clicks, a clipboard paste with Ctrl+V, or setText on the field.
    if (how == QLatin1String("type")) {
        QTest::keyClicks(line, input);
    } else if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    } else {
        amount->setText(input);
    }
    // The field and its line edit must agree on the kept text.
    QCOMPARE(amount->text(), kept);
    QCOMPARE(line->text(), kept);
    // A refused edit says why at once, until the next change of the text.
    QCOMPARE(amount->errorText(), atOnce);

    // The rest of the form filled in, so only the amount decides.
    admission::type(d->titleField(), QStringLiteral("Chalk"));
    chooseCategory(d, QStringLiteral("Supplies"));
    press(d->saveButton());
    // Save runs the full check, which can replace the message shown at once.
    QCOMPARE(amount->errorText(), message);
    // On a refusal the dialog stays open and nothing is written.
    if (!message.isEmpty()) {
        QVERIFY(dialog());
        QCOMPARE(seed::count(db(), QStringLiteral("expenses")), 0);
        return;
    }
    QVERIFY(!dialog());
    const QVariantMap row = onlyRow();
    QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), kept.toDouble());
    // The log records the amount exactly as kept in the field, after the rupee sign.
    QVERIFY(row.value(QStringLiteral("edit_log")).toString().contains(QStringLiteral("Amount: ") + kRupee + kept + ","));
}

void TestExpenseDialog::emptyFormShowsEveryMessageThenFollowsChanges()
{
    ExpenseDialog* d = openAddDialog();
    QVERIFY(d);
    QCOMPARE(d->title(), QStringLiteral("Add Expense"));
    QCOMPARE(d->saveButton()->text(), QStringLiteral("Add"));
    QCOMPARE(d->remarksField()->label(), QStringLiteral("Remarks"));
    // No category is chosen when the add dialog opens.
    QVERIFY(!d->selectedCategoryId());

    // Nothing is checked before the first press.
    admission::type(d->descriptionField(), QStringLiteral(" "));
    QVERIFY(!d->descriptionField()->hasError());

    press(d->saveButton());
    // Empty fields say "required" while a field holding only blanks says "cannot be blank".
    QCOMPARE(d->titleField()->errorText(), QStringLiteral("Title is required"));
    QCOMPARE(d->descriptionField()->errorText(), QStringLiteral("Description cannot be blank"));
    QCOMPARE(d->amountField()->errorText(), QStringLiteral("Amount is required"));
    QCOMPARE(d->categoryField()->errorText(), QStringLiteral("Category is required"));
    // Remarks are optional when adding.
    QVERIFY(!d->remarksField()->hasError());

    // From now on every change checks the form again.
    admission::type(d->titleField(), QStringLiteral(" "));
    QCOMPARE(d->titleField()->errorText(), QStringLiteral("Title cannot be blank"));
    admission::type(d->titleField(), QStringLiteral("Chalk"));
    QVERIFY(!d->titleField()->hasError());
    chooseCategory(d, QStringLiteral("Supplies"));
    // Choosing a category sets its id from the stored row and clears the category message.
    QCOMPARE(d->selectedCategoryId(), std::optional<qint64>(categoryId(db(), QStringLiteral("Supplies"))));
    QVERIFY(!d->categoryField()->hasError());
    // Every press so far failed its checks, so no row was written.
    QCOMPARE(seed::count(db(), QStringLiteral("expenses")), 0);
}

void TestExpenseDialog::addWithOnlyTheRequiredFields()
{
    ExpenseDialog* d = openAddDialog();
    QVERIFY(d);
    // The date field starts on the clock's day.
    QCOMPARE(d->expenseDateField()->text(), QStringLiteral("15/06/2024"));
    admission::type(d->titleField(), QStringLiteral("  Chalk "));
    admission::type(d->amountField(), QStringLiteral("1500"));
    chooseCategory(d, QStringLiteral("Supplies"));
    // The save is a minute after the opening: the date is the opening, the stamps the save.
    m_shell->clock.set(kOpened.addSecs(60));
    press(d->saveButton());

    QVERIFY(!dialog());
    expectMessage(*m_shell->messenger, QStringLiteral("Expense added successfully"), MessageKind::Success);
    QCOMPARE(seed::count(db(), QStringLiteral("expenses")), 1);
    const QVariantMap row = onlyRow();
    // The title is stored trimmed.
    QCOMPARE(row.value(QStringLiteral("title")).toString(), QStringLiteral("Chalk"));
    // Empty optional fields are stored as NULL, not as empty strings.
    QVERIFY(row.value(QStringLiteral("description")).isNull());
    QVERIFY(row.value(QStringLiteral("remarks")).isNull());
    QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), 1500.0);
    QCOMPARE(row.value(QStringLiteral("category_id")).toLongLong(), categoryId(db(), QStringLiteral("Supplies")));
    // expense_date keeps the opening time of 10:30, while created_at and updated_at take the save
    // time of 10:31.
    QCOMPARE(row.value(QStringLiteral("expense_date")).toString(), iso_time::format(kOpened));
    QCOMPARE(row.value(QStringLiteral("created_at")).toString(), iso_time::format(kOpened.addSecs(60)));
    QCOMPARE(row.value(QStringLiteral("updated_at")).toString(), iso_time::format(kOpened.addSecs(60)));
    // The log as stored, byte for byte, the rupee sign included.
    const QString log = QStringLiteral("[15/06/2024 10:31] CREATED - Title: Chalk, Amount: ") + kRupee +
                        QStringLiteral("1500, Category: Supplies, Date: 15/06/2024, Description: N/A");
    // Compares hex of the stored bytes with the UTF-8 of the expected log, so any encoding change
    // in the rupee sign fails the test.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT hex(edit_log) FROM expenses")).toString(),
             QString::fromLatin1(log.toUtf8().toHex().toUpper()));
    // The new card appears once the page has been notified.
    QTRY_COMPARE(cardTitles(m_page), QStringList{QStringLiteral("Chalk")});
}

void TestExpenseDialog::pickedDateIsThatDayAtMidnight()
{
    ExpenseDialog* d = openAddDialog();
    QVERIFY(d);
    admission::type(d->titleField(), QStringLiteral("Bus"));
    admission::type(d->amountField(), QStringLiteral("250.5"));
    chooseCategory(d, QStringLiteral("Transport"));
    pickDate(*m_shell->dialogs, d->expenseDateField(), QDate(2024, 6, 1));
    QCOMPARE(d->expenseDateField()->text(), QStringLiteral("01/06/2024"));
    press(d->saveButton());
    QVERIFY(!dialog());
    const QVariantMap row = onlyRow();
    // A picked date is stored as that day at 00:00:00.000, not at the opening time.
    QCOMPARE(row.value(QStringLiteral("expense_date")).toString(), QStringLiteral("2024-06-01T00:00:00.000"));
    QVERIFY(row.value(QStringLiteral("edit_log")).toString().endsWith(
        QStringLiteral("Amount: ") + kRupee + QStringLiteral("250.5, Category: Transport, Date: 01/06/2024, Description: N/A")));
}

void TestExpenseDialog::editUnchangedNeedsRemarks()
{
    const QString old = QStringLiteral("[10/06/2024 09:00] CREATED - Title: Rent, Amount: ") + kRupee +
                        QStringLiteral("1500, Category: Others, Date: 10/06/2024, Description: June");
    // The seeded row carries its own log, which the edit must keep and append to.
    insertExpense(db(), {.title = QStringLiteral("Rent"), .amount = 1500, .category = QStringLiteral("Others"),
                         .description = QStringLiteral("June"), .editLog = old});
    ExpenseDialog* d = openEditDialog(QStringLiteral("Rent"));
    QVERIFY(d);
    QCOMPARE(d->title(), QStringLiteral("Edit Expense"));
    QCOMPARE(d->saveButton()->text(), QStringLiteral("Update"));
    QCOMPARE(d->remarksField()->label(), QStringLiteral("Remarks*"));
    // The label shows an asterisk, but the field is not marked required; the need for remarks is
    // enforced only on Save.
    QVERIFY(!d->remarksField()->isRequired());
    // A stored amount of 1500 reads back into the field as "1500.0".
    QCOMPARE(d->amountField()->text(), QStringLiteral("1500.0"));
    QCOMPARE(d->descriptionField()->text(), QStringLiteral("June"));
    QCOMPARE(d->categoryField()->comboBox()->currentText(), QStringLiteral("Others"));
    QCOMPARE(d->expenseDateField()->text(), QStringLiteral("10/06/2024"));

    // Saving an edit with nothing changed and no remarks is refused under the remarks field.
    press(d->saveButton());
    QCOMPARE(d->remarksField()->errorText(), QStringLiteral("Remarks is required when editing expense"));
    admission::type(d->remarksField(), QStringLiteral("fix"));
    QVERIFY(!d->remarksField()->hasError());
    m_shell->clock.set(QDateTime(QDate(2024, 6, 16), QTime(8, 5)));
    press(d->saveButton());

    QVERIFY(!dialog());
    expectMessage(*m_shell->messenger, QStringLiteral("Expense updated successfully"), MessageKind::Success);
    const QVariantMap row = onlyRow();
    QCOMPARE(row.value(QStringLiteral("created_at")).toString(), QStringLiteral("2024-06-10T09:00:00.000"));
    // The update keeps created_at and stamps updated_at with the clock's new time.
    QCOMPARE(row.value(QStringLiteral("updated_at")).toString(), QStringLiteral("2024-06-16T08:05:00.000"));
    QCOMPARE(row.value(QStringLiteral("remarks")).toString(), QStringLiteral("fix"));
    // The edit appends a newline and an EDITED entry, stamped with the save time, which lists the
    // remarks and the amount as the field shows it.
    QCOMPARE(row.value(QStringLiteral("edit_log")).toString(),
             old + QStringLiteral("\n[16/06/2024 08:05] EDITED - Title: Rent, Amount: ") + kRupee +
                 QStringLiteral("1500.0, Category: Others, Date: 10/06/2024, Description: June, Remarks: fix"));
}

void TestExpenseDialog::editOfACategoryNoLongerLoaded()
{
    insertExpense(db(), {.title = QStringLiteral("Ink"), .amount = 80, .category = QStringLiteral("Equipment")});
    ExpenseDialog* d = openEditDialog(QStringLiteral("Ink"));
    QVERIFY(d);
    const qint64 equipment = categoryId(db(), QStringLiteral("Equipment"));
    // The category goes from the store while the dialog is open: it is refilled, the id stays.
    db().execute(QStringLiteral("DELETE FROM expense_categories WHERE id = ?"), {equipment});
    m_shell->services.expenses.loadExpenseCategories();
    // The reload refills the dropdown with the seven remaining categories and shows none chosen,
    // yet the dialog keeps the old id.
    QCOMPARE(d->categoryField()->items().size(), 7);
    QCOMPARE(d->categoryField()->shownIndex(), -1);
    QCOMPARE(d->selectedCategoryId(), std::optional<qint64>(equipment));

    admission::type(d->remarksField(), QStringLiteral("moved"));
    press(d->saveButton());
    QVERIFY(!dialog());
    const QVariantMap row = onlyRow();
    // The saved row keeps the deleted category's id.
    QCOMPARE(row.value(QStringLiteral("category_id")).toLongLong(), equipment);
    // A category id with no loaded name is logged as "Unknown".
    QVERIFY(row.value(QStringLiteral("edit_log")).toString().contains(QStringLiteral(", Category: Unknown, ")));
    // Stored without a log before, the log is the edited entry alone.
    QVERIFY(row.value(QStringLiteral("edit_log")).toString().startsWith(QStringLiteral("[15/06/2024 10:30] EDITED")));
}

void TestExpenseDialog::failedWriteKeepsTheDialogOpen()
{
    // A trigger makes every insert into expenses fail with this error.
    seed::failWith(db(), QStringLiteral("BEFORE INSERT ON expenses"), QStringLiteral("disk is full"));
    ExpenseDialog* d = openAddDialog();
    QVERIFY(d);
    admission::type(d->titleField(), QStringLiteral("Chalk"));
    admission::type(d->amountField(), QStringLiteral("12"));
    chooseCategory(d, QStringLiteral("Supplies"));
    press(d->saveButton());
    expectMessage(*m_shell->messenger, QStringLiteral("Failed to save expense: disk is full"), MessageKind::Failure);
    // A failed write keeps the same dialog, its typed values and a button that is no longer
    // loading.
    QCOMPARE(dialog(), d);
    QVERIFY(!d->saveButton()->isLoading());
    QCOMPARE(d->titleField()->text(), QStringLiteral("Chalk"));
    QCOMPARE(seed::count(db(), QStringLiteral("expenses")), 0);
    // The service's list gains nothing from the failed write.
    QVERIFY(m_shell->services.expenses.expenses().isEmpty());
}

void TestExpenseDialog::keyboard()
{
    ExpenseDialog* d = openAddDialog();
    QVERIFY(d);
    // Esc cancels: nothing is written.
    QTest::keyClick(d->titleField()->lineEdit(), Qt::Key_Escape);
    QVERIFY(!dialog());

    press(m_page->findChild<CustomButton*>(QStringLiteral("addExpenseButton")));
    d = dialog();
    QVERIFY(d);
    admission::type(d->titleField(), QStringLiteral("Bus"));
    admission::type(d->amountField(), QStringLiteral("40"));
    chooseCategory(d, QStringLiteral("Transport"));
    // Enter on the date field opens its picker; Esc closes the picker alone.
    d->expenseDateField()->lineEdit()->setFocus();
    QTest::keyClick(d->expenseDateField()->lineEdit(), Qt::Key_Return);
    auto* picker = openDialog<DatePickerDialog>(*m_shell->dialogs);
    QVERIFY(picker);
    // Escape in the picker closes only the picker; the expense dialog stays.
    QTest::keyClick(picker, Qt::Key_Escape);
    QCOMPARE(dialog(), d);
    // Enter in a one-line field saves.
    d->amountField()->lineEdit()->setFocus();
    QTest::keyClick(d->amountField()->lineEdit(), Qt::Key_Return);
    QVERIFY(!dialog());
    // The only row is the second dialog's, so the cancelled one wrote nothing.
    QCOMPARE(onlyRow().value(QStringLiteral("title")).toString(), QStringLiteral("Bus"));
}

void TestExpenseDialog::unreadCategoriesOfferNoSave_data()
{
    QTest::addColumn<bool>("locked");  // another program's lock, else one unreadable category
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("reason");
    // The error the database reports while another connection holds the lock.
    const QString lock = QStringLiteral("database is locked");
    // The read error for one category row whose created_at cannot be read as a date.
    const QString row = QStringLiteral("Expense category \"Damaged\" cannot be read: Column created_at holds"
                                       " \"not a date\", which is not a date");
    QTest::newRow("adding, under another program's lock") << true << false << lock;
    QTest::newRow("adding, one category unreadable") << false << false << row;
    QTest::newRow("editing, under another program's lock") << true << true << lock;
    QTest::newRow("editing, one category unreadable") << false << true << row;
}

// The categories could not be read as the dialog opened: it says so under its fields, with
// "Try again", long after the bar has gone, and neither its button nor Enter saves. Once the
// fault is gone "Try again" reads them, no field moves as the line goes, and the save stores.
void TestExpenseDialog::unreadCategoriesOfferNoSave()
{
    QFETCH(bool, locked);
    QFETCH(bool, editing);
    QFETCH(QString, reason);
    if (editing)
        insertExpense(db(), {.title = QStringLiteral("Rent"), .amount = 1500, .category = QStringLiteral("Others")});
    m_page = openExpensePage(*m_shell);
    QVERIFY(m_page);
    const WaitClock clock(db());
    std::unique_ptr<HeldLock> lock;
    // Either hold a lock on the database file, or insert a category row with an unreadable
    // created_at.
    if (locked)
        lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    else
        db().execute(QStringLiteral("INSERT INTO expense_categories (name, created_at, updated_at) VALUES"
                                    " ('Damaged', 'not a date', '2024-01-01T08:00:00.000')"));
    ExpenseDialog* d = nullptr;
    if (editing) {
        ExpenseCardMenu* menu = openCardMenu(m_page, QStringLiteral("Rent"));
        QVERIFY(menu);
        chooseAction(menu, menu->editAction());
        // The double parentheses mark the assignment as wanted; QTRY waits until the edit dialog
        // has opened.
        QTRY_VERIFY((d = dialog()));
    } else {
        m_shell->click(m_page->findChild<CustomButton*>(QStringLiteral("addExpenseButton")));
        d = dialog();
    }
    QVERIFY(d);
    // Runs queued work so the dialog's failed category read completes before anything is checked.
    QVERIFY(runQueuedWork(4));
    // Waits until the bar's messages have gone, so the line checked next cannot be mistaken for a
    // bar message.
    QVERIFY(letMessagesPass(*m_shell->messenger));

    StandingFailure* line = d->categoriesFailure();
    QVERIFY(line->isVisibleTo(d));
    QCOMPARE(line->text(), QStringLiteral("Error loading expense categories: ") + reason);
    QVERIFY(line->button()->isVisibleTo(d));
    // While the categories are unread, the save button is disabled.
    QVERIFY(!d->saveButton()->isEnabled());
    d->titleField()->setText(QString());
    admission::type(d->titleField(), QStringLiteral("Chalk"));
    admission::type(d->remarksField(), QStringLiteral("checked"));
    d->amountField()->setText(QStringLiteral("12"));
    // The categories an earlier read brought stand; what is chosen from them is not saved.
    chooseCategory(d, QStringLiteral("Supplies"));
    // Neither a click on Save nor Return in a one-line field writes anything.
    m_shell->click(d->saveButton());
    QTest::keyClick(d->amountField()->lineEdit(), Qt::Key_Return);
    QVERIFY(runQueuedWork());
    QCOMPARE(dialog(), d);
    // The save button never entered its loading state.
    QVERIFY(!d->saveButton()->isLoading());

    if (lock)
        lock->release();
    else
        db().execute(QStringLiteral("DELETE FROM expense_categories WHERE name = 'Damaged'"));
    // Nothing was written before the fault is cleared: the edit case still has just its seeded
    // row, and no "Chalk" exists.
    QCOMPARE(seed::count(db(), QStringLiteral("expenses")), editing ? 1 : 0);
    QCOMPARE(seed::count(db(), QStringLiteral("expenses"), QStringLiteral("title = 'Chalk'")), 0);
    settle();
    // Positions are taken with the failure line still shown, for comparison after it goes.
    const Places before = places(d);
    // Reaches "Try again" with Tab and presses Return, so the keyboard path is what is tested.
    QVERIFY(tabTo(line->button()));
    press(Qt::Key_Return);
    QVERIFY(runQueuedWork(4));
    settle();
    QVERIFY(!line->isVisibleTo(d));
    // The retry reads all eight categories again and keeps "Supplies" as chosen.
    QCOMPARE(d->categoryField()->items().size(), 8);
    QCOMPARE(d->categoryField()->comboBox()->currentText(), QStringLiteral("Supplies"));
    QVERIFY(d->saveButton()->isEnabled());
    // The keyboard, on the line that went, goes to the first field.
    QCOMPARE(QApplication::focusWidget(), d->titleField()->lineEdit());
    // movedControls lists every control whose place changed; an empty list means none moved.
    const QString moves = movedControls(before, places(d));
    QVERIFY2(moves.isEmpty(), qPrintable(moves));

    // With the categories read, Save stores the values typed while the read was failing.
    m_shell->click(d->saveButton());
    QVERIFY(!dialog());
    QCOMPARE(seed::count(db(), QStringLiteral("expenses")), 1);
    const QVariantMap row = onlyRow();
    QCOMPARE(row.value(QStringLiteral("title")).toString(), QStringLiteral("Chalk"));
    QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), 12.0);
    QCOMPARE(row.value(QStringLiteral("category_id")).toLongLong(), categoryId(db(), QStringLiteral("Supplies")));
}

void TestExpenseDialog::fieldsKeepStillWhenMessagesShow_data()
{
    // The window sizes each row is run at.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("how");  // typed into Amount, pasted into it, or the empty form saved
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");  // under Amount
    // Two window sizes times four inputs give eight rows, each named with its size suffix.
    for (const QSize size : {QSize(1200, 800), QSize(800, 600)}) {
        const QString at = QStringLiteral(" at %1x%2").arg(size.width()).arg(size.height());
        // Adds a row whose name ends with the size and puts the size into its first column.
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QString::fromLatin1(name) + at)) << size;
        };
        // A comma in a place that groups no digits is refused with a message of its own.
        row("a comma that groups nothing") << "type" << "1," << "Commas can only group digits, as in 1,00,000";
        row("a paste that is no amount") << "paste" << "12a.345" << "Only digits and a decimal point can be entered";
        row("twelve digits") << "type" << "999999999999" << "Amount cannot exceed 10 digits";
        row("the empty form saved") << "save" << "" << "Amount is required";
    }
}

// Every message has its room under its field from the start, the half-wide Amount's two lines:
// none moves a field or the buttons, and at 1200 x 800 Expense Date stays whole in view.
void TestExpenseDialog::fieldsKeepStillWhenMessagesShow()
{
    QFETCH(QSize, window);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, message);
    // Resizes the window before the dialog opens, so the dialog lays out for that size.
    m_shell->resizeWindow(window.width(), window.height());
    ExpenseDialog* d = openAddDialog();
    QVERIFY(d);
    settle();
    // Only the 1200 x 800 window counts as roomy, so only there must Expense Date show whole.
    const bool roomy = window.height() >= 800;
    // The date field is whole when its visible region covers its full rect, so the scroll area
    // clips none of it.
    const auto dateWhole = [d] {
        const QWidget* date = d->expenseDateField();
        return date->visibleRegion().boundingRect() == date->rect();
    };
    if (roomy)
        QVERIFY(dateWhole());
    const Places before = places(d);

    QLineEdit* amount = d->amountField()->lineEdit();
    amount->setFocus();
    if (how == QLatin1String("type")) {
        QTest::keyClicks(amount, input);
    } else if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
    } else {
        // Saving the empty form shows messages under several fields at once, not only under
        // Amount.
        m_shell->click(d->saveButton());
        QCOMPARE(d->titleField()->errorText(), QStringLiteral("Title is required"));
        QCOMPARE(d->categoryField()->errorText(), QStringLiteral("Category is required"));
    }
    settle();
    QCOMPARE(d->amountField()->errorText(), message);
    QLabel* shownMessage = d->amountField()->errorLabel();
    QVERIFY(shownMessage->isVisible());
    // The whole message shows in the room it had.
    QVERIFY2(shownMessage->height() >= shownMessage->heightForWidth(shownMessage->width()), qPrintable(message));
    const QString moves = movedControls(before, places(d));
    QVERIFY2(moves.isEmpty(), qPrintable(moves));
    if (roomy)
        QVERIFY(dateWhole());
}

// Builds the application object and runs every private slot, with each data row, in order.
QTEST_MAIN(TestExpenseDialog)
#include "tst_expense_dialog.moc"
