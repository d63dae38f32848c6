/*
 * Tests the payroll generation dialog inside a shell fixture whose clock `init` fixes at 15 March
 * 2025, 11:00, so the month and year choices can be predicted. Each test calls `open`, which seeds
 * one staff member with a given monthly salary, reloads the payroll provider's staff and opens the
 * dialog on the first member. The tests then drive the fields with keystrokes, pastes and clicks.
 * They read the result back from the fields, the messenger and the `payroll` table, so it is
 * checked what the dialog shows as well as what reaches the store.
 */
#include "modules/payroll/widgets/payroll_generation_dialog.h"

#include "shared/providers/payroll_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "support/academic_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/admission_pages.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/payroll_seed.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::admission;

// The payroll generation dialog: its month and year choices, the live total, its checks and
// what it hands the store.
class TestPayrollGenerationDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so each one starts with a
    // new shell, an empty database and the March clock.
    void init();
    // Dropping the shell discards the dialog host and the data, so nothing seeded or left open
    // carries into the next row.
    void cleanup() { m_shell.reset(); }

    void choicesOnTheFifteenthOfMarch();
    void choicesBeforeTheFirstYear();
    void total_data();
    void total();
    void generatesWhatTheStoreIsGiven();
    void validation_data();
    void validation();
    void heightStaysWhenTheMessagesComeAndGo();
    void storeRefusals_data();
    void storeRefusals();
    void closingStoresNothing_data();
    void closingStoresNothing();
    void opensOnItsFirstChoice();
    void tabFollowsTheFields();
    void pastesStandWholeOrNot_data();
    void pastesStandWholeOrNot();
    void totalIsGreenAndReadable();

private:
    // Seeds the member as "STF004" and records its id in `m_staffId`. It then relies on
    // `staffMembers().first()` being that member, which holds only while one staff row exists;
    // `tabFollowsTheFields` deletes the staff between its rounds for this reason.
    PayrollGenerationDialog* open(double salary);
    // Picks the entry whose text matches, by index, the way the dropdown's own choice path would,
    // rather than setting the combo box text directly.
    void choose(CustomDropdown* dropdown, const QString& text) { chooseEntry(dropdown, entryIndex(dropdown, text)); }
    // Clearing and then typing sends the text through the field's key filter as a user would, so
    // refused characters are dropped here just as they would be on screen.
    void setField(CustomTextField* field, const QString& text)
    {
        clear(field);
        type(field, text);
    }
    // Takes the newest queued message. When nothing is queued, it falls back to the one showing
    // now; if none shows, the text is empty, which the failure checks use to prove that no bar
    // message appeared.
    Message lastMessage() const
    {
        const QList<Message> waiting = m_shell->messenger->queued();
        return waiting.isEmpty() ? Message{m_shell->messenger->currentText(), m_shell->messenger->currentKind(), 0}
                                 : waiting.last();
    }
    DatabaseHelper& db() { return m_shell->data.db(); }
    // Counts every payroll row, not only the seeded member's, so any stray insert shows up as a
    // changed count.
    qint64 payrollCount() { return scalar(db(), "SELECT COUNT(*) FROM payroll").toLongLong(); }

    std::unique_ptr<ShellFixture> m_shell;
    // Id of the member seeded by the latest `open`; it stays 0 until `open` runs.
    qint64 m_staffId = 0;
};

void TestPayrollGenerationDialog::init()
{
    m_shell = std::make_unique<ShellFixture>();
    m_shell->clock.set(QDateTime(QDate(2025, 3, 15), QTime(11, 0)));
}

PayrollGenerationDialog* TestPayrollGenerationDialog::open(double salary)
{
    m_staffId = seed::staff(db(), "STF004", "Asha Rao", {{"monthly_salary", salary}});
    m_shell->services.payroll.loadStaff();
    return PayrollGenerationDialog::open(m_shell->context, m_shell->services.payroll.staffMembers().first());
}

