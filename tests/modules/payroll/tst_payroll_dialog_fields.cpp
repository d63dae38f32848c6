#include "app/app_context.h"
#include "modules/payroll/widgets/payroll_controls.h"
#include "modules/payroll/widgets/payroll_edit_dialog.h"
#include "modules/payroll/widgets/payroll_generation_dialog.h"
#include "modules/payroll/widgets/staff_dialog.h"
#include "shared/providers/payroll_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"
#include "support/payroll_seed.h"
#include "support/queued_work.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

// Where each control the user points at stands (controlPlaces): in the window (so a dialog that
// grows or moves counts too), or in the scrolling form for those in it (so a scroll to a message
// does not) unless `inWindow`; the lines of the employee box too.
QMap<QString, QRect> places(QWidget* dialog, bool inWindow = false)
{
    QWidget* form = dialog->findChild<ScrollingBody*>()->widget();
    Places found = controlPlaces(dialog, form, inWindow);
    if (QWidget* box = dialog->findChild<QWidget*>(QStringLiteral("employeeBox"))) {
        for (QLabel* line : box->findChildren<QLabel*>())
            notePlace(found, form, line, line->text(), inWindow);
    }
    return found;
}

// Puts `text` in the field as the user types it: the old text selected and typed over.
void typeOver(CustomTextField* field, const QString& text)
{
    QLineEdit* editor = field->lineEdit();
    editor->setFocus();
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, text);
}

// The staff dialog's required fields other than `target` filled validly, so that only the one
// under test speaks; the other dialogs open valid.
void fillTheOthers(QWidget* dialog, CustomTextField* target)
{
    auto* staff = qobject_cast<StaffDialog*>(dialog);
    if (!staff)
        return;
    for (const auto& [other, value] :
         {std::pair{staff->nameField(), "Asha"}, {staff->positionField(), "Clerk"}, {staff->salaryField(), "20000"}}) {
        if (other != target)
            typeOver(other, QString::fromLatin1(value));
    }
}

}  // namespace

// The fields of the payroll dialogs stay where they are while messages under them come and go,
// whatever the message's length, and a refused save scrolls the form to its first message.
class TestPayrollDialogFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_shell.reset(); }

    void fieldsKeepStill_data();
    void fieldsKeepStill();
    void refusedSaveShowsItsFirstMessage_data();
    void refusedSaveShowsItsFirstMessage();
    void staffCodeFailureMovesNoField_data();
    void staffCodeFailureMovesNoField();

private:
    // The dialog ("staff", "generation" or "edit"), opened on the window as its page opens it.
    DialogPanel* open(const QString& which);
    // The button that checks the fields: "Add", "Generate" or "Update Payroll".
    static QAbstractButton* saveButton(DialogPanel* dialog);

    std::unique_ptr<ShellFixture> m_shell;
};

void TestPayrollDialogFields::init()
{
    m_shell = std::make_unique<ShellFixture>();
    m_shell->clock.set(QDateTime(QDate(2025, 3, 15), QTime(11, 0)));
    DatabaseHelper& db = m_shell->data.db();
    const qint64 staff = seed::staff(db, "STF001", "Asha Rao", {{"monthly_salary", 20000.0}, {"position", "Teacher"}});
    seed::payroll(db, staff, 3, 2025,
                  {{"basic_salary", 20000.0}, {"allowances", 0.0}, {"deductions", 0.0}, {"net_salary", 20000.0}});
    m_shell->context.payroll.loadStaff();
}

DialogPanel* TestPayrollDialogFields::open(const QString& which)
{
    AppContext& context = m_shell->context;
    DialogPanel* dialog = nullptr;
    if (which == QLatin1String("staff")) {
        dialog = StaffDialog::open(context, std::nullopt);
        if (!QTest::qWaitFor([dialog] { return !static_cast<StaffDialog*>(dialog)->staffIdField()->text().isEmpty(); }))
            return nullptr;
    } else if (which == QLatin1String("generation")) {
        dialog = PayrollGenerationDialog::open(context, context.payroll.staffMembers().first());
    } else {
        const Result<Rows> rows = context.payroll.readPayrollWithStaffDetails(3, 2025);
        if (!rows || rows.value().size() != 1)
            return nullptr;
        dialog = PayrollEditDialog::open(context, rows.value().first(), {});
    }
    settle();
    return dialog;
}

QAbstractButton* TestPayrollDialogFields::saveButton(DialogPanel* dialog)
{
    if (auto* staff = qobject_cast<StaffDialog*>(dialog))
        return staff->confirmButton();
    if (auto* generation = qobject_cast<PayrollGenerationDialog*>(dialog))
        return generation->generateButton();
    return static_cast<PayrollEditDialog*>(dialog)->updateButton();
}

