/*
 * Drives the admission list screen through a shell fixture and checks what the user sees. Each
 * test seeds students straight into the fixture's database with seedSchool, opens the list from
 * the home page with openList, then acts through clicks, typed text, card menus and dialogs. It
 * checks the names shown, the messages on the bar and row counts in the database. The fixture is
 * built fresh by init and dropped by cleanup, so no test sees another's rows, dialogs or locks.
 * The helpers read the list through its model and delegate, so they always follow the order the
 * user sees.
 */
#include "modules/admission/screens/admission_list_screen.h"

#include "modules/admission/screens/admission_form_screen.h"
#include "modules/admission/widgets/student_card.h"
#include "modules/admission/widgets/student_details_dialog.h"
#include "modules/admission/widgets/student_filter_dialog.h"
#include "modules/home/screens/home_screen.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/student_provider.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "support/academic_seed.h"
#include "support/gui/admission_pages.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/message_time.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/gui/years_unreadable_at_start.h"
#include "shared/widgets/page_states.h"
#include "support/held_lock.h"
#include "support/queued_work.h"
#include "support/statement_counter.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QSignalSpy>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <memory>

#include <sqlite3.h>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::admission;

// The admission list: its rows, search and filters, the card menu and deletion.
class TestAdmissionList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Destroying the fixture after every test function means the next init starts from a new shell
    // and a new database.
    void cleanup() { m_shell.reset(); }

    void searchAndFilters_data();
    void searchAndFilters();
    void filterLabelAndClear();
    void filterDialogEditsACopy();
    void unreadListsApplyNoFilter_data();
    void unreadListsApplyNoFilter();
    void nothingLeftShowsTheEmptyView();
    void failedLoadShowsItsReasonOnce();
    void keystrokesFetchNothing();
    void viewDetailsFromTheMenu();
    void editFromTheMenuReloadsAfterASave();
    void newAdmissionLeftWithoutSavingReloadsNothing();
    void deleteStudent();
    void failedDeleteKeepsThePayments();
    void writesLeaveTheCardsOfAFreshFetch_data();
    void writesLeaveTheCardsOfAFreshFetch();
    void promoteStudentsOpensItsPage();
    void cardsFollowTheWindowWidth_data();
    void cardsFollowTheWindowWidth();
    void yearsThatCannotBeReadShowNoRows_data();
    void yearsThatCannotBeReadShowNoRows();

private:
    void openList();
    void seedSchool();
    QStringList shownNames() const;
    // Returns null whenever the home page's current page is not the admission list; openList
    // checks this with QVERIFY before any helper uses it.
    AdmissionListScreen* list() const { return qobject_cast<AdmissionListScreen*>(m_shell->home().currentPage()); }
    StudentFilterDialog* openFilterDialog();
    // Selects an entry by its visible text through its index, so a test names entries as the user
    // reads them.
    void choose(CustomDropdown* dropdown, const QString& text) { chooseEntry(dropdown, entryIndex(dropdown, text)); }
    StudentCardMenu* openMenuOf(const QString& firstName);
    void clickAction(StudentCardMenu* menu, QAction* action);
    // A message queued behind the one on screen is the latest one, so the queue wins; with nothing
    // queued the bar's current text and kind stand for the last message.
    Message lastMessage() const
    {
        const QList<Message> waiting = m_shell->messenger->queued();
        return waiting.isEmpty() ? Message{m_shell->messenger->currentText(), m_shell->messenger->currentKind(), 0}
                                 : waiting.last();
    }
    DatabaseHelper& db() { return m_shell->data.db(); }
    qint64 classId(const QString& name) { return idOf(db(), "classes", name); }
    qint64 sectionId(const QString& name) { return idOf(db(), "sections", name); }

    // Built in init and reset in cleanup or at the start of yearsThatCannotBeReadShowNoRows, which
    // builds its own shell.
    std::unique_ptr<ShellFixture> m_shell;
    // Student ids written by seedSchool; they stay 0 in tests that never seed.
    qint64 m_asha = 0;
    qint64 m_dev = 0;
};

void TestAdmissionList::init()
{
    m_shell = std::make_unique<ShellFixture>();
}

