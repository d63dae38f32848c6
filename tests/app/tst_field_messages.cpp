/*
 * Tests how the messages under CustomTextField inputs behave across the academic year, class,
 * section, school, staff and payroll screens. init seeds one staff member, fixes the clock and
 * loads the staff list. open reaches a place by name and returns the field under test and the
 * button that checks it. run drives that field through a small step language. The data-driven
 * tests run steps, press save, run more steps, then compare the message text, the label's
 * visibility and the border colour. Other tests check length-limit messages on paste and the
 * payroll dialogs' result box staying in view.
 */
#include "app/app_context.h"
#include "core/widgets/colors.h"
#include "modules/academic/widgets/academic_year_dialog.h"
#include "modules/home/screens/home_screen.h"
#include "modules/payroll/widgets/payroll_edit_dialog.h"
#include "modules/payroll/widgets/payroll_generation_dialog.h"
#include "modules/payroll/widgets/staff_dialog.h"
#include "shared/providers/payroll_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/named_record_dialog.h"
#include "shared/widgets/named_record_screen.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/shell_fixture.h"
#include "support/payroll_seed.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// A message under a field speaks of what the field holds: once the save has checked a field,
// each change checks it again, so a corrected value loses its message and its red border while a
// value the message still describes keeps both. A filter's "Cannot exceed N characters" speaks of
// the edit it cut or refused, and goes when the field is left.
class TestFieldMessages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_shell.reset(); }

    void savedMessageFollowsTheValue_data();
    void savedMessageFollowsTheValue();
    void noCheckBeforeTheSave();
    void lengthReasonGoesWithTheEdit_data();
    void lengthReasonGoesWithTheEdit();
    void resultStaysInView_data();
    void resultStaysInView();

private:
    // Opens the page or dialog and hands back the field and the button that checks it.
    bool open(const QString& where, const QString& fieldName, CustomTextField*& field, QAbstractButton*& save);
    // "type:<text>" puts the text in place of the field's, "keys:<text>" types it at the end,
    // "back:<n>" presses Backspace n times, "date:<yyyy-MM-dd>@<field>" picks a day in a date field.
    void run(const QStringList& steps, CustomTextField* field);

    std::unique_ptr<ShellFixture> m_shell;
};

void TestFieldMessages::init()
{
    // Each test gets a fresh shell holding one staff member, STF001.
    m_shell = std::make_unique<ShellFixture>([](DatabaseHelper& db) { seed::staff(db, QStringLiteral("STF001"), QStringLiteral("Ravi")); });
    // The clock is fixed so that any date the screens take from it is the same on every run.
    m_shell->clock.set(QDateTime(QDate(2025, 3, 15), QTime(11, 0)));
    // The staff list is loaded here because open("generation") and resultStaysInView take
    // staffMembers().first(), which needs an entry.
    m_shell->services.payroll.loadStaff();
}

bool TestFieldMessages::open(const QString& where, const QString& fieldName, CustomTextField*& field,
                             QAbstractButton*& save)
{
    AppContext& context = m_shell->context;
    QWidget* shown = nullptr;
    // Each branch sets shown and save. A where that matches no branch leaves shown null, and open
    // returns false.
    if (where == QLatin1String("year")) {
        AcademicYearDialog* dialog = AcademicYearDialog::open(context, std::nullopt);
        shown = dialog;
        save = dialog->confirmButton();
    } else if (where == QLatin1String("class") || where == QLatin1String("section")) {
        // Class and section are pages: the route is pushed first, then the NamedRecordScreen on
        // top is asked for a dialog with no record (nullopt).
        if (!m_shell->navigator.pushNamed(where == QLatin1String("class") ? QStringLiteral("/classes")
                                                                         : QStringLiteral("/sections")))
            return false;
        auto* page = qobject_cast<NamedRecordScreen*>(m_shell->topPage());
        NamedRecordDialog* dialog = page ? page->showDialog(std::nullopt) : nullptr;
        if (!dialog)
            return false;
        shown = dialog;
        save = dialog->confirmButton();
    } else if (where == QLatin1String("school")) {
        // The school form is reached by selecting home page 7 and clicking the item named
        // schoolInformationItem. The page then on top holds the fields.
        m_shell->home().selectPage(7);
        m_shell->click(m_shell->window.findChild<QWidget*>(QStringLiteral("schoolInformationItem")));
        shown = m_shell->topPage();
        save = shown ? shown->findChild<CustomButton*>(QStringLiteral("saveButton")) : nullptr;
        // The profile comes in after the first frame.
        auto* name = shown ? shown->findChild<CustomTextField*>(QStringLiteral("schoolNameField")) : nullptr;
        // qWaitFor gives up after its default timeout. If the name never fills, open fails instead
        // of testing a form that is still loading.
        if (!name || !QTest::qWaitFor([name] { return !name->text().isEmpty(); }))
            return false;
    } else if (where == QLatin1String("generation")) {
        PayrollGenerationDialog* dialog = PayrollGenerationDialog::open(context, context.payroll.staffMembers().first());
        shown = dialog;
        save = dialog->generateButton();
    } else if (where == QLatin1String("staff")) {
        StaffDialog* dialog = StaffDialog::open(context, std::nullopt);
        shown = dialog;
        save = dialog->confirmButton();
    }
    // The field is found by object name among shown's descendants. Both it and the button must
    // exist for open to succeed.
    field = shown ? shown->findChild<CustomTextField*>(fieldName) : nullptr;
    return field && save;
}

