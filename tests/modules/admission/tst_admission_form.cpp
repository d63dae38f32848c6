/*
 * Exercises the admission form screen inside a ShellFixture, so each test starts from a fresh
 * shell, database and clock. Tests seed rows straight into the database, open the form by pushing
 * it on the shell's navigator, and drive it through child widgets found by object name. Afterwards
 * they check the stored rows, the message bar and the navigator depth: 0 means the form closed
 * after a save, 1 means it stayed open. Helpers open a new form, or an edit form built from the
 * student's row of a year. Others tap fields after scrolling them into view, fill every required
 * field with valid values, and read the message under a field.
 */
#include "modules/admission/screens/admission_form_screen.h"

#include "core/utils/iso_time.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/student_provider.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/notice_box.h"
#include "shared/widgets/page_states.h"
#include "shared/widgets/photo_box.h"
#include "support/academic_seed.h"
#include "support/gui/admission_pages.h"
#include "support/gui/photo_files.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"
#include "support/queued_work.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::admission;

namespace {

// Object names of the eight free-text fields, the ones that take typed or pasted characters.
const QStringList kTypedFields{"firstNameField", "lastNameField",       "mobileField",  "emailField",
                               "guardianNameField", "guardianMobileField", "addressField", "pincodeField"};
// All thirteen fields that can carry a message. fieldsWithMessages walks them in this order, so
// any expected list must follow it too.
const QStringList kAllFields = kTypedFields + QStringList{"genderField", "dateOfBirthField", "classField",
                                                          "sectionField", "admissionDateField"};

}  // namespace

// The admission form: its fields, checks, loading, lock and save.
class TestAdmissionForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Builds a new shell for every test function and every data row, so no test sees another's
    // rows, messages or open pages.
    void init();
    // Only the shell is destroyed here; m_page is not deleted by the test and is set back to null
    // in init.
    void cleanup() { m_shell.reset(); }

    // Display, input filtering and loading. Each _data slot feeds its paired slot one named row at
    // a time.
    void freshFormShowsNoMessages();
    void firstKeystrokeShowsEveryRequiredMessage();
    void choosingClassOrSectionClearsOnlyItsMessage();
    void inputFilters_data();
    void inputFilters();
    void checks_data();
    void checks();
    void datePickersOfferTheirRanges();
    void editModeShowsStoredValuesWithoutMessages();
    void storedChoicesOutsideTheListsShowNothingChosen();
    void feeLock_data();
    void feeLock();
    void failedListsAreToldUntilTryAgainFillsThem_data();
    void failedListsAreToldUntilTryAgainFillsThem();

    // Saves, judged by the stored rows, the photo files, the last message and whether the form
    // closed.
    void newAdmissionStoresStudentAndAdmission();
    void emailUniqueness_data();
    void emailUniqueness();
    void failedEmailCheckRefusesTheSave();
    void photoFiles_data();
    void photoFiles();
    void removeAfterPickingInANewAdmission();
    void editOfThePhoneOnlyLeavesTheAdmissionAsItWas();
    void editMovesClassAndKeepsTheAdmissionDate();
    void editOfAnEarlierYearsRowLeavesTheCurrentAdmission();
    void failedAdmissionStoresNothingAndStaysOpen();
    void refusedClassMoveIsReported();
    void failedPhotoCopyStoresNothing();

    // Keyboard use, layout and scrolling, which need real focus and laid-out geometry.
    void admitWithKeysOnly();
    void addressRowsShareOneGrid_data();
    void addressRowsShareOneGrid();
    void messageOfTheFieldTypedInScrollsIntoView();

private:
    // With default arguments the page is a new admission; its pointer is kept in m_page for the
    // other helpers.
    AdmissionFormScreen* open(AdmissionFormArguments arguments = {});
    // Returns nullptr when the student has no row in that year's list, so callers check m_page
    // before use.
    AdmissionFormScreen* openEdit(qint64 studentId, const QString& yearName = QStringLiteral("2024-25"));
    // What the admission list hands the form for an edit of the student's row of the year.
    std::optional<AdmissionFormArguments> editArguments(qint64 studentId,
                                                        const QString& yearName = QStringLiteral("2024-25"));
    // Fills only the required fields: first name, gender, date of birth, mobile, guardian name,
    // class and section. Last name, e-mail, guardian mobile, address and pincode stay empty.
    void fillValidForm(AdmissionFormScreen* page);
    // Taps the date field, which opens the picker on the shell's dialog host, then sets the day
    // and presses OK.
    void pickDate(CustomTextField* field, const QDate& day);
    // A click on a field as the user makes it, once the form has scrolled it into view.
    void tap(CustomTextField* field)
    {
        // Layout requests are flushed first so the scroll area knows the field's real position.
        // processEvents then applies the scroll before the click lands.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_page->findChild<QScrollArea*>("formScroll")->ensureWidgetVisible(field);
        QApplication::processEvents();
        m_shell->click(field->lineEdit());
    }
    // The newest message: the one showing, or the last one waiting its turn.
    Message lastMessage() const
    {
        // The queue's last entry is the newest. When nothing waits, the showing text and kind are
        // wrapped in a Message, with 0 as its third member.
        const QList<Message> waiting = m_shell->messenger->queued();
        return waiting.isEmpty() ? Message{m_shell->messenger->currentText(), m_shell->messenger->currentKind(), 0}
                                 : waiting.last();
    }
    // The text of the named field's message; an empty string means the field shows none.
    QString errorOf(const QString& name) const;
    // Names from kAllFields whose message is not empty, in kAllFields order.
    QStringList fieldsWithMessages() const;
    DatabaseHelper& db() { return m_shell->data.db(); }
    // Ids are looked up by name in the seeded tables, so tests never depend on insertion order.
    qint64 classId(const QString& name) { return idOf(db(), QStringLiteral("classes"), name); }
    qint64 sectionId(const QString& name) { return idOf(db(), QStringLiteral("sections"), name); }
    qint64 yearId(const QString& name)
    {
        // Finds the id of the academic year with this exact name, such as "2024-25".
        return scalar(db(), "SELECT id FROM academic_years WHERE year_name = ?", {name}).toLongLong();
    }
    QString admissionsSnapshot()
    {
        // Joins every admission column that matters, including updated_at, into one string, with
        // ':' between fields and ';' between rows in id order. Two equal snapshots mean no
        // admission row was added, removed or touched.
        return scalar(db(), "SELECT group_concat(id || ':' || roll_no || ':' || class_id || ':' || section_id || ':' ||"
                            " academic_year_id || ':' || admission_date || ':' || is_active || ':' || updated_at, ';')"
                            " FROM (SELECT * FROM student_admissions ORDER BY id)")
            .toString();
    }
    QStringList storedPhotoFiles() const
    {
        // Lists only plain files in the photos directory, sorted by name, so a comparison with a
        // fixed list is stable.
        return QDir(m_shell->services.photos.photosDir()).entryList(QDir::Files, QDir::Name);
    }

    // Owns the whole test world: window, navigator, dialogs, messenger, services, clock and
    // database.
    std::unique_ptr<ShellFixture> m_shell;
    // The page opened last by open(); the pointer is not owned by the test.
    AdmissionFormScreen* m_page = nullptr;
};

void TestAdmissionForm::init()
{
    // A new shell means a new database, seeded with the classes, sections and the 2024-25 year
    // that the tests look up by name.
    m_shell = std::make_unique<ShellFixture>();
    // The academic years are loaded before any form opens, so the form can find them when it is
    // built.
    m_shell->services.academic.loadAcademicYears();
    m_page = nullptr;
}

AdmissionFormScreen* TestAdmissionForm::open(AdmissionFormArguments arguments)
{
    // The page is built with the shell's context and pushed on the navigator. processEvents runs
    // posted events so it is shown before the test touches it.
    m_page = new AdmissionFormScreen(m_shell->context, std::move(arguments));
    m_shell->navigator.push(m_page);
    QApplication::processEvents();
    return m_page;
}

// Opens the edit form as the admission list does, from the student's row of the year.
AdmissionFormScreen* TestAdmissionForm::openEdit(qint64 studentId, const QString& yearName)
{
    // Goes through editArguments, so an edit opens with exactly the class, section, date and
    // active flag of that year's row.
    const std::optional<AdmissionFormArguments> arguments = editArguments(studentId, yearName);
    return arguments ? open(*arguments) : nullptr;
}

