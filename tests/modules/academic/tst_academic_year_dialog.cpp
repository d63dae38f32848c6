/*
 * Drives the add and edit dialog of academic years through the real shell, with clicks and keys on
 * the shown widgets. Each result is checked in three places: the dialog, the database rows and the
 * page's cards. init opens a fresh shell on the academic year page for every test, and cleanup
 * tears it down, so rows written by one test never reach the next. openAdd and openEdit press the
 * page's buttons and return the dialog the host then shows, or null. Date fields are filled
 * through their pickers, never typed, so the picker limits and opening dates are exercised too.
 */
#include "core/utils/iso_time.h"
#include "modules/academic/screens/academic_year_screen.h"
#include "modules/academic/widgets/academic_year_card.h"
#include "modules/academic/widgets/academic_year_dialog.h"
#include "modules/home/screens/home_screen.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "support/academic_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {
constexpr qint64 kActiveYear = 1;  // "2024-25", as the database starts

// A click on the box itself, at the start of its line.
void tick(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}
}  // namespace

class TestAcademicYearDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Resetting the fixture removes the shell, its database and any dialog left open by a failed
    // check.
    void cleanup() { m_shell.reset(); }

    void validation_data();
    void validation();
    void heightComesBackWhenTheMessagesGo();
    void savedTrimmed_data();
    void savedTrimmed();
    void duplicateNameKeepsTheDialog();
    void failedWriteShowsTheStoresMessage_data();
    void failedWriteShowsTheStoresMessage();
    void pickers_data();
    void pickers();
    void sameOrCancelledPickChangesNothing();
    void lockedOnTheActiveYear();
    void editTicksTheActiveBox();
    void keyboardOnly();

private:
    DatabaseHelper& db() { return m_shell->data.db(); }
    AcademicYearDialog* openAdd();
    AcademicYearDialog* openEdit(qint64 id);
    DialogHost& host() { return *m_shell->dialogs; }

    std::unique_ptr<ShellFixture> m_shell;
    // Points into the shell owned by m_shell, so it is valid only between init and cleanup.
    AcademicYearScreen* m_page = nullptr;
};

void TestAcademicYearDialog::init()
{
    m_shell = std::make_unique<ShellFixture>();
    // Page 2 of the home screen is the academic year page; the cast below fails the test if it is
    // not.
    m_shell->home().selectPage(2);
    m_page = qobject_cast<AcademicYearScreen*>(m_shell->home().currentPage());
    QVERIFY(m_page);
}

AcademicYearDialog* TestAcademicYearDialog::openAdd()
{
    press(m_page->addButton());
    // Gives null when no dialog of that type came up, which callers catch with QVERIFY.
    return openDialog<AcademicYearDialog>(host());
}

AcademicYearDialog* TestAcademicYearDialog::openEdit(qint64 id)
{
    // The card of a newly seeded year shows only once the page has reloaded, so this waits for it
    // and gives null on timeout.
    if (!QTest::qWaitFor([&] { return m_page->cardOf(id) != nullptr; }))
        return nullptr;
    press(m_page->cardOf(id)->editButton());
    return openDialog<AcademicYearDialog>(host());
}

void TestAcademicYearDialog::validation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("end");  // picked first, so it may lie before a start picked later
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("nameError");
    QTest::addColumn<QString>("startError");
    QTest::addColumn<QString>("endError");

    const QDate none;
    const QDate april(2026, 4, 1);
    QTest::newRow("nothing entered") << "" << none << none << "Academic year name is required"
                                     << "Start date is required"
                                     << "End date is required";
    // A name of blanks only gets its own message, apart from an empty name.
    QTest::newRow("blanks only") << "   " << april.addDays(364) << april << "Academic year name cannot be blank"
                                 << "" << "";
    QTest::newRow("no start date") << "2026-27" << april << none << "" << "Start date is required" << "";
    QTest::newRow("no end date") << "2026-27" << none << april << "" << "" << "End date is required";
    // Only the end field carries the error; the name and start stay clean.
    QTest::newRow("end a day before the start") << "2026-27" << april.addDays(-1) << april << "" << ""
                                                << "End date must be after start date";
    // An end on the start day itself passes.
    QTest::newRow("end on the start day") << "2026-27" << april << april << "" << "" << "";
    QTest::newRow("a year") << "2026-27" << april.addDays(364) << april << "" << "" << "";
}