// Asha, Bala, Chitra and Dev in the active year (Dev promoted out of it since), Esha only in
// an earlier year.
void TestAdmissionList::seedSchool()
{
    // The 2024-25 year already exists in the fixture's database, so it is looked up, not created;
    // the other two years are added around it.
    const qint64 year = scalar(db(), "SELECT id FROM academic_years WHERE year_name = '2024-25'").toLongLong();
    const qint64 earlier = seed::year(db(), "2023-24", "2023-04-01", false);
    const qint64 later = seed::year(db(), "2025-26", "2025-04-01", false);
    // The created_at values are one day apart, so newest first is Dev, Chitra, Bala, Asha, the
    // order every full list below expects.
    m_asha = insertStudent(db(), "Asha", {{"mobile", "9876543210"}, {"email", "asha@school.in"},
                                          {"guardian_name", "Mohan"}, {"created_at", "2024-01-01T08:00:00.000"}});
    seed::admission(db(), m_asha, "001", classId("Class 1"), sectionId("A"), year);
    const qint64 bala = insertStudent(db(), "Bala", {{"last_name", "Kumar"}, {"gender", "Male"},
                                                     {"guardian_mobile", "9123456789"},
                                                     {"created_at", "2024-01-02T08:00:00.000"}});
    seed::admission(db(), bala, "007", classId("Class 1"), sectionId("B"), year);
    const qint64 chitra = insertStudent(db(), "Chitra", {{"last_name", "Nair"}, {"gender", "Other"},
                                                         {"mobile", "9000011111"},
                                                         {"created_at", "2024-01-03T08:00:00.000"}});
    seed::admission(db(), chitra, "002", classId("Class 2"), sectionId("A"), year);
    m_dev = insertStudent(db(), "Dev", {{"created_at", "2024-01-04T08:00:00.000"}});
    // Dev's admission in this year is passed false and a later one true; he is still listed under
    // Class 2 B of this year, as the "promoted student under the former class" row expects.
    seed::admission(db(), m_dev, "003", classId("Class 2"), sectionId("B"), year, false);
    seed::admission(db(), m_dev, "001", classId("Class 3"), sectionId("A"), later, true);
    const qint64 esha = insertStudent(db(), "Esha", {{"created_at", "2024-01-05T08:00:00.000"}});
    // Esha's only admission is in the earlier year, so she never appears in this year's list.
    seed::admission(db(), esha, "001", classId("Class 1"), sectionId("A"), earlier);
}

void TestAdmissionList::openList()
{
    // The years are loaded before the page is picked, so the page opens with the years already in
    // the provider.
    m_shell->services.academic.loadAcademicYears();
    // Page 1 of the home screen is the admission list; list() returns null otherwise.
    m_shell->home().selectPage(1);
    QVERIFY(list());
    // The page showed its first cards; the loads after the first frame bring the filter options
    // and a fresh fetch (the student load notifies as it starts and ends, failed or not).
    QSignalSpy loads(&m_shell->services.students, &StudentProvider::changed);
    QTRY_VERIFY(loads.count() >= 2);
    // One more pass of the event loop lets the page apply the last notification before a test
    // reads its rows.
    QApplication::processEvents();
}

QStringList TestAdmissionList::shownNames() const
{
    QStringList names;
    const QAbstractItemModel* model = list()->listView()->model();
    for (int i = 0; i < model->rowCount(); ++i)
        names << model->index(i, 0).data(StudentCardDelegate::RowRole).toMap().value("first_name").toString();
    return names;
}

StudentFilterDialog* TestAdmissionList::openFilterDialog()
{
    m_shell->click(list()->findChild<CustomButton*>("filterButton"));
    return openDialog<StudentFilterDialog>(*m_shell->dialogs);
}

StudentCardMenu* TestAdmissionList::openMenuOf(const QString& firstName)
{
    // indexOf gives -1 for a name not shown; the helper then returns null, and callers check it
    // with QVERIFY.
    const int row = int(shownNames().indexOf(firstName));
    if (row < 0)
        return nullptr;
    QListView* view = list()->listView();
    const QRect item = view->visualRect(view->model()->index(row, 0));
    // The delegate places the menu button inside the card's rectangle; clicking its centre opens
    // the popup read back on the next line.
    m_shell->click(view->viewport(), list()->delegate()->menuButtonAt(item).center());
    // Null when the active popup is absent or is not a card menu.
    return qobject_cast<StudentCardMenu*>(QApplication::activePopupWidget());
}

