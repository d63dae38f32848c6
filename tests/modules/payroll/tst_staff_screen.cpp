/*
 * Drives the home shell's staff page and the dialogs it opens, against the fixture's own database,
 * which each test fills with seed::staff and seed::payroll before calling openPage. The helpers
 * act the way a user would: openMenuOf clicks a card's menu button at the rectangle the delegate
 * reports and returns the popup, clickAction clicks inside that menu, and openAddDialog waits
 * until the generated staff code arrives. Results are read from three places: the list model the
 * view shows, lastMessage on the message bar, and direct SQL counts. Faults come from
 * seed::failWith triggers, a HeldLock on the database file, or a renamed staff table.
 */
#include "modules/payroll/screens/staff_screen.h"

#include "modules/home/screens/home_screen.h"
#include "modules/payroll/widgets/payroll_generation_dialog.h"
#include "modules/payroll/widgets/staff_card.h"
#include "modules/payroll/widgets/staff_dialog.h"
#include "modules/payroll/widgets/staff_list_model.h"
#include "shared/providers/payroll_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/photo_picker_widget.h"
#include "support/academic_seed.h"
#include "shared/widgets/page_states.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/admission_pages.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/message_time.h"
#include "support/gui/photo_files.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/whole_question.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"
#include "support/payroll_seed.h"
#include "support/queued_work.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::admission;

// The staff page: its cards and search, the card menu, deletion, and the staff dialog.
class TestStaffScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_shell.reset(); }

    void search_data();
    void search();
    void cardTexts();
    void searchFetchesNothing();
    void deleteKeepsThePayrollRows();
    void deleteCancelledOrFailed_data();
    void deleteCancelledOrFailed();
    void deleteQuestionShowsALongNameWhole_data();
    void deleteQuestionShowsALongNameWhole();
    void menuOpensGenerationAndEdit();
    void viewPayrollsOpensTheList();

    void titleIsWholeAt800x600();
    void dialogInput_data();
    void dialogInput();
    void addStaff();
    void duplicates_data();
    void duplicates();
    void untouchedSalaryIsKept();
    void removeThenCancelKeepsFileAndPath();
    void removeThenUpdateWritesNoPath();
    void validationFollowsTypingAfterTheFirstPress();
    void failedSaveKeepsTheDialogOpen();
    void unreadCodeIsToldAndNotSaved_data();
    void unreadCodeIsToldAndNotSaved();

private:
    void openPage();
    // The home shell's current page cast to StaffScreen; it is null while any other page is
    // selected.
    StaffScreen* page() const { return qobject_cast<StaffScreen*>(m_shell->home().currentPage()); }
    QStringList shownNames() const;
    StaffCardMenu* openMenuOf(const QString& name);
    void clickAction(StaffCardMenu* menu, QAction* action);
    StaffDialog* openAddDialog();
    StaffDialog* openEditDialog(const QString& name);
    void paste(CustomTextField* field, const QString& text);
    // The newest message: the last one queued behind the bar if any are waiting, otherwise a
    // Message built from the text and kind the bar shows now.
    Message lastMessage() const
    {
        const QList<Message> waiting = m_shell->messenger->queued();
        return waiting.isEmpty() ? Message{m_shell->messenger->currentText(), m_shell->messenger->currentKind(), 0}
                                 : waiting.last();
    }
    DatabaseHelper& db() { return m_shell->data.db(); }
    // Counts rows in the store itself, so a test can check what was saved independently of what
    // the page lists.
    qint64 staffCount() { return scalar(db(), "SELECT COUNT(*) FROM staff").toLongLong(); }

    std::unique_ptr<ShellFixture> m_shell;
};

void TestStaffScreen::init()
{
    m_shell = std::make_unique<ShellFixture>();
}

void TestStaffScreen::openPage()
{
    // The staff page sits at index 4 of home; the QVERIFY that follows fails the test if that page
    // is not a StaffScreen.
    m_shell->home().selectPage(4);
    QVERIFY(page());
    // The page showed its first cards; the load after the first frame brings them again.
    QSignalSpy fetches(page()->model(), &QAbstractItemModel::modelReset);
    QTRY_VERIFY(fetches.count() >= 1);
    QApplication::processEvents();
}

QStringList TestStaffScreen::shownNames() const
{
    QStringList names;
    const QAbstractItemModel* model = page()->listView()->model();
    // Reads the model the view shows, so search filtering is reflected in the names; rows come
    // sorted by name.
    for (int i = 0; i < model->rowCount(); ++i)
        names << model->index(i, 0).data(Qt::DisplayRole).toString();
    return names;
}