void TestAcademicYearDialog::validation()
{
    QFETCH(QString, name);
    QFETCH(QDate, end);
    QFETCH(QDate, start);
    QFETCH(QString, nameError);
    QFETCH(QString, startError);
    QFETCH(QString, endError);

    AcademicYearDialog* dialog = openAdd();
    QVERIFY(dialog);
    typeInto(dialog->nameField(), name);
    if (end.isValid())
        pickDate(host(), dialog->endField(), end);
    if (start.isValid())
        pickDate(host(), dialog->startField(), start);
    // Nothing is checked before the confirm button.
    QVERIFY(!dialog->nameField()->hasError() && !dialog->startField()->hasError() && !dialog->endField()->hasError());

    press(dialog->confirmButton());

    const bool passes = nameError.isEmpty() && startError.isEmpty() && endError.isEmpty();
    // Also true of the failing rows: the blank-only name would otherwise not be looked for under
    // this name.
    const qint64 saved = seed::count(db(), QStringLiteral("academic_years"), QStringLiteral("year_name = '2026-27'"));
    if (passes) {
        QVERIFY(!host().currentDialog());
        QCOMPARE(saved, 1);
        // The end date is stored in the iso_time form at midnight of the picked day.
        QCOMPARE(scalar(db(), QStringLiteral("SELECT end_date FROM academic_years WHERE year_name = '2026-27'")),
                 QVariant(iso_time::format(QDateTime(end, QTime(0, 0)))));
        expectMessage(*m_shell->messenger, QStringLiteral("Academic year added successfully"), MessageKind::Success);
        return;
    }
    QCOMPARE(host().currentDialog(), dialog);
    QCOMPARE(saved, 0);
    QCOMPARE(dialog->nameField()->errorText(), nameError);
    QCOMPARE(dialog->startField()->errorText(), startError);
    QCOMPARE(dialog->endField()->errorText(), endError);
    // A form that fails validation posts no message; only its field errors show.
    QVERIFY(messagesOf(*m_shell->messenger).isEmpty());
}