void TestFieldMessages::run(const QStringList& steps, CustomTextField* field)
{
    for (const QString& step : steps) {
        // section(':', 1) keeps everything after the first colon. For
        // "date:2025-04-01@startDateField" that is "2025-04-01@startDateField".
        const QString input = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("date:"))) {
            // A date step works on the field named after '@' in the same window, not on the field
            // passed in, so it can change another field while the checked field's message is
            // watched.
            auto* other = field->window()->findChild<CustomTextField*>(input.section(QLatin1Char('@'), 1));
            QVERIFY(other);
            pickDate(*m_shell->dialogs, other, QDate::fromString(input.section(QLatin1Char('@'), 0, 0), Qt::ISODate));
            continue;
        }
        // The editor is focused first so the key events reach it.
        QLineEdit* editor = field->lineEdit();
        editor->setFocus();
        if (step.startsWith(QLatin1String("type:"))) {
            typeInto(field, input);
        } else if (step.startsWith(QLatin1String("keys:"))) {
            // end(false) puts the cursor at the end without selecting, so "keys:" appends and
            // "back:" removes from the end.
            editor->end(false);
            QTest::keyClicks(editor, input);
        } else if (step.startsWith(QLatin1String("back:"))) {
            editor->end(false);
            // For example, "back:3" on "ABCDEFGHIJKL" leaves "ABCDEFGHI".
            for (int i = 0; i < input.toInt(); ++i)
                QTest::keyClick(editor, Qt::Key_Backspace);
        }
    }
}