std::optional<AdmissionFormArguments> TestAdmissionForm::editArguments(qint64 studentId, const QString& yearName)
{
    // Fetches the admission list of the year, with each row joining the student and that year's
    // admission, and picks the student's row by id.
    const Rows rows = m_shell->services.students.getStudentsWithAdmissionDetails(yearId(yearName));
    for (const Row& row : rows) {
        if (row.value("id").toLongLong() != studentId)
            continue;
        AdmissionFormArguments arguments;
        arguments.student = Student::fromMap(row);
        arguments.isEdit = true;
        arguments.classId = row.value("class_id").toLongLong();
        arguments.sectionId = row.value("section_id").toLongLong();
        // The stored admission date is ISO text and is parsed back into a date-time.
        // editModeShowsStoredValuesWithoutMessages shows it as the admission date instead of the
        // clock's today.
        arguments.admissionDate = iso_time::parse(row.value("admission_date").toString());
        // Only an is_active value of exactly 1 counts as an active admission.
        arguments.admissionActive = row.value("is_active").toLongLong() == 1;
        return arguments;
    }
    // The student has no admission in that year, so there is nothing to edit from.
    return std::nullopt;
}

void TestAdmissionForm::pickDate(CustomTextField* field, const QDate& day)
{
    // A QVERIFY failure here returns from this helper only. The calling test then goes on and
    // fails at its next check.
    tap(field);
    auto* picker = openDialog<DatePickerDialog>(*m_shell->dialogs);
    QVERIFY(picker);
    // The calendar is set directly, not clicked, and OK hands that day to the field.
    picker->calendar()->setSelectedDate(day);
    picker->okButton()->click();
}

void TestAdmissionForm::fillValidForm(AdmissionFormScreen* page)
{
    // type() appends to what a field already holds, so the helper is meant for a freshly opened
    // page.
    type(field(page, "firstNameField"), "Asha");
    // Entry 1 of the gender list is stored as "Female" (see
    // newAdmissionStoresStudentAndAdmission).
    chooseEntry(field<CustomDropdown>(page, "genderField"), 1);
    // A leap day, stored later as "2016-02-29T00:00:00.000".
    pickDate(field(page, "dateOfBirthField"), QDate(2016, 2, 29));
    type(field(page, "mobileField"), "9876543210");
    type(field(page, "guardianNameField"), "Ravi Kumar");
    auto* classes = field<CustomDropdown>(page, "classField");
    // Entries are found by their text, so a change in list order does not move the choice.
    chooseEntry(classes, entryIndex(classes, "Class 1"));
    auto* sections = field<CustomDropdown>(page, "sectionField");
    chooseEntry(sections, entryIndex(sections, "A"));
}

QString TestAdmissionForm::errorOf(const QString& name) const
{
    // Looks the field up by object name as a LabeledField, the common base that carries the
    // message.
    return m_page->findChild<LabeledField*>(name)->errorText();
}

QStringList TestAdmissionForm::fieldsWithMessages() const
{
    // The names are collected in kAllFields order.
    QStringList names;
    for (const QString& name : kAllFields) {
        if (!errorOf(name).isEmpty())
            names << name;
    }
    return names;
}

void TestAdmissionForm::freshFormShowsNoMessages()
{
    // Nothing has been typed yet, so no field may show a message.
    open();
    QCOMPARE(fieldsWithMessages(), QStringList());
    // The admission date defaults to the fixture clock's day, shown in day/month/year form. The
    // date of birth starts empty.
    QCOMPARE(field(m_page, "admissionDateField")->text(), QStringLiteral("15/06/2024"));
    QCOMPARE(field(m_page, "dateOfBirthField")->text(), QString());
    QVERIFY(!field<CustomDropdown>(m_page, "genderField")->value().isValid());
    QVERIFY(!field<CustomDropdown>(m_page, "classField")->value().isValid());
    QVERIFY(!field<CustomDropdown>(m_page, "sectionField")->value().isValid());
    // The form lists all fifteen seeded classes, and nothing is chosen until the user picks.
    QCOMPARE(field<CustomDropdown>(m_page, "classField")->items().size(), 15);
    QCOMPARE(m_page->findChild<CustomButton*>("saveButton")->text(), QStringLiteral("Save"));
    // With no student loaded there is no fee check, so the lock notice stays hidden.
    QVERIFY(!m_page->findChild<NoticeBox*>("feeLockNotice")->isVisibleTo(m_page));
    // The remove button shows only once there is a photo, picked or stored.
    QVERIFY(!m_page->findChild<CustomButton*>("removePhotoButton")->isVisibleTo(m_page));
}

void TestAdmissionForm::firstKeystrokeShowsEveryRequiredMessage()
{
    open();
    // A single keystroke checks the whole form. Seven fields complain: first name on length, and
    // six required fields on being empty.
    type(field(m_page, "firstNameField"), "A");

    QCOMPARE(errorOf("firstNameField"), QStringLiteral("First name must be at least 2 characters"));
    QCOMPARE(errorOf("genderField"), QStringLiteral("Gender is required"));
    QCOMPARE(errorOf("dateOfBirthField"), QStringLiteral("Date of birth is required"));
    QCOMPARE(errorOf("mobileField"), QStringLiteral("Mobile number is required"));
    QCOMPARE(errorOf("guardianNameField"), QStringLiteral("Guardian name is required"));
    QCOMPARE(errorOf("classField"), QStringLiteral("Class is required"));
    QCOMPARE(errorOf("sectionField"), QStringLiteral("Section is required"));
    // Last name, e-mail, guardian mobile, address, pincode and the defaulted admission date raise
    // no message.
    QCOMPARE(fieldsWithMessages().size(), 7);

    // Choosing a gender and picking a birth date validate again.
    chooseEntry(field<CustomDropdown>(m_page, "genderField"), 2);
    // A choice in a drop-down checks the form again and clears that field's message.
    QCOMPARE(errorOf("genderField"), QString());
    // Picking a birth date also checks the form again and clears its message.
    pickDate(field(m_page, "dateOfBirthField"), QDate(2015, 7, 1));
    QCOMPARE(errorOf("dateOfBirthField"), QString());
    QCOMPARE(field(m_page, "dateOfBirthField")->text(), QStringLiteral("01/07/2015"));
}

// A choice takes away the field's own "... is required"; the rest of the form is not checked.
void TestAdmissionForm::choosingClassOrSectionClearsOnlyItsMessage()
{
    open();
    // One letter shows every required message first, so the test can watch them go one by one.
    type(field(m_page, "firstNameField"), "A");
    auto* classes = field<CustomDropdown>(m_page, "classField");
    chooseEntry(classes, entryIndex(classes, "Class 2"));
    QCOMPARE(errorOf("classField"), QString());
    // Choosing a class leaves the section's message standing.
    QCOMPARE(errorOf("sectionField"), QStringLiteral("Section is required"));
    chooseEntry(field<CustomDropdown>(m_page, "sectionField"), 1);
    // The picked admission date replaces the default.
    pickDate(field(m_page, "admissionDateField"), QDate(2024, 6, 1));
    QCOMPARE(m_page->chosenClassId(), classId("Class 2"));
    QCOMPARE(m_page->chosenSectionId(), sectionId("B"));
    QCOMPARE(errorOf("sectionField"), QString());
    // The label itself must be hidden, not only its text emptied.
    QVERIFY(!field<CustomDropdown>(m_page, "classField")->errorLabel()->isVisible());
    // Choices clear only their own message; gender and first name keep theirs until the next full
    // check.
    QCOMPARE(errorOf("genderField"), QStringLiteral("Gender is required"));
    QCOMPARE(errorOf("firstNameField"), QStringLiteral("First name must be at least 2 characters"));
    // A picked day is taken at midnight, whereas the untouched default carries the clock's time of
    // day.
    QCOMPARE(m_page->admissionDate(), QDateTime(QDate(2024, 6, 1), QTime(0, 0)));

    // Typing "s" makes "As", two letters, which checks the form again: the name passes and class
    // and section stay clear.
    type(field(m_page, "firstNameField"), "s");
    QCOMPARE(errorOf("classField"), QString());
    QCOMPARE(errorOf("sectionField"), QString());
    QCOMPARE(errorOf("firstNameField"), QString());
}

