/*
 * Tests the settings page inside the app shell: its three rows and how they are grouped, pushing
 * the school information page, the about dialog, database backups and keyboard movement across the
 * rows. Each test gets a fresh ShellFixture whose clock is pinned and whose home page is switched
 * to settings, so backup file names are known in advance. Folder pickers are answered ahead of
 * time through the fixture's file dialogs, and WaitingDialogWatch listens to the dialog host to
 * check the backup's waiting dialog. Backup copies are checked with raw SQLite reads and row dumps
 * against the live database file.
 */
#include "app/navigator.h"
#include "modules/home/screens/home_screen.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dialog_panel.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/progress_spinner.h"
#include "support/db_dump.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/small_disk.h"
#include "support/unwritable_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

using namespace tessivo;
using namespace tessivo::test;

// init and cleanup wrap every test function and every data row, so each one starts on a new
// settings page.
class TestSettingsScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_shell.reset(); }

    void showsItsEntries();
    void schoolInformationIsPushedAbove();
    void aboutDialogCloses_data();
    void aboutDialogCloses();
    void backupWritesOneCheckedCopy();
    void backupWithoutCopy_data();
    void backupWithoutCopy();
    void backupIntoAFolderThatRefusesNamesIt_data();
    void backupIntoAFolderThatRefusesNamesIt();
    void rowsAreOneListToTheKeys_data();
    void rowsAreOneListToTheKeys();

private:
    QWidget* item(const QString& name) const { return m_shell->window.findChild<QWidget*>(name); }
    void backUp() { m_shell->click(item(QStringLiteral("backupDatabaseItem"))); }

    std::unique_ptr<ShellFixture> m_shell;
};

namespace {

const QDateTime kMoment(QDate(2025, 3, 14), QTime(9, 26, 53, 589));
// The pinned clock moment in the file name, with the colons and the dot of the time written as
// hyphens.
const QString kBackupName = QStringLiteral("school_management_2025-03-14T09-26-53-589.db");

// What the dialog host showed while a backup ran: the waiting dialog must open once,
// refuse clicks outside, and be gone again when the backup is over.
struct WaitingDialogWatch {
    // opened and closed count only the backup progress dialog; the other fields are taken when it
    // opens, since it is gone again by the time a check can run.
    int opened = 0;
    int closed = 0;
    // Starts true, so a watch whose dialog never opened also fails the dismissible check.
    bool dismissible = true;
    QString text;
    bool spinning = false;

    explicit WaitingDialogWatch(DialogHost& host)
    {
        // host is both sender and context, so the connections end when the host is destroyed;
        // panels with any other name, such as the about dialog, are ignored.
        QObject::connect(&host, &DialogHost::dialogOpened, &host, [this, &host](QWidget* panel) {
            if (panel->objectName() != QLatin1String("backupProgressDialog"))
                return;
            ++opened;
            dismissible = host.isDismissible(panel);
            if (auto* label = panel->findChild<QLabel*>(QStringLiteral("backupProgressText")))
                text = label->text();
            if (auto* spinner = panel->findChild<ProgressSpinner*>())
                spinning = spinner->isSpinning();
        });
        QObject::connect(&host, &DialogHost::dialogClosed, &host, [this](QWidget* panel) {
            if (panel->objectName() == QLatin1String("backupProgressDialog"))
                ++closed;
        });
    }

    // Every backup attempt must open and close the waiting dialog exactly once and leave the host
    // with no dialog, whether or not a copy was written.
    void verifyOpenedAndClosed(const DialogHost& host) const
    {
        QCOMPARE(opened, 1);
        QVERIFY(!dismissible);
        QCOMPARE(text, QStringLiteral("Creating backup..."));
        QVERIFY(spinning);
        QCOMPARE(closed, 1);
        QCOMPARE(host.currentDialog(), nullptr);
    }
};

// Inserts one student with fixed details and returns what db.insert returns; only the first name
// differs between calls, so the copy's first names show which rows it holds.
qint64 addStudent(DatabaseHelper& db, const QString& firstName)
{
    return db.insert(QStringLiteral("students"),
                     {{QStringLiteral("first_name"), firstName},
                      {QStringLiteral("last_name"), QStringLiteral("Rao")},
                      {QStringLiteral("gender"), QStringLiteral("Female")},
                      {QStringLiteral("date_of_birth"), QStringLiteral("2015-01-01")},
                      {QStringLiteral("guardian_name"), QStringLiteral("Guardian")},
                      {QStringLiteral("created_at"), QStringLiteral("2025-03-14T09:00:00.000")},
                      {QStringLiteral("updated_at"), QStringLiteral("2025-03-14T09:00:00.000")}});
}

}  // namespace