void TestAdmissionList::clickAction(StudentCardMenu* menu, QAction* action)
{
    // Clicks the action at its place in the menu, so the menu's own mouse handling picks it.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

void TestAdmissionList::searchAndFilters_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("sectionName");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QStringList>("names");

    // The four students of the year, newest first; Esha is left out because she belongs only to
    // the earlier year.
    const QStringList all{"Dev", "Chitra", "Bala", "Asha"};
    QTest::newRow("nothing set: the year's rows, newest first") << "" << "" << "" << "" << all;
    QTest::newRow("blanks only narrow nothing") << "   " << "" << "" << "" << all;
    // Rows with no last name given are stored as "Rao", as the delete dialog's "Asha Rao" shows,
    // which is why "rao" below finds Dev and Asha.
    QTest::newRow("capitals find lower case") << "ASHA" << "" << "" << "" << QStringList{"Asha"};
    // "07" is in Bala's roll "007" only; Asha's "001", Chitra's "002" and Dev's "003" have no
    // "07".
    QTest::newRow("digits inside a roll number") << "07" << "" << "" << "" << QStringList{"Bala"};
    // "912345" sits inside Bala's guardian mobile 9123456789.
    QTest::newRow("the guardian's mobile") << "912345" << "" << "" << "" << QStringList{"Bala"};
    // "00001" sits inside Chitra's 9000011111; Asha's 9876543210 does not hold it.
    QTest::newRow("the student's mobile") << "00001" << "" << "" << "" << QStringList{"Chitra"};
    QTest::newRow("trimmed") << "  rao " << "" << "" << "" << QStringList{"Dev", "Asha"};
    // Each field is matched alone: "asha rao" spans first and last name, so it matches no single
    // field.
    QTest::newRow("a text across two fields finds nothing") << "asha rao" << "" << "" << "" << QStringList{};
    QTest::newRow("not the e-mail") << "asha@" << "" << "" << "" << QStringList{};
    QTest::newRow("not the guardian's name") << "mohan" << "" << "" << "" << QStringList{};
    QTest::newRow("not the class") << "class" << "" << "" << "" << QStringList{};
    QTest::newRow("a class") << "" << "Class 1" << "" << "" << QStringList{"Bala", "Asha"};
    QTest::newRow("the promoted student under the former class")
        << "" << "Class 2" << "B" << "" << QStringList{"Dev"};
    // Section A here means Chitra's Class 2 A and Asha's Class 1 A in this year; Dev's Class 3 A
    // is in the later year and Esha's Class 1 A in the earlier one.
    QTest::newRow("a section of any class") << "" << "" << "A" << "" << QStringList{"Chitra", "Asha"};
    QTest::newRow("Male") << "" << "" << "" << "Male" << QStringList{"Bala"};
    // Dev and Asha carry the default gender; Chitra's "Other" is not matched by Female, and the
    // gender list offers no Other entry.
    QTest::newRow("Female leaves Other out") << "" << "" << "" << "Female" << QStringList{"Dev", "Asha"};
    // Class 1 narrows to Bala and Asha, Female drops Bala, and "a" keeps Asha.
    QTest::newRow("search and filters together") << "a" << "Class 1" << "" << "Female" << QStringList{"Asha"};
}

void TestAdmissionList::searchAndFilters()
{
    QFETCH(QString, search);
    QFETCH(QString, className);
    QFETCH(QString, sectionName);
    QFETCH(QString, gender);
    QFETCH(QStringList, names);

    seedSchool();
    openList();
    // The dialog is opened only when a filter column is set, so search-only rows never pass
    // through it.
    if (!className.isEmpty() || !sectionName.isEmpty() || !gender.isEmpty()) {
        StudentFilterDialog* dialog = openFilterDialog();
        QVERIFY(dialog);
        if (!className.isEmpty())
            choose(dialog->classField(), className);
        if (!sectionName.isEmpty())
            choose(dialog->sectionField(), sectionName);
        if (!gender.isEmpty())
            choose(dialog->genderField(), gender);
        dialog->applyButton()->click();
    }
    // Search text is typed after the filters are applied, so the row checks both working together.
    type(field(list(), "searchField"), search);
    QCOMPARE(shownNames(), names);
}

void TestAdmissionList::filterLabelAndClear()
{
    seedSchool();
    openList();
    auto* filter = list()->findChild<CustomButton*>("filterButton");
    auto* clear = list()->findChild<CustomButton*>("clearFiltersButton");
    QCOMPARE(filter->text(), QStringLiteral("Filter"));
    QVERIFY(!clear->isVisible());

    type(field(list(), "searchField"), "a");
    StudentFilterDialog* dialog = openFilterDialog();
    QCOMPARE(dialog->title(), QStringLiteral("Filter Students"));
    QCOMPARE(dialog->classField()->comboBox()->currentText(), QStringLiteral("All Classes"));
    QCOMPARE(dialog->sectionField()->comboBox()->currentText(), QStringLiteral("All Sections"));
    // Three entries, so "Other" can never be picked as a filter.
    QCOMPARE(dialog->genderField()->items().size(), 3);  // All Genders, Male, Female
    choose(dialog->classField(), "Class 1");
    choose(dialog->genderField(), "Female");
    dialog->applyButton()->click();
    // The count in the label covers the two applied filters only, not the search text.
    QCOMPARE(filter->text(), QStringLiteral("Filter (2)"));
    QVERIFY(clear->isVisible());
    QCOMPARE(shownNames(), QStringList{"Asha"});

    m_shell->click(clear);
    QCOMPARE(filter->text(), QStringLiteral("Filter"));
    QVERIFY(!clear->isVisible());
    // Clearing filters keeps the search text, and all four rows still hold an "a": Dev through his
    // last name "Rao".
    QCOMPARE(field(list(), "searchField")->text(), QStringLiteral("a"));
    QCOMPARE(shownNames(), (QStringList{"Dev", "Chitra", "Bala", "Asha"}));
}