void TestAdmissionForm::inputFilters_data()
{
    // paste true sends the text through the clipboard and the Paste shortcut; false types it key
    // by key. kept is the field's text afterwards.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");

    // Digits are dropped and blanks kept: "As1ha 2" becomes "Asha ".
    QTest::newRow("digits typed into a name") << "firstNameField" << false << "As1ha 2" << "Asha ";
    // The hyphen and the digit go in a paste too: "Ravi-Kumar 3rd" becomes "RaviKumar rd".
    QTest::newRow("a pasted name keeps letters and blanks") << "guardianNameField" << true << "Ravi-Kumar 3rd"
                                                            << "RaviKumar rd";
    // A 60-letter paste is cut to the first 50; typing likewise stops at 50.
    QTest::newRow("first name stops at 50") << "firstNameField" << true << QString(60, 'a') << QString(50, 'a');
    QTest::newRow("last name stops at 50") << "lastNameField" << false << QString(51, 'b') << QString(50, 'b');
    QTest::newRow("guardian name stops at 100") << "guardianNameField" << true << QString(120, 'c')
                                                << QString(100, 'c');
    QTest::newRow("letters typed into the mobile") << "mobileField" << false << "98a76b" << "9876";
    // Plus sign, blanks and hyphens are dropped, leaving the twelve digits 919876543210.
    QTest::newRow("a pasted number keeps its digits") << "guardianMobileField" << true << "+91 98-765 43210"
                                                      << "919876543210";
    // The 13th digit is refused and the first twelve stay.
    QTest::newRow("no 13th digit in the mobile") << "mobileField" << false << "1234567890123" << "123456789012";
    // The 7th digit is refused: "5600011" keeps "560001".
    QTest::newRow("no 7th digit in the pincode") << "pincodeField" << false << "5600011" << "560001";
    QTest::newRow("a pasted pincode") << "pincodeField" << true << "560 001" << "560001";
    QTest::newRow("e-mail stops at 100") << "emailField" << true << QString(120, 'e') << QString(100, 'e');
    // The address has a 500-character cap but no character filter, as the next row shows.
    QTest::newRow("address keeps 500 of a paste") << "addressField" << true << QString(600, 'x')
                                                  << QString(500, 'x');
    QTest::newRow("address takes any character") << "addressField" << false << "12, MG Road #4"
                                                 << "12, MG Road #4";
}

void TestAdmissionForm::inputFilters()
{
    QFETCH(QString, name);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, kept);

    open();
    CustomTextField* target = field(m_page, name);
    if (paste) {
        QApplication::clipboard()->setText(input);
        // A field without a line edit takes its paste in its text edit; in these rows that is the
        // address.
        QWidget* editor = target->lineEdit() ? static_cast<QWidget*>(target->lineEdit()) : target->textEdit();
        editor->setFocus();
        // The platform's Paste shortcut goes through the editor's own paste handling, so the
        // field's filter sees the pasted text.
        QTest::keySequence(editor, QKeySequence::Paste);
    } else {
        type(target, input);
    }
    QCOMPARE(target->text(), kept);
}

void TestAdmissionForm::checks_data()
{
    // The rows call the form's static validators directly, without a page. "mobile*" selects the
    // required form of the mobile check, and an empty message means valid.
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("name empty") << "name" << "" << "First name is required";
    // Blanks alone count as empty.
    QTest::newRow("name blanks only") << "name" << "   " << "First name is required";
    QTest::newRow("name of one letter") << "name" << "A" << "First name must be at least 2 characters";
    // The length check on the trimmed text comes before the check on outer blanks, so "A   "
    // reports its length and not its blanks.
    QTest::newRow("one letter and blanks") << "name" << "A   " << "First name must be at least 2 characters";
    // Two or more letters with an outer blank are refused for the blank.
    QTest::newRow("name with a leading blank") << "name" << " Asha" << "First name cannot start or end with spaces";
    QTest::newRow("name with a trailing blank") << "name" << "Asha " << "First name cannot start or end with spaces";
    QTest::newRow("two letters") << "name" << "Al" << "";
    QTest::newRow("inner blank") << "name" << "Asha Rani" << "";

    QTest::newRow("mobile required, empty") << "mobile*" << "" << "Mobile number is required";
    QTest::newRow("mobile required, blanks") << "mobile*" << "  " << "Mobile number is required";
    // The optional mobile may stay empty; the required one (the "mobile*" rows) may not.
    QTest::newRow("guardian mobile empty") << "mobile" << "" << "";
    QTest::newRow("nine digits") << "mobile" << "987654321" << "Mobile number must be at least 10 digits";
    QTest::newRow("ten digits") << "mobile*" << "9876543210" << "";
    QTest::newRow("twelve digits") << "mobile" << "919876543210" << "";
    QTest::newRow("thirteen digits") << "mobile" << "9198765432101" << "Mobile number cannot exceed 12 digits";
    // Only digits are counted: 2 + 5 + 4 = 11 digits, which lies within 10 to 12.
    QTest::newRow("digits counted among other marks") << "mobile" << "+91 98765-4321" << "";

    QTest::newRow("pincode empty") << "pincode" << "" << "";
    QTest::newRow("five digits") << "pincode" << "56000" << "Pincode must be exactly 6 digits";
    QTest::newRow("six digits") << "pincode" << "560001" << "";
    // The blank is ignored and six digits remain.
    QTest::newRow("six digits with a blank") << "pincode" << "560 001" << "";
    // Six characters, but only five of them digits.
    QTest::newRow("six marks, not digits") << "pincode" << "56000a" << "Pincode must be exactly 6 digits";

    QTest::newRow("e-mail empty") << "email" << "" << "";
    QTest::newRow("plain address") << "email" << "asha@school.in" << "";
    // The address is trimmed before it is checked.
    QTest::newRow("blanks around an address") << "email" << "  asha@school.in " << "";
    QTest::newRow("no at sign") << "email" << "asha.school.in" << "Please enter a valid email address";
    // An ending of one letter after the last dot is refused.
    QTest::newRow("one-letter domain end") << "email" << "asha@school.i" << "Please enter a valid email address";
    QTest::newRow("two dots in a row") << "email" << "asha..rao@school.in" << "Email cannot contain consecutive dots";
    QTest::newRow("a leading dot") << "email" << ".asha@school.in" << "Invalid email format";
    // 95 letters plus "@x.org" make 101 characters, one over the limit.
    QTest::newRow("too long") << "email" << QString(95, 'a') + "@x.org" << "Email address too long (max 100 characters)";
}

void TestAdmissionForm::checks()
{
    QFETCH(QString, check);
    QFETCH(QString, value);
    QFETCH(QString, message);

    // Any check name other than the four listed falls through to the e-mail validator.
    QString given;
    if (check == "name")
        given = AdmissionFormScreen::validateName(value, "First name");
    else if (check == "mobile*")
        given = AdmissionFormScreen::validateMobile(value, true);
    else if (check == "mobile")
        given = AdmissionFormScreen::validateMobile(value);
    else if (check == "pincode")
        given = AdmissionFormScreen::validatePincode(value);
    else
        given = AdmissionFormScreen::validateEmail(value);
    QCOMPARE(given, message);
}