void TestPayrollGenerationDialog::choicesOnTheFifteenthOfMarch()
{
    PayrollGenerationDialog* dialog = open(30000);
    // On 15 March the months stop at the clock's month, so only January to March are offered, and
    // March is chosen.
    QCOMPARE(entryTexts(dialog->monthField()), (QStringList{"January", "February", "March"}));
    QCOMPARE(dialog->monthField()->comboBox()->currentText(), QStringLiteral("March"));
    // Years are offered newest first, from the clock's year back to 2024.
    QCOMPARE(entryTexts(dialog->yearField()), (QStringList{"2025", "2024"}));
    QCOMPARE(dialog->yearField()->comboBox()->currentText(), QStringLiteral("2025"));
    QCOMPARE(dialog->basicSalaryField()->text(), QStringLiteral("\u20B9" "30,000"));
    QCOMPARE(dialog->findChild<QLabel*>("staffCodeAndPosition")->text(), QStringLiteral("STF004 - Teacher"));

    // A past year offers all twelve months; choosing December there and then returning to 2025
    // must not keep a month that 2025 does not offer.
    choose(dialog->yearField(), "2024");
    QCOMPARE(entryTexts(dialog->monthField()).size(), 12);
    choose(dialog->monthField(), "December");
    choose(dialog->yearField(), "2025");
    // The month falls back to March, the last one offered, and its value is the month number 3.
    QCOMPARE(entryTexts(dialog->monthField()), (QStringList{"January", "February", "March"}));
    QCOMPARE(dialog->monthField()->comboBox()->currentText(), QStringLiteral("March"));
    QCOMPARE(dialog->monthField()->value().toInt(), 3);
}

void TestPayrollGenerationDialog::choicesBeforeTheFirstYear()
{
    // With the clock in June 2023, the list holds only 2023 and six months, and the defaults are
    // June 2023.
    m_shell->clock.set(QDateTime(QDate(2023, 6, 10), QTime(9, 0)));
    PayrollGenerationDialog* dialog = open(30000);
    // The year of the clock is always offered, even before 2024.
    QCOMPARE(entryTexts(dialog->yearField()), QStringList{"2023"});
    QCOMPARE(dialog->yearField()->comboBox()->currentText(), QStringLiteral("2023"));
    QCOMPARE(entryTexts(dialog->monthField()).size(), 6);
    QCOMPARE(dialog->monthField()->comboBox()->currentText(), QStringLiteral("June"));
    // Generating straight away with the opening values must store a row for the defaults, that is
    // 6/2023.
    m_shell->click(dialog->generateButton());
    QCOMPARE(payrollCount(), 1);
    QCOMPARE(scalar(db(), "SELECT month || '/' || year FROM payroll").toString(), QStringLiteral("6/2023"));
}

void TestPayrollGenerationDialog::total_data()
{
    QTest::addColumn<double>("salary");
    QTest::addColumn<QString>("deductions");
    QTest::addColumn<QString>("absent");
    QTest::addColumn<QString>("incentive");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("total");

    // In these rows the total works as salary minus deductions, minus absent days times salary/30,
    // plus incentive. For example, 30000 − 500 − 2×1000 + 1000 = 28,500.00.
    QTest::newRow("as it opens") << 25000.0 << "0" << "0" << "0" << "30" << "25,000.00";
    QTest::newRow("deductions, leave and incentive") << 30000.0 << "500" << "2" << "1000" << "30" << "28,500.00";
    // A day's leave on 25000 is 25000/30 = 833.33, leaving 24,166.67.
    QTest::newRow("one day's leave") << 25000.0 << "0" << "1" << "0" << "30" << "24,166.67";
    QTest::newRow("empty fields count as 0") << 25000.0 << "" << "" << "" << "" << "25,000.00";
    QTest::newRow("present days change nothing") << 25000.0 << "0" << "0" << "0" << "12" << "25,000.00";
    // 10000 − 10000 − 10000/30 = −333.33, so the total may go below zero.
    QTest::newRow("below zero keeps its minus") << 10000.0 << "10000" << "1" << "0" << "30" << "-333.33";
    QTest::newRow("nothing left shows no integer part") << 3000.0 << "3000" << "0" << "0" << "30" << ".00";
    // 3000.5 − 3000 leaves 0.50, shown with no integer part, as ".50".
    QTest::newRow("half a rupee") << 3000.5 << "3000" << "0" << "0" << "30" << ".50";
    // Indian grouping puts commas after the thousands and then every two digits, as in
    // 1,25,000.00.
    QTest::newRow("lakhs grouped") << 125000.0 << "0" << "0" << "0" << "30" << "1,25,000.00";
}

