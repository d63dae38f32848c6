#include "core/utils/iso_time.h"
#include "modules/expense/widgets/expense_dialog.h"
#include "shared/providers/expense_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "support/academic_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/admission_pages.h"
#include "support/gui/expense_pages.h"
#include "support/gui/widget_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::expense;

namespace {

const QString kRupee = QStringLiteral("\u20B9");
// The fixture's clock: 15 June 2024, 10:30.
const QDateTime kOpened(QDate(2024, 6, 15), QTime(10, 30));

}  // namespace

// The expense dialog: its amount field, its checks, what it writes and the log it keeps.
class TestExpenseDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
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

private:
    DatabaseHelper& db() { return m_shell->data.db(); }
    ExpenseDialog* dialog() { return openDialog<ExpenseDialog>(*m_shell->dialogs); }
    ExpenseDialog* openAddDialog();
    ExpenseDialog* openEditDialog(const QString& title);
    void chooseCategory(ExpenseDialog* d, const QString& name)
    {
        chooseEntry(d->categoryField(), admission::entryIndex(d->categoryField(), name));
    }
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

    const QString valid;
    const QString invalid = QStringLiteral("Please enter a valid amount");
    const QString digitsAndPoint = QStringLiteral("Only digits and a decimal point can be entered");
    const QString twoDecimals = QStringLiteral("Amount cannot have more than 2 decimals");
    const QString twelveCharacters = QStringLiteral("Amount cannot exceed 12 characters");
    QTest::newRow("a typed letter is dropped") << "type" << "12a3" << "123" << "" << valid;
    QTest::newRow("a paste with grouping commas") << "paste" << "1,000" << "1000" << "" << valid;
    QTest::newRow("a paste with Indian grouping") << "paste" << "1,00,000.50" << "100000.50" << "" << valid;
    QTest::newRow("a paste with blanks around") << "paste" << " 250.5 " << "250.5" << "" << valid;
    QTest::newRow("a paste that is no amount is refused") << "paste" << "12a.345" << "" << digitsAndPoint
                                                          << "Amount is required";
    QTest::newRow("a negative paste is refused") << "paste" << "-5" << "" << "Cannot be negative"
                                                 << "Amount is required";
    QTest::newRow("an exponent is refused") << "paste" << "1e309" << "" << digitsAndPoint << "Amount is required";
    QTest::newRow("the largest amount does not fit") << "paste" << "9999999999.99" << "" << twelveCharacters
                                                     << "Amount is required";
    QTest::newRow("typed, the same keys give two decimals") << "type" << "12a.345" << "12.34" << twoDecimals << valid;
    QTest::newRow("a second point is dropped") << "type" << "1.2.3" << "1.23" << "" << valid;
    QTest::newRow("a third decimal is dropped") << "type" << "1.234" << "1.23" << twoDecimals << valid;
    QTest::newRow("a 13th character is refused") << "type" << "1234567890.12" << "1234567890.1" << twelveCharacters
                                                 << valid;
    QTest::newRow("empty") << "type" << "" << "" << "" << "Amount is required";
    QTest::newRow("blanks cannot be typed") << "type" << "   " << "" << "" << "Amount is required";
    QTest::newRow("blanks") << "set" << "   " << "   " << "" << "Amount cannot be blank";
    QTest::newRow("zero") << "type" << "0" << "0" << "" << invalid;
    QTest::newRow("zero with decimals") << "type" << "0.00" << "0.00" << "" << invalid;
    QTest::newRow("two zeros") << "type" << "00" << "00" << "" << invalid;
    QTest::newRow("twelve digits: ten stand") << "type" << "999999999999" << "9999999999"
                                              << "Amount cannot exceed 10 digits" << valid;
    QTest::newRow("twelve digits put in by code") << "set" << "999999999999" << "999999999999" << ""
                                                  << "Amount cannot exceed 10 digits";
    QTest::newRow("infinity is not an amount") << "set" << "inf" << "inf" << "" << invalid;
    QTest::newRow("nor is nan") << "set" << "nan" << "nan" << "" << invalid;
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
    if (how == QLatin1String("type")) {
        QTest::keyClicks(line, input);
    } else if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    } else {
        amount->setText(input);
    }
    QCOMPARE(amount->text(), kept);
    QCOMPARE(line->text(), kept);
    // A refused edit says why at once, until the next change of the text.
    QCOMPARE(amount->errorText(), atOnce);

    // The rest of the form filled in, so only the amount decides.
    admission::type(d->titleField(), QStringLiteral("Chalk"));
    chooseCategory(d, QStringLiteral("Supplies"));
    press(d->saveButton());
    QCOMPARE(amount->errorText(), message);
    if (!message.isEmpty()) {
        QVERIFY(dialog());
        QCOMPARE(seed::count(db(), QStringLiteral("expenses")), 0);
        return;
    }
    QVERIFY(!dialog());
    const QVariantMap row = onlyRow();
    QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), kept.toDouble());
    QVERIFY(row.value(QStringLiteral("edit_log")).toString().contains(QStringLiteral("Amount: ") + kRupee + kept + ","));
}