void TestAdmissionForm::datePickersOfferTheirRanges()
{
    open();
    // Tapping the date-of-birth field opens its picker.
    tap(field(m_page, "dateOfBirthField"));
    auto* picker = openDialog<DatePickerDialog>(*m_shell->dialogs);
    QVERIFY(picker);
    // The picker opens 1825 days before the clock's day. It allows dates from 1900-01-01 up to
    // today, so no birth date can lie in the future.
    QCOMPARE(picker->openingDate(), QDate(2024, 6, 15).addDays(-1825));
    QCOMPARE(picker->firstDate(), QDate(1900, 1, 1));
    QCOMPARE(picker->lastDate(), QDate(2024, 6, 15));
    // Dismissing changes nothing and validates nothing.
    clickOutsideDialog(*m_shell->dialogs);
    QVERIFY(!m_page->dateOfBirth().isValid());
    QCOMPARE(fieldsWithMessages(), QStringList());

    tap(field(m_page, "admissionDateField"));
    picker = openDialog<DatePickerDialog>(*m_shell->dialogs);
    QVERIFY(picker);
    QCOMPARE(picker->openingDate(), QDate(2024, 6, 15));
    // The admission date may run from 2000-01-01 to one year past today, and the picker opens on
    // today.
    QCOMPARE(picker->firstDate(), QDate(2000, 1, 1));
    QCOMPARE(picker->lastDate(), QDate(2025, 6, 15));
    // Cancel keeps the default untouched, including the clock's time of 10:30.
    picker->cancelButton()->click();
    QCOMPARE(m_page->admissionDate(), QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
}

void TestAdmissionForm::editModeShowsStoredValuesWithoutMessages()
{
    // The row is inserted directly with every field filled, so each one can be checked on the
    // page.
    const qint64 id = db().insert("students", {{"first_name", "Meera"},
                                               {"last_name", "Nair"},
                                               {"gender", "Other"},
                                               {"date_of_birth", "2010-05-07T00:00:00.000"},
                                               {"mobile", "9876543210"},
                                               {"email", "meera@school.in"},
                                               {"guardian_name", "Anil Nair"},
                                               {"guardian_mobile", "9123456780"},
                                               {"address", "12 MG Road"},
                                               {"pincode", "560001"},
                                               {"created_at", seed::kStamp},
                                               {"updated_at", seed::kStamp}});
    // The admission row, roll "004" in Class 3 C, is what the edit form is opened from.
    seed::admission(db(), id, "004", classId("Class 3"), sectionId("C"), yearId("2024-25"));
    openEdit(id);
    QVERIFY(m_page);

    QCOMPARE(field(m_page, "firstNameField")->text(), QStringLiteral("Meera"));
    QCOMPARE(field(m_page, "lastNameField")->text(), QStringLiteral("Nair"));
    QCOMPARE(field(m_page, "mobileField")->text(), QStringLiteral("9876543210"));
    QCOMPARE(field(m_page, "emailField")->text(), QStringLiteral("meera@school.in"));
    QCOMPARE(field(m_page, "guardianNameField")->text(), QStringLiteral("Anil Nair"));
    QCOMPARE(field(m_page, "guardianMobileField")->text(), QStringLiteral("9123456780"));
    QCOMPARE(field(m_page, "addressField")->text(), QStringLiteral("12 MG Road"));
    QCOMPARE(field(m_page, "pincodeField")->text(), QStringLiteral("560001"));
    // The stored ISO date of birth is shown as day/month/year.
    QCOMPARE(field(m_page, "dateOfBirthField")->text(), QStringLiteral("07/05/2010"));
    QCOMPARE(field<CustomDropdown>(m_page, "genderField")->value().toString(), QStringLiteral("Other"));
    QCOMPARE(field<CustomDropdown>(m_page, "classField")->comboBox()->currentText(), QStringLiteral("Class 3"));
    QCOMPARE(field<CustomDropdown>(m_page, "sectionField")->comboBox()->currentText(), QStringLiteral("C"));
    // The stored admission date, not the moment the page opened.
    QCOMPARE(field(m_page, "admissionDateField")->text(), QStringLiteral("01/01/2024"));
    QCOMPARE(fieldsWithMessages(), QStringList());
    // In an edit the save button reads "Update".
    QCOMPARE(m_page->findChild<CustomButton*>("saveButton")->text(), QStringLiteral("Update"));
    // With no fees collected and the current year's row open, the class can still be changed.
    QVERIFY(field<CustomDropdown>(m_page, "classField")->comboBox()->isEnabled());
}

void TestAdmissionForm::storedChoicesOutsideTheListsShowNothingChosen()
{
    // The stored "male" does not match the list's "Male" entry, so the gender shows as unchosen.
    const qint64 id = insertStudent(db(), "Kiran", {{"gender", "male"}});
    AdmissionFormArguments arguments;
    // The arguments are built by hand rather than with editArguments, so a class id that no class
    // has can be passed in.
    arguments.student = Student::fromMap(db().rawQuery("SELECT * FROM students WHERE id = ?", {id}).first());
    arguments.isEdit = true;
    arguments.classId = 999;
    arguments.sectionId = sectionId("B");
    open(std::move(arguments));

    QVERIFY(!field<CustomDropdown>(m_page, "genderField")->value().isValid());
    QCOMPARE(field<CustomDropdown>(m_page, "genderField")->shownIndex(), -1);
    // Class 999 is not in the list: nothing is chosen and the box shows index -1.
    QCOMPARE(m_page->chosenClassId(), std::nullopt);
    QCOMPARE(field<CustomDropdown>(m_page, "classField")->shownIndex(), -1);
    // The section id matches a listed section, so it stays chosen although the class did not.
    QCOMPARE(m_page->chosenSectionId(), sectionId("B"));
}

void TestAdmissionForm::feeLock_data()
{
    // One row per kind of payment state.
    QTest::addColumn<QString>("payment");  // none, this class, other class, failing check
    QTest::addColumn<bool>("locked");

    QTest::newRow("no payment") << "none" << false;
    // A fee collected under a master assigned to the admission's class locks the class and
    // section.
    QTest::newRow("paid for a master of the current class") << "this class" << true;
    QTest::newRow("paid for a master of another class") << "other class" << false;
    // When the check itself cannot run, the pickers are locked rather than left free.
    QTest::newRow("the check fails") << "failing" << true;
}

void TestAdmissionForm::feeLock()
{
    QFETCH(QString, payment);
    QFETCH(bool, locked);

    const qint64 year = yearId("2024-25");
    const qint64 id = insertStudent(db(), "Farah");
    // The admission sits in Class 1 A of 2024-25.
    seed::admission(db(), id, "001", classId("Class 1"), sectionId("A"), year);
    const qint64 master = seed::feesMaster(db(), "Tuition", year);
    // The fee master is assigned to the admission's class, except in the "other class" row, where
    // it goes to Class 2.
    const QString assignedClass = payment == "other class" ? "Class 2" : "Class 1";
    db().insert("fees_assignments", {{"fees_master_id", master},
                                     {"class_id", classId(assignedClass)},
                                     {"created_at", seed::kStamp},
                                     {"updated_at", seed::kStamp}});
    if (payment != "none") {
        // A collection row is made for the student and then tied to the master, so the lock check
        // can follow it to the assignment.
        const qint64 paid = seed::payment(db(), id, year, "RCP001_CAT1");
        db().update("fees_collections", {{"fees_master_id", master}}, "id = ?", {paid});
    }
    if (payment == "failing") {
        // Renaming the assignments table makes both fee checks fail with "no such table".
        // ignoreMessage must be set before openEdit, since the checks run as the form opens.
        db().execute("ALTER TABLE fees_assignments RENAME TO fees_assignments_gone");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Error checking student fees collection status: no such table"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error checking student fees status: no such table"));
    }

    openEdit(id);
    QVERIFY(m_page);
    // Only a payment under this class's master, or a failed check, locks the form.
    QCOMPARE(m_page->isFeeLocked(), locked);
    auto* notice = m_page->findChild<NoticeBox*>("feeLockNotice");
    QCOMPARE(notice->isVisibleTo(m_page), locked);
    // A check that could not run says so, never that fees were collected.
    QCOMPARE(notice->text(), payment == "failing"
                                 ? AdmissionFormScreen::feeCheckFailedText(QStringLiteral("no such table: fees_assignments"))
                                 : AdmissionFormScreen::kFeeLockText);
    // Class and section are enabled exactly when the form is not locked.
    QCOMPARE(field<CustomDropdown>(m_page, "classField")->comboBox()->isEnabled(), !locked);
    QCOMPARE(field<CustomDropdown>(m_page, "sectionField")->comboBox()->isEnabled(), !locked);
    // The locked fields still show the admission's class and section.
    QCOMPARE(field<CustomDropdown>(m_page, "classField")->comboBox()->currentText(), QStringLiteral("Class 1"));
}

void TestAdmissionForm::failedListsAreToldUntilTryAgainFillsThem_data()
{
    QTest::addColumn<QString>("table");  // the table made unreadable; none for another program's lock
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("told");

    // Each of these rows renames one table away so its list fails to load.
    QTest::newRow("new, classes") << "classes" << false << "Error loading classes: no such table: classes";
    QTest::newRow("new, sections") << "sections" << false << "Error loading sections: no such table: sections";
    QTest::newRow("new, years") << "academic_years" << false
                                << "Error loading academic years: no such table: academic_years";
    QTest::newRow("edit, sections") << "sections" << true << "Error loading sections: no such table: sections";
    // No table is renamed here; another connection holds the database file, so the first list to
    // load fails with "database is locked".
    QTest::newRow("new, held lock") << "" << false << "Error loading classes: database is locked";
    QTest::newRow("edit, held lock") << "" << true << "Error loading classes: database is locked";
}