void TestFieldMessages::savedMessageFollowsTheValue_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("before");  // steps before the save
    QTest::addColumn<QString>("saved");       // the message the save gives
    QTest::addColumn<QStringList>("after");   // steps after it
    QTest::addColumn<QString>("left");        // the message then; empty when it has gone

    const QString yearName = QStringLiteral("Academic year name is required");
    QTest::newRow("year: a name typed") << "year" << "nameField" << QStringList{} << yearName
                                        << QStringList{"keys:2025-26"} << "";
    // Two spaces make the name blank. One more space keeps it blank, so the message stays.
    QTest::newRow("year: blanks still blanks") << "year" << "nameField" << QStringList{"type:  "}
                                               << "Academic year name cannot be blank" << QStringList{"keys: "}
                                               << "Academic year name cannot be blank";
    QTest::newRow("year: blanks, then a letter") << "year" << "nameField" << QStringList{"type:  "}
                                                 << "Academic year name cannot be blank" << QStringList{"keys:A"} << "";
    // With all three fields corrected, no message is left in the dialog, so the final check
    // compares its whole geometry with where it opened.
    QTest::newRow("year: every field corrected")
        << "year" << "nameField" << QStringList{} << yearName
        << QStringList{"keys:2025-26", "date:2025-04-01@startDateField", "date:2026-03-31@endDateField"} << "";
    QTest::newRow("year: a start date picked") << "year" << "startDateField" << QStringList{} << "Start date is required"
                                               << QStringList{"date:2025-04-01@startDateField"} << "";
    QTest::newRow("year: an end date picked") << "year" << "endDateField" << QStringList{} << "End date is required"
                                              << QStringList{"date:2026-03-31@endDateField"} << "";
    // The end, 2025-03-01, is picked before the start, 2025-04-01. Moving the end to 2026-03-31
    // clears the end field's message.
    QTest::newRow("year: an end date, then a start date after it")
        << "year" << "endDateField" << QStringList{"date:2025-03-01@endDateField", "date:2025-04-01@startDateField"}
        << "End date must be after start date" << QStringList{"date:2026-03-31@endDateField"} << "";
    // Here the start moves to 2025-02-01, before the end. The end field's message still goes, so a
    // change to the other date rechecks it.
    QTest::newRow("year: an end date, then the start moved before it")
        << "year" << "endDateField" << QStringList{"date:2025-03-01@endDateField", "date:2025-04-01@startDateField"}
        << "End date must be after start date" << QStringList{"date:2025-02-01@startDateField"} << "";
    // 2025-03-20 is still after the 2025-03-01 end, so the message stays.
    QTest::newRow("year: the start moved, still after the end")
        << "year" << "endDateField" << QStringList{"date:2025-03-01@endDateField", "date:2025-04-01@startDateField"}
        << "End date must be after start date" << QStringList{"date:2025-03-20@startDateField"}
        << "End date must be after start date";
    QTest::newRow("class: a name typed") << "class" << "nameField" << QStringList{} << "Class name is required"
                                         << QStringList{"keys:Class 13"} << "";
    const QString tooLong = QStringLiteral("Section name should be maximum 10 characters");
    // Twelve letters are typed. One Backspace leaves eleven, still over the ten allowed; three
    // leave nine, which fits.
    QTest::newRow("section: still eleven characters") << "section" << "nameField" << QStringList{"type:ABCDEFGHIJKL"}
                                                      << tooLong << QStringList{"back:1"} << tooLong;
    QTest::newRow("section: nine characters") << "section" << "nameField" << QStringList{"type:ABCDEFGHIJKL"}
                                              << tooLong << QStringList{"back:3"} << "";
    // "type:" with nothing after it empties the school name the profile loaded.
    QTest::newRow("school: a name typed") << "school" << "schoolNameField" << QStringList{"type:"}
                                          << "School name is required" << QStringList{"keys:Green Valley"} << "";
    const QString days = QStringLiteral("Cannot exceed 31 days");
    // 32 is over the 31 allowed. Replacing it with 31 clears the message, while appending 5 gives
    // 325, still too many.
    QTest::newRow("generation: present days corrected") << "generation" << "presentDaysField" << QStringList{"type:32"}
                                                        << days << QStringList{"type:31"} << "";
    QTest::newRow("generation: present days still too many") << "generation" << "presentDaysField"
                                                             << QStringList{"type:32"} << days << QStringList{"keys:5"}
                                                             << days;
}

void TestFieldMessages::savedMessageFollowsTheValue()
{
    QFETCH(QString, where);
    QFETCH(QString, field);
    QFETCH(QStringList, before);
    QFETCH(QString, saved);
    QFETCH(QStringList, after);
    QFETCH(QString, left);

    CustomTextField* checked = nullptr;
    QAbstractButton* save = nullptr;
    QVERIFY(open(where, field, checked, save));
    // When no dialog is current, the geometry checks at the end are skipped.
    QWidget* dialog = m_shell->dialogs->currentDialog();
    // Layout requests and other pending events are handled first so that opened holds the dialog's
    // settled geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const QRect opened = dialog ? dialog->geometry() : QRect();
    run(before, checked);
    press(save);
    QCOMPARE(checked->errorText(), saved);
    QCOMPARE(checked->borderColor(), colors::kFailure);

    run(after, checked);
    QCOMPARE(checked->errorText(), left);
    // The label shows exactly when a message is left, and the border is kFailure only then.
    QCOMPARE(checked->errorLabel()->isVisible(), !left.isEmpty());
    QCOMPARE(checked->borderColor() == colors::kFailure, !left.isEmpty());
    // A dialog whose messages have all gone is as high as it opened, where it opened.
    if (dialog) {
        bool anyMessage = false;
        // A message still showing in any field of the dialog, not only the checked one, can keep
        // it taller.
        for (const CustomTextField* other : dialog->findChildren<CustomTextField*>())
            anyMessage = anyMessage || other->hasError();
        // QTRY lets the dialog shrink back after the event loop runs. While a message remains,
        // only the top edge must hold still.
        if (!anyMessage)
            QTRY_COMPARE(dialog->geometry(), opened);
        else
            QCOMPARE(dialog->geometry().top(), opened.top());
    }
}