StaffCardMenu* TestStaffScreen::openMenuOf(const QString& name)
{
    // indexOf returns -1 when the name is not shown, giving null; the int cast narrows qsizetype.
    const int row = int(shownNames().indexOf(name));
    if (row < 0)
        return nullptr;
    QListView* view = page()->listView();
    const QRect item = view->visualRect(view->model()->index(row, 0));
    // The delegate computes the menu button's rectangle from the item's rectangle, and the click
    // lands at its centre in viewport coordinates.
    m_shell->click(view->viewport(), page()->delegate()->menuButtonAt(item).center());
    // Null if no popup opened or the active popup is some other kind of widget.
    return qobject_cast<StaffCardMenu*>(QApplication::activePopupWidget());
}

void TestStaffScreen::clickAction(StaffCardMenu* menu, QAction* action)
{
    // Clicks the action's own rectangle inside the menu, so the menu's mouse handling runs instead
    // of a direct trigger().
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

StaffDialog* TestStaffScreen::openAddDialog()
{
    m_shell->click(page()->findChild<CustomButton*>("addStaffButton"));
    auto* dialog = openDialog<StaffDialog>(*m_shell->dialogs);
    // The code arrives after the dialog shows.
    if (dialog && !QTest::qWaitFor([&] { return !dialog->staffIdField()->text().isEmpty(); }, 2000))
        return nullptr;
    return dialog;
}

StaffDialog* TestStaffScreen::openEditDialog(const QString& name)
{
    StaffCardMenu* menu = openMenuOf(name);
    if (!menu)
        return nullptr;
    clickAction(menu, menu->editAction());
    // The menu's actions run once the menu has gone.
    if (!QTest::qWaitFor([&] { return openDialog<StaffDialog>(*m_shell->dialogs) != nullptr; }, 2000))
        return nullptr;
    return openDialog<StaffDialog>(*m_shell->dialogs);
}

void TestStaffScreen::paste(CustomTextField* field, const QString& text)
{
    // Goes through the clipboard and the Paste key sequence so the field's paste handling runs.
    // The dialogInput rows rely on paste being handled differently from typing.
    QApplication::clipboard()->setText(text);
    field->lineEdit()->setFocus();
    QTest::keySequence(field->lineEdit(), QKeySequence::Paste);
}

// ---- the page ----

void TestStaffScreen::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("names");

    // Sorted by name, not by code: STF010, STF002, STF001.
    const QStringList all{"Meera", "Ravi Kumar", "Teach Ann"};
    QTest::newRow("nothing typed") << "" << all;
    // Matching ignores case and looks at both name and position: "tEaCh" finds the name "Teach
    // Ann" and Ravi Kumar's default position, which cardTexts shows as "Teacher", but not Meera, a
    // Principal.
    QTest::newRow("any capitals: a position and a name alike") << "tEaCh" << QStringList{"Ravi Kumar", "Teach Ann"};
    // "stf00" matches STF001 and STF002 but not STF010.
    QTest::newRow("a part of the staff codes") << "stf00" << QStringList{"Ravi Kumar", "Teach Ann"};
    // The query is not trimmed: " kumar" matches at the blank inside "Ravi Kumar", while " meera"
    // matches nothing because that name has no blank before it.
    QTest::newRow("a leading blank only where one occurs") << " kumar" << QStringList{"Ravi Kumar"};
    QTest::newRow("a leading blank before a first name") << " meera" << QStringList{};
    // The e-mail is not searched, although Meera's contains "meera@".
    QTest::newRow("not the e-mail") << "meera@" << QStringList{};
    QTest::newRow("nobody") << "zzz" << QStringList{};
}

void TestStaffScreen::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, names);

    seed::staff(db(), "STF001", "Teach Ann", {{"position", "Clerk"}});
    seed::staff(db(), "STF002", "Ravi Kumar");
    seed::staff(db(), "STF010", "Meera", {{"position", "Principal"}, {"email", "meera@school.in"}});
    openPage();
    type(field(page(), "searchField"), query);
    QCOMPARE(shownNames(), names);
    const QString shown = page()->stack()->currentWidget()->objectName();
    // The stack shows the widget named emptyState when nothing matches and staffList otherwise.
    QCOMPARE(shown, names.isEmpty() ? QStringLiteral("emptyState") : QStringLiteral("staffList"));
    if (names.isEmpty()) {
        QCOMPARE(page()->findChild<QLabel*>("emptyStateText")->text(), QStringLiteral("No staff members found"));
        QCOMPARE(page()->findChild<CustomButton*>("emptyStateButton")->text(),
                 QStringLiteral("Add First Staff Member"));
        // Clearing the field brings every member back.
        clear(field(page(), "searchField"));
        QCOMPARE(shownNames(), (QStringList{"Meera", "Ravi Kumar", "Teach Ann"}));
    }
}