void TestAdmissionForm::failedListsAreToldUntilTryAgainFillsThem()
{
    QFETCH(QString, table);
    QFETCH(bool, edit);
    QFETCH(QString, told);
    const qint64 id = insertStudent(db(), "Farah");
    // The admission in Class 2 B lets the edit rows check, after the retry, that the stored choice
    // comes back.
    seed::admission(db(), id, "001", classId("Class 2"), sectionId("B"), yearId("2024-25"));
    // The edit arguments are read before the database is broken, because editArguments itself
    // queries it.
    const std::optional<AdmissionFormArguments> arguments = editArguments(id);
    QVERIFY(arguments);
    std::unique_ptr<WaitClock> clock;
    std::unique_ptr<HeldLock> lock;
    // An empty table name selects the held-lock case.
    if (table.isEmpty()) {
        clock = std::make_unique<WaitClock>(db());
        lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
        QVERIFY(lock->isHeld());
    } else {
        // Both %1 take the table name, for example classes becomes classes_away.
        db().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(table));
    }

    open(edit ? *arguments : AdmissionFormArguments{});
    // Runs the form's deferred loading work, which is where the list failure happens; it must
    // report success.
    QVERIFY(runQueuedWork());
    // The failure stands over the pickers, whatever the bar does, and no save is offered on them.
    auto* line = m_page->loadFailureLine();
    // The failure line and its retry button show, and Save is disabled while the lists are
    // incomplete.
    QVERIFY(line->isVisibleTo(m_page));
    QCOMPARE(line->text(), told);
    QVERIFY(line->button()->isVisibleTo(m_page));
    auto* save = m_page->findChild<CustomButton*>("saveButton");
    QVERIFY(!save->isEnabled());
    // The failure may be the message showing or one still waiting behind others, so both places
    // are searched.
    bool toldOnBar = m_shell->messenger->currentText() == told;
    for (const Message& message : m_shell->messenger->queued())
        toldOnBar = toldOnBar || message.text == told;
    QVERIFY(toldOnBar);

    // The cause is removed first: the lock is released or the table renamed back, before the
    // retry.
    if (lock)
        lock->release();
    else
        db().execute(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(table));
    // These are the same steps as tap(), applied to the retry button so the click lands on its
    // visible position.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_page->findChild<QScrollArea*>("formScroll")->ensureWidgetVisible(line->button());
    QApplication::processEvents();
    m_shell->click(line->button());
    // The retry's reload runs as deferred work too.
    QVERIFY(runQueuedWork());

    // The pickers hold what is stored, the edited admission chosen, and the save is offered again.
    QVERIFY(!line->isVisibleTo(m_page));
    auto* classes = field<CustomDropdown>(m_page, "classField");
    auto* sections = field<CustomDropdown>(m_page, "sectionField");
    // Both lists hold every stored row again.
    QCOMPARE(classes->items().size(), scalar(db(), "SELECT COUNT(*) FROM classes").toInt());
    QCOMPARE(sections->items().size(), scalar(db(), "SELECT COUNT(*) FROM sections").toInt());
    if (edit) {
        QCOMPARE(classes->comboBox()->currentText(), QStringLiteral("Class 2"));
        QCOMPARE(sections->comboBox()->currentText(), QStringLiteral("B"));
        // In an edit the fee check runs again after the retry and finds no payment.
        QVERIFY(!m_page->isFeeLocked());
    }
    QVERIFY(save->isEnabled());
}

// ---- saving ----

void TestAdmissionForm::newAdmissionStoresStudentAndAdmission()
{
    // The clock is set to the millisecond, so created_at can be compared as exact ISO text.
    m_shell->clock.set(QDateTime(QDate(2024, 6, 15), QTime(10, 30, 5, 120)));
    open();
    fillValidForm(m_page);
    // Blanks around the last name are trimmed on save, and "Rao" is stored.
    type(field(m_page, "lastNameField"), " Rao ");
    // The picked admission date is stored at midnight.
    pickDate(field(m_page, "admissionDateField"), QDate(2024, 6, 10));
    m_page->findChild<CustomButton*>("saveButton")->click();

    QCOMPARE(seed::count(db(), "students"), 1);
    const Row student = db().rawQuery("SELECT * FROM students").first();
    QCOMPARE(student.value("first_name").toString(), QStringLiteral("Asha"));
    QCOMPARE(student.value("last_name").toString(), QStringLiteral("Rao"));
    QCOMPARE(student.value("gender").toString(), QStringLiteral("Female"));
    QCOMPARE(student.value("date_of_birth").toString(), QStringLiteral("2016-02-29T00:00:00.000"));
    QCOMPARE(student.value("mobile").toString(), QStringLiteral("9876543210"));
    QCOMPARE(student.value("guardian_name").toString(), QStringLiteral("Ravi Kumar"));
    // Optional fields left empty are stored as NULL, not as empty strings, and no photo means a
    // NULL path.
    for (const char* empty : {"email", "guardian_mobile", "address", "pincode", "photo_path"})
        QVERIFY2(student.value(empty).isNull(), empty);
    QCOMPARE(student.value("created_at").toString(), QStringLiteral("2024-06-15T10:30:05.120"));

    QCOMPARE(seed::count(db(), "student_admissions"), 1);
    const Row admission = db().rawQuery("SELECT * FROM student_admissions").first();
    QCOMPARE(admission.value("student_id"), student.value("id"));
    // The first student of a class and section gets roll "001".
    QCOMPARE(admission.value("roll_no").toString(), QStringLiteral("001"));
    QCOMPARE(admission.value("class_id").toLongLong(), classId("Class 1"));
    QCOMPARE(admission.value("section_id").toLongLong(), sectionId("A"));
    QCOMPARE(admission.value("academic_year_id").toLongLong(), yearId("2024-25"));
    QCOMPARE(admission.value("admission_date").toString(), QStringLiteral("2024-06-10T00:00:00.000"));
    QCOMPARE(admission.value("is_active").toLongLong(), 1);

    QCOMPARE(lastMessage().text, QStringLiteral("Student admitted successfully"));
    QCOMPARE(lastMessage().kind, MessageKind::Success);
    // A successful new admission closes the form, leaving the navigator empty.
    QCOMPARE(m_shell->navigator.depth(), 0);
}

void TestAdmissionForm::emailUniqueness_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: saved

    // The clash is found after trimming and ignoring letter case.
    QTest::newRow("another student's, other case and blanks")
        << false << "  TAKEN@School.in " << "This email address is already registered with another student";
    QTest::newRow("a free address") << false << "free@school.in" << "Student admitted successfully";
    // The edited student's own address, in another case, does not clash with itself.
    QTest::newRow("the edited student's own") << true << "Own@school.in" << "Student updated successfully";
    QTest::newRow("another student's in an edit")
        << true << "taken@school.in" << "This email address is already registered with another student";
}

void TestAdmissionForm::emailUniqueness()
{
    QFETCH(bool, edit);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    const qint64 year = yearId("2024-25");
    // The holder of the address was admitted in another year: every student counts.
    const qint64 other = insertStudent(db(), "Other", {{"email", "taken@school.in"}});
    // The holder's admission lies in a separate 2023-24 year, made here.
    seed::admission(db(), other, "001", classId("Class 5"), sectionId("A"), seed::year(db(), "2023-24", "2023-04-01", false));
    const qint64 own = insertStudent(db(), "Own", {{"mobile", "9876543210"}, {"email", "own@school.in"}});
    seed::admission(db(), own, "001", classId("Class 1"), sectionId("A"), year);
    // Counted after seeding, so the check below sees only what the save adds.
    const qint64 studentsBefore = seed::count(db(), "students");

    if (edit) {
        openEdit(own);
        // type() appends, so the stored address is cleared before the new one is typed.
        clear(field(m_page, "emailField"));
    } else {
        open();
        fillValidForm(m_page);
    }
    type(field(m_page, "emailField"), typed);
    m_page->findChild<CustomButton*>("saveButton")->click();

    QCOMPARE(lastMessage().text, message);
    // Each success message begins with "Student" and no refusal does.
    const bool saved = message.startsWith("Student");
    QCOMPARE(lastMessage().kind, saved ? MessageKind::Success : MessageKind::Failure);
    QCOMPARE(m_shell->navigator.depth(), saved ? 0 : 1);
    // Only a saved new admission adds a student row.
    QCOMPARE(seed::count(db(), "students"), studentsBefore + (saved && !edit ? 1 : 0));
    QCOMPARE(scalar(db(), "SELECT email FROM students WHERE id = ?", {own}).toString(),
             saved && edit ? typed.trimmed() : QStringLiteral("own@school.in"));
    // After a refusal the form leaves its saving state, so Save can be pressed again.
    if (!saved)
        QVERIFY(!m_page->isSaving());
}