void TestSettingsScreen::init()
{
    m_shell = std::make_unique<ShellFixture>();
    m_shell->clock.set(kMoment);
    m_shell->home().selectPage(7);
    // Guards the index used above: every test here assumes page 7 is the settings page.
    QCOMPARE(m_shell->home().currentPage()->objectName(), QStringLiteral("SettingsScreen"));
}

void TestSettingsScreen::showsItsEntries()
{
    QWidget* page = m_shell->home().currentPage();
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("settingsHeading"))->text(), QStringLiteral("Settings"));
    const QList<std::pair<QString, QString>> expected{
        {QStringLiteral("schoolInformationItem"), QStringLiteral("School Information")},
        {QStringLiteral("backupDatabaseItem"), QStringLiteral("Backup Database")},
        {QStringLiteral("aboutItem"), QStringLiteral("About Kestrova")}};
    // Each row must exist, be visible and carry its title in a child label named itemTitle.
    for (const auto& [name, title] : expected) {
        QWidget* row = item(name);
        QVERIFY2(row && row->isVisible(), qPrintable(name));
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("itemTitle"))->text(), title);
    }
    // The school information and about rows sit in two different sections, which the keyboard test
    // still treats as one list.
    QVERIFY(item(QStringLiteral("schoolInformationItem"))->parentWidget()->objectName() == "generalSection");
    QVERIFY(item(QStringLiteral("aboutItem"))->parentWidget()->objectName() == "aboutSection");
}

void TestSettingsScreen::schoolInformationIsPushedAbove()
{
    QWidget* settings = m_shell->home().currentPage();
    m_shell->click(item(QStringLiteral("schoolInformationItem")));

    // Depth counts pages pushed above the home shell: 1 after the push, 0 after Back.
    QCOMPARE(m_shell->navigator.depth(), 1);
    QCOMPARE(m_shell->topPage()->objectName(), QStringLiteral("SchoolInformationScreen"));

    QTest::mouseClick(m_shell->topPage()->findChild<QToolButton*>(QStringLiteral("backButton")), Qt::LeftButton);
    QCOMPARE(m_shell->navigator.depth(), 0);
    // The settings page stays as it was under the pushed page.
    QCOMPARE(m_shell->home().currentPage(), settings);
}

void TestSettingsScreen::aboutDialogCloses_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Close") << true;
    QTest::newRow("a click outside") << false;
}

void TestSettingsScreen::aboutDialogCloses()
{
    QFETCH(bool, byButton);
    m_shell->click(item(QStringLiteral("aboutItem")));

    // Both data rows close the same dialog, by its Close button or by a click outside it, and
    // either way no dialog may stay open.
    auto* dialog = openDialog<DialogPanel>(*m_shell->dialogs);
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QStringLiteral("aboutDialog"));
    QCOMPARE(dialog->title(), QStringLiteral("About Kestrova"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("aboutVersion"))->text(), QStringLiteral("Version: 1.0.1"));

    if (byButton)
        QTest::mouseClick(dialog->findChild<CustomButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
    else
        clickOutsideDialog(*m_shell->dialogs);
    QCOMPARE(m_shell->dialogs->currentDialog(), nullptr);
}