void TestStaffScreen::cardTexts()
{
    // The photo path points at a file that does not exist, and 150000 shows grouped as 1,50,000.
    seed::staff(db(), "STF004", "Asha Rao", {{"monthly_salary", 150000.0}, {"photo_path", "/nowhere/gone.png"}});
    seed::staff(db(), "STF005", "Bala", {{"email", "bala@school.in"}, {"monthly_salary", 25000.5}});
    openPage();
    const QAbstractItemModel* model = page()->listView()->model();
    const auto asha = model->index(0, 0).data(StaffCardDelegate::TextsRole).value<StaffCardTexts>();
    QCOMPARE(asha.code, QStringLiteral("ID: STF004"));
    QCOMPARE(asha.position, QStringLiteral("Teacher"));
    // A member with no e-mail shows "No email".
    QCOMPARE(asha.email, QStringLiteral("No email"));
    QCOMPARE(asha.salary, QStringLiteral("\u20B9" "1,50,000"));
    const auto bala = model->index(1, 0).data(StaffCardDelegate::TextsRole).value<StaffCardTexts>();
    QCOMPARE(bala.email, QStringLiteral("bala@school.in"));
    // 25000.5 rounds to 25,001 on the card.
    QCOMPARE(bala.salary, QStringLiteral("\u20B9" "25,001"));
    // A photo file that has gone shows the person icon.
    QVERIFY(page()->delegate()->photos().thumbnail(model->index(0, 0).data(StaffCardDelegate::PhotoFileRole).toString())
                .isNull());
}

void TestStaffScreen::searchFetchesNothing()
{
    seed::staff(db(), "STF001", "Asha");
    seed::staff(db(), "STF002", "Bala");
    openPage();
    // The spy is made after the load, so it counts only refetches that happen during the search.
    QSignalSpy fetches(page()->model(), &QAbstractItemModel::modelReset);
    // A member added behind the store's back stays away: typing filters what is held.
    seed::staff(db(), "STF003", "Ashwin");
    // Ashwin was written after the load, so only Asha matches "ash", and no model reset happens.
    type(field(page(), "searchField"), "ash");
    QApplication::processEvents();
    QCOMPARE(shownNames(), QStringList{"Asha"});
    QCOMPARE(fetches.count(), 0);
}

void TestStaffScreen::deleteKeepsThePayrollRows()
{
    const qint64 asha = seed::staff(db(), "STF001", "Asha");
    seed::staff(db(), "STF002", "Bala");
    // Two payroll rows for the member about to be deleted.
    seed::payroll(db(), asha, 5, 2024);
    seed::payroll(db(), asha, 6, 2024);
    openPage();
    StaffCardMenu* menu = openMenuOf("Asha");
    QVERIFY(menu);
    clickAction(menu, menu->deleteAction());
    QTRY_VERIFY(openDialog<DialogPanel>(*m_shell->dialogs));
    QCOMPARE(m_shell->dialogs->currentDialog()->findChild<QLabel*>("dialogTitle")->text(),
             QStringLiteral("Delete Staff"));
    answerConfirmation(*m_shell->dialogs, "delete");

    QTRY_COMPARE(shownNames(), QStringList{"Bala"});
    QCOMPARE(lastMessage().text, QStringLiteral("Staff deleted successfully"));
    QCOMPARE(lastMessage().kind, MessageKind::Success);
    QCOMPARE(staffCount(), 1);
    // Deleting the member leaves both payroll rows under its id; nothing cascades.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM payroll WHERE staff_id = ?", {asha}).toLongLong(), 2);
}

void TestStaffScreen::deleteQuestionShowsALongNameWhole_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1200x800") << QSize(1200, 800);
    QTest::newRow("800x600") << QSize(800, 600);
}

// A name of 50 letters in one word wraps inside the question, broken at the line's end, with the
// whole name and the "?" in view.
void TestStaffScreen::deleteQuestionShowsALongNameWhole()
{
    QFETCH(QSize, window);
    const QString name = QStringLiteral("Venkatanarasimharajuvaripetasubrahmanyeswaraiahsha");
    // Guards the row's premise that the name is exactly 50 characters.
    QCOMPARE(name.size(), 50);
    seed::staff(db(), "STF001", name);
    // The window is resized before the page opens, so the dialog lays out at this size.
    m_shell->resizeWindow(window.width(), window.height());
    openPage();
    StaffCardMenu* menu = openMenuOf(name);
    QVERIFY(menu);
    clickAction(menu, menu->deleteAction());
    QTRY_VERIFY(openDialog<ConfirmDialog>(*m_shell->dialogs));
    auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
    // Flushes pending layout requests so the dialog's geometry is final before questionNotWhole
    // measures the text.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    // questionNotWhole returns an empty string when the whole question is in view; otherwise
    // QVERIFY2 prints what it returned.
    const QString notWhole = questionNotWhole(confirm, QStringLiteral("Are you sure you want to delete %1?").arg(name));
    QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole));
    answerConfirmation(*m_shell->dialogs, "cancel");
    // Cancelling leaves the member stored.
    QCOMPARE(staffCount(), 1);
}