// The messages of an empty form make the dialog grow downwards from where it stood; once the
// fields are filled and the messages gone, it is as high as it opened.
void TestAcademicYearDialog::heightComesBackWhenTheMessagesGo()
{
    AcademicYearDialog* dialog = openAdd();
    QVERIFY(dialog);
    const auto settle = [] {
        // Layout requests are posted events, so they are sent first and then the rest are
        // processed, letting the geometry settle before it is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    };
    settle();
    const QRect opened = dialog->geometry();
    press(dialog->confirmButton());
    QVERIFY(dialog->nameField()->hasError() && dialog->startField()->hasError() && dialog->endField()->hasError());
    settle();
    // The dialog grows downwards only: its top stays where it opened.
    QCOMPARE(dialog->geometry().top(), opened.top());
    QVERIFY(dialog->height() > opened.height());

    typeInto(dialog->nameField(), QStringLiteral("2026-27"));
    pickDate(host(), dialog->startField(), QDate(2026, 4, 1));
    pickDate(host(), dialog->endField(), QDate(2027, 3, 31));
    QVERIFY(!dialog->nameField()->hasError() && !dialog->startField()->hasError() && !dialog->endField()->hasError());
    settle();
    QCOMPARE(dialog->geometry(), opened);
    QCOMPARE(host().currentDialog(), dialog);
}

void TestAcademicYearDialog::savedTrimmed_data()
{
    QTest::addColumn<bool>("tickActive");
    QTest::newRow("not active") << false;
    QTest::newRow("set as active") << true;
}

void TestAcademicYearDialog::savedTrimmed()
{
    QFETCH(bool, tickActive);

    // A fixed clock, milliseconds included, makes the created_at and updated_at stamps exact.
    m_shell->clock.set(QDateTime(QDate(2026, 2, 3), QTime(9, 15, 30, 250)));
    AcademicYearDialog* dialog = openAdd();
    QVERIFY(dialog);
    // Blanks around the name are trimmed, so the row is found under "2026-27".
    typeInto(dialog->nameField(), QStringLiteral("  2026-27 "));
    pickDate(host(), dialog->startField(), QDate(2026, 4, 1));
    // The field shows dd/MM/yyyy while the row stores the ISO form at midnight.
    QCOMPARE(dialog->startField()->text(), QStringLiteral("01/04/2026"));
    pickDate(host(), dialog->endField(), QDate(2027, 3, 31));
    QCOMPARE(dialog->endField()->text(), QStringLiteral("31/03/2027"));
    if (tickActive)
        tick(dialog->activeBox());
    press(dialog->confirmButton());

    QVERIFY(!host().currentDialog());
    const Rows rows = db().rawQuery(QStringLiteral("SELECT * FROM academic_years WHERE year_name = '2026-27'"));
    QCOMPARE(rows.size(), 1);
    const Row& row = rows.first();
    QCOMPARE(row.value(QStringLiteral("start_date")).toString(), QStringLiteral("2026-04-01T00:00:00.000"));
    QCOMPARE(row.value(QStringLiteral("end_date")).toString(), QStringLiteral("2027-03-31T00:00:00.000"));
    QCOMPARE(row.value(QStringLiteral("is_active")).toInt(), tickActive ? 1 : 0);
    QCOMPARE(row.value(QStringLiteral("created_at")).toString(), QStringLiteral("2026-02-03T09:15:30.250"));
    QCOMPARE(row.value(QStringLiteral("updated_at")).toString(), QStringLiteral("2026-02-03T09:15:30.250"));
    // The box makes it the one marked year.
    QCOMPARE(seed::count(db(), QStringLiteral("academic_years"), QStringLiteral("is_active = 1")), 1);

    expectMessage(*m_shell->messenger, QStringLiteral("Academic year added successfully"), MessageKind::Success);
    // The page follows the store: the new year heads the list.
    QCOMPARE(m_page->cards().first()->findChild<QLabel*>(QStringLiteral("yearName"))->text(), QStringLiteral("2026-27"));
    QCOMPARE(m_page->cards().first()->showsActive(), tickActive);
}

void TestAcademicYearDialog::duplicateNameKeepsTheDialog()
{
    AcademicYearDialog* dialog = openAdd();
    QVERIFY(dialog);
    // "2024-25" is the name of the year the database starts with.
    typeInto(dialog->nameField(), QStringLiteral("2024-25"));
    pickDate(host(), dialog->startField(), QDate(2026, 4, 1));
    pickDate(host(), dialog->endField(), QDate(2027, 3, 31));
    tick(dialog->activeBox());
    press(dialog->confirmButton());

    expectMessage(*m_shell->messenger, QStringLiteral("Academic Year already exists"), MessageKind::Failure);
    QCOMPARE(host().currentDialog(), dialog);
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("2024-25"));
    QCOMPARE(dialog->startField()->text(), QStringLiteral("01/04/2026"));
    QCOMPARE(dialog->endField()->text(), QStringLiteral("31/03/2027"));
    // Every input, the ticked box included, survives the refused save so the user can change just
    // the name.
    QVERIFY(dialog->activeBox()->isChecked());
    // The button leaves its loading state and takes clicks again after the failure.
    QVERIFY(!dialog->confirmButton()->isLoading());
    QVERIFY(dialog->confirmButton()->isEnabled());
    QCOMPARE(seed::count(db(), QStringLiteral("academic_years")), 1);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT start_date FROM academic_years")).toString(),
             QStringLiteral("2024-04-01"));
}

void TestAcademicYearDialog::failedWriteShowsTheStoresMessage_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("adding") << true << "Error adding academic year: disk I/O error"
                            << "Failed to add academic year: disk I/O error";
    QTest::newRow("editing") << false << "Error updating academic year: disk I/O error"
                             << "Failed to update academic year: disk I/O error";
}

