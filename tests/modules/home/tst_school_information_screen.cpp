/*
 * Drives the school information page through the same shell the app uses. Each test builds a fresh
 * ShellFixture, opens the settings page, clicks its school information row and waits until the
 * page has loaded its profile. Fields are typed into with real key events and Save is clicked with
 * the mouse. Results are checked both on screen (field errors, messages, which page is on top) and
 * in the school_info table, read back through the stored and rows helpers. The fixture's clock is
 * pinned so saved times are predictable, and failures are forced through database triggers and a
 * held file lock.
 */
#include "app/navigator.h"
#include "core/widgets/colors.h"
#include "core/platform/file_dialogs.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/screens/school_information_screen.h"
#include "modules/home/widgets/school_logo_box.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/message_bar.h"
#include "support/academic_seed.h"
#include "support/db_dump.h"
#include "support/gui/button_looks.h"
#include "support/gui/photo_files.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/message_time.h"
#include "support/held_lock.h"
#include "support/queued_work.h"
#include "shared/widgets/page_states.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// Qt Test runs init before and cleanup after each test function and each data row, so every row of
// a data-driven test gets its own shell and database.
class TestSchoolInformationScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Destroying the fixture tears down the window, the pages and the database of the test just
    // run; m_page is a QPointer, so it reads null afterwards instead of dangling.
    void cleanup() { m_shell.reset(); }

    void emptyTableShowsTheDefaultAndSavesTheFirstRow();
    void validation_data();
    void validation();
    void twoSavesLeaveOneRow();
    void logoIsKeptWhereItLies();
    void failedSaveKeepsThePageOpen_data();
    void failedSaveKeepsThePageOpen();
    void unreadableProfileShowsSaveDisabled();
    void heldDetailsUnderALockAreNeverSaved();

private:
    // Opens the page from the settings page, as the user does, once its profile is in.
    bool openPage();
    // Looks the field up by object name anywhere under the page; callers use the result directly,
    // so the name must match one the page sets.
    CustomTextField* field(const QString& name) const
    {
        return m_page->findChild<CustomTextField*>(name);
    }
    SchoolLogoBox* logoBox() const { return m_page->findChild<SchoolLogoBox*>(QStringLiteral("logoBox")); }
    CustomButton* saveButton() const { return m_page->findChild<CustomButton*>(QStringLiteral("saveButton")); }
    // A real mouse click, so a disabled button ignores it as it would a user's click; the
    // unreadable-profile and lock tests rely on this.
    void save() { QTest::mouseClick(saveButton(), Qt::LeftButton); }
    // What the user types, after emptying the field.
    void retype(const QString& name, const QString& text)
    {
        // Clearing with setText sends no key events; only the typing afterwards goes through the
        // editor, so any per-key filtering in the field applies, as the phone rows in
        // validation_data expect.
        CustomTextField* target = field(name);
        target->setText(QString());
        // Each newline becomes a Return key press between the pieces: "  12 Main Road\nPune  "
        // types "  12 Main Road", then Return, then "Pune  ".
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(target->editor(), Qt::Key_Return);
            QTest::keyClicks(target->editor(), lines[i]);
        }
    }
    bool pageIsOpen() const { return m_shell->topPage() == m_page.data(); }
    // Reads a single value from school_info with no WHERE clause, since the table is expected to
    // hold at most one row; the column name is pasted into the SQL, so only the fixed column names
    // used here go in.
    QVariant stored(const QString& column) const
    {
        return scalar(m_shell->data.db(), QStringLiteral("SELECT %1 FROM school_info").arg(column));
    }
    qint64 rows() const { return seed::count(m_shell->data.db(), QStringLiteral("school_info")); }

    std::unique_ptr<ShellFixture> m_shell;
    QPointer<SchoolInformationScreen> m_page;
};

namespace {
// A fixed moment for the fixture clock, so the created and updated stamps written by saves come
// from a known time.
const QDateTime kMoment(QDate(2025, 3, 14), QTime(9, 26, 53, 589));
}  // namespace