void TestStaffScreen::deleteCancelledOrFailed_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("failing");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancel") << "cancel" << false << "";
    // Cancel, a click on the scrim and Escape all close the question without deleting anything and
    // with no message.
    QTest::newRow("a click outside") << "scrim" << false << "";
    QTest::newRow("escape") << "escape" << false << "";
    // A trigger that fires before each staff delete makes the store fail. The bar then shows
    // "Failed to delete staff: " plus the reason, and the console gets "Error deleting staff: "
    // plus the reason.
    QTest::newRow("the store fails") << "delete" << true << "Failed to delete staff: staff are kept";
}

void TestStaffScreen::deleteCancelledOrFailed()
{
    QFETCH(QString, answer);
    QFETCH(bool, failing);
    QFETCH(QString, message);

    seed::staff(db(), "STF001", "Asha");
    openPage();
    if (failing) {
        // Installed after the page has loaded, so only the delete meets it.
        seed::failWith(db(), "BEFORE DELETE ON staff", "staff are kept");
        QTest::ignoreMessage(QtWarningMsg, "Error deleting staff: staff are kept");
    }
    StaffCardMenu* menu = openMenuOf("Asha");
    QVERIFY(menu);
    clickAction(menu, menu->deleteAction());
    QTRY_VERIFY(m_shell->dialogs->currentDialog());
    answerConfirmation(*m_shell->dialogs, answer);
    // Every row, failing or not, must see the dialog close.
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QApplication::processEvents();
    expectMessage(*m_shell->messenger, message, MessageKind::Failure);
    QCOMPARE(shownNames(), QStringList{"Asha"});
    QCOMPARE(staffCount(), 1);
}

void TestStaffScreen::menuOpensGenerationAndEdit()
{
    seed::staff(db(), "STF004", "Asha", {{"position", "Teacher"}});
    openPage();
    StaffCardMenu* menu = openMenuOf("Asha");
    QVERIFY(menu);
    // The card menu has three actions, with "Generate Payroll" first.
    QCOMPARE(menu->actions().size(), 3);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Generate Payroll"));
    clickAction(menu, menu->generatePayrollAction());
    QTRY_VERIFY(openDialog<PayrollGenerationDialog>(*m_shell->dialogs));
    auto* generation = openDialog<PayrollGenerationDialog>(*m_shell->dialogs);
    // The generation dialog shows the code and the position joined by " - ".
    QCOMPARE(generation->findChild<QLabel*>("staffCodeAndPosition")->text(), QStringLiteral("STF004 - Teacher"));
    m_shell->dialogs->close(generation);

    StaffDialog* edit = openEditDialog("Asha");
    QVERIFY(edit);
    QCOMPARE(edit->title(), QStringLiteral("Edit Staff Member"));
    QCOMPARE(edit->confirmButton()->text(), QStringLiteral("Update"));
    QCOMPARE(edit->staffIdField()->text(), QStringLiteral("STF004"));
    // When editing, the code is shown but cannot be changed.
    QVERIFY(!edit->staffIdField()->isEnabled());
}

void TestStaffScreen::viewPayrollsOpensTheList()
{
    openPage();
    m_shell->click(page()->findChild<CustomButton*>("viewPayrollsButton"));
    // View payrolls pushes a new page on top of home.
    QCOMPARE(m_shell->topPage()->objectName(), QStringLiteral("PayrollGenerationScreen"));
}

// ---- the dialog ----