void TestPayrollGenerationDialog::total()
{
    QFETCH(double, salary);
    QFETCH(QString, deductions);
    QFETCH(QString, absent);
    QFETCH(QString, incentive);
    QFETCH(QString, present);
    QFETCH(QString, total);

    PayrollGenerationDialog* dialog = open(salary);
    // Every field is replaced, including with empty text, so the "empty fields count as 0" row
    // checks that empty fields are read as zero.
    setField(dialog->deductionsField(), deductions);
    setField(dialog->absentDaysField(), absent);
    setField(dialog->incentiveField(), incentive);
    setField(dialog->presentDaysField(), present);
    QCOMPARE(dialog->totalField()->text(), total);
}

void TestPayrollGenerationDialog::generatesWhatTheStoreIsGiven()
{
    PayrollGenerationDialog* dialog = open(30000);
    // A success closes and deletes the dialog; the guarded pointer turns null at that point, which
    // `QTRY_VERIFY` waits for.
    QPointer<PayrollGenerationDialog> watched(dialog);
    setField(dialog->deductionsField(), "500");
    setField(dialog->absentDaysField(), "2");
    setField(dialog->incentiveField(), "1000");
    choose(dialog->monthField(), "February");
    m_shell->click(dialog->generateButton());

    QTRY_VERIFY(watched.isNull());
    QCOMPARE(lastMessage().text, QStringLiteral("Payroll generated successfully"));
    QCOMPARE(lastMessage().kind, MessageKind::Success);
    const Rows rows = db().rawQuery("SELECT * FROM payroll");
    QCOMPARE(rows.size(), 1);
    const Row& row = rows.first();
    QCOMPARE(row.value("staff_id").toLongLong(), m_staffId);
    QCOMPARE(row.value("month").toInt(), 2);
    QCOMPARE(row.value("year").toInt(), 2025);
    // The store is sent the raw inputs folded together. Allowances receive the incentive (1000).
    // Deductions receive 500 plus 2 days × 30000/30 = 2500. The net is 30000 + 1000 − 2500 =
    // 28500.
    QCOMPARE(row.value("basic_salary").toDouble(), 30000.0);
    QCOMPARE(row.value("allowances").toDouble(), 1000.0);
    QCOMPARE(row.value("deductions").toDouble(), 2500.0);
    QCOMPARE(row.value("net_salary").toDouble(), 28500.0);
    QCOMPARE(row.value("status").toString(), QStringLiteral("pending"));
}