void TestSettingsScreen::backupWritesOneCheckedCopy()
{
    // QTemporaryDir removes the folder and the copy when the test ends.
    QTemporaryDir folder;
    DatabaseHelper& db = m_shell->data.db();
    addStudent(db, QStringLiteral("Asha"));
    WaitingDialogWatch watch(*m_shell->dialogs);
    // The answer is set before the click, since the folder is picked inside backUp.
    m_shell->fileDialogs.answerPickFolder(folder.path());
    // Written on the live connection just before the backup: the copy must hold it.
    addStudent(db, QStringLiteral("Ravi"));

    backUp();

    watch.verifyOpenedAndClosed(*m_shell->dialogs);
    QCOMPARE(m_shell->fileDialogs.requests().size(), 1);
    QCOMPARE(m_shell->fileDialogs.requests().first().title, QStringLiteral("Choose backup destination"));
    // The folder must hold exactly one file, named from the pinned clock.
    QCOMPARE(folderEntries(folder.path()), QStringList{kBackupName});
    const QString copy = QDir(folder.path()).filePath(kBackupName);
    // The copy is opened directly: it must pass SQLite's integrity check, carry user_version 8,
    // hold both students in insert order and dump to the same rows as the live database.
    QCOMPARE(rawScalar(copy, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(rawScalar(copy, QStringLiteral("PRAGMA user_version")).toInt(), 8);
    QCOMPARE(rawScalar(copy, QStringLiteral("SELECT group_concat(first_name) FROM students")).toString(),
             QStringLiteral("Asha,Ravi"));
    QCOMPARE(dumpRows(copy), dumpRows(db.path()));
    // The message names the chosen folder and is of the plain kind, not the success kind the
    // school save uses.
    QCOMPARE(m_shell->messenger->currentText(), QStringLiteral("Backup saved to: ") + folder.path());
    QCOMPARE(m_shell->messenger->currentKind(), MessageKind::Plain);
}

void TestSettingsScreen::backupWithoutCopy_data()
{
    // setup picks the failure: "cancel" answers the picker with nothing, "file" makes the chosen
    // path a regular file, "noDatabase" also deletes the database file; reasonFollows says a
    // system reason follows the message's prefix, and asksForFolder whether the picker is reached
    // at all.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");  // empty for none
    QTest::addColumn<bool>("reasonFollows");
    QTest::addColumn<bool>("asksForFolder");

    QTest::newRow("cancelled") << "cancel" << "" << false << true;
    QTest::newRow("the chosen folder is a regular file") << "file" << "Backup failed: " << true << true;
    // With the database gone the backup stops before asking for a folder, so no picker request is
    // recorded.
    QTest::newRow("the database file has gone") << "noDatabase" << "Database file not found." << false << false;
}

void TestSettingsScreen::backupWithoutCopy()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(bool, reasonFollows);
    QFETCH(bool, asksForFolder);
    QTemporaryDir parent;
    const QString target = QDir(parent.path()).filePath(QStringLiteral("chosen"));
    // For cancel the target is a real, empty folder, to show the cancelled backup leaves nothing
    // in it; otherwise an empty regular file is created at the same path and offered as the
    // folder.
    if (setup == QLatin1String("cancel")) {
        QVERIFY(QDir().mkpath(target));
        m_shell->fileDialogs.answerPickFolder(std::nullopt);
    } else {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        m_shell->fileDialogs.answerPickFolder(target);
    }
    if (setup == QLatin1String("noDatabase"))
        QVERIFY(QFile::remove(m_shell->paths.databaseFile()));
    WaitingDialogWatch watch(*m_shell->dialogs);
    // Counts messages, so a cancelled backup can be shown to report nothing at all.
    QSignalSpy shown(m_shell->messenger, &Messenger::messageShown);

    backUp();

    watch.verifyOpenedAndClosed(*m_shell->dialogs);
    QCOMPARE(m_shell->fileDialogs.requests().size(), asksForFolder ? 1 : 0);
    // Nothing beside the chosen target: no copy, no .part, no journal.
    QCOMPARE(folderEntries(parent.path()), QStringList{QStringLiteral("chosen")});
    if (setup == QLatin1String("cancel"))
        QCOMPARE(folderEntries(target), QStringList{});
    QCOMPARE(shown.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        const QString text = m_shell->messenger->currentText();
        // With a reason, only the prefix is fixed and the text must run past it.
        if (reasonFollows)
            QVERIFY2(text.startsWith(message) && text.size() > message.size(), qPrintable(text));
        else
            QCOMPARE(text, message);
        // No copy was written: a failure, red as every other.
        QCOMPARE(m_shell->messenger->currentKind(), MessageKind::Failure);
    }
    // noDatabase ends here, since with the file deleted no later backup could succeed.
    if (setup == QLatin1String("noDatabase"))
        return;
    // The page stays usable: the next backup goes through.
    QTemporaryDir folder;
    m_shell->fileDialogs.answerPickFolder(folder.path());
    backUp();
    QCOMPARE(folderEntries(folder.path()), QStringList{kBackupName});
}

void TestSettingsScreen::backupIntoAFolderThatRefusesNamesIt_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("a folder the user may not write") << false;
    QTest::newRow("a full disk") << true;
}