// A field the save has not checked yet, or whose message has gone, is not checked while typing.
void TestFieldMessages::noCheckBeforeTheSave()
{
    CustomTextField* name = nullptr;
    QAbstractButton* save = nullptr;
    QVERIFY(open(QStringLiteral("section"), QStringLiteral("nameField"), name, save));
    // Twelve characters are over the section's ten, yet no message appears before the first save.
    run({QStringLiteral("type:ABCDEFGHIJKL")}, name);
    QCOMPARE(name->errorText(), QString());
    press(save);
    QVERIFY(!name->errorText().isEmpty());
    // Three Backspaces leave nine characters and the message goes. Typing XYZ brings it back to
    // twelve, as the text check shows, with no new message.
    run({QStringLiteral("back:3"), QStringLiteral("keys:XYZ")}, name);
    QCOMPARE(name->text(), QStringLiteral("ABCDEFGHIXYZ"));
    QCOMPARE(name->errorText(), QString());
}

void TestFieldMessages::lengthReasonGoesWithTheEdit_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("reason");

    // The staff name limit is 50. A 53-character paste keeps the first 50, and a paste of exactly
    // 50 fits with no message. The 14-digit phone keeps 12.
    const QString fifty = QString(50, QLatin1Char('a'));
    QTest::newRow("staff name: an over-long paste") << "staff" << "fullNameField" << fifty + QStringLiteral("bcd")
                                                    << fifty << "Cannot exceed 50 characters";
    QTest::newRow("staff name: a paste that fits") << "staff" << "fullNameField" << fifty << fifty << "";
    QTest::newRow("school phone: an over-long paste") << "school" << "phoneField" << "98765432101234" << "987654321012"
                                                      << "Cannot exceed 12 characters";
}

// An over-long paste is cut to the field's limit and says so; a key typed into the full field
// says so too. The reason and its red border go once the field is left, the value being valid.
void TestFieldMessages::lengthReasonGoesWithTheEdit()
{
    QFETCH(QString, where);
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, reason);

    CustomTextField* shown = nullptr;
    QAbstractButton* save = nullptr;
    QVERIFY(open(where, field, shown, save));
    QLineEdit* editor = shown->lineEdit();
    editor->setFocus();
    // Select All then Delete empties the field, so the paste replaces the whole value, including
    // any phone the school profile loaded.
    QTest::keySequence(editor, QKeySequence::SelectAll);
    QTest::keyClick(editor, Qt::Key_Delete);
    // The text goes through the clipboard so the field receives it as a paste, not as typed keys.
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(editor, QKeySequence::Paste);
    QCOMPARE(shown->text(), kept);
    QCOMPARE(shown->errorText(), reason);
    QCOMPARE(shown->borderColor() == colors::kFailure, !reason.isEmpty());

    // The field is full now: one more key is refused with the same words.
    const QString full = QStringLiteral("Cannot exceed %1 characters").arg(kept.size());
    // Both keys are refused, so the text is unchanged.
    QTest::keyClicks(editor, QStringLiteral("7z"));
    QCOMPARE(shown->text(), kept);
    QCOMPARE(shown->errorText(), full);

    // Leaving the field ends the edit the reason spoke of.
    QTest::keyClick(editor, Qt::Key_Tab);
    QVERIFY(!editor->hasFocus());
    QCOMPARE(shown->errorText(), QString());
    QVERIFY(!shown->errorLabel()->isVisible());
    QVERIFY(shown->borderColor() != colors::kFailure);
}

void TestFieldMessages::resultStaysInView_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QSize>("window");

    // Each dialog is checked at 1200 x 800 and at 800 x 600, where the dialog has less room.
    for (const QSize size : {QSize(1200, 800), QSize(800, 600)}) {
        const QString at = QStringLiteral(" at %1 x %2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(QStringLiteral("payroll edit") + at)) << "edit" << size;
        QTest::newRow(qPrintable(QStringLiteral("payroll generation") + at)) << "generation" << size;
    }
}

