/*
 * A Qt Test suite that drives each amount field of the payment, fees master, expense, staff,
 * payroll edit and payroll generation dialogs with key clicks and clipboard pastes. init builds a
 * fresh ShellFixture for each test, seeded with one admitted student owing January tuition and one
 * staff member's March 2025 payroll, and sets the clock to 15 March 2025; cleanup discards it.
 * open() reaches a dialog by the names used in kFields. typingAndPasting checks the text kept and
 * the message shown. The other two tests save through a dialog and read what reached the database.
 */
#include "app/app_context.h"
#include "modules/expense/widgets/expense_dialog.h"
#include "modules/fees/widgets/fees_master_dialog.h"
#include "modules/fees/widgets/payment_dialog.h"
#include "modules/payroll/widgets/payroll_edit_dialog.h"
#include "modules/payroll/widgets/payroll_generation_dialog.h"
#include "modules/payroll/widgets/staff_dialog.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/payroll_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "support/fees_seed.h"
#include "support/gui/admission_pages.h"
#include "support/gui/payment_dialogs.h"
#include "support/gui/shell_fixture.h"
#include "support/payroll_seed.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::admission;

namespace {

// Used both as the key of the seeded tuition amount and as the key of the fees master dialog's
// category tick.
constexpr qint64 kJanuary = 1;

// An amount field of one of the dialogs, and what it takes.
struct AmountField {
    const char* dialog;
    const char* field;  // objectName
    // True for fields that take whole numbers only; it selects which refusal rows
    // typingAndPasting_data adds.
    bool whole;
    // The field's own wording for an eleventh digit, which differs between dialogs.
    const char* tooManyDigits;
};

// Each entry yields its own set of data rows, so a field added here is covered by
// typingAndPasting.
const AmountField kFields[] = {
    {"payment", "paidAmountField", false, "Amount cannot exceed 10 digits"},
    {"payment", "discountField", false, "Amount cannot exceed 10 digits"},
    {"payment", "fineField", false, "Amount cannot exceed 10 digits"},
    {"fees master", "amountField_1", false, "Amount cannot exceed 10 digits"},
    {"expense", "amountField", false, "Amount cannot exceed 10 digits"},
    {"staff", "monthlySalaryField", true, "Salary cannot exceed 10 digits"},
    {"payroll edit", "basicSalaryField", false, "Amount cannot exceed 10 digits"},
    {"payroll edit", "allowancesField", false, "Amount cannot exceed 10 digits"},
    {"payroll edit", "deductionsField", false, "Amount cannot exceed 10 digits"},
    {"payroll generation", "deductionsField", true, "Cannot exceed 10 digits"},
    {"payroll generation", "incentiveField", true, "Cannot exceed 10 digits"},
};

}  // namespace

// Every amount field of every dialog, driven by the keyboard and the clipboard: at most ten
// digits before the point, blanks around a paste dropped, a refusal that says why, and no
// message left under a text it does not describe.
class TestAmountFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Dropping the fixture after each test function and data row makes the next one start on a
    // fresh database.
    void cleanup() { m_shell.reset(); }

    void typingAndPasting_data();
    void typingAndPasting();
    void twelveDigitsNeverReachThePayroll();
    void pointInAWholeNumberBlocksTheSave_data();
    void pointInAWholeNumberBlocksTheSave();

private:
    DialogPanel* open(const QString& dialog);
    CustomTextField* field(DialogPanel* dialog, const QString& name) const
    {
        return dialog->findChild<CustomTextField*>(name);
    }

    std::unique_ptr<ShellFixture> m_shell;
    qint64 m_asha = 0;
};

void TestAmountFields::init()
{
    m_shell = std::make_unique<ShellFixture>([this](DatabaseHelper& db) {
        m_asha = fees_seed::addStudent(db, QStringLiteral("Asha"));
        fees_seed::admit(db, m_asha, fees_seed::kLkg);
        fees_seed::assign(db, fees_seed::addMaster(db, QStringLiteral("Tuition"), {{kJanuary, 5000.0}}), fees_seed::kLkg);
        const qint64 staff = seed::staff(db, QStringLiteral("STF001"), QStringLiteral("Ravi"));
        seed::payroll(db, staff, 3, 2025);
    });
    m_shell->clock.set(QDateTime(QDate(2025, 3, 15), QTime(11, 0)));
    // loadStaff fills the list that open() takes first() from for the payroll generation dialog.
    m_shell->services.payroll.loadStaff();
}