void TestPayrollGenerationDialog::validation_data()
{
    QTest::addColumn<double>("salary");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");  // empty: generated

    QTest::newRow("deductions emptied") << 30000.0 << "deductionsField" << "" << "Required";
    QTest::newRow("incentive emptied") << 30000.0 << "incentiveField" << "" << "Required";
    QTest::newRow("incentive above the salary") << 30000.0 << "incentiveField" << "30001"
                                                << "Cannot exceed monthly salary";
    // Deductions equal to the salary pass, so the limit only refuses amounts above it.
    QTest::newRow("deductions equal to the salary") << 30000.0 << "deductionsField" << "30000" << "";
    // With a salary of 25000.5, 25000 passes and 25001 is refused, since typed amounts are whole
    // rupees.
    QTest::newRow("a salary with a fraction: up to its whole rupees")
        << 25000.5 << "deductionsField" << "25000" << "";
    QTest::newRow("a salary with a fraction: one more") << 25000.5 << "deductionsField" << "25001"
                                                        << "Cannot exceed monthly salary";
    // Ten digits stand, the rest is refused as it is typed.
    QTest::newRow("a number longer than ten digits") << 30000.0 << "deductionsField" << "99999999999999999999"
                                                     << "Cannot exceed monthly salary";
    // Empty day fields pass, while an empty amount is "Required".
    QTest::newRow("absent days emptied") << 30000.0 << "absentDaysField" << "" << "";
    QTest::newRow("thirty absent days") << 30000.0 << "absentDaysField" << "30" << "";
    QTest::newRow("thirty-one absent days") << 30000.0 << "absentDaysField" << "31" << "Cannot exceed 30 days";
    QTest::newRow("present days emptied") << 30000.0 << "presentDaysField" << "" << "";
    QTest::newRow("thirty-one present days") << 30000.0 << "presentDaysField" << "31" << "";
    QTest::newRow("thirty-two present days") << 30000.0 << "presentDaysField" << "32" << "Cannot exceed 31 days";
    // The key filter drops the minus sign, so "5" stands and passes with no message.
    QTest::newRow("signs cannot be typed") << 30000.0 << "deductionsField" << "-5" << "";
    const QString whole = QStringLiteral("Only whole numbers can be entered");
    QTest::newRow("deductions with paise") << 30000.0 << "deductionsField" << "500.50" << whole;
    QTest::newRow("incentive with paise") << 30000.0 << "incentiveField" << "100.5" << whole;
    QTest::newRow("half an absent day") << 30000.0 << "absentDaysField" << "1.5" << whole;
    QTest::newRow("present days with a point") << 30000.0 << "presentDaysField" << "30." << whole;
}

void TestPayrollGenerationDialog::validation()
{
    QFETCH(double, salary);
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(QString, error);

    PayrollGenerationDialog* dialog = open(salary);
    auto* target = dialog->findChild<CustomTextField*>(fieldName);
    QVERIFY(target);
    setField(target, text);
    // Checked only when "Generate" is pressed; only a refused key and a point speak at once.
    if (target->text() == text && !text.contains(QLatin1Char('.')))
        QVERIFY(target->errorText().isEmpty());
    // Return in the field presses "Generate", which runs every check at once.
    QTest::keyClick(target->lineEdit(), Qt::Key_Return);
    QCOMPARE(target->errorText(), error);
    QCOMPARE(payrollCount(), error.isEmpty() ? 1 : 0);
    if (!error.isEmpty()) {
        // On a refused save the dialog stays open and no bar message appears; the reason shows
        // only under the field.
        QCOMPARE(m_shell->dialogs->currentDialog(), dialog);
        QVERIFY(lastMessage().text.isEmpty());
    }
}

// Messages under fields have their room from the opening: the dialog keeps its place and height
// when they come and when they are corrected away, and its buttons stay where they were.
void TestPayrollGenerationDialog::heightStaysWhenTheMessagesComeAndGo()
{
    PayrollGenerationDialog* dialog = open(30000);
    // Flushes pending layout requests and then the event queue, so the geometry read next reflects
    // the latest messages.
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    };
    settle();
    const QRect opened = dialog->geometry();
    setField(dialog->deductionsField(), QString());
    setField(dialog->incentiveField(), QString());
    // Both amounts are emptied before the save, so two messages appear together.
    QTest::keyClick(dialog->incentiveField()->lineEdit(), Qt::Key_Return);
    QCOMPARE(dialog->deductionsField()->errorText(), QStringLiteral("Required"));
    QCOMPARE(dialog->incentiveField()->errorText(), QStringLiteral("Required"));
    settle();
    QCOMPARE(dialog->geometry(), opened);

    setField(dialog->deductionsField(), QStringLiteral("0"));
    setField(dialog->incentiveField(), QStringLiteral("0"));
    QVERIFY(dialog->deductionsField()->errorText().isEmpty() && dialog->incentiveField()->errorText().isEmpty());
    // After the messages are corrected away, the layout may settle over later events, so the
    // geometry is polled until it matches the opening.
    QTRY_COMPARE(dialog->geometry(), opened);
    QCOMPARE(payrollCount(), 0);
}