void TestAcademicYearDialog::failedWriteShowsTheStoresMessage()
{
    QFETCH(bool, adding);
    QFETCH(QString, line);
    QFETCH(QString, message);

    // A second year gives the edit case a row that is not locked as the active one.
    const qint64 year = seed::year(db(), QStringLiteral("2025-26"), QStringLiteral("2025-04-01"), false);
    AcademicYearDialog* dialog = adding ? openAdd() : openEdit(year);
    QVERIFY(dialog);
    // Arms the failure only after the dialog is open, so that opening it is unaffected and only
    // the write under test fails.
    seed::failWith(db(), adding ? QStringLiteral("BEFORE INSERT ON academic_years")
                                : QStringLiteral("BEFORE UPDATE ON academic_years"),
                   QStringLiteral("disk I/O error"));
    typeInto(dialog->nameField(), QStringLiteral("2026-27"));
    // An edit keeps the seeded dates, so only the name changes.
    if (adding) {
        pickDate(host(), dialog->startField(), QDate(2026, 4, 1));
        pickDate(host(), dialog->endField(), QDate(2027, 3, 31));
    }
    // The store's warning must appear with exactly this text; QTest fails the test if an ignored
    // message never comes.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    press(dialog->confirmButton());

    expectMessage(*m_shell->messenger, message, MessageKind::Failure);
    QCOMPARE(host().currentDialog(), dialog);
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("2026-27"));
    QVERIFY(!dialog->confirmButton()->isLoading());
    QCOMPARE(seed::count(db(), QStringLiteral("academic_years"), QStringLiteral("year_name = '2026-27'")), 0);
    // The starting year plus the seeded one, with nothing added.
    QCOMPARE(seed::count(db(), QStringLiteral("academic_years")), 2);
}

void TestAcademicYearDialog::pickers_data()
{
    QTest::addColumn<QDate>("start");  // picked before the picker under test opens
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("endPicker");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("opening");

    const QDate none;
    const QDate first(2000, 1, 1);
    // A picker for a field with no date opens on this day.
    const QDate today(2024, 6, 15);  // the fixture's clock
    QTest::newRow("start of a new year") << none << none << false << first << today;
    QTest::newRow("start once chosen") << QDate(2026, 4, 1) << none << false << first << QDate(2026, 4, 1);
    QTest::newRow("end without a start") << none << none << true << first << today;
    QTest::newRow("end of a new year opens 365 days on")
        << QDate(2026, 4, 1) << none << true << QDate(2026, 4, 1) << QDate(2027, 4, 1);
    // 365 days from 1 April 2027 cross 29 February 2028 and land on 31 March 2028.
    QTest::newRow("across a leap day") << QDate(2027, 4, 1) << none << true << QDate(2027, 4, 1) << QDate(2028, 3, 31);
    QTest::newRow("end once chosen") << QDate(2026, 4, 1) << QDate(2026, 12, 31) << true << QDate(2026, 4, 1)
                                     << QDate(2026, 12, 31);
    QTest::newRow("365 days on would pass the last day")
        << QDate(2049, 6, 1) << none << true << QDate(2049, 6, 1) << QDate(2050, 1, 1);
}

void TestAcademicYearDialog::pickers()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, endPicker);
    QFETCH(QDate, first);
    QFETCH(QDate, opening);

    AcademicYearDialog* dialog = openAdd();
    QVERIFY(dialog);
    if (start.isValid())
        pickDate(host(), dialog->startField(), start);
    if (end.isValid())
        pickDate(host(), dialog->endField(), end);

    // A click on the field's line edit is what opens its picker.
    QTest::mouseClick((endPicker ? dialog->endField() : dialog->startField())->lineEdit(), Qt::LeftButton);
    auto* picker = openDialog<DatePickerDialog>(host());
    QVERIFY(picker);
    QCOMPARE(picker->firstDate(), first);
    // Every picker in this dialog ends on 1 January 2050.
    QCOMPARE(picker->lastDate(), QDate(2050, 1, 1));
    QCOMPARE(picker->openingDate(), opening);
    // The calendar's minimum follows the picker's first date, so days before a chosen start cannot
    // be marked for the end.
    QCOMPARE(picker->calendar()->minimumDate(), first);
}