void TestExpenseDialog::emptyFormShowsEveryMessageThenFollowsChanges()
{
    ExpenseDialog* d = openAddDialog();
    QVERIFY(d);
    QCOMPARE(d->title(), QStringLiteral("Add Expense"));
    QCOMPARE(d->saveButton()->text(), QStringLiteral("Add"));
    QCOMPARE(d->remarksField()->label(), QStringLiteral("Remarks"));
    QVERIFY(!d->selectedCategoryId());

    // Nothing is checked before the first press.
    admission::type(d->descriptionField(), QStringLiteral(" "));
    QVERIFY(!d->descriptionField()->hasError());

    press(d->saveButton());
    QCOMPARE(d->titleField()->errorText(), QStringLiteral("Title is required"));
    QCOMPARE(d->descriptionField()->errorText(), QStringLiteral("Description cannot be blank"));
    QCOMPARE(d->amountField()->errorText(), QStringLiteral("Amount is required"));
    QCOMPARE(d->categoryField()->errorText(), QStringLiteral("Category is required"));
    QVERIFY(!d->remarksField()->hasError());

    // From now on every change checks the form again.
    admission::type(d->titleField(), QStringLiteral(" "));
    QCOMPARE(d->titleField()->errorText(), QStringLiteral("Title cannot be blank"));
    admission::type(d->titleField(), QStringLiteral("Chalk"));
    QVERIFY(!d->titleField()->hasError());
    chooseCategory(d, QStringLiteral("Supplies"));
    QCOMPARE(d->selectedCategoryId(), std::optional<qint64>(categoryId(db(), QStringLiteral("Supplies"))));
    QVERIFY(!d->categoryField()->hasError());
    QCOMPARE(seed::count(db(), QStringLiteral("expenses")), 0);
}

void TestExpenseDialog::addWithOnlyTheRequiredFields()
{
    ExpenseDialog* d = openAddDialog();
    QVERIFY(d);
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
    QCOMPARE(row.value(QStringLiteral("title")).toString(), QStringLiteral("Chalk"));
    QVERIFY(row.value(QStringLiteral("description")).isNull());
    QVERIFY(row.value(QStringLiteral("remarks")).isNull());
    QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), 1500.0);
    QCOMPARE(row.value(QStringLiteral("category_id")).toLongLong(), categoryId(db(), QStringLiteral("Supplies")));
    QCOMPARE(row.value(QStringLiteral("expense_date")).toString(), iso_time::format(kOpened));
    QCOMPARE(row.value(QStringLiteral("created_at")).toString(), iso_time::format(kOpened.addSecs(60)));
    QCOMPARE(row.value(QStringLiteral("updated_at")).toString(), iso_time::format(kOpened.addSecs(60)));
    // The log as stored, byte for byte, the rupee sign included.
    const QString log = QStringLiteral("[15/06/2024 10:31] CREATED - Title: Chalk, Amount: ") + kRupee +
                        QStringLiteral("1500, Category: Supplies, Date: 15/06/2024, Description: N/A");
    QCOMPARE(scalar(db(), QStringLiteral("SELECT hex(edit_log) FROM expenses")).toString(),
             QString::fromLatin1(log.toUtf8().toHex().toUpper()));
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
    QCOMPARE(row.value(QStringLiteral("expense_date")).toString(), QStringLiteral("2024-06-01T00:00:00.000"));
    QVERIFY(row.value(QStringLiteral("edit_log")).toString().endsWith(
        QStringLiteral("Amount: ") + kRupee + QStringLiteral("250.5, Category: Transport, Date: 01/06/2024, Description: N/A")));
}