void TestAdmissionForm::failedEmailCheckRefusesTheSave()
{
    open();
    fillValidForm(m_page);
    type(field(m_page, "emailField"), "asha@school.in");
    // The table is renamed after the form has loaded, so only the e-mail check at save time fails.
    db().execute("ALTER TABLE students RENAME TO students_gone");

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error checking e-mail: no such table: students"));
    m_page->findChild<CustomButton*>("saveButton")->click();
    // The check could not run: the save failed, not the address taken.
    QCOMPARE(lastMessage().text, QStringLiteral("Failed to save student: no such table: students"));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QCOMPARE(m_shell->navigator.depth(), 1);
    QVERIFY(!m_page->isSaving());
    // Nothing is admitted when the check fails.
    QCOMPARE(seed::count(db(), "student_admissions"), 0);
}

void TestAdmissionForm::photoFiles_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("action");  // pick, remove, pick after remove, keep
    QTest::addColumn<QString>("storedPrefix");  // empty: no photo stored
    QTest::addColumn<bool>("oldFileStays");

    // A new student's copy is named under "photos/student_new_".
    QTest::newRow("a new student's photo") << false << "pick" << "photos/student_new_" << true;
    QTest::newRow("an edited student's new photo") << true << "pick" << "photos/student_%1_" << false;
    QTest::newRow("removing the stored photo") << true << "remove" << "" << false;
    QTest::newRow("removing, then picking another") << true << "remove+pick" << "photos/student_%1_" << false;
    QTest::newRow("an edit that leaves the photo") << true << "keep" << "photos/old.png" << true;
}

void TestAdmissionForm::photoFiles()
{
    QFETCH(bool, edit);
    QFETCH(QString, action);
    QFETCH(QString, storedPrefix);
    QFETCH(bool, oldFileStays);

    // old.png sits in the photos directory as the edited student's stored photo. The picked file
    // lies outside it, under the data root.
    const QString oldFile = QDir(m_shell->services.photos.photosDir()).filePath("old.png");
    QVERIFY(writeStripedImage(oldFile));
    const QString picked = QDir(m_shell->data.root()).filePath("picked/face.png");
    QVERIFY(writeStripedImage(picked, Qt::yellow));
    // The next open-image dialog answers with this file.
    m_shell->fileDialogs.answerOpenImage(picked);

    qint64 id = 0;
    if (edit) {
        id = insertStudent(db(), "Photo", {{"mobile", "9876543210"}, {"photo_path", "photos/old.png"}});
        seed::admission(db(), id, "001", classId("Class 1"), sectionId("A"), yearId("2024-25"));
        openEdit(id);
        // A stored photo shows the remove button as the edit opens.
        QVERIFY(m_page->findChild<CustomButton*>("removePhotoButton")->isVisibleTo(m_page));
    } else {
        open();
        fillValidForm(m_page);
    }
    if (action.startsWith("remove")) {
        // Remove asks first, and Confirm only marks the photo for removal.
        m_page->findChild<CustomButton*>("removePhotoButton")->click();
        auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
        QVERIFY(confirm);
        QCOMPARE(confirm->title(), QStringLiteral("Remove Photo"));
        QCOMPARE(confirm->messageLabel()->text(), QStringLiteral("Are you sure you want to remove the photo?"));
        confirm->confirmButton()->click();
        QCOMPARE(lastMessage().text, QStringLiteral("Photo removed"));
        QVERIFY(!m_page->findChild<CustomButton*>("removePhotoButton")->isVisibleTo(m_page));
        QVERIFY(QFile::exists(oldFile));  // nothing goes before the save
    }
    if (action.endsWith("pick")) {
        // The upload button takes the queued dialog answer.
        m_page->findChild<CustomButton*>("uploadPhotoButton")->click();
        QCOMPARE(lastMessage().text, QStringLiteral("Photo selected successfully"));
        QCOMPARE(m_page->pickedPhoto(), picked);
        QVERIFY(m_page->findChild<CustomButton*>("removePhotoButton")->isVisibleTo(m_page));
        QVERIFY(storedPhotoFiles() == QStringList{"old.png"});  // copied only when saved
    }
    m_page->findChild<CustomButton*>("saveButton")->click();
    // Every row ends in a successful save that closes the form.
    QCOMPARE(m_shell->navigator.depth(), 0);

    // Only one student exists in each row, so the newest row by id is the new or the edited
    // student.
    const QVariant stored = scalar(db(), "SELECT photo_path FROM students ORDER BY id DESC LIMIT 1");
    if (storedPrefix.isEmpty()) {
        QVERIFY(stored.isNull());
    } else {
        // The %1 form is filled with the student's id; in the new-student row id stays 0, but that
        // prefix has no %1.
        const QString prefix = storedPrefix.contains("%1") ? storedPrefix.arg(id) : storedPrefix;
        QVERIFY2(stored.toString().startsWith(prefix), qPrintable(stored.toString()));
        // The stored path is relative to the documents directory, and the copy must exist there.
        const QString copy = QDir(m_shell->paths.documentsDir()).filePath(stored.toString());
        QVERIFY(QFile::exists(copy));
    }
    // Replacing or removing the stored photo deletes old.png at save; an edit that leaves the
    // photo keeps it.
    QCOMPARE(QFile::exists(oldFile), oldFileStays);
    // The picked source file is copied, never moved.
    QVERIFY(QFile::exists(picked));
}

void TestAdmissionForm::removeAfterPickingInANewAdmission()
{
    // Two answers are queued in order: the first upload click gets the file, the second gets a
    // cancelled choice.
    const QString picked = QDir(m_shell->data.root()).filePath("face.png");
    QVERIFY(writeStripedImage(picked));
    m_shell->fileDialogs.answerOpenImage(picked);
    m_shell->fileDialogs.answerOpenImage(std::nullopt);
    open();
    auto* remove = m_page->findChild<CustomButton*>("removePhotoButton");
    m_page->findChild<CustomButton*>("uploadPhotoButton")->click();
    QVERIFY(remove->isVisibleTo(m_page));
    // A picked photo is shown in a PhotoBox named "pickedPhoto".
    QVERIFY(m_page->findChild<PhotoBox*>("pickedPhoto"));

    // Cancel keeps the picked photo.
    remove->click();
    // Cancel in the confirm dialog keeps the pick.
    openDialog<ConfirmDialog>(*m_shell->dialogs)->cancelButton()->click();
    QCOMPARE(m_page->pickedPhoto(), picked);

    remove->click();
    openDialog<ConfirmDialog>(*m_shell->dialogs)->confirmButton()->click();
    QCOMPARE(m_page->pickedPhoto(), std::nullopt);
    QVERIFY(!remove->isVisibleTo(m_page));
    // QTRY_VERIFY processes events until the box is gone.
    QTRY_VERIFY(!m_page->findChild<PhotoBox*>("pickedPhoto"));

    // A cancelled file choice changes nothing and says nothing.
    const QString before = lastMessage().text;
    m_page->findChild<CustomButton*>("uploadPhotoButton")->click();
    QCOMPARE(m_page->pickedPhoto(), std::nullopt);
    QCOMPARE(lastMessage().text, before);
}

void TestAdmissionForm::editOfThePhoneOnlyLeavesTheAdmissionAsItWas()
{
    const qint64 id = insertStudent(db(), "Dev", {{"mobile", "9876543210"}});
    seed::admission(db(), id, "003", classId("Class 4"), sectionId("B"), yearId("2024-25"));
    // Snapshot taken before the edit opens.
    const QString before = admissionsSnapshot();
    // The clock is moved so the new updated_at can be told apart from the seeded stamp.
    m_shell->clock.set(QDateTime(QDate(2024, 7, 1), QTime(9, 0)));
    openEdit(id);
    // The old number is cleared, because type() appends.
    clear(field(m_page, "mobileField"));
    type(field(m_page, "mobileField"), "9000000001");
    m_page->findChild<CustomButton*>("saveButton")->click();

    QCOMPARE(lastMessage().text, QStringLiteral("Student updated successfully"));
    QCOMPARE(scalar(db(), "SELECT mobile FROM students WHERE id = ?", {id}).toString(), QStringLiteral("9000000001"));
    QCOMPARE(scalar(db(), "SELECT updated_at FROM students WHERE id = ?", {id}).toString(),
             QStringLiteral("2024-07-01T09:00:00.000"));
    // created_at keeps the seeded stamp.
    QCOMPARE(scalar(db(), "SELECT created_at FROM students WHERE id = ?", {id}).toString(), seed::kStamp);
    // A change to the student alone leaves every admission row as it was, even its updated_at.
    QCOMPARE(admissionsSnapshot(), before);
}