void TestStaffScreen::dialogInput_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("error");

    // Rows for the name and position fields: at least 2 characters, no blank at either end, digits
    // and hyphens dropped whether typed or pasted, apostrophes dropped from a position, and an
    // all-blank position refused.
    QTest::newRow("one letter") << "fullNameField" << "J" << false << "J" << "Name must be at least 2 characters";
    QTest::newRow("two letters") << "fullNameField" << "Jo" << false << "Jo" << "";
    QTest::newRow("name with a leading blank") << "fullNameField" << " Jo" << false << " Jo"
                                               << "Name cannot start or end with spaces";
    QTest::newRow("digits and a hyphen typed") << "fullNameField" << "Jo3-hn" << false << "John" << "";
    QTest::newRow("digits and a hyphen pasted") << "fullNameField" << "Jo3-hn" << true << "John" << "";
    QTest::newRow("an apostrophe in a position") << "positionField" << "Head's Clerk" << false << "Heads Clerk" << "";
    QTest::newRow("a position of blanks") << "positionField" << "   " << false << "   "
                                          << "Position cannot be blank";
    // A pasted name is cut to its first 50 characters, unlike a salary paste, which is refused
    // whole.
    QTest::newRow("a name past fifty letters") << "fullNameField" << QString(55, QLatin1Char('a')) << true
                                               << QString(50, QLatin1Char('a')) << "";
    // 0 is not a valid salary, and ten digits are accepted. A typed eleventh digit is dropped,
    // keeping 1234567890.
    QTest::newRow("salary 0") << "monthlySalaryField" << "0" << false << "0" << "Please enter a valid salary amount";
    QTest::newRow("ten digits") << "monthlySalaryField" << "9999999999" << false << "9999999999" << "";
    QTest::newRow("an eleventh digit typed") << "monthlySalaryField" << "12345678901" << false << "1234567890" << "";
    // A paste stands whole or is refused whole: a salary with a part dropped is another salary.
    QTest::newRow("an eleventh digit pasted") << "monthlySalaryField" << "12345678901" << true << ""
                                              << "Salary is required";
    // Kept as pasted, so the paise are never taken into the rupees, and refused at the save.
    QTest::newRow("a pasted amount with a point") << "monthlySalaryField" << "25,000.50" << true << "25000.50"
                                                  << "Only whole numbers can be entered";
    QTest::newRow("a typed amount with a point") << "monthlySalaryField" << "25000.50" << false << "25000.50"
                                                 << "Only whole numbers can be entered";
    // Grouping commas are removed from a paste: 1,00,000 becomes 100000.
    QTest::newRow("a pasted amount with grouping") << "monthlySalaryField" << "1,00,000" << true << "100000" << "";
    // A negative number or an exponent is refused whole, leaving the field empty, so the save
    // reports that the salary is required.
    QTest::newRow("a pasted negative salary") << "monthlySalaryField" << "-5" << true << "" << "Salary is required";
    QTest::newRow("a pasted exponent") << "monthlySalaryField" << "1e309" << true << "" << "Salary is required";
    // E-mail rows: a leading dot, two dots in a row, and all blanks.
    QTest::newRow("an e-mail starting with a dot") << "emailField" << ".asha@school.in" << false
                                                   << ".asha@school.in" << "Invalid email format";
    QTest::newRow("two dots in a row") << "emailField" << "asha@school..in" << false << "asha@school..in"
                                       << "Email cannot contain consecutive dots";
    QTest::newRow("an e-mail of blanks") << "emailField" << "   " << false << "   " << "Email cannot be blank";
}

void TestStaffScreen::dialogInput()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, input);
    QFETCH(bool, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, error);

    openPage();
    StaffDialog* dialog = openAddDialog();
    QVERIFY(dialog);
    auto* target = dialog->findChild<CustomTextField*>(fieldName);
    QVERIFY(target);
    if (pasted)
        paste(target, input);
    else
        type(target, input);
    // The field's content is checked straight after input, then the press runs validation. Nothing
    // is saved in any row, because the other required fields stay empty.
    QCOMPARE(target->text(), kept);
    m_shell->click(dialog->confirmButton());
    QCOMPARE(target->errorText(), error);
    QCOMPARE(staffCount(), 0);
}

void TestStaffScreen::addStaff()
{
    seed::staff(db(), "STF006", "Older");
    openPage();
    StaffDialog* dialog = openAddDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("Add Staff Member"));
    // With STF006 stored, the dialog offers STF007.
    QCOMPARE(dialog->staffIdField()->text(), QStringLiteral("STF007"));
    type(dialog->nameField(), "Asha Rao");
    type(dialog->positionField(), "Teacher");
    type(dialog->salaryField(), "25000");
    // Enter in a field saves, as "Add" does.
    QTest::keyClick(dialog->salaryField()->lineEdit(), Qt::Key_Return);

    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(lastMessage().text, QStringLiteral("Staff added successfully"));
    QCOMPARE(lastMessage().kind, MessageKind::Success);
    const Rows rows = db().rawQuery("SELECT * FROM staff WHERE name = 'Asha Rao'");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("staff_id").toString(), QStringLiteral("STF007"));
    QCOMPARE(rows.first().value("position").toString(), QStringLiteral("Teacher"));
    QCOMPARE(rows.first().value("monthly_salary").toDouble(), 25000.0);
    // The empty e-mail and the absent photo are stored as NULL.
    QVERIFY(rows.first().value("email").isNull());
    QVERIFY(rows.first().value("photo_path").isNull());
    // After the save the list reloads, sorted by name.
    QTRY_COMPARE(shownNames(), (QStringList{"Asha Rao", "Older"}));
}