void TestAdmissionList::unreadListsApplyNoFilter_data()
{
    QTest::addColumn<bool>("locked");  // another program's lock, else one unreadable section
    QTest::addColumn<QString>("failure");
    QTest::newRow("under another program's lock") << true << "Error loading classes: database is locked";
    QTest::newRow("one section unreadable")
        << false
        << "Error loading sections: Section \"Damaged\" cannot be read: Column created_at holds \"not a date\", which"
           " is not a date";
}

// The classes or sections could not be read as the filter dialog opened: it says so under its
// fields with "Try again", and "Apply" filters nothing from what an earlier read left. Once the
// fault is gone "Try again" reads them and "Apply" filters.
void TestAdmissionList::unreadListsApplyNoFilter()
{
    QFETCH(bool, locked);
    QFETCH(QString, failure);
    seedSchool();
    openList();
    // Kept alive until the test function returns.
    const WaitClock clock(db());
    std::unique_ptr<HeldLock> lock;
    if (locked)
        lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    else
        db().execute("INSERT INTO sections (name, created_at, updated_at) VALUES ('Damaged', 'not a date',"
                     " '2024-01-01T08:00:00.000')");
    StudentFilterDialog* dialog = openFilterDialog();
    QVERIFY(dialog);
    QVERIFY(runQueuedWork(4));
    QVERIFY(letMessagesPass(*m_shell->messenger));
    StandingFailure* line = dialog->listsFailure();
    QVERIFY(line->isVisibleTo(dialog));
    QCOMPARE(line->text(), failure);
    QVERIFY(line->button()->isVisibleTo(dialog));
    // Apply is disabled while the lists are unread; the click below checks that it also filters
    // nothing and leaves the dialog open.
    QVERIFY(!dialog->applyButton()->isEnabled());
    choose(dialog->classField(), "Class 1");
    m_shell->click(dialog->applyButton());
    QVERIFY(runQueuedWork());
    QCOMPARE(m_shell->dialogs->currentDialog(), dialog);
    QCOMPARE(list()->filters().count(), 0);

    // Removing the fault in the same way it was made, before "Try again" is used.
    if (lock)
        lock->release();
    else
        db().execute("DELETE FROM sections WHERE name = 'Damaged'");
    // Positions are taken before the retry so the test can check that hiding the failure line
    // moves neither field.
    const QPoint classAt = dialog->classField()->mapTo(dialog->window(), QPoint());
    const QPoint genderAt = dialog->genderField()->mapTo(dialog->window(), QPoint());
    // The retry is reached from the keyboard, so the failure's button must be in the tab order.
    QVERIFY(tabTo(line->button()));
    press(Qt::Key_Return);
    QVERIFY(runQueuedWork(4));
    QApplication::processEvents();
    QVERIFY(!line->isVisibleTo(dialog));
    QCOMPARE(dialog->classField()->mapTo(dialog->window(), QPoint()), classAt);
    QCOMPARE(dialog->genderField()->mapTo(dialog->window(), QPoint()), genderAt);
    // The class chosen before the retry survives the fresh read of the lists.
    QCOMPARE(dialog->classField()->comboBox()->currentText(), QStringLiteral("Class 1"));
    // Section B was unreadable before; after the retry it is among the choices.
    QVERIFY(entryIndex(dialog->sectionField(), "B") >= 0);
    QVERIFY(dialog->applyButton()->isEnabled());
    m_shell->click(dialog->applyButton());
    QVERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(list()->filters().count(), 1);
    // Class 1 leaves Bala and Asha, newest first.
    QTRY_COMPARE(shownNames(), (QStringList{"Bala", "Asha"}));
}