void TestAdmissionForm::editMovesClassAndKeepsTheAdmissionDate()
{
    const qint64 id = insertStudent(db(), "Dev", {{"mobile", "9876543210"}});
    seed::admission(db(), id, "003", classId("Class 4"), sectionId("B"), yearId("2024-25"));
    openEdit(id);
    auto* sections = field<CustomDropdown>(m_page, "sectionField");
    // Only the section changes: B becomes D.
    chooseEntry(sections, entryIndex(sections, "D"));
    m_page->findChild<CustomButton*>("saveButton")->click();

    QCOMPARE(lastMessage().text, QStringLiteral("Student updated successfully"));
    const Row admission = db().rawQuery("SELECT * FROM student_admissions WHERE student_id = ?", {id}).first();
    QCOMPARE(admission.value("section_id").toLongLong(), sectionId("D"));
    // A move keeps the roll number and the stored admission date; neither is reset to today.
    QCOMPARE(admission.value("roll_no").toString(), QStringLiteral("003"));
    QCOMPARE(admission.value("admission_date").toString(), seed::kStamp);
}

void TestAdmissionForm::editOfAnEarlierYearsRowLeavesTheCurrentAdmission()
{
    const qint64 oldYear = yearId("2024-25");
    // A 2025-26 year is added next to the seeded 2024-25.
    const qint64 newYear = seed::year(db(), "2025-26", "2025-04-01", false);
    const qint64 id = insertStudent(db(), "Promoted", {{"mobile", "9876543210"}});
    // The 2024-25 row is inactive and the 2025-26 row active, so the student has moved on to Class
    // 2 B.
    seed::admission(db(), id, "002", classId("Class 1"), sectionId("A"), oldYear, false);
    seed::admission(db(), id, "001", classId("Class 2"), sectionId("B"), newYear, true);
    const QString before = admissionsSnapshot();

    // The edit is opened from the 2024-25 row.
    openEdit(id, "2024-25");
    // The earlier-year notice shows and the fee notice does not. Class, section and admission date
    // are disabled, showing that row's Class 1.
    QVERIFY(m_page->findChild<NoticeBox*>("earlierYearNotice")->isVisibleTo(m_page));
    QCOMPARE(m_page->findChild<NoticeBox*>("earlierYearNotice")->text(), AdmissionFormScreen::kEarlierYearText);
    QVERIFY(!m_page->findChild<NoticeBox*>("feeLockNotice")->isVisibleTo(m_page));
    QVERIFY(!field<CustomDropdown>(m_page, "classField")->comboBox()->isEnabled());
    QVERIFY(!field<CustomDropdown>(m_page, "sectionField")->comboBox()->isEnabled());
    QVERIFY(!field(m_page, "admissionDateField")->isEnabled());
    QCOMPARE(field<CustomDropdown>(m_page, "classField")->comboBox()->currentText(), QStringLiteral("Class 1"));

    // The text is appended to the stored guardian name "Guardian", giving "Guardian Sr".
    type(field(m_page, "guardianNameField"), " Sr");
    m_page->findChild<CustomButton*>("saveButton")->click();
    QCOMPARE(lastMessage().text, QStringLiteral("Student updated successfully"));
    QCOMPARE(scalar(db(), "SELECT guardian_name FROM students WHERE id = ?", {id}).toString(),
             QStringLiteral("Guardian Sr"));
    // Neither year's admission row changes.
    QCOMPARE(admissionsSnapshot(), before);
}

void TestAdmissionForm::failedAdmissionStoresNothingAndStaysOpen()
{
    const QString picked = QDir(m_shell->data.root()).filePath("face.png");
    QVERIFY(writeStripedImage(picked));
    m_shell->fileDialogs.answerOpenImage(picked);
    // A trigger makes every insert into student_admissions fail with "disk I/O error".
    seed::failWith(db(), "BEFORE INSERT ON student_admissions", "disk I/O error");
    open();
    fillValidForm(m_page);
    m_page->findChild<CustomButton*>("uploadPhotoButton")->click();

    QTest::ignoreMessage(QtWarningMsg, "Error admitting student: disk I/O error");
    // The save must be refused as a whole after the photo was picked.
    m_page->findChild<CustomButton*>("saveButton")->click();

    // The student row is gone too, so the student and admission inserts stand or fall together.
    QCOMPARE(seed::count(db(), "students"), 0);
    QCOMPARE(seed::count(db(), "student_admissions"), 0);
    QCOMPARE(lastMessage().text,
             QStringLiteral("Failed to save student: Unexpected error while admitting student. Details: disk I/O error"));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QCOMPARE(m_shell->navigator.depth(), 1);
    QVERIFY(!m_page->isSaving());
    // No photo was copied for the failed save.
    QCOMPARE(storedPhotoFiles(), QStringList());
    QCOMPARE(field(m_page, "firstNameField")->text(), QStringLiteral("Asha"));
    // The typed values and the pick stay, so the user can press Save again.
    QCOMPARE(m_page->pickedPhoto(), picked);
}