void TestPayrollGenerationDialog::storeRefusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("deductions and leave above the salary")
        << "leave" << "Total deductions (\u20B9" "10333.33) cannot exceed total salary (\u20B9" "10000.00)";
    QTest::newRow("already generated") << "twice" << "Already Generated";
    QTest::newRow("a failing write") << "failing" << "Error generating payroll: payroll is closed";
}

void TestPayrollGenerationDialog::storeRefusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);

    PayrollGenerationDialog* dialog = open(10000);
    if (setup == QLatin1String("leave")) {
        setField(dialog->deductionsField(), "10000");
        setField(dialog->absentDaysField(), "1");
    } else if (setup == QLatin1String("twice")) {
        // The seeded row is for March 2025, the dialog's default choice, so the save collides with
        // it.
        seed::payroll(db(), m_staffId, 3, 2025);
    } else {
        // Makes inserts into `payroll` fail with "payroll is closed". The warning this produces is
        // declared as expected so it does not fail the test.
        seed::failWith(db(), "BEFORE INSERT ON payroll", "payroll is closed");
        QTest::ignoreMessage(QtWarningMsg, "Error generating individual payroll: payroll is closed");
    }
    // Counted after setup, because the "twice" row seeds a row of its own.
    const qint64 before = payrollCount();
    m_shell->click(dialog->generateButton());
    QCOMPARE(lastMessage().text, message);
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QCOMPARE(m_shell->dialogs->currentDialog(), dialog);
    QCOMPARE(payrollCount(), before);
    // The inputs stay, and the button is ready for another try.
    QVERIFY(!dialog->isGenerating());
    QCOMPARE(dialog->generateButton()->text(), QStringLiteral("Generate"));
    // The button has its action back, so a second press would try again.
    QVERIFY(dialog->generateButton()->hasAction());
}

void TestPayrollGenerationDialog::closingStoresNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("the cross") << "cross";
    QTest::newRow("a click outside") << "scrim";
    QTest::newRow("Escape") << "escape";
}

void TestPayrollGenerationDialog::closingStoresNothing()
{
    QFETCH(QString, how);
    PayrollGenerationDialog* dialog = open(30000);
    setField(dialog->deductionsField(), "100");
    // Each way of closing is driven on the same dialog after an edit, so none of them saves what
    // was typed.
    dismissDialog(*m_shell->dialogs, how, dialog->cancelButton(), dialog->closeIcon(), dialog->deductionsField()->lineEdit());
    // Closing may finish over later events, so this waits until the host has no current dialog.
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(payrollCount(), 0);
    QVERIFY(lastMessage().text.isEmpty());
}

// Not on the close cross or the invisible frame of the scrolling body: Enter there did nothing.
void TestPayrollGenerationDialog::opensOnItsFirstChoice()
{
    PayrollGenerationDialog* dialog = open(30000);
    // Focus may arrive after the dialog opens, so this waits for a focus widget before checking
    // where it landed.
    QTRY_VERIFY(QApplication::focusWidget());
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(dialog->isAncestorOf(focused));
    QVERIFY(focused != dialog->closeIcon());
    QVERIFY(!qobject_cast<QScrollArea*>(focused));
    QVERIFY(qobject_cast<QComboBox*>(focused) || qobject_cast<QLineEdit*>(focused));
}

// Tab goes down the fields as they stand, the row under the scrolling part ("Incentive") last,
// then to the buttons, at either window size.
void TestPayrollGenerationDialog::tabFollowsTheFields()
{
    for (const QSize size : {QSize(1200, 800), QSize(800, 600)}) {
        m_shell->resizeWindow(size.width(), size.height());
        PayrollGenerationDialog* dialog = open(30000);
        QTRY_VERIFY(QApplication::focusWidget());
        const QList<QWidget*> expected{dialog->yearField()->focusProxy(),      dialog->deductionsField()->lineEdit(),
                                       dialog->absentDaysField()->lineEdit(),  dialog->presentDaysField()->lineEdit(),
                                       dialog->incentiveField()->lineEdit(),   dialog->cancelButton(),
                                       dialog->generateButton(),               dialog->monthField()->focusProxy()};
        // Focus starts on the month choice; the list ends on it again, so Tab wraps from
        // "Generate" back to the top.
        QCOMPARE(QApplication::focusWidget(), dialog->monthField()->focusProxy());
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        m_shell->dialogs->close(dialog);
        QTRY_VERIFY(!m_shell->dialogs->currentDialog());
        // Removes the seeded member so the next round's `open` finds only its own member first.
        db().execute(QStringLiteral("DELETE FROM staff"));
    }
}