void TestSchoolInformationScreen::init()
{
    // A new fixture for each test function and each data row, so no row or lock carries over.
    m_shell = std::make_unique<ShellFixture>();
    m_shell->clock.set(kMoment);
    // Switches the home shell to the page at index 7; the settings test's init checks that this
    // index is the settings page, whose school information row openPage clicks.
    m_shell->home().selectPage(7);
}

bool TestSchoolInformationScreen::openPage()
{
    // Clicks the row through the fixture, which pushes the page on the navigator; the cast gives
    // null if something else ended up on top.
    m_shell->click(m_shell->window.findChild<QWidget*>(QStringLiteral("schoolInformationItem")));
    m_page = qobject_cast<SchoolInformationScreen*>(m_shell->topPage());
    // The profile comes in after the first frame.
    return m_page && QTest::qWaitFor([this] { return !field(QStringLiteral("schoolNameField"))->text().isEmpty(); });
}

void TestSchoolInformationScreen::emptyTableShowsTheDefaultAndSavesTheFirstRow()
{
    QVERIFY(openPage());

    QCOMPARE(m_page->appBar()->title(), QStringLiteral("School Information"));
    QCOMPARE(field(QStringLiteral("schoolNameField"))->text(), QStringLiteral("My School"));
    for (const char* name : {"addressField", "phoneField", "emailField"})
        QCOMPARE(field(QString::fromLatin1(name))->text(), QString());
    // With no stored logo the placeholder shows and the clear button stays hidden.
    QVERIFY(m_page->findChild<QWidget*>(QStringLiteral("logoPlaceholder"))->isVisible());
    QVERIFY(!logoBox()->findChild<QToolButton*>(QStringLiteral("clearLogoButton"))->isVisible());
    QCOMPARE(rows(), 0);  // loading writes nothing

    // On an empty table the save must insert, so the count goes from 0 to 1.
    save();

    QCOMPARE(rows(), 1);
    QCOMPARE(stored(QStringLiteral("school_name")).toString(), QStringLiteral("My School"));
    for (const char* column : {"address", "phone_no", "email", "logo_path"})
        QVERIFY2(!stored(QString::fromLatin1(column)).isValid(), column);  // NULL, not an empty text
    // A successful save reports itself, then pops the page, leaving the settings page current
    // below it.
    QCOMPARE(m_shell->messenger->currentText(), QStringLiteral("School information saved successfully!"));
    QCOMPARE(m_shell->messenger->currentKind(), MessageKind::Success);
    QVERIFY(!pageIsOpen());
    QCOMPARE(m_shell->home().currentPage()->objectName(), QStringLiteral("SettingsScreen"));
}