void TestAdmissionList::filterDialogEditsACopy()
{
    seedSchool();
    openList();
    auto* filter = list()->findChild<CustomButton*>("filterButton");

    StudentFilterDialog* dialog = openFilterDialog();
    choose(dialog->classField(), "Class 2");
    // Cancel drops the Class 2 choice, which was only held by the dialog.
    dialog->cancelButton()->click();
    QCOMPARE(list()->filters().count(), 0);
    // Nor does a later keystroke bring the dropped choice in.
    type(field(list(), "searchField"), "i");
    QCOMPARE(shownNames(), (QStringList{"Chitra"}));
    QCOMPARE(filter->text(), QStringLiteral("Filter"));

    dialog = openFilterDialog();
    choose(dialog->sectionField(), "B");
    // Clicking outside dismisses the dialog as Cancel does and applies nothing.
    clickOutsideDialog(*m_shell->dialogs);
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(list()->filters().count(), 0);

    dialog = openFilterDialog();
    choose(dialog->genderField(), "Male");
    dialog->applyButton()->click();
    QCOMPARE(filter->text(), QStringLiteral("Filter (1)"));
    dialog = openFilterDialog();
    // A reopened dialog starts from the filters last applied.
    QCOMPARE(dialog->genderField()->comboBox()->currentText(), QStringLiteral("Male"));
    choose(dialog->classField(), "Class 1");
    // Clear All takes effect at once, dropping the applied gender as well as the unapplied class.
    dialog->clearAllButton()->click();
    QCOMPARE(list()->filters().count(), 0);
    QCOMPARE(filter->text(), QStringLiteral("Filter"));
}

void TestAdmissionList::nothingLeftShowsTheEmptyView()
{
    // Opened before seeding, so the list has no rows and shows its empty view.
    openList();
    auto* stack = list()->findChild<QStackedWidget*>();
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("emptyState"));
    QCOMPARE(list()->findChild<QLabel*>("emptyStateText")->text(), QStringLiteral("No students found"));

    seedSchool();
    // Rows inserted straight into the database appear only after the students are loaded again.
    m_shell->services.students.loadStudents();
    QTRY_COMPARE(stack->currentWidget()->objectName(), QStringLiteral("studentList"));
    // A search matching no one shows the same empty view as a list with no students.
    type(field(list(), "searchField"), "zzz");
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("emptyState"));

    // The empty view's button opens the admission form for a new student, not an edit.
    m_shell->click(list()->findChild<CustomButton*>("emptyStateButton"));
    auto* form = qobject_cast<AdmissionFormScreen*>(m_shell->topPage());
    QVERIFY(form);
    QVERIFY(!form->isEdit());
}

void TestAdmissionList::failedLoadShowsItsReasonOnce()
{
    seedSchool();
    // The program's first loads are done before the file is locked.
    QVERIFY(runQueuedWork());
    QSignalSpy shown(m_shell->messenger, &Messenger::messageShown);
    // Another program holds the file longer than a read waits (shortened here).
    sqlite3_busy_timeout(db().database(), 20);
    HeldLock lock(m_shell->paths.databaseFile());
    QVERIFY(lock.isHeld());
    // Every read of the page fails with its console line; the user sees one bar.
    openList();
    // No rows are shown while every read fails.
    QVERIFY(shownNames().isEmpty());
    // The page's first cards and its loads after the first frame fail alike: one bar.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().at(0).toString(),
             QStringLiteral("Error loading data: Database is busy. Please try again in a moment."));
    QCOMPARE(shown.first().at(1).value<MessageKind>(), MessageKind::Failure);

    lock.release();
    // After the release a fresh load fills the list; the count staying at one shows success adds
    // no bar.
    m_shell->services.students.loadStudents();
    QTRY_COMPARE(shownNames(), (QStringList{"Dev", "Chitra", "Bala", "Asha"}));
    QCOMPARE(shown.count(), 1);
}

void TestAdmissionList::keystrokesFetchNothing()
{
    seedSchool();
    openList();
    // Counting starts after the list is loaded, so zero statements means the search filters the
    // rows already in memory.
    StatementCounter statements(db().database());
    type(field(list(), "searchField"), "bala");
    QApplication::processEvents();
    QCOMPARE(shownNames(), QStringList{"Bala"});
    QCOMPARE(statements.count(), 0);
}