DialogPanel* TestAmountFields::open(const QString& dialog)
{
    AppContext& context = m_shell->context;
    // Any name not matched falls through to the payroll generation dialog.
    if (dialog == QLatin1String("payment"))
        return openPaymentDialog(context, m_asha);
    if (dialog == QLatin1String("fees master")) {
        // The dialog lists the categories the fee masters page has loaded.
        context.fees.refreshFeesData();
        FeesMasterDialog* master = FeesMasterDialog::open(context, std::nullopt);
        // On a timeout, open() returns null, so the caller's QVERIFY fails instead of
        // dereferencing a missing tick.
        if (!QTest::qWaitFor([master] { return master->categoryCheck(kJanuary) != nullptr; }))
            return nullptr;
        // A category's amount takes typing once the category is ticked.
        QCheckBox* tick = master->categoryCheck(kJanuary);
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
        return master;
    }
    if (dialog == QLatin1String("expense"))
        return ExpenseDialog::open(context, std::nullopt);
    if (dialog == QLatin1String("staff"))
        return StaffDialog::open(context, std::nullopt);
    if (dialog == QLatin1String("payroll edit")) {
        const Result<Rows> rows = context.payroll.readPayrollWithStaffDetails(3, 2025);
        // The payroll edit dialog opens on the first March 2025 row; it returns null when the read
        // fails or finds no row.
        return rows && !rows->isEmpty() ? PayrollEditDialog::open(context, rows->first(), {}) : nullptr;
    }
    return PayrollGenerationDialog::open(context, context.payroll.staffMembers().first());
}

void TestAmountFields::typingAndPasting_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("steps");  // "type:<keys>", "paste:<text>", "retype:<keys>" (over the whole text)
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("message");  // under the field afterwards; empty for none

    for (const AmountField& amount : kFields) {
        const QString name = QStringLiteral("%1 %2: ").arg(QLatin1String(amount.dialog), QLatin1String(amount.field));
        const QString dialog = QString::fromLatin1(amount.dialog);
        const QString field = QString::fromLatin1(amount.field);
        const QString tooManyDigits = QString::fromLatin1(amount.tooManyDigits);
        // Names each data row "dialog field: what" and fills the dialog and field columns, leaving
        // steps, kept text and message to the caller.
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(name + QLatin1String(what))) << dialog << field;
        };
        // The ten-digit limit keeps "1234567890" and drops the last two digits, with the field's
        // own message.
        row("twelve digits typed") << QStringList{"type:123456789012"} << "1234567890" << tooManyDigits;
        row("a minus typed") << QStringList{"type:-"} << "" << "Cannot be negative";
        row("a minus typed after digits") << QStringList{"type:25-"} << "25" << "Cannot be negative";
        if (amount.whole) {
            // Blanks around a paste are trimmed, not refused, so the digits are kept and no
            // message shows.
            row("a paste with blanks around") << QStringList{"paste: 2500 "} << "2500" << "";
            // The paste holds two points, so it is refused whole and the field stays empty.
            row("a refused paste says why") << QStringList{"paste:25.000.50"} << ""
                                            << "Only one decimal point can be entered";
        } else {
            row("a paste with blanks around") << QStringList{"paste: 250.5 "} << "250.5" << "";
            // "9999999999.99" is 13 characters, one over the limit, so the whole paste is refused.
            row("a refused paste says why") << QStringList{"paste:9999999999.99"} << ""
                                            << "Amount cannot exceed 12 characters";
            // The third decimal is refused and the two before it stay.
            row("a third decimal says why") << QStringList{"type:1000.005"} << "1000.00"
                                            << "Amount cannot have more than 2 decimals";
        }
        row("a letter says why") << QStringList{"paste:12a4"} << ""
                                 << (amount.whole ? "Only digits can be entered"
                                                  : "Only digits and a decimal point can be entered");
        // Retyping a valid value over the text must remove the earlier too-many-digits message.
        row("the correction clears the message") << QStringList{"type:123456789012", "retype:500"} << "500" << "";
        // The refused paste leaves the field empty; the next valid key replaces its message.
        row("a refused paste, then a key") << QStringList{"paste:-1,000", "type:7"} << "7" << "";
        // The refused minus leaves "950" selected, so the 5 replaces it.
        row("a refused key keeps the selection") << QStringList{"type:950", "retype:-5"} << "5" << "";
        // A refused minus alone keeps "950", still selected, and says why.
        row("a refused key over the selection says why") << QStringList{"type:950", "retype:-"} << "950"
                                                         << "Cannot be negative";
    }
}