// Each row types one value into one field and saves. A non-empty message means the save is refused
// with that error under the field and no row is written; an empty one means the save goes through
// and column must then hold saved.
void TestSchoolInformationScreen::validation_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: valid, and then saved
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("saved");  // invalid: NULL

    const QString name = QStringLiteral("schoolNameField");
    const QString phone = QStringLiteral("phoneField");
    const QString email = QStringLiteral("emailField");
    const QString nameColumn = QStringLiteral("school_name");
    const QString phoneColumn = QStringLiteral("phone_no");
    const QString emailColumn = QStringLiteral("email");
    const QString required = QStringLiteral("School name is required");
    const QString phoneLength = QStringLiteral("Phone number must be 10-12 digits");
    const QString tooLong = QStringLiteral("Email address too long (max 100 characters)");
    const QString dots = QStringLiteral("Email cannot contain consecutive dots");
    const QString invalid = QStringLiteral("Please enter a valid email address");
    const QString local89 = QString(89, QLatin1Char('a'));  // + "@example.com": 101 characters

    // A name of only blanks counts as empty, so trimming happens before the required check; a
    // valid name is stored trimmed.
    QTest::newRow("name empty") << name << "" << required << nameColumn << QVariant();
    QTest::newRow("name of blanks") << name << "   " << required << nameColumn << QVariant();
    QTest::newRow("name trimmed") << name << "  Green Valley  " << "" << nameColumn << QVariant("Green Valley");

    // An empty phone is allowed and stored as NULL; otherwise only 10 to 12 digits pass.
    QTest::newRow("phone empty") << phone << "" << "" << phoneColumn << QVariant();
    QTest::newRow("phone 9 digits") << phone << "987654321" << phoneLength << phoneColumn << QVariant();
    QTest::newRow("phone 10 digits") << phone << "9876543210" << "" << phoneColumn << QVariant("9876543210");
    QTest::newRow("phone 11 digits") << phone << "09876543210" << "" << phoneColumn << QVariant("09876543210");
    QTest::newRow("phone 12 digits") << phone << "919876543210" << "" << phoneColumn << QVariant("919876543210");
    // Non-digits are dropped: "+91 98765-43210" keeps 9 and 1 plus the ten digits after them, 12
    // in all, which is inside the limit.
    QTest::newRow("phone keeps only digits") << phone << "+91 98765-43210" << "" << phoneColumn
                                             << QVariant("919876543210");
    // Thirteen digits are typed, but only the first 12 are kept, so the value is accepted and
    // stored as 919876543210.
    QTest::newRow("phone stops at 12 digits") << phone << "9198765432109" << "" << phoneColumn
                                              << QVariant("919876543210");

    // Unlike the phone, an email of blanks is rejected rather than stored as NULL; the rows below
    // also show which email rule wins when several apply.
    QTest::newRow("email blank") << email << "   " << "Email cannot be blank" << emailColumn << QVariant();
    QTest::newRow("email without domain dot") << email << "asha@school" << invalid << emailColumn << QVariant();
    QTest::newRow("email with one-letter ending") << email << "asha@school.c" << invalid << emailColumn << QVariant();
    QTest::newRow("email of 101 characters") << email << local89 + "@example.com" << tooLong << emailColumn
                                             << QVariant();
    // One letter fewer gives exactly 100 characters, the longest address accepted.
    QTest::newRow("email of 100 characters") << email << local89.mid(1) + "@example.com" << "" << emailColumn
                                             << QVariant(local89.mid(1) + "@example.com");
    QTest::newRow("email with two dots") << email << "asha..rao@school.in" << dots << emailColumn << QVariant();
    QTest::newRow("email beginning with a dot") << email << ".asha@school.in" << "Invalid email format"
                                                << emailColumn << QVariant();
    // ".asha..rao" breaks both the leading-dot rule and the two-dots rule; the two-dots message is
    // the one shown.
    QTest::newRow("two dots come before the leading dot")
        << email << ".asha..rao@school.in" << dots << emailColumn << QVariant();
    // 87 letters, "..", and the 12 characters of "@example.com" make 101, so both the length and
    // the two-dots rules fail and the length message wins.
    QTest::newRow("length comes before two dots")
        << email << local89.mid(2) + "..@example.com" << tooLong << emailColumn << QVariant();
    // The trailing "!" fails the pattern on a 102-character address, and the pattern message comes
    // before the length one.
    QTest::newRow("the pattern comes before length")
        << email << local89 + "@example.com!" << invalid << emailColumn << QVariant();
    QTest::newRow("email trimmed") << email << "  asha@school.in  " << "" << emailColumn
                                   << QVariant("asha@school.in");
}

void TestSchoolInformationScreen::validation()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, column);
    QFETCH(QVariant, saved);
    QVERIFY(openPage());
    // Held as a QPointer because a successful save closes the page and may destroy the field; the
    // diagnostic below then prints an empty text instead of reading a destroyed widget.
    QPointer<CustomTextField> target = field(fieldName);

    retype(fieldName, typed);
    save();

    // Refused save: the page stays, the field shows the exact message and nothing reached the
    // table.
    if (!message.isEmpty()) {
        QVERIFY(pageIsOpen());
        QCOMPARE(target->errorText(), message);
        QCOMPARE(rows(), 0);
        return;
    }
    // If the page is still open here, the field's own error text is printed to show why the save
    // was refused.
    QVERIFY2(!pageIsOpen(), qPrintable(target ? target->errorText() : QString()));
    QCOMPARE(rows(), 1);
    QCOMPARE(stored(column), saved);
}