// The red words name the folder the copy could not go into, with the system's reason; today's
// "unable to open database file" read as though the school's own file were broken.
void TestSettingsScreen::backupIntoAFolderThatRefusesNamesIt()
{
    QFETCH(bool, fullDisk);
    QTemporaryDir parent;
    const QString folder = QDir(parent.path()).filePath(QStringLiteral("Backups"));
    QVERIFY(QDir().mkpath(folder));
    // Only one of the two helpers is built per row; each skips the row, with its own reason, when
    // the system does not allow it.
    std::optional<UnwritableFolder> unwritable;
    std::optional<SmallDisk> disk;
    QString reason;
    if (fullDisk) {
        // A 256 KiB file system is mounted at the folder and filled, so writing the copy runs out
        // of space and SQLite's own message for that is the expected reason.
        disk.emplace(folder, 256 * 1024);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->reason()));
        QVERIFY(disk->fill());
        reason = QStringLiteral("database or disk is full");
    } else {
        unwritable.emplace(folder);
        if (!unwritable->isSet())
            QSKIP(qPrintable(unwritable->reason()));
        // For the folder the user may not write, the expected reason is the refusal text the
        // helper reports.
        reason = unwritable->refusalText();
    }
    const QStringList before = folderEntries(folder);
    m_shell->fileDialogs.answerPickFolder(folder);

    backUp();

    // The message names the chosen folder and the reason in that order, and the bar's messageColor
    // property must equal the ARGB value 0xFFB00020.
    QCOMPARE(m_shell->messenger->currentText(),
             QStringLiteral("Backup failed: could not write to %1: %2").arg(folder, reason));
    QCOMPARE(m_shell->messenger->currentKind(), MessageKind::Failure);
    QCOMPARE(m_shell->messenger->bar()->property("messageColor").value<QColor>(), QColor(0xFFB00020u));
    // The folder's listing is unchanged, so no partial copy is left.
    QCOMPARE(folderEntries(folder), before);
}

void TestSettingsScreen::rowsAreOneListToTheKeys_data()
{
    QTest::addColumn<QString>("keys");  // pressed on the first row, in order
    QTest::addColumn<QString>("opened");
    // Traces: "End,Up,Up,Enter" jumps to the about row, goes up to backup, then to school, and
    // opens it; "Up,Down,Space" stays on the first row at Up, moves to backup and opens it with
    // Space.
    QTest::newRow("Enter") << "Enter" << "school";
    QTest::newRow("Down, Enter") << "Down,Enter" << "backup";
    QTest::newRow("Down into the next section") << "Down,Down,Enter" << "about";
    // The third Down finds no row below about, so focus stays there and Space opens the about
    // dialog.
    QTest::newRow("Down stops at the last row") << "Down,Down,Down,Space" << "about";
    QTest::newRow("End, Up, Up") << "End,Up,Up,Enter" << "school";
    QTest::newRow("Up stops at the first row") << "Up,Down,Space" << "backup";
}

// The three rows of both sections are one Tab stop: the arrows move between them, Enter and
// Space open the row the keys are on, and Tab leaves them.
void TestSettingsScreen::rowsAreOneListToTheKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, opened);
    // The window must be active for key clicks sent to the focus widget to move focus as they
    // would for a user.
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    const QList<QWidget*> rows{item(QStringLiteral("schoolInformationItem")), item(QStringLiteral("backupDatabaseItem")),
                               item(QStringLiteral("aboutItem"))};
    // The helper must reach the first row by Tab presses before any key is sent.
    QVERIFY(tabTo(rows.first()));
    // Tab leaves the rows at once, Shift+Tab comes back to the one the keys were on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!rows.contains(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), rows.first());

    // A backup opened by the keys meets a cancelled picker, so it writes nothing but still shows
    // its waiting dialog, which the watch counts.
    m_shell->fileDialogs.answerPickFolder(std::nullopt);
    WaitingDialogWatch watch(*m_shell->dialogs);
    // Maps the names used in the data table to keys; each is clicked on whatever widget has focus
    // at that moment, so every focus move is followed.
    const QHash<QString, Qt::Key> named{{QStringLiteral("Enter"), Qt::Key_Return}, {QStringLiteral("Space"), Qt::Key_Space},
                                        {QStringLiteral("Down"), Qt::Key_Down},    {QStringLiteral("Up"), Qt::Key_Up},
                                        {QStringLiteral("End"), Qt::Key_End}};
    for (const QString& key : keys.split(QLatin1Char(',')))
        QTest::keyClick(QApplication::focusWidget(), named.value(key));

    // Exactly one outcome must hold: a pushed page for school, one waiting dialog for backup, the
    // about dialog for about, and none of the others.
    QCOMPARE(m_shell->navigator.depth(), opened == QLatin1String("school") ? 1 : 0);
    QCOMPARE(watch.opened, opened == QLatin1String("backup") ? 1 : 0);
    auto* about = qobject_cast<DialogPanel*>(m_shell->dialogs->currentDialog());
    QCOMPARE(about && about->objectName() == QLatin1String("aboutDialog"), opened == QLatin1String("about"));
}

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