void TestAdmissionForm::refusedClassMoveIsReported()
{
    const qint64 year = yearId("2024-25");
    const qint64 other = insertStudent(db(), "Holder");
    // The holder already has roll "001" in Class 1 B of 2024-25.
    seed::admission(db(), other, "001", classId("Class 1"), sectionId("B"), year);
    const qint64 id = insertStudent(db(), "Mover", {{"mobile", "9876543210"}});
    // The mover also has roll "001", in Class 1 A; moving it to B collides with the holder's row.
    seed::admission(db(), id, "001", classId("Class 1"), sectionId("A"), year);
    const QString before = admissionsSnapshot();

    openEdit(id);
    // "s" is appended to the stored last name "Rao", so the student row has a change of its own.
    type(field(m_page, "lastNameField"), "s");
    auto* sections = field<CustomDropdown>(m_page, "sectionField");
    chooseEntry(sections, entryIndex(sections, "B"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error updating admission class/section: UNIQUE"));
    m_page->findChild<CustomButton*>("saveButton")->click();

    // The student's change is kept while the move is refused, and the message says both.
    QCOMPARE(lastMessage().text,
             QStringLiteral("Student updated, but class/section could not be changed: Duplicate data detected. "
                            "Please check if the student or roll number already exists."));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    // The form stays open after this partial save.
    QCOMPARE(m_shell->navigator.depth(), 1);
    QVERIFY(!m_page->isSaving());
    QCOMPARE(scalar(db(), "SELECT last_name FROM students WHERE id = ?", {id}).toString(), QStringLiteral("Raos"));
    // The failed move leaves every admission row unchanged.
    QCOMPARE(admissionsSnapshot(), before);
}

void TestAdmissionForm::failedPhotoCopyStoresNothing()
{
    const QString picked = QDir(m_shell->data.root()).filePath("face.png");
    QVERIFY(writeStripedImage(picked));
    m_shell->fileDialogs.answerOpenImage(picked);
    open();
    fillValidForm(m_page);
    m_page->findChild<CustomButton*>("uploadPhotoButton")->click();
    // The source is deleted after the pick, so copying it at save time fails.
    QVERIFY(QFile::remove(picked));

    // Any warning that starts with "Error " is expected.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error "));
    m_page->findChild<CustomButton*>("saveButton")->click();
    QCOMPARE(lastMessage().text, QStringLiteral("Error: Exception: Failed to save photo"));
    // A failed copy stores no student, and the form stays open.
    QCOMPARE(seed::count(db(), "students"), 0);
    QCOMPARE(m_shell->navigator.depth(), 1);
}

// A clerk admits a student without touching the mouse: Tab from field to field, typing,
// the keys of the drop-downs, Enter on the date fields and in the picker, Enter on Save.
void TestAdmissionForm::admitWithKeysOnly()
{
    open();
    // Focus only moves in an active window, so the test waits until the window is active.
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    // While a popup, such as an open list, is showing, keys go to its focus widget; otherwise to
    // the application's focus widget.
    const auto target = [] {
        QWidget* popup = QApplication::activePopupWidget();
        return popup ? popup->focusWidget() : QApplication::focusWidget();
    };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(target(), key, modifiers);
    };
    // Each LabeledField hands focus to an inner editor, its focus proxy, so focus is compared
    // against that.
    const auto editorOf = [this](const QString& name) { return m_page->findChild<LabeledField*>(name)->focusProxy(); };
    // One Tab must land exactly on the named field, which pins the whole tab order.
    const auto tabTo = [&](const QString& name) {
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), editorOf(name));
    };

    // The page opens on its first control past the back arrow, "Upload Photo"; Tab goes on
    // to the first field, and Shift+Tab back to the arrow.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("uploadPhotoButton"));
    // Shift+Tab is sent as Key_Backtab with Shift, the way Qt reports it.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("backButton"));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("uploadPhotoButton"));
    tabTo("firstNameField");
    QTest::keyClicks(target(), "Asha");
    tabTo("lastNameField");
    QTest::keyClicks(target(), "Rao");
    tabTo("genderField");
    press(Qt::Key_Down);  // the closed field steps to its first entry
    QCOMPARE(field<CustomDropdown>(m_page, "genderField")->value(), QVariant(QStringLiteral("Male")));

    tabTo("dateOfBirthField");
    press(Qt::Key_Return);
    auto* picker = openDialog<DatePickerDialog>(*m_shell->dialogs);
    QVERIFY(picker);
    // The picker opens 1825 days before the clock's day and marks that day.
    const QDate opening = m_shell->clock.now().addDays(-1825).date();
    QCOMPARE(picker->markedDate(), opening);
    // Left moves the mark one day earlier, and Return takes it.
    press(Qt::Key_Left);
    press(Qt::Key_Return);
    // The dialog closes after the event loop runs, and focus returns to the date field.
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(QApplication::focusWidget(), editorOf("dateOfBirthField"));
    QCOMPARE(m_page->dateOfBirth().date(), opening.addDays(-1));

    tabTo("mobileField");
    QTest::keyClicks(target(), "9876543210");
    // E-mail and guardian mobile are optional and passed over empty.
    tabTo("emailField");
    tabTo("guardianNameField");
    QTest::keyClicks(target(), "Ravi Kumar");
    tabTo("guardianMobileField");
    tabTo("addressField");
    QTest::keyClicks(target(), "12 MG Road");
    tabTo("pincodeField");
    QTest::keyClicks(target(), "560001");
    tabTo("classField");
    // Down on the closed class box takes its first entry, Class 1.
    press(Qt::Key_Down);
    QCOMPARE(m_page->chosenClassId(), classId("Class 1"));
    tabTo("sectionField");
    // The open list from the keyboard: Space opens it, the arrows move, Enter takes.
    press(Qt::Key_Space);
    QTRY_VERIFY(QApplication::activePopupWidget());
    // The list opens on its first entry; one step down is "B".
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(m_page->chosenSectionId(), sectionId("B"));

    tabTo("admissionDateField");
    // Space opens the admission date picker just as Return did for the birth date.
    press(Qt::Key_Space);
    QVERIFY(openDialog<DatePickerDialog>(*m_shell->dialogs));
    press(Qt::Key_Return);  // today, as it opened
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(QApplication::focusWidget(), editorOf("admissionDateField"));

    // Past the last field the order goes to Cancel, then to Save.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cancelButton"));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("saveButton"));
    // Return on the focused Save button saves.
    press(Qt::Key_Return);

    QCOMPARE(lastMessage().text, QStringLiteral("Student admitted successfully"));
    const Rows stored = db().rawQuery(
        "SELECT s.first_name, s.last_name, s.gender, s.date_of_birth, s.mobile, s.guardian_name, s.address, s.pincode,"
        " a.class_id, a.section_id, a.admission_date FROM students s JOIN student_admissions a ON a.student_id = s.id");
    QCOMPARE(stored.size(), 1);
    const Row& row = stored.first();
    QCOMPARE(row.value("first_name").toString(), QStringLiteral("Asha"));
    QCOMPARE(row.value("last_name").toString(), QStringLiteral("Rao"));
    QCOMPARE(row.value("gender").toString(), QStringLiteral("Male"));
    // Only the day is compared; the stored text goes on past the date.
    QVERIFY(row.value("date_of_birth").toString().startsWith(opening.addDays(-1).toString(Qt::ISODate)));
    QCOMPARE(row.value("mobile").toString(), QStringLiteral("9876543210"));
    QCOMPARE(row.value("guardian_name").toString(), QStringLiteral("Ravi Kumar"));
    QCOMPARE(row.value("address").toString(), QStringLiteral("12 MG Road"));
    QCOMPARE(row.value("pincode").toString(), QStringLiteral("560001"));
    QCOMPARE(row.value("class_id").toLongLong(), classId("Class 1"));
    QCOMPARE(row.value("section_id").toLongLong(), sectionId("B"));
    // The admission date was taken as the clock's day, as the picker opened.
    QVERIFY(row.value("admission_date").toString().startsWith(QStringLiteral("2024-06-15")));
}

void TestAdmissionForm::addressRowsShareOneGrid_data()
{
    // One row for a wide window and one for a narrow window.
    QTest::addColumn<int>("width");
    QTest::newRow("1200 wide") << 1200;
    QTest::newRow("800 wide") << 800;
}

// Pincode stands in the left half exactly as the half-width fields above it.
void TestAdmissionForm::addressRowsShareOneGrid()
{
    QFETCH(int, width);

    // The 800-wide window is also made shorter, 600 instead of 800.
    m_shell->resizeWindow(width, width == 800 ? 600 : 800);
    open();
    // Layouts are flushed so the geometry read below is final.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* form = m_page->findChild<QWidget*>("formContent");
    // Each field's rectangle is mapped into the form content's coordinates, so fields in different
    // rows compare directly.
    const auto box = [&](const QString& name) {
        QWidget* widget = field<LabeledField>(m_page, name);
        return QRect(widget->mapTo(form, QPoint(0, 0)), widget->size());
    };
    // Pincode's left and right edges match each half-width field in the left column.
    for (const char* half : {"firstNameField", "mobileField", "guardianNameField", "classField"}) {
        QCOMPARE(box("pincodeField").left(), box(half).left());
        QCOMPARE(box("pincodeField").right(), box(half).right());
    }
    // Address and guardian mobile end at the same right edge.
    QCOMPARE(box("guardianMobileField").right(), box("addressField").right());
    // Last name and guardian mobile start at the same left edge of the right column.
    QCOMPARE(box("lastNameField").left(), box("guardianMobileField").left());
}

// The message that appears under the field being typed in is scrolled into view, even where
// that field was the last one showing at the foot of the form.
void TestAdmissionForm::messageOfTheFieldTypedInScrollsIntoView()
{
    m_shell->resizeWindow(800, 600);
    open();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* scroll = m_page->findChild<QScrollArea*>("formScroll");
    CustomTextField* pincode = field(m_page, "pincodeField");
    // The pincode's box ends at the foot of the visible part.
    const int boxBottom = pincode->editor()->mapTo(scroll->widget(), QPoint(0, pincode->editor()->height())).y();
    // Scrolls until that bottom edge meets the foot of the viewport, so the message area below it
    // is out of sight.
    scroll->verticalScrollBar()->setValue(boxBottom - scroll->viewport()->height());
    QApplication::processEvents();
    // A widget counts as in view only when its whole rectangle lies inside the viewport.
    const auto inView = [&](QWidget* widget) {
        const QRect shown(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
        return scroll->viewport()->rect().contains(shown);
    };
    QVERIFY(inView(pincode->editor()));

    // One digit raises the pincode's six-digit message under the field.
    type(pincode, "5");
    QCOMPARE(pincode->errorText(), QStringLiteral("Pincode must be exactly 6 digits"));
    // QTRY_VERIFY processes events until the label has been scrolled into view.
    QTRY_VERIFY(inView(pincode->errorLabel()));
    // The scroll that brings the message into view keeps the editor above it in view as well.
    QVERIFY(inView(pincode->editor()));
}

// QTEST_MAIN creates the QApplication and runs each private slot in turn, with init and cleanup
// around every test function.
QTEST_MAIN(TestAdmissionForm)
#include "tst_admission_form.moc"