void TestExpenseDialog::editUnchangedNeedsRemarks()
{
    const QString old = QStringLiteral("[10/06/2024 09:00] CREATED - Title: Rent, Amount: ") + kRupee +
                        QStringLiteral("1500, Category: Others, Date: 10/06/2024, Description: June");
    insertExpense(db(), {.title = QStringLiteral("Rent"), .amount = 1500, .category = QStringLiteral("Others"),
                         .description = QStringLiteral("June"), .editLog = old});
    ExpenseDialog* d = openEditDialog(QStringLiteral("Rent"));
    QVERIFY(d);
    QCOMPARE(d->title(), QStringLiteral("Edit Expense"));
    QCOMPARE(d->saveButton()->text(), QStringLiteral("Update"));
    QCOMPARE(d->remarksField()->label(), QStringLiteral("Remarks*"));
    QVERIFY(!d->remarksField()->isRequired());
    QCOMPARE(d->amountField()->text(), QStringLiteral("1500.0"));
    QCOMPARE(d->descriptionField()->text(), QStringLiteral("June"));
    QCOMPARE(d->categoryField()->comboBox()->currentText(), QStringLiteral("Others"));
    QCOMPARE(d->expenseDateField()->text(), QStringLiteral("10/06/2024"));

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
    QCOMPARE(row.value(QStringLiteral("updated_at")).toString(), QStringLiteral("2024-06-16T08:05:00.000"));
    QCOMPARE(row.value(QStringLiteral("remarks")).toString(), QStringLiteral("fix"));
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
    QCOMPARE(d->categoryField()->items().size(), 7);
    QCOMPARE(d->categoryField()->shownIndex(), -1);
    QCOMPARE(d->selectedCategoryId(), std::optional<qint64>(equipment));

    admission::type(d->remarksField(), QStringLiteral("moved"));
    press(d->saveButton());
    QVERIFY(!dialog());
    const QVariantMap row = onlyRow();
    QCOMPARE(row.value(QStringLiteral("category_id")).toLongLong(), equipment);
    QVERIFY(row.value(QStringLiteral("edit_log")).toString().contains(QStringLiteral(", Category: Unknown, ")));
    // Stored without a log before, the log is the edited entry alone.
    QVERIFY(row.value(QStringLiteral("edit_log")).toString().startsWith(QStringLiteral("[15/06/2024 10:30] EDITED")));
}

void TestExpenseDialog::failedWriteKeepsTheDialogOpen()
{
    seed::failWith(db(), QStringLiteral("BEFORE INSERT ON expenses"), QStringLiteral("disk is full"));
    ExpenseDialog* d = openAddDialog();
    QVERIFY(d);
    admission::type(d->titleField(), QStringLiteral("Chalk"));
    admission::type(d->amountField(), QStringLiteral("12"));
    chooseCategory(d, QStringLiteral("Supplies"));
    press(d->saveButton());
    expectMessage(*m_shell->messenger, QStringLiteral("Failed to save expense: disk is full"), MessageKind::Failure);
    QCOMPARE(dialog(), d);
    QVERIFY(!d->saveButton()->isLoading());
    QCOMPARE(d->titleField()->text(), QStringLiteral("Chalk"));
    QCOMPARE(seed::count(db(), QStringLiteral("expenses")), 0);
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
    QTest::keyClick(picker, Qt::Key_Escape);
    QCOMPARE(dialog(), d);
    // Enter in a one-line field saves.
    d->amountField()->lineEdit()->setFocus();
    QTest::keyClick(d->amountField()->lineEdit(), Qt::Key_Return);
    QVERIFY(!dialog());
    QCOMPARE(onlyRow().value(QStringLiteral("title")).toString(), QStringLiteral("Bus"));
}

QTEST_MAIN(TestExpenseDialog)
#include "tst_expense_dialog.moc"