void TestAcademicYearDialog::sameOrCancelledPickChangesNothing()
{
    // The seeded start carries a time of day, 10:30, beyond its date.
    const qint64 year = seed::year(db(), QStringLiteral("2025-26"), QStringLiteral("2025-04-01T10:30:00.000"), false);
    AcademicYearDialog* dialog = openEdit(year);
    QVERIFY(dialog);
    QCOMPARE(dialog->startField()->text(), QStringLiteral("01/04/2025"));

    // The same day keeps the stored time of day.
    pickDate(host(), dialog->startField(), QDate(2025, 4, 1));
    QCOMPARE(*dialog->startDate(), QDateTime(QDate(2025, 4, 1), QTime(10, 30)));

    QTest::mouseClick(dialog->startField()->lineEdit(), Qt::LeftButton);
    auto* picker = openDialog<DatePickerDialog>(host());
    QVERIFY(picker);
    // Marking a day and then cancelling must leave the field as it was.
    picker->calendar()->setSelectedDate(QDate(2025, 5, 1));
    press(picker->cancelButton());
    QCOMPARE(host().currentDialog(), dialog);
    QCOMPARE(dialog->startField()->text(), QStringLiteral("01/04/2025"));

    // A new start leaves the end as it was.
    pickDate(host(), dialog->startField(), QDate(2025, 6, 1));
    QCOMPARE(dialog->startField()->text(), QStringLiteral("01/06/2025"));
    // Moving the start does not move the end with it.
    QCOMPARE(dialog->endField()->text(), QStringLiteral("31/03/2026"));
}

void TestAcademicYearDialog::lockedOnTheActiveYear()
{
    // The year the database starts with is the active one, which the dialog opens locked.
    AcademicYearDialog* dialog = openEdit(kActiveYear);
    QVERIFY(dialog);
    QVERIFY(dialog->isLocked());
    QCOMPARE(dialog->title(), QStringLiteral("Edit Academic Year"));
    QVERIFY(dialog->infoBox());
    QCOMPARE(dialog->infoBox()->findChild<QLabel*>(QStringLiteral("infoText"))->text(),
             QStringLiteral("This academic year is active. Editing is disabled. To make changes, switch the active "
                            "year to another one first."));
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("2024-25"));
    QVERIFY(!dialog->nameField()->isEnabled());
    QVERIFY(!dialog->startField()->isEnabled());
    QVERIFY(!dialog->endField()->isEnabled());
    QVERIFY(!dialog->activeBox()->isEnabled());
    QVERIFY(dialog->activeBox()->isChecked());
    QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Update"));
    QVERIFY(!dialog->confirmButton()->isEnabled());

    // Neither the disabled button nor a click on the disabled start field may save or open a
    // picker.
    press(dialog->confirmButton());
    QTest::mouseClick(dialog->startField()->lineEdit(), Qt::LeftButton);
    QCOMPARE(host().currentDialog(), dialog);
    QVERIFY(messagesOf(*m_shell->messenger).isEmpty());

    press(dialog->cancelButton());
    QVERIFY(!host().currentDialog());
    // updated_at still equals created_at, so no write happened.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT updated_at FROM academic_years WHERE id = 1")),
             scalar(db(), QStringLiteral("SELECT created_at FROM academic_years WHERE id = 1")));
}

void TestAcademicYearDialog::editTicksTheActiveBox()
{
    const qint64 year = seed::year(db(), QStringLiteral("2025-26"), QStringLiteral("2025-04-01"), false);
    AcademicYearDialog* dialog = openEdit(year);
    QVERIFY(dialog);
    QVERIFY(!dialog->isLocked());
    QVERIFY(!dialog->infoBox());
    QVERIFY(dialog->nameField()->isEnabled());
    // Ticking the box on a year that is not active takes the active mark from the year that had
    // it.
    tick(dialog->activeBox());
    press(dialog->confirmButton());

    QVERIFY(!host().currentDialog());
    expectMessage(*m_shell->messenger, QStringLiteral("Academic year updated successfully"), MessageKind::Success);
    QCOMPARE(seed::count(db(), QStringLiteral("academic_years"), QStringLiteral("is_active = 1")), 1);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT id FROM academic_years WHERE is_active = 1")).toLongLong(), year);
    // The update leaves the seeded creation stamp as it was.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT created_at FROM academic_years WHERE id = ?"), {year}).toString(),
             seed::kStamp);
    QVERIFY(m_page->cardOf(year)->showsActive());
    // Both cards follow the change without the page being reopened.
    QVERIFY(!m_page->cardOf(kActiveYear)->showsActive());
}