void TestPayrollGenerationDialog::pastesStandWholeOrNot_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    // An empty value means the paste stands with no message.
    QTest::addColumn<QString>("message");  // shown at once, before "Generate"
    QTest::addColumn<QString>("total");

    // The grouping comma is removed, leaving 1000, and the total becomes 30000 − 1000 = 29,000.00.
    QTest::newRow("grouping commas") << "1,000" << "1000" << "" << "29,000.00";
    // A refused paste leaves the field at its opening "0" and shows its reason at once, so the
    // total stays 30,000.00.
    QTest::newRow("negative") << "-5" << "0" << "Cannot be negative" << "30,000.00";
    QTest::newRow("exponent") << "1e309" << "0" << "Only digits can be entered" << "30,000.00";
    QTest::newRow("a letter inside") << "12a4" << "0" << "Only digits can be entered" << "30,000.00";
    // Kept, so what was meant can be corrected; until then it counts as no number.
    QTest::newRow("a point") << "12.5" << "12.5" << "Only whole numbers can be entered" << "30,000.00";
    QTest::newRow("a second point") << "12.5.0" << "0" << "Only one decimal point can be entered" << "30,000.00";
    QTest::newRow("blanks around") << " 1000 " << "1000" << "" << "29,000.00";
}

void TestPayrollGenerationDialog::pastesStandWholeOrNot()
{
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, message);
    QFETCH(QString, total);

    PayrollGenerationDialog* dialog = open(30000);
    QLineEdit* editor = dialog->deductionsField()->lineEdit();
    // Selecting everything first makes the paste replace the opening "0" rather than add to it.
    editor->setFocus();
    editor->selectAll();
    QApplication::clipboard()->setText(pasted);
    QTest::keySequence(editor, QKeySequence::Paste);
    // Checked on both the field and its editor, so what the dialog reads matches what the user
    // sees.
    QCOMPARE(dialog->deductionsField()->text(), kept);
    QCOMPARE(editor->text(), kept);
    QCOMPARE(dialog->deductionsField()->errorText(), message);
    QCOMPARE(dialog->totalField()->text(), total);
}

// "Total Amount": a green calculator icon, and the total in dark text on the field's face.
void TestPayrollGenerationDialog::totalIsGreenAndReadable()
{
    PayrollGenerationDialog* dialog = open(30000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QLineEdit* editor = dialog->totalField()->lineEdit();
    // The total can't be edited; the check below is about readability while the field is disabled.
    QVERIFY(!editor->isEnabled());
    // Renders the editor to an image so that colours are read as painted, not from a style sheet.
    const QImage face = editor->grab().toImage();
    int green = 0;
    int darkest = 255;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const QColor pixel = face.pixelColor(x, y);
            // The left 56 pixels are treated as the icon's area, and a pixel counts as green when
            // its green channel is high while red and blue stay low.
            if (x < 56 && pixel.green() > 140 && pixel.red() < 120 && pixel.blue() < 120)
                ++green;
            // Everything right of the icon is treated as text, and the lowest grey value found
            // there stands for the darkest text pixel.
            if (x >= 56)
                darkest = qMin(darkest, qGray(pixel.rgb()));
        }
    }
    QVERIFY2(green > 20, "the calculator icon is green");
    // Dark text on #F5F5F5: well above 4.5:1 (grey 158 gave 2.5:1).
    QVERIFY2(darkest < 80, qPrintable(QStringLiteral("darkest text pixel %1").arg(darkest)));
}

QTEST_MAIN(TestPayrollGenerationDialog)
#include "tst_payroll_generation_dialog.moc"