void TestSchoolInformationScreen::twoSavesLeaveOneRow()
{
    QVERIFY(openPage());
    retype(QStringLiteral("schoolNameField"), QStringLiteral("Green Valley School"));
    // Typed with blanks round it and a line break inside; it comes back trimmed at both ends with
    // the break kept.
    retype(QStringLiteral("addressField"), QStringLiteral("  12 Main Road\nPune  "));
    save();
    QCOMPARE(rows(), 1);
    // The row id and the first stamp are kept to show that the second save updates this row
    // instead of replacing it.
    const QVariant id = stored(QStringLiteral("id"));
    const QString createdAt = stored(QStringLiteral("created_at")).toString();

    // One minute of fixture time passes, so the second save's updated_at must sort after the first
    // created_at.
    m_shell->clock.advanceMs(60'000);
    QVERIFY(openPage());
    QCOMPARE(field(QStringLiteral("schoolNameField"))->text(), QStringLiteral("Green Valley School"));
    QCOMPARE(field(QStringLiteral("addressField"))->text(), QStringLiteral("12 Main Road\nPune"));
    retype(QStringLiteral("phoneField"), QStringLiteral("9876543210"));
    // Lets the first save's success message pass before saving again.
    QVERIFY(letMessagesPass(*m_shell->messenger));
    save();

    QVERIFY(!pageIsOpen());
    QCOMPARE(rows(), 1);
    QCOMPARE(stored(QStringLiteral("id")), id);
    QCOMPARE(stored(QStringLiteral("school_name")).toString(), QStringLiteral("Green Valley School"));
    QCOMPARE(stored(QStringLiteral("address")).toString(), QStringLiteral("12 Main Road\nPune"));
    QCOMPARE(stored(QStringLiteral("phone_no")).toString(), QStringLiteral("9876543210"));
    // The profile keeps the time it was first stored; only updated_at moves.
    QCOMPARE(stored(QStringLiteral("created_at")).toString(), createdAt);
    QVERIFY(stored(QStringLiteral("updated_at")).toString() > createdAt);
}

void TestSchoolInformationScreen::logoIsKeptWhereItLies()
{
    // A striped image is written under the data root, and its digest and the documents folder
    // listing are taken first, to show later that saving only records the path and neither changes
    // nor copies the file.
    const QString logo = QDir(m_shell->data.root()).filePath(QStringLiteral("Pictures/logo.png"));
    QVERIFY(writeStripedImage(logo));
    const QByteArray digest = fileDigest(logo);
    const QStringList documentsBefore = folderEntries(m_shell->paths.documentsDir());
    QVERIFY(openPage());

    // A cancelled pick changes nothing.
    m_shell->fileDialogs.answerOpenImage(std::nullopt);
    // With the dialog answering nothing, the page's logo path stays unset.
    QTest::mouseClick(m_page->findChild<CustomButton*>(QStringLiteral("chooseLogoButton")), Qt::LeftButton);
    QCOMPARE(m_page->logoPath(), std::nullopt);

    m_shell->fileDialogs.answerOpenImage(logo);
    QTest::mouseClick(m_page->findChild<CustomButton*>(QStringLiteral("chooseLogoButton")), Qt::LeftButton);
    // The picker must have been asked for the common image extensions.
    QCOMPARE(m_shell->fileDialogs.requests().last().extensions, image_types::kCommon);
    QCOMPARE(m_page->logoPath(), std::optional<QString>(logo));
    QVERIFY(logoBox()->showsImage());
    QVERIFY(!m_page->findChild<QWidget*>(QStringLiteral("logoPlaceholder"))->isVisible());
    // 200 x 100 fitted into the 120-pixel height, whole and centred: the green left stripe shows.
    const QRect drawn = logoBox()->imageRect();
    // The image is scaled by 120 / 100 = 1.2, so 240 x 120 is drawn, and its centre matches the
    // box's; 20 pixels in from its left edge lies in the green stripe.
    QCOMPARE(drawn.size(), QSize(240, 120));
    QCOMPARE(drawn.center(), logoBox()->rect().center());
    QVERIFY(isClose(pixelAt(*logoBox(), drawn.left() + 20, drawn.center().y()), Qt::green));
    save();

    QCOMPARE(stored(QStringLiteral("logo_path")).toString(), logo);
    QCOMPARE(fileDigest(logo), digest);
    QCOMPARE(folderEntries(m_shell->paths.documentsDir()), documentsBefore);  // nothing copied

    // Reopening reads the stored path back; clearing it changes only the page until the save,
    // which then writes NULL while the file on disk stays the same.
    QVERIFY(openPage());
    QCOMPARE(m_page->logoPath(), std::optional<QString>(logo));
    QTest::mouseClick(logoBox()->findChild<QToolButton*>(QStringLiteral("clearLogoButton")), Qt::LeftButton);
    QVERIFY(m_page->findChild<QWidget*>(QStringLiteral("logoPlaceholder"))->isVisible());
    QVERIFY(stored(QStringLiteral("logo_path")).isValid());  // nothing written before the save
    save();

    QVERIFY(!stored(QStringLiteral("logo_path")).isValid());
    QCOMPARE(fileDigest(logo), digest);
}

void TestSchoolInformationScreen::failedSaveKeepsThePageOpen_data()
{
    QTest::addColumn<bool>("rowStored");
    QTest::newRow("the first row") << false;
    QTest::newRow("the stored row") << true;
}

void TestSchoolInformationScreen::failedSaveKeepsThePageOpen()
{
    QFETCH(bool, rowStored);
    DatabaseHelper& db = m_shell->data.db();
    // When rowStored, an old row is seeded, so the save takes the update path, otherwise the
    // insert path; the failure is attached to the matching statement, so whichever path the page
    // picks fails with "disk is full".
    if (rowStored)
        db.execute(QStringLiteral("INSERT INTO school_info (school_name, created_at, updated_at) "
                                  "VALUES ('Old Name', ?, ?)"),
                   {seed::kStamp, seed::kStamp});
    seed::failWith(db, rowStored ? QStringLiteral("BEFORE UPDATE ON school_info")
                                 : QStringLiteral("BEFORE INSERT ON school_info"),
                   QStringLiteral("disk is full"));
    QVERIFY(openPage());
    // A dump of all rows before the save, compared after it to show the failed save changed
    // nothing.
    const QStringList before = dumpRows(db.path());

    retype(QStringLiteral("schoolNameField"), QStringLiteral("New Name"));
    save();

    // After the failure the page keeps the typed name and the button leaves its loading state
    // enabled, so the user can try again.
    QVERIFY(pageIsOpen());
    QCOMPARE(m_shell->messenger->currentText(), QStringLiteral("Failed to save school information: disk is full"));
    QCOMPARE(m_shell->messenger->currentKind(), MessageKind::Failure);
    QCOMPARE(field(QStringLiteral("schoolNameField"))->text(), QStringLiteral("New Name"));
    QVERIFY(!saveButton()->isLoading());
    QVERIFY(saveButton()->isEnabled());
    QCOMPARE(dumpRows(db.path()), before);
}

// Under a profile that cannot be read "Save School Information" cannot be pressed, and looks it:
// grey, not the blue it has once the profile is read.
void TestSchoolInformationScreen::unreadableProfileShowsSaveDisabled()
{
    // Text stamps instead of the times saves write; loading this row is expected to fail, as the
    // next checks show.
    m_shell->data.db().execute(QStringLiteral("INSERT INTO school_info (school_name, created_at, updated_at)"
                                              " VALUES ('Green Valley', 'yesterday', 'yesterday')"));
    m_shell->click(m_shell->window.findChild<QWidget*>(QStringLiteral("schoolInformationItem")));
    m_page = qobject_cast<SchoolInformationScreen*>(m_shell->topPage());
    QVERIFY(m_page);
    // QTRY_VERIFY polls until the load error is shown, since the profile is read after the first
    // frame.
    QTRY_VERIFY(m_shell->messenger->currentText().startsWith(QStringLiteral("Error loading school information: ")));
    QVERIFY(saveButton()->isVisible());
    QVERIFY(!saveButton()->isEnabled());
    // The button is grabbed as drawn on an opaque background; it must show no colour, and the
    // pixel 6 pixels in from its left edge, halfway down, must not be the primary colour.
    const QImage shown = opaqueGrab(saveButton());
    QVERIFY(!showsColour(shown));
    QVERIFY(shown.pixelColor(6, shown.height() / 2).rgb() != colors::kPrimary.rgb());
    // The click on the disabled button adds no row and leaves the page open.
    save();
    QCOMPARE(rows(), 1);
    QVERIFY(pageIsOpen());
}

// A later visit while another program holds the file, after it renamed the school: the details
// held from the first visit stand under the failure, and nothing writes them over the new name
// until a read has brought that name in.
void TestSchoolInformationScreen::heldDetailsUnderALockAreNeverSaved()
{
    DatabaseHelper& db = m_shell->data.db();
    db.execute(QStringLiteral("INSERT INTO school_info (school_name, created_at, updated_at) VALUES ('Green Valley', ?, ?)"),
               {seed::kStamp, seed::kStamp});
    QVERIFY(openPage());
    QCOMPARE(field(QStringLiteral("schoolNameField"))->text(), QStringLiteral("Green Valley"));
    // The first visit is closed with Back; QTRY_VERIFY waits until the page is destroyed, so the
    // next openPage builds a new one.
    m_page->appBar()->backButton()->click();
    QTRY_VERIFY(!m_page);
    QVERIFY(letMessagesPass(*m_shell->messenger));

    // The school is renamed in the database behind the page, then the database file is locked
    // before the second visit.
    db.execute(QStringLiteral("UPDATE school_info SET school_name = 'Blue Hills'"));
    const WaitClock clock(db);
    auto lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    QVERIFY(lock->isHeld());
    // The load under the lock must log exactly this warning; QTest::ignoreMessage also fails the
    // test if it is never logged.
    QTest::ignoreMessage(QtWarningMsg, "Error loading school info: database is locked");
    // openPage still returns true because the name field holds "Green Valley" from the first
    // visit, not the new name.
    QVERIFY(openPage());
    QVERIFY(runQueuedWork());
    // The standing failure line shows the load error with a button beside it, and Save stays
    // disabled while the shown name is out of date.
    auto* line = m_page->findChild<StandingFailure*>(QStringLiteral("standingFailure"));
    QVERIFY(line && line->isVisible());
    QCOMPARE(line->text(), QStringLiteral("Error loading school information: database is locked"));
    QVERIFY(line->button()->isVisible());
    QCOMPARE(field(QStringLiteral("schoolNameField"))->text(), QStringLiteral("Green Valley"));
    QVERIFY(!saveButton()->isEnabled());

    // Neither the lock's end nor a click or a key on any control saves the held name.
    lock.reset();
    save();
    QTest::keyClick(saveButton(), Qt::Key_Return);
    QTest::keyClick(field(QStringLiteral("emailField"))->editor(), Qt::Key_Return);
    QVERIFY(runQueuedWork());
    QVERIFY(pageIsOpen());
    QVERIFY(!saveButton()->isEnabled());
    QCOMPARE(stored(QStringLiteral("school_name")).toString(), QStringLiteral("Blue Hills"));
    QVERIFY(m_shell->messenger->currentText() != QStringLiteral("School information saved successfully!"));

    // The line's button reads the profile again; with the lock gone it brings in "Blue Hills",
    // hides the failure and enables Save, and only then does a save go through, keeping the new
    // name.
    QTest::mouseClick(line->button(), Qt::LeftButton);
    QVERIFY(runQueuedWork());
    QVERIFY(!line->isVisible());
    QCOMPARE(field(QStringLiteral("schoolNameField"))->text(), QStringLiteral("Blue Hills"));
    QVERIFY(saveButton()->isEnabled());
    retype(QStringLiteral("phoneField"), QStringLiteral("9876543210"));
    QVERIFY(letMessagesPass(*m_shell->messenger));
    save();
    QCOMPARE(m_shell->messenger->currentText(), QStringLiteral("School information saved successfully!"));
    QCOMPARE(stored(QStringLiteral("school_name")).toString(), QStringLiteral("Blue Hills"));
    QCOMPARE(stored(QStringLiteral("phone_no")).toString(), QStringLiteral("9876543210"));
}

QTEST_MAIN(TestSchoolInformationScreen)
#include "tst_school_information_screen.moc"