void TestPayrollDialogFields::fieldsKeepStill_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");   // typed over the field's text
    QTest::addColumn<bool>("save");      // then the save checks it
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("mended");  // typed over it next; empty: the message is not taken back

    const QString longEmail = QString(95, QLatin1Char('a')) + QStringLiteral("@b.com");
    for (const QSize size : {QSize(1200, 800), QSize(800, 600)}) {
        const QString at = QStringLiteral(" at %1x%2").arg(size.width()).arg(size.height());
        const auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(QString::fromLatin1(name) + at)); };
        // The edit dialog checks "Deductions" as it is typed; the amounts' filters speak at a refused key.
        row("edit: deductions above the salary")
            << "edit" << "deductionsField" << "25000" << false << "Cannot exceed total salary (\u20B9" "20000.00)"
            << "500";
        row("edit: a letter in the basic salary")
            << "edit" << "basicSalaryField" << "x" << false << "Only digits and a decimal point can be entered" << "";
        row("edit: a second decimal point") << "edit" << "allowancesField" << "1.2." << false
                                            << "Only one decimal point can be entered" << "";
        // The generation dialog checks at "Generate"; the longest messages of its half-wide fields.
        row("generation: deductions above the salary") << "generation" << "deductionsField" << "25000" << true
                                                       << "Cannot exceed monthly salary" << "";
        row("generation: a comma in the absent days") << "generation" << "absentDaysField" << "1," << false
                                                      << "Commas can only group digits, as in 1,00,000" << "";
        row("generation: too many present days")
            << "generation" << "presentDaysField" << "32" << true << "Cannot exceed 31 days" << "";
        row("generation: no incentive") << "generation" << "incentiveField" << "" << true << "Required" << "";
        // The staff dialog checks at the first save, then at every change.
        row("staff: a name of one letter") << "staff" << "fullNameField" << "J" << true
                                           << "Name must be at least 2 characters" << "Jo";
        row("staff: a position ending in a blank") << "staff" << "positionField" << "Teacher " << true
                                                   << "Position cannot start or end with spaces" << "Teacher";
        row("staff: an e-mail too long") << "staff" << "emailField" << longEmail << true
                                         << "Email address too long (max 100 characters)" << "asha@school.in";
        row("staff: no salary") << "staff" << "monthlySalaryField" << "" << true << "Salary is required" << "20000";
        // The filter keeps a decimal point with its flaw, as it is typed and before any save.
        row("staff: a decimal point in the salary") << "staff" << "monthlySalaryField" << "20000.5" << false
                                                    << "Only whole numbers can be entered" << "20000";
    }
}

void TestPayrollDialogFields::fieldsKeepStill()
{
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, save);
    QFETCH(QString, message);
    QFETCH(QString, mended);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    m_shell->resizeWindow(name.endsWith(QStringLiteral("800x600")) ? 800 : 1200,
                          name.endsWith(QStringLiteral("800x600")) ? 600 : 800);
    DialogPanel* panel = open(dialog);
    QVERIFY(panel);
    auto* target = panel->findChild<CustomTextField*>(field);
    QVERIFY(target);
    fillTheOthers(panel, target);
    settle();
    const QMap<QString, QRect> before = places(panel);

    typeOver(target, text);
    if (save)
        m_shell->click(saveButton(panel));
    settle();
    QCOMPARE(target->errorText(), message);
    QVERIFY(target->errorLabel()->isVisible());
    // The whole message shows in the room it had.
    QVERIFY2(target->errorLabel()->height() >= target->errorLabel()->heightForWidth(target->errorLabel()->width()),
             qPrintable(message));
    // A refused save may scroll to its message; what is laid out stays where it was.
    const QMap<QString, QRect> after = places(panel);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QRect now = after.value(it.key());
        const auto shown = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        QVERIFY2(now == it.value(),
                 qPrintable(QStringLiteral("%1 moved from %2 to %3").arg(it.key(), shown(it.value()), shown(now))));
    }

    if (mended.isEmpty())
        return;
    const QMap<QString, QRect> withMessage = places(panel);
    typeOver(target, mended);
    settle();
    QVERIFY(target->errorText().isEmpty());
    QCOMPARE(places(panel), withMessage);
}