void TestAdmissionList::viewDetailsFromTheMenu()
{
    seedSchool();
    openList();
    StudentCardMenu* menu = openMenuOf("Bala");
    QVERIFY(menu);
    clickAction(menu, menu->viewAction());
    auto* details = openDialog<StudentDetailsDialog>(*m_shell->dialogs);
    QVERIFY(details);
    // Each line is a label and value pair: entry 0 is the full name, entry 1 the roll number.
    QCOMPARE(details->lines().at(0).second, QStringLiteral("Bala Kumar"));
    QCOMPARE(details->lines().at(1).second, QStringLiteral("007"));
    // Bala only has a guardian mobile, so his own mobile shows "N/A".
    QCOMPARE(details->lines().at(6).second, QStringLiteral("N/A"));  // no mobile of his own
    details->closeButton()->click();
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
}

void TestAdmissionList::editFromTheMenuReloadsAfterASave()
{
    seedSchool();
    openList();
    StudentCardMenu* menu = openMenuOf("Asha");
    QVERIFY(menu);
    clickAction(menu, menu->editAction());
    auto* form = qobject_cast<AdmissionFormScreen*>(m_shell->topPage());
    QVERIFY(form);
    QVERIFY(form->isEdit());
    QCOMPARE(field(form, "emailField")->text(), QStringLiteral("asha@school.in"));
    // The edit form preselects the student's class from her admission.
    QCOMPARE(form->chosenClassId(), classId("Class 1"));

    clear(field(form, "firstNameField"));
    type(field(form, "firstNameField"), "Ashwini");
    form->findChild<CustomButton*>("saveButton")->click();
    // A successful save pops the form, leaving the navigator at the list.
    QCOMPARE(m_shell->navigator.depth(), 0);
    // The renamed student keeps Asha's place last, since rows are ordered by created_at, not by
    // name.
    QTRY_COMPARE(shownNames(), (QStringList{"Dev", "Chitra", "Bala", "Ashwini"}));
    QCOMPARE(lastMessage().text, QStringLiteral("Student updated successfully"));
}

void TestAdmissionList::newAdmissionLeftWithoutSavingReloadsNothing()
{
    seedSchool();
    openList();
    // Counting starts after the list is open, so only loads caused by the form are seen.
    QSignalSpy studentLoads(&m_shell->services.students, &StudentProvider::changed);
    m_shell->click(list()->findChild<CustomButton*>("newAdmissionButton"));
    auto* form = qobject_cast<AdmissionFormScreen*>(m_shell->topPage());
    QVERIFY(form);
    m_shell->click(form->findChild<CustomButton*>("cancelButton"));
    QCOMPARE(m_shell->navigator.depth(), 0);
    QApplication::processEvents();
    // Leaving the form without saving triggers no student load at all.
    QCOMPARE(studentLoads.size(), 0);
}

void TestAdmissionList::deleteStudent()
{
    seedSchool();
    // A payment gives Asha fees data, so the deletion's reach into fees_collections can be
    // checked.
    seed::payment(db(), m_asha, 1, "RCP001_CAT1");
    openList();
    StudentCardMenu* menu = openMenuOf("Asha");
    QVERIFY(menu);
    clickAction(menu, menu->deleteAction());
    auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(confirm);
    QCOMPARE(confirm->title(), QStringLiteral("Delete Student"));
    QCOMPARE(confirm->messageLabel()->text(),
             QStringLiteral("Are you sure you want to delete Asha Rao? This will also delete all related admission "
                            "and fees data."));
    confirm->cancelButton()->click();
    // Cancelling the confirmation deletes nothing.
    QCOMPARE(seed::count(db(), "students", QStringLiteral("id = %1").arg(m_asha)), 1);

    menu = openMenuOf("Asha");
    clickAction(menu, menu->deleteAction());
    openDialog<ConfirmDialog>(*m_shell->dialogs)->confirmButton()->click();
    QCOMPARE(lastMessage().text, QStringLiteral("Student deleted successfully"));
    QCOMPARE(lastMessage().kind, MessageKind::Success);
    QCOMPARE(seed::count(db(), "students", QStringLiteral("id = %1").arg(m_asha)), 0);
    // Deleting the student also removes all her admissions and her payment.
    QCOMPARE(seed::count(db(), "student_admissions", QStringLiteral("student_id = %1").arg(m_asha)), 0);
    QCOMPARE(seed::count(db(), "fees_collections"), 0);
    QTRY_COMPARE(shownNames(), (QStringList{"Dev", "Chitra", "Bala"}));
}