void TestStaffScreen::duplicates_data()
{
    QTest::addColumn<QString>("editing");  // empty: a new member
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");  // empty: saved

    const QString sameName = QStringLiteral("A staff member with this name and position already exists");
    const QString sameEmail = QStringLiteral("This email address is already registered with another staff member");
    // Name plus position counts as a duplicate whatever the capitals, while the same name with
    // another position is allowed. An e-mail matches another member's whatever the capitals, but
    // editing a member without changes, or only recasing its own e-mail, is not a duplicate.
    QTest::newRow("name and position in other capitals") << "" << "asha rao" << "TEACHER" << "" << sameName;
    QTest::newRow("another position") << "" << "Asha Rao" << "Principal" << "" << "";
    QTest::newRow("another's e-mail in capitals") << "" << "Kiran" << "Clerk" << "ASHA@SCHOOL.IN" << sameEmail;
    QTest::newRow("herself unchanged") << "Asha Rao" << "" << "" << "" << "";
    QTest::newRow("her own e-mail in capitals") << "Asha Rao" << "" << "" << "Asha@School.in" << "";
    QTest::newRow("Bala taking Asha's name and position") << "Bala" << "Asha Rao" << "Teacher" << "" << sameName;
    QTest::newRow("Bala taking Asha's e-mail") << "Bala" << "" << "" << "asha@school.in" << sameEmail;
}

void TestStaffScreen::duplicates()
{
    QFETCH(QString, editing);
    QFETCH(QString, name);
    QFETCH(QString, position);
    QFETCH(QString, email);
    QFETCH(QString, message);

    seed::staff(db(), "STF001", "Asha Rao", {{"email", "asha@school.in"}});
    seed::staff(db(), "STF002", "Bala", {{"position", "Clerk"}});
    openPage();
    StaffDialog* dialog = editing.isEmpty() ? openAddDialog() : openEditDialog(editing);
    QVERIFY(dialog);
    // An empty value means the field keeps what the dialog put in it: empty for a new member, the
    // stored value when editing.
    const auto replace = [](CustomTextField* f, const QString& text) {
        if (text.isEmpty())
            return;
        clear(f);
        type(f, text);
    };
    replace(dialog->nameField(), name);
    replace(dialog->positionField(), position);
    replace(dialog->emailField(), email);
    if (editing.isEmpty())
        type(dialog->salaryField(), "20000");
    m_shell->click(dialog->confirmButton());

    if (message.isEmpty()) {
        QTRY_VERIFY(!m_shell->dialogs->currentDialog());
        QCOMPARE(lastMessage().kind, MessageKind::Success);
    } else {
        QCOMPARE(lastMessage().text, message);
        QCOMPARE(lastMessage().kind, MessageKind::Failure);
        QCOMPARE(m_shell->dialogs->currentDialog(), dialog);
        QVERIFY(!dialog->confirmButton()->isLoading());
        QCOMPARE(staffCount(), 2);
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM staff WHERE name = 'Asha Rao'").toLongLong(), 1);
    }
}

void TestStaffScreen::untouchedSalaryIsKept()
{
    seed::staff(db(), "STF001", "Asha", {{"monthly_salary", 25000.5}, {"email", "old@school.in"}});
    seed::staff(db(), "STF002", "Bala", {{"monthly_salary", 18000.75}});
    openPage();
    StaffDialog* dialog = openEditDialog("Asha");
    QVERIFY(dialog);
    // A stored 25000.5 shows as "25000"; leaving the field untouched keeps 25000.5 on update.
    QCOMPARE(dialog->salaryField()->text(), QStringLiteral("25000"));
    clear(dialog->emailField());
    type(dialog->emailField(), "new@school.in");
    m_shell->click(dialog->confirmButton());
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(lastMessage().text, QStringLiteral("Staff updated successfully"));
    QCOMPARE(scalar(db(), "SELECT monthly_salary FROM staff WHERE name = 'Asha'").toDouble(), 25000.5);
    QCOMPARE(scalar(db(), "SELECT email FROM staff WHERE name = 'Asha'").toString(), QStringLiteral("new@school.in"));

    // A salary typed again, even to the same whole rupees, is the typed one.
    dialog = openEditDialog("Bala");
    QVERIFY(dialog);
    clear(dialog->salaryField());
    type(dialog->salaryField(), "18001");
    m_shell->click(dialog->confirmButton());
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    // Typing a salary again stores exactly what was typed, 18001, not the stored 18000.75.
    QCOMPARE(scalar(db(), "SELECT monthly_salary FROM staff WHERE name = 'Bala'").toDouble(), 18001.0);
}