void TestPayrollDialogFields::refusedSaveShowsItsFirstMessage_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");  // the first field whose message the save shows
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fromTheTop");  // the form is at its top when the save is pressed, else at its end
    QTest::newRow("generation: deductions, the form at its top")
        << "generation" << "deductionsField" << "25000" << true;
    QTest::newRow("generation: present days, the form at its top") << "generation" << "presentDaysField" << "32" << true;
    QTest::newRow("staff: the name, the form at its end") << "staff" << "fullNameField" << "J" << false;
    QTest::newRow("staff: the salary, the form at its top") << "staff" << "monthlySalaryField" << "" << true;
    QTest::newRow("edit: deductions, the form at its top") << "edit" << "deductionsField" << "25000" << true;
}

// At 800 x 600 the forms scroll; the message a refused save shows comes into view whole, as
// "Generate" once left the Deductions message below the body's edge.
void TestPayrollDialogFields::refusedSaveShowsItsFirstMessage()
{
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, fromTheTop);
    m_shell->resizeWindow(800, 600);
    DialogPanel* panel = open(dialog);
    QVERIFY(panel);
    auto* target = panel->findChild<CustomTextField*>(field);
    QVERIFY(target);
    fillTheOthers(panel, target);
    typeOver(target, text);
    settle();
    ScrollingBody* body = panel->findChild<ScrollingBody*>();
    QScrollBar* bar = body->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, "the form does not scroll at 800 x 600");
    bar->setValue(fromTheTop ? 0 : bar->maximum());
    settle();

    m_shell->click(saveButton(panel));
    settle();
    QVERIFY(!target->errorText().isEmpty());
    QCOMPARE(m_shell->dialogs->currentDialog(), panel);
    QLabel* message = target->errorLabel();
    const QRect shown(message->mapTo(body->viewport(), QPoint(0, 0)), message->size());
    QVERIFY2(body->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("message at %1..%2, view 0..%3")
                            .arg(shown.top())
                            .arg(shown.bottom())
                            .arg(body->viewport()->height())));
}

void TestPayrollDialogFields::staffCodeFailureMovesNoField_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1200 x 800") << QSize(1200, 800);
    QTest::newRow("800 x 600") << QSize(800, 600);
}

// A new member's code that could not be read is told in the dialog with "Try again": neither the
// line's coming after the dialog has shown nor its going after "Try again" moves or narrows a
// field, in the window as in the form.
void TestPayrollDialogFields::staffCodeFailureMovesNoField()
{
    QFETCH(QSize, window);
    m_shell->resizeWindow(window.width(), window.height());
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    // Where the fields stand in a dialog whose code was read, as a dialog shows before its read.
    DialogPanel* sound = open(QStringLiteral("staff"));
    QVERIFY(sound);
    const QMap<QString, QRect> opened = places(sound, true);
    QVERIFY(opened.contains(QStringLiteral("monthlySalaryField")));
    m_shell->dialogs->close(sound);
    QVERIFY(runQueuedWork());

    const WaitClock clock(m_shell->data.db());
    auto lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    StaffDialog* dialog = StaffDialog::open(m_shell->context, std::nullopt);
    const auto verifyStill = [&](const char* when) {
        settle();
        const QMap<QString, QRect> now = places(dialog, true);
        for (auto it = opened.cbegin(); it != opened.cend(); ++it) {
            const QRect r = now.value(it.key());
            QVERIFY2(r == it.value(), qPrintable(QStringLiteral("%1 %2: %3,%4 %5x%6, was %7,%8 %9x%10")
                                                     .arg(it.key(), QString::fromLatin1(when))
                                                     .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                                     .arg(it.value().x()).arg(it.value().y())
                                                     .arg(it.value().width()).arg(it.value().height())));
        }
    };

    QVERIFY(runQueuedWork(4));
    StandingFailure* line = dialog->codeFailure();
    QVERIFY(line->isVisibleTo(dialog));
    QCOMPARE(line->text(), QStringLiteral("Error generating staff ID: database is locked"));
    verifyStill("with the line");
    // The line's words show whole where it stands.
    auto* words = line->findChild<QLabel*>(QStringLiteral("standingFailureText"));
    QVERIFY(words->height() >= words->heightForWidth(words->width()));
    QVERIFY(dialog->rect().contains(QRect(line->mapTo(dialog, QPoint()), line->size())));

    lock.reset();
    QVERIFY(tabTo(line->button()));
    press(Qt::Key_Return);
    QVERIFY(runQueuedWork(4));
    QVERIFY(!line->isVisibleTo(dialog));
    QCOMPARE(dialog->staffIdField()->text(), QStringLiteral("STF002"));
    verifyStill("after Try again");
}

QTEST_MAIN(TestPayrollDialogFields)
#include "tst_payroll_dialog_fields.moc"