void TestAdmissionList::failedDeleteKeepsThePayments()
{
    seedSchool();
    seed::payment(db(), m_asha, 1, "RCP001_CAT1");
    // A trigger on the students table makes every deletion fail with this error.
    seed::failWith(db(), "BEFORE DELETE ON students", "disk I/O error");
    openList();
    StudentCardMenu* menu = openMenuOf("Asha");
    clickAction(menu, menu->deleteAction());
    // The failure is also logged as a warning, which the test expects instead of reporting it.
    QTest::ignoreMessage(QtWarningMsg, "Error deleting student: disk I/O error");
    openDialog<ConfirmDialog>(*m_shell->dialogs)->confirmButton()->click();

    QCOMPARE(lastMessage().text,
             QStringLiteral("Failed to delete student: Unexpected error while deleting student. Details: disk I/O error"));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    // Nothing is removed: the payment and the admission remain, along with Asha's card below.
    QCOMPARE(seed::count(db(), "fees_collections"), 1);
    QCOMPARE(seed::count(db(), "student_admissions", QStringLiteral("student_id = %1").arg(m_asha)), 1);
    QApplication::processEvents();
    QCOMPARE(shownNames(), (QStringList{"Dev", "Chitra", "Bala", "Asha"}));
}

void TestAdmissionList::writesLeaveTheCardsOfAFreshFetch_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("a new admission") << "admit";
    QTest::newRow("an edit") << "edit";
    QTest::newRow("a deletion") << "delete";
}

// After a save or a deletion the list patches its cards instead of building them all again:
// they must be the rows of the year as the database now holds them, in its order, and the
// stores are not loaded again.
void TestAdmissionList::writesLeaveTheCardsOfAFreshFetch()
{
    QFETCH(QString, write);
    seedSchool();
    openList();
    // A model reset would mean the cards were rebuilt from scratch; the test expects none.
    QSignalSpy rebuilt(list()->model(), &QAbstractItemModel::modelReset);
    // Counting starts after the list is open, so only statements caused by the write are counted.
    StatementCounter statements(db().database());

    if (write == "delete") {
        StudentCardMenu* menu = openMenuOf("Bala");
        clickAction(menu, menu->deleteAction());
        openDialog<ConfirmDialog>(*m_shell->dialogs)->confirmButton()->click();
        QCOMPARE(lastMessage().text, QStringLiteral("Student deleted successfully"));
    } else {
        if (write == "edit") {
            StudentCardMenu* menu = openMenuOf("Chitra");
            clickAction(menu, menu->editAction());
        } else {
            m_shell->click(list()->findChild<CustomButton*>("newAdmissionButton"));
        }
        auto* form = qobject_cast<AdmissionFormScreen*>(m_shell->topPage());
        QVERIFY(form);
        if (write == "admit") {
            type(field(form, "firstNameField"), "Farah");
            choose(field<CustomDropdown>(form, "genderField"), "Female");
            // Opens the date picker, which is handled as a dialog on the shell's dialog host.
            form->selectDateOfBirth();
            auto* picker = openDialog<DatePickerDialog>(*m_shell->dialogs);
            picker->calendar()->setSelectedDate(QDate(2016, 3, 1));
            picker->okButton()->click();
            type(field(form, "mobileField"), "9811111111");
            type(field(form, "guardianNameField"), "Imran");
            choose(field<CustomDropdown>(form, "classField"), "Class 2");
            choose(field<CustomDropdown>(form, "sectionField"), "A");
        } else {
            clear(field(form, "mobileField"));
            type(field(form, "mobileField"), "9822222222");
        }
        form->findChild<CustomButton*>("saveButton")->click();
        QCOMPARE(m_shell->navigator.depth(), 0);
    }
    const QString year = scalar(db(), "SELECT id FROM academic_years WHERE year_name = '2024-25'").toString();
    // Reads the year's rows in the list's own order, newest created_at first and then the higher
    // id, as the reference the patched cards must match.
    const Rows stored = db().rawQuery(
        "SELECT s.*, sa.roll_no, sa.class_id, sa.section_id, sa.admission_date, sa.academic_year_id, sa.is_active,"
        " c.name as class_name, sec.name as section_name FROM students s"
        " LEFT JOIN student_admissions sa ON s.id = sa.student_id LEFT JOIN classes c ON sa.class_id = c.id"
        " LEFT JOIN sections sec ON sa.section_id = sec.id WHERE sa.academic_year_id = ?"
        " ORDER BY s.created_at DESC, s.id DESC",
        {year});
    // Reads every card's row map from the list's model, in order, to compare with the database
    // rows.
    const auto shownRows = [this] {
        Rows rows;
        for (int i = 0; i < list()->model()->rowCount(); ++i)
            rows.append(list()->model()->index(i).data(StudentCardDelegate::RowRole).toMap());
        return rows;
    };
    QTRY_COMPARE(shownRows(), stored);
    // Four students before the write: an admission makes five, a deletion three, an edit keeps
    // four.
    QCOMPARE(stored.size(), write == "admit" ? 5 : write == "delete" ? 3 : 4);
    QCOMPARE(rebuilt.count(), 0);
    // These statement prefixes are the full student and admission loads, so a count of zero shows
    // the stores were not reloaded.
    QCOMPARE(statements.count("SELECT * FROM students"), 0);
    QCOMPARE(statements.count("SELECT * FROM student_admissions ORDER BY"), 0);
}