// Everything from the keyboard: Tab walks the fields in their order, Enter on a date field
// opens its picker and Enter there takes the marked day, Enter in the name saves, Esc closes.
void TestAcademicYearDialog::keyboardOnly()
{
    const auto focusIn = [](QWidget* widget) {
        QWidget* focus = QApplication::focusWidget();
        // Focus is often on an inner widget, such as a field's line edit, so being inside the
        // widget counts.
        return focus && (focus == widget || widget->isAncestorOf(focus));
    };
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

    AcademicYearDialog* dialog = openAdd();
    QVERIFY(dialog);
    // Focus moves to the name field only after the dialog shows, so this polls.
    QTRY_VERIFY(focusIn(dialog->nameField()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2026-27"));
    key(Qt::Key_Tab);
    QVERIFY(focusIn(dialog->startField()));
    key(Qt::Key_Return);
    auto* picker = openDialog<DatePickerDialog>(host());
    QVERIFY(picker);
    picker->calendar()->setSelectedDate(QDate(2026, 4, 1));
    QVERIFY(focusIn(picker));
    // Return goes to the calendar's inner item view, where it takes the marked day and closes the
    // picker.
    QTest::keyClick(picker->calendar()->findChild<QAbstractItemView*>(), Qt::Key_Return);
    QTRY_COMPARE(host().currentDialog(), dialog);
    QCOMPARE(dialog->startField()->text(), QStringLiteral("01/04/2026"));
    QTRY_VERIFY(focusIn(dialog->startField()));
    key(Qt::Key_Tab);
    QVERIFY(focusIn(dialog->endField()));
    key(Qt::Key_Return);
    picker = openDialog<DatePickerDialog>(host());
    QVERIFY(picker);
    // With a start of 1 April 2026, the end picker opens 365 days on.
    QCOMPARE(picker->openingDate(), QDate(2027, 4, 1));
    // Escape closes the picker without setting a date.
    key(Qt::Key_Escape);
    QTRY_COMPARE(host().currentDialog(), dialog);
    QCOMPARE(dialog->endField()->text(), QString());
    pickDate(host(), dialog->endField(), QDate(2027, 3, 31));
    // pickDate does not leave focus in the end field, so focus is put back before tabbing on.
    dialog->endField()->lineEdit()->setFocus();
    key(Qt::Key_Tab);
    QVERIFY(focusIn(dialog->activeBox()));
    key(Qt::Key_Tab);
    QVERIFY(focusIn(dialog->cancelButton()));
    key(Qt::Key_Tab);
    QVERIFY(focusIn(dialog->confirmButton()));

    dialog->nameField()->lineEdit()->setFocus();
    // Return in the name field saves the whole form, not just that field.
    key(Qt::Key_Return);
    QVERIFY(!host().currentDialog());
    QCOMPARE(seed::count(db(), QStringLiteral("academic_years"), QStringLiteral("year_name = '2026-27'")), 1);

    dialog = openAdd();
    QVERIFY(dialog);
    typeInto(dialog->nameField(), QStringLiteral("2027-28"));
    dialog->nameField()->lineEdit()->setFocus();
    // Escape closes the dialog and drops what was typed, so no row is written.
    key(Qt::Key_Escape);
    QVERIFY(!host().currentDialog());
    QCOMPARE(seed::count(db(), QStringLiteral("academic_years"), QStringLiteral("year_name = '2027-28'")), 0);
}

QTEST_MAIN(TestAcademicYearDialog)
#include "tst_academic_year_dialog.moc"