// The figure the fields work out, "Net Salary" or "Total Amount", stays whole in view while the
// fields show their messages: inside the dialog, inside its scrolling body and above the message
// bar's band at the window's foot. Once they were pushed below the dialog's foot.
void TestFieldMessages::resultStaysInView()
{
    QFETCH(QString, dialog);
    QFETCH(QSize, window);

    // The window is resized before the dialog opens.
    m_shell->resizeWindow(window.width(), window.height());
    AppContext& context = m_shell->context;
    QWidget* panel = nullptr;
    QWidget* result = nullptr;
    QList<CustomTextField*> speaking;
    // What stands under the scrolling part keeps to the columns of the fields above it.
    QList<std::pair<QWidget*, QWidget*>> alignedWith;
    if (dialog == QLatin1String("edit")) {
        // The id of the one seeded staff member. A payroll for month 3 of 2025 is seeded for them
        // and read back with staff details, expecting exactly one row.
        const qint64 staff = scalar(m_shell->data.db(), QStringLiteral("SELECT id FROM staff")).toLongLong();
        seed::payroll(m_shell->data.db(), staff, 3, 2025);
        const Result<Rows> rows = context.payroll.readPayrollWithStaffDetails(3, 2025);
        QVERIFY(rows && rows->size() == 1);
        PayrollEditDialog* edit = PayrollEditDialog::open(context, rows->first(), {});
        panel = edit;
        result = edit->findChild<QWidget*>(QStringLiteral("netSalaryBox"));
        // Deductions above the salary, then a minus refused in each other field, the last still focused.
        typeInto(edit->deductionsField(), QStringLiteral("9999999"));
        for (CustomTextField* field : {edit->allowancesField(), edit->basicField()}) {
            field->lineEdit()->setFocus();
            // The minus is typed into allowances and then basic, so basic keeps the focus.
            QTest::keyClicks(field->lineEdit(), QStringLiteral("-"));
        }
        // Deductions and basic must show messages; allowances is not in the list.
        speaking = {edit->deductionsField(), edit->basicField()};
        alignedWith = {{result, edit->deductionsField()}};
    } else {
        PayrollGenerationDialog* generation =
            PayrollGenerationDialog::open(context, context.payroll.staffMembers().first());
        panel = generation;
        result = generation->findChild<QWidget*>(QStringLiteral("totalBox"));
        // Deductions is emptied, absent days is 31, present days 32 and incentive 12.5, and the
        // generate button checks them. Each of these four fields must then show a message.
        typeInto(generation->deductionsField(), QString());
        typeInto(generation->absentDaysField(), QStringLiteral("31"));
        typeInto(generation->presentDaysField(), QStringLiteral("32"));
        typeInto(generation->incentiveField(), QStringLiteral("12.5"));
        press(generation->generateButton());
        speaking = {generation->deductionsField(), generation->absentDaysField(), generation->presentDaysField(),
                    generation->incentiveField()};
        alignedWith = {{generation->incentiveField(), generation->absentDaysField()},
                       {result, generation->presentDaysField()}};
    }
    QVERIFY(result);
    // The field's object name is printed on failure to show which message is missing.
    for (CustomTextField* field : std::as_const(speaking))
        QVERIFY2(field->errorLabel()->isVisible(), qPrintable(field->objectName()));
    QWidget* host = m_shell->dialogs->host();
    // Maps a widget's rectangle into the host's coordinates so widgets under different parents can
    // be compared.
    const auto inHost = [host](QWidget* widget) { return QRect(widget->mapTo(host, QPoint(0, 0)), widget->size()); };
    for (const auto& [below, above] : std::as_const(alignedWith)) {
        // QTRY waits for layouts that settle after the messages appear.
        QTRY_COMPARE(inHost(below).left(), inHost(above).left());
        QTRY_COMPARE(inHost(below).right(), inHost(above).right());
    }

    QWidget* bar = m_shell->messenger->bar();
    // The visible area starts as the panel's rectangle and is cut to the viewport of every scroll
    // area between the result and the panel.
    QRect visible = inHost(panel);
    for (QWidget* up = result->parentWidget(); up && up != panel; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up))
            visible &= inHost(area->viewport());
    }
    // The band is the bar's minimum height even when it is hidden, or its height if it is shown
    // and taller.
    const int band = qMax(bar->minimumHeight(), bar->isVisible() ? bar->height() : 0);
    // The band is taken off the foot of the host.
    visible &= QRect(0, 0, host->width(), host->height() - band);
    QVERIFY(result->isVisible());
    // contains needs the whole result rectangle inside the visible area. On failure, both
    // rectangles are printed.
    QVERIFY2(visible.contains(inHost(result)),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside %6,%7 %8x%9")
                            .arg(result->objectName())
                            .arg(inHost(result).x()).arg(inHost(result).y())
                            .arg(result->width()).arg(result->height())
                            .arg(visible.x()).arg(visible.y()).arg(visible.width()).arg(visible.height())));
}

QTEST_MAIN(TestFieldMessages)
#include "tst_field_messages.moc"