void TestAmountFields::typingAndPasting()
{
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QStringList, steps);
    QFETCH(QString, kept);
    QFETCH(QString, message);

    DialogPanel* shown = open(dialog);
    QVERIFY(shown);
    CustomTextField* amount = this->field(shown, field);
    QVERIFY(amount);
    QVERIFY(amount->isEnabled());
    QLineEdit* editor = amount->lineEdit();
    editor->setFocus();
    // Select all and Delete empty the field, so each row starts from nothing whatever the dialog
    // filled in.
    QTest::keySequence(editor, QKeySequence::SelectAll);
    QTest::keyClick(editor, Qt::Key_Delete);
    for (const QString& step : std::as_const(steps)) {
        // section() with only a start index keeps everything after the first colon, blanks
        // included, so " 250.5 " reaches the clipboard as written.
        const QString input = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("paste:"))) {
            // The text goes through the clipboard and the Paste key, so the field's own paste
            // handling runs.
            QGuiApplication::clipboard()->setText(input);
            QTest::keySequence(editor, QKeySequence::Paste);
            continue;
        }
        // retype selects the whole text first, so its keys replace it.
        if (step.startsWith(QLatin1String("retype:")))
            QTest::keySequence(editor, QKeySequence::SelectAll);
        QTest::keyClicks(editor, input);
    }

    // Both the field's text and its line edit's text are compared, so the two must agree. The
    // message label must be visible exactly when a message is expected.
    QCOMPARE(amount->text(), kept);
    QCOMPARE(editor->text(), kept);
    QCOMPARE(amount->errorText(), message);
    QCOMPARE(amount->errorLabel()->isVisible(), !message.isEmpty());
}

// Twelve digits typed into the payroll edit dialog once stored 123456789012 as the basic salary.
void TestAmountFields::twelveDigitsNeverReachThePayroll()
{
    auto* dialog = qobject_cast<PayrollEditDialog*>(open(QStringLiteral("payroll edit")));
    QVERIFY(dialog);
    CustomTextField* basic = field(dialog, QStringLiteral("basicSalaryField"));
    QLineEdit* editor = basic->lineEdit();
    editor->setFocus();
    QTest::keySequence(editor, QKeySequence::SelectAll);
    QTest::keyClicks(editor, QStringLiteral("123456789012"));
    // The cap holds before the save: only ten digits are in the field when Update is clicked.
    QCOMPARE(basic->text(), QStringLiteral("1234567890"));
    QTest::mouseClick(dialog->updateButton(), Qt::LeftButton);
    // The dialog closing is taken as the sign that the update went through.
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(scalar(m_shell->data.db(), QStringLiteral("SELECT basic_salary FROM payroll")).toDouble(), 1234567890.0);
}