void TestStaffScreen::removeThenCancelKeepsFileAndPath()
{
    // The photo file is created inside the staff photos directory.
    const QString photo = QDir(m_shell->services.photos.staffPhotosDir()).filePath("staff_1.png");
    QVERIFY(writeStripedImage(photo));
    seed::staff(db(), "STF001", "Asha", {{"photo_path", photo}});
    openPage();
    StaffDialog* dialog = openEditDialog("Asha");
    QVERIFY(dialog);
    auto* remove = dialog->photoPicker()->findChild<QPushButton*>("removePhotoButton");
    QVERIFY(remove->isVisible());
    m_shell->click(remove);
    // After Remove, the dialog holds no photo path.
    QVERIFY(!dialog->photoPath());
    m_shell->click(dialog->cancelButton());
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    // Cancel keeps both the file and the stored path.
    QVERIFY(QFile::exists(photo));
    QCOMPARE(scalar(db(), "SELECT photo_path FROM staff").toString(), photo);
}

void TestStaffScreen::removeThenUpdateWritesNoPath()
{
    const QString photo = QDir(m_shell->services.photos.staffPhotosDir()).filePath("staff_2.png");
    QVERIFY(writeStripedImage(photo));
    seed::staff(db(), "STF001", "Asha", {{"photo_path", photo}});
    openPage();
    StaffDialog* dialog = openEditDialog("Asha");
    QVERIFY(dialog);
    m_shell->click(dialog->photoPicker()->findChild<QPushButton*>("removePhotoButton"));
    m_shell->click(dialog->confirmButton());
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    // Update after Remove stores NULL in photo_path.
    QVERIFY(scalar(db(), "SELECT photo_path FROM staff").isNull());
    // The picker deletes no file; the saved record simply no longer names it.
    QVERIFY(QFile::exists(photo));
}

void TestStaffScreen::validationFollowsTypingAfterTheFirstPress()
{
    openPage();
    StaffDialog* dialog = openAddDialog();
    QVERIFY(dialog);
    type(dialog->nameField(), "J");
    QVERIFY(dialog->nameField()->errorText().isEmpty());  // nothing is checked before the first press
    m_shell->click(dialog->confirmButton());
    QCOMPARE(dialog->nameField()->errorText(), QStringLiteral("Name must be at least 2 characters"));
    // The first press shows errors on every required field, including the ones left empty.
    QCOMPARE(dialog->positionField()->errorText(), QStringLiteral("Position is required"));
    QCOMPARE(dialog->salaryField()->errorText(), QStringLiteral("Salary is required"));
    type(dialog->nameField(), "o");
    // After the first press, each change is checked again at once: "Jo" clears the name error and
    // "0" shows the salary one.
    QVERIFY(dialog->nameField()->errorText().isEmpty());
    type(dialog->salaryField(), "0");
    QCOMPARE(dialog->salaryField()->errorText(), QStringLiteral("Please enter a valid salary amount"));
}

void TestStaffScreen::failedSaveKeepsTheDialogOpen()
{
    openPage();
    // The failing insert trigger is installed after the page loads, so only the save meets it.
    seed::failWith(db(), "BEFORE INSERT ON staff", "the register is closed");
    StaffDialog* dialog = openAddDialog();
    QVERIFY(dialog);
    type(dialog->nameField(), "Asha");
    type(dialog->positionField(), "Teacher");
    type(dialog->salaryField(), "20000");
    QTest::ignoreMessage(QtWarningMsg, "Error adding staff: the register is closed");
    m_shell->click(dialog->confirmButton());
    QCOMPARE(lastMessage().text, QStringLiteral("Failed to save staff: the register is closed"));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    // After the failure the dialog stays open, its button leaves the loading state, and no row is
    // written.
    QCOMPARE(m_shell->dialogs->currentDialog(), dialog);
    QVERIFY(!dialog->confirmButton()->isLoading());
    QCOMPARE(staffCount(), 0);
}

void TestStaffScreen::unreadCodeIsToldAndNotSaved_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    // Two ways the next code cannot be read: another holder locking the database file, or the
    // staff table renamed away.
    QTest::newRow("another program's lock") << "lock" << "database is locked";
    QTest::newRow("the staff table away") << "away" << "no such table: staff";
}