void TestAdmissionList::promoteStudentsOpensItsPage()
{
    // No seeding is needed: the button opens its page whatever the list holds.
    openList();
    m_shell->click(list()->findChild<CustomButton*>("promoteStudentsButton"));
    QCOMPARE(m_shell->topPage()->objectName(), QStringLiteral("StudentPromotionScreen"));
}

void TestAdmissionList::cardsFollowTheWindowWidth_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Narrowing rows from 1200 to each width, plus one row that widens from 800.
    for (const int to : {800, 900, 1000, 1100})
        QTest::addRow("1200 to %d", to) << 1200 << to;
    QTest::newRow("800 to 1200") << 800 << 1200;
}

// The cards take the list's width after every resize: the admission date and the menu, the
// only way to view, edit or delete, stay in sight, and the list never scrolls sideways.
void TestAdmissionList::cardsFollowTheWindowWidth()
{
    QFETCH(int, from);
    QFETCH(int, to);

    seedSchool();
    // The window is sized before the list opens, so the cards are first laid out at the starting
    // width.
    m_shell->resizeWindow(from);
    openList();
    m_shell->resizeWindow(to);
    QListView* view = list()->listView();
    const QRect viewport = view->viewport()->rect();
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(shownNames().size(), 4);
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QRect item = view->visualRect(view->model()->index(row, 0));
        // Each card must fill the viewport width exactly, neither wider nor narrower.
        QCOMPARE(item.width(), viewport.width());
        // The failure message names the student whose menu button fell outside the viewport.
        QVERIFY2(viewport.contains(list()->delegate()->menuButtonAt(item)), qPrintable(shownNames().at(row)));
    }

    // The menu still opens by a click at the new width.
    StudentCardMenu* menu = openMenuOf("Asha");
    QVERIFY(menu);
    menu->close();
}

void TestAdmissionList::yearsThatCannotBeReadShowNoRows_data()
{
    YearsUnreadableAtStart::addRows();
}

// The program starts while its academic years cannot be read, so no year is known: the
// students of every year are not listed as the year's; the failure stands in their place
// until a read of the years succeeds.
void TestAdmissionList::yearsThatCannotBeReadShowNoRows()
{
    QFETCH(bool, locked);
    // The per-test fixture is dropped, since YearsUnreadableAtStart builds its own shell with the
    // years unreadable from the start.
    m_shell.reset();
    YearsUnreadableAtStart school(locked);
    ShellFixture& shell = school.shell();
    QVERIFY(runQueuedWork());
    shell.home().selectPage(1);
    QVERIFY(runQueuedWork());
    auto* page = qobject_cast<AdmissionListScreen*>(shell.home().currentPage());
    QVERIFY(page);

    // The expected failure text is the fixed prefix followed by the reason the fixture reports for
    // its case.
    const QString told = QStringLiteral("Error loading academic years: ") + school.reason();
    auto* failure = page->findChild<EmptyState*>(QStringLiteral("loadFailure"));
    QVERIFY(failure && failure->isVisible());
    QCOMPARE(failure->text(), told);
    QVERIFY(failure->button()->isVisible());
    QVERIFY(!page->listView()->isVisible());
    QCOMPARE(page->model()->rowCount(), 0);
    // The failure replaces the list; the "No students found" view stays hidden so a failed read is
    // not shown as an empty year.
    QVERIFY(!page->findChild<EmptyState*>(QStringLiteral("emptyState"))->isVisible());

    // The fault is mended before the retry button is clicked.
    school.mend();
    QTest::mouseClick(failure->button(), Qt::LeftButton);
    QVERIFY(runQueuedWork());
    QVERIFY(!failure->isVisible());
    QVERIFY(page->listView()->isVisible());
    QStringList names;
    // Names are read through the page's proxy, which holds the rows as displayed; Bina and Asha
    // are the students that fixture seeds.
    for (int i = 0; i < page->proxy()->rowCount(); ++i)
        names << page->proxy()->index(i, 0).data(StudentCardDelegate::RowRole).toMap().value("first_name").toString();
    QCOMPARE(names, (QStringList{"Bina", "Asha"}));
}

QTEST_MAIN(TestAdmissionList)
#include "tst_admission_list.moc"