void TestAmountFields::pointInAWholeNumberBlocksTheSave_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // "25000.50" less 3 backspaces leaves "25000"; "1.5" less 2 leaves "1".
    QTest::addColumn<int>("backspaces");  // to the whole number meant
    QTest::addColumn<QString>("stored");  // SQL reading what the save wrote
    QTest::addColumn<double>("value");

    // Every whole-number field: the staff dialog's salary and the generation dialog's amounts and days.
    QTest::newRow("monthly salary") << "staff" << "monthlySalaryField" << "25000.50" << 3
                                    << "SELECT monthly_salary FROM staff WHERE name = 'Asha Rao'" << 25000.0;
    QTest::newRow("deductions") << "payroll generation" << "deductionsField" << "100.50" << 3
                                << "SELECT deductions FROM payroll" << 100.0;
    QTest::newRow("incentive") << "payroll generation" << "incentiveField" << "250.75" << 3
                               << "SELECT allowances FROM payroll" << 250.0;
    QTest::newRow("absent days") << "payroll generation" << "absentDaysField" << "1.5" << 2
                                 << "SELECT deductions FROM payroll" << 1000.0;
    QTest::newRow("present days") << "payroll generation" << "presentDaysField" << "29.5" << 2
                                  << "SELECT net_salary FROM payroll" << 30000.0;
}

// "25000.50" typed into a whole-number field once became 2500050 (the point refused, the paise
// joined to the rupees) and was stored. The point now stays with its message, the save is
// refused until it is corrected, and the corrected number is what is stored.
void TestAmountFields::pointInAWholeNumberBlocksTheSave()
{
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, stored);
    QFETCH(double, value);

    // The generation dialog opens on March 2025, whose payroll the fixture holds.
    m_shell->data.db().execute(QStringLiteral("DELETE FROM payroll"));
    DialogPanel* shown = open(dialog);
    QVERIFY(shown);
    QAbstractButton* save = nullptr;
    if (auto* staff = qobject_cast<StaffDialog*>(shown)) {
        // The staff id is filled some time after the dialog opens, so the test waits for it before
        // typing.
        QTRY_VERIFY(!staff->staffIdField()->text().isEmpty());
        // A name and position are filled so that the point in the number is the only thing that
        // can block the save.
        type(staff->nameField(), QStringLiteral("Asha Rao"));
        type(staff->positionField(), QStringLiteral("Teacher"));
        save = staff->confirmButton();
    } else {
        // Only the staff and payroll generation dialogs have rows here, so anything else is the
        // generation dialog.
        save = qobject_cast<PayrollGenerationDialog*>(shown)->generateButton();
    }
    CustomTextField* number = this->field(shown, field);
    QVERIFY(number);
    clear(number);
    type(number, typed);
    const QString whole = QStringLiteral("Only whole numbers can be entered");
    // The point is kept in the text rather than dropped, both in the field and in its line edit.
    QCOMPARE(number->text(), typed);
    QCOMPARE(number->lineEdit()->text(), typed);
    QCOMPARE(number->errorText(), whole);

    const auto saved = [&] { return m_shell->data.db().rawQuery(stored); };
    m_shell->click(save);
    // The dialog still on top shows the save was refused, and the query finds no row.
    QCOMPARE(m_shell->dialogs->currentDialog(), shown);
    QCOMPARE(number->errorText(), whole);
    QVERIFY(saved().isEmpty());
    // Enter saves too, and is refused the same way.
    QTest::keyClick(number->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_shell->dialogs->currentDialog(), shown);
    QVERIFY(saved().isEmpty());

    // The cursor goes to the end without selecting, so each backspace removes one character from
    // the end. The message must stay while any of the point or its decimals remain.
    number->lineEdit()->end(false);
    for (int i = 0; i < backspaces; ++i) {
        QCOMPARE(number->errorText(), whole);
        QTest::keyClick(number->lineEdit(), Qt::Key_Backspace);
    }
    // Once the point and decimals are gone, the text is the whole number typed before the point
    // and the message is gone.
    QCOMPARE(number->text(), typed.section(QLatin1Char('.'), 0, 0));
    QCOMPARE(number->errorText(), QString());
    m_shell->click(save);
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    const Rows rows = saved();
    QCOMPARE(rows.size(), 1);
    // The save must write exactly one row, whose first column holds the corrected number.
    QCOMPARE(rows.first().first().toDouble(), value);
}

QTEST_MAIN(TestAmountFields)
#include "tst_amount_fields.moc"