// The next code could not be read: the dialog says so over its form, with "Try again", long after
// the bar has gone, and saves nothing, since "STF001" would meet the STF001 stored. Once the fault
// is gone "Try again" shows the code and the save stores it.
void TestStaffScreen::unreadCodeIsToldAndNotSaved()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    seed::staff(db(), "STF001", "Asha");
    openPage();
    const WaitClock clock(db());
    std::unique_ptr<HeldLock> lock;
    if (fault == QLatin1String("lock"))
        lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    else
        db().execute(QStringLiteral("ALTER TABLE staff RENAME TO staff_away"));
    m_shell->click(page()->findChild<CustomButton*>("addStaffButton"));
    auto* dialog = openDialog<StaffDialog>(*m_shell->dialogs);
    QVERIFY(dialog);
    // Runs the queued code fetch, which fails, and then lets the bar's message pass, so the
    // in-form notice is checked after the bar has gone.
    QVERIFY(runQueuedWork(4));
    QVERIFY(letMessagesPass(*m_shell->messenger));

    const QString told = QStringLiteral("Error generating staff ID: ") + reason;
    QVERIFY(dialog->codeFailure()->isVisibleTo(dialog));
    QCOMPARE(dialog->codeFailure()->text(), told);
    QVERIFY(dialog->codeFailure()->button()->isVisibleTo(dialog));
    QVERIFY(dialog->staffIdField()->text().isEmpty());
    // With no code, the confirm button has no action, so the Return below saves nothing and posts
    // no message.
    QVERIFY(!dialog->confirmButton()->hasAction());
    type(dialog->nameField(), "Bala");
    type(dialog->positionField(), "Clerk");
    type(dialog->salaryField(), "20000");
    QTest::keyClick(dialog->salaryField()->lineEdit(), Qt::Key_Return);
    QVERIFY(runQueuedWork());
    QCOMPARE(m_shell->dialogs->currentDialog(), dialog);
    QVERIFY(m_shell->messenger->currentText().isEmpty());

    // Removes the fault before retrying, whichever fault the row set up.
    if (lock)
        lock->release();
    else
        db().execute(QStringLiteral("ALTER TABLE staff_away RENAME TO staff"));
    // "Try again" is reached by Tab and pressed with Return, checking that it works from the
    // keyboard.
    QVERIFY(tabTo(dialog->codeFailure()->button()));
    press(Qt::Key_Return);
    QVERIFY(runQueuedWork(4));
    // With STF001 stored, the retry brings STF002, hides the notice and gives the button its
    // action back.
    QCOMPARE(dialog->staffIdField()->text(), QStringLiteral("STF002"));
    QVERIFY(!dialog->codeFailure()->isVisibleTo(dialog));
    QVERIFY(dialog->confirmButton()->hasAction());
    m_shell->click(dialog->confirmButton());
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(scalar(db(), "SELECT staff_id FROM staff WHERE name = 'Bala'").toString(), QStringLiteral("STF002"));
}

// Beside its two buttons the title wraps rather than losing its end.
void TestStaffScreen::titleIsWholeAt800x600()
{
    openPage();
    // Checks the narrow window first and then a wide one.
    for (const QSize size : {QSize(800, 600), QSize(1200, 800)}) {
        m_shell->resizeWindow(size.width(), size.height());
        auto* title = page()->findChild<QLabel*>(QStringLiteral("pageTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Staff Management"));
        // Whole on one line, or wrapped at its blank with each word whole and every line shown.
        const QFontMetrics metrics = title->fontMetrics();
        // Wrapping is checked only when the title does not fit on one line: wrap must be on, no
        // single word may be wider than the label, and the height must hold at least two lines.
        if (metrics.horizontalAdvance(title->text()) > title->width()) {
            QVERIFY(title->wordWrap());
            for (const QString& word : title->text().split(QLatin1Char(' ')))
                QVERIFY(metrics.horizontalAdvance(word) <= title->width());
            QVERIFY(title->height() >= 2 * metrics.lineSpacing());
        }
        auto* add = page()->findChild<QWidget*>(QStringLiteral("addStaffButton"));
        // The title must end left of the add button, and the add button must lie wholly inside the
        // page.
        QVERIFY(title->geometry().right() < add->geometry().left());
        QVERIFY(page()->rect().contains(QRect(add->mapTo(page(), QPoint(0, 0)), add->size())));
    }
}

QTEST_MAIN(TestStaffScreen)
#include "tst_staff_screen.moc"
