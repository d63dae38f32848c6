/*
 * Tests BackupService, which copies the open school database into a chosen folder under a name
 * stamped to the millisecond by the fixture's clock. Each copy is read back from its own path, and
 * the folder is listed before and after to show what a backup leaves there: the finished file
 * only, and neither a .part copy nor a journal when it fails. Leftover .part copies whose names
 * have the exact stamped form are removed before copying; other names stay. exportDatabase runs
 * the same copy through the folder dialog seam and a busy callback, and returns the folder, the
 * message and whether it failed.
 */
#include "core/database/database_helper.h"
#include "core/services/backup_service.h"
#include "support/db_dump.h"
#include "support/fixture.h"
#include "support/gui/fake_file_dialogs.h"
#include "support/unwritable_folder.h"
#include "support/held_lock.h"
#include "support/immutable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace tessivo;
using namespace tessivo::test;

class TestBackupService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileName_data();
    void fileName();
    void copyHoldsEveryRow();
    void twoBackupsGiveTwoFiles();
    void replacesFileOfSameNameAndStalePart();
    void interruptedCopiesGo_data();
    void interruptedCopiesGo();
    void leftoverThatStaysDoesNotFailTheBackup();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void unwritableFolderIsNamed();
    void missingDatabaseFile();
    void waitsOutABriefLock();
    void exportDatabase_data();
    void exportDatabase();
};

namespace {

const QDateTime kMoment(QDate(2025, 3, 14), QTime(9, 26, 53, 589));
const QString kName = QStringLiteral("school_management_2025-03-14T09-26-53-589.db");

// Only first_name varies; the other columns take fixed values that satisfy the table.
void addStudent(DatabaseHelper& db, const QString& firstName)
{
    db.execute(QStringLiteral("INSERT INTO students (first_name, last_name, gender, date_of_birth, guardian_name, "
                              "created_at, updated_at) VALUES (?, 'Rao', 'Male', '2015-01-01', 'G', 'c', 'u')"),
               {firstName});
}

// A school's file holding one student, and an empty folder "Backups" to copy into.
struct OneStudentAndAFolder {
    DbFixture fixture;
    QTemporaryDir out;
    // Members are initialised in declaration order, so out already has its path when this is
    // built.
    QString folder = QDir(out.path()).filePath(QStringLiteral("Backups"));
    // Whether mkpath made the Backups folder; each test verifies it before relying on the folder.
    bool made = false;

    OneStudentAndAFolder()
    {
        // Set before anything else, so any backup made with this setup is named kName.
        fixture.clock().set(kMoment);
        addStudent(fixture.db(), QStringLiteral("Asha"));
        made = QDir().mkpath(folder);
    }
};

}  // namespace

void TestBackupService::fileName_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("milliseconds") << kMoment << kName;
    // At midnight the hours, minutes and seconds are zero-padded, and the milliseconds are written
    // as 000.
    QTest::newRow("midnight keeps every field two digits and three of fraction")
        << QDateTime(QDate(2024, 1, 5), QTime(0, 0)) << "school_management_2024-01-05T00-00-00-000.db";
    QTest::newRow("last millisecond of the year")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)) << "school_management_2024-12-31T23-59-59-999.db";
}

void TestBackupService::fileName()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    QCOMPARE(BackupService::backupFileName(moment), expected);
}

void TestBackupService::copyHoldsEveryRow()
{
    DbFixture fixture;
    fixture.clock().set(kMoment);
    DatabaseHelper& db = fixture.db();
    addStudent(db, QStringLiteral("Asha"));
    QTemporaryDir out;
    BackupService backup(db, fixture.clock());
    // Written just before the backup, on the same open connection.
    addStudent(db, QStringLiteral("Ravi"));

    // On success the value is the full path of the finished file in the chosen folder.
    const Result<QString> result = backup.backupTo(out.path());

    QVERIFY2(result.isOk(), qPrintable(result.error()));
    QCOMPARE(result.value(), QDir(out.path()).filePath(kName));
    QCOMPARE(folderEntries(out.path()), QStringList{kName});
    // Read from the copy's own path: it is a whole SQLite file that passes its integrity check.
    QCOMPARE(rawScalar(result.value(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The copy carries the schema version in user_version, as the live file does.
    QCOMPARE(rawScalar(result.value(), QStringLiteral("PRAGMA user_version")).toInt(), kSchemaVersion);
    QCOMPARE(rawScalar(result.value(), QStringLiteral("SELECT group_concat(first_name) FROM students")).toString(),
             QStringLiteral("Asha,Ravi"));
    const QStringList live = dumpRows(db.path());
    QVERIFY(live.size() > 2);  // the default rows of a new file are there too
    // Every row dumped from the live file matches the copy, row for row.
    QCOMPARE(dumpRows(result.value()), live);
    // The live database stays usable after the backup.
    addStudent(db, QStringLiteral("Meena"));
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM students")).toInt(), 3);
}

void TestBackupService::twoBackupsGiveTwoFiles()
{
    DbFixture fixture;
    fixture.clock().set(kMoment);
    QTemporaryDir out;
    BackupService backup(fixture.db(), fixture.clock());

    QVERIFY(backup.backupTo(out.path()).isOk());
    // 1500 ms later the stamp is 53.589 s + 1.5 s = 55.089 s, which gives the second name below.
    fixture.clock().advanceMs(1500);
    addStudent(fixture.db(), QStringLiteral("Later"));
    QVERIFY(backup.backupTo(out.path()).isOk());

    const QString second = QStringLiteral("school_management_2025-03-14T09-26-55-089.db");
    QCOMPARE(folderEntries(out.path()), (QStringList{kName, second}));
    // The first copy was made before any student was added, so it holds 0 rows; the student added
    // between the two backups is in the second copy only.
    QCOMPARE(rawScalar(QDir(out.path()).filePath(kName), QStringLiteral("SELECT COUNT(*) FROM students")).toInt(), 0);
    QCOMPARE(rawScalar(QDir(out.path()).filePath(second), QStringLiteral("SELECT COUNT(*) FROM students")).toInt(), 1);
}

void TestBackupService::replacesFileOfSameNameAndStalePart()
{
    DbFixture fixture;
    fixture.clock().set(kMoment);
    addStudent(fixture.db(), QStringLiteral("Asha"));
    QTemporaryDir out;
    const QString target = QDir(out.path()).filePath(kName);
    // An older file under the same name, and the leftover of an interrupted run.
    for (const QString& path : {target, target + QStringLiteral(".part")}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }

    const Result<QString> result = BackupService(fixture.db(), fixture.clock()).backupTo(out.path());

    QVERIFY2(result.isOk(), qPrintable(result.error()));
    // Only one entry is left: the .part leftover is gone and the older file was replaced by the
    // new copy.
    QCOMPARE(folderEntries(out.path()), QStringList{kName});
    QCOMPARE(rawScalar(target, QStringLiteral("SELECT first_name FROM students")).toString(), QStringLiteral("Asha"));
}

void TestBackupService::interruptedCopiesGo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    // An earlier stamp, so its .part is another run's copy and not this one's.
    const QString earlier = QStringLiteral("school_management_2025-03-10T08-15-00-250.db");
    QTest::newRow("an earlier copy cut short") << earlier + ".part" << true;
    QTest::newRow("its journal") << earlier + ".part-journal" << true;
    QTest::newRow("this copy's own name left by a run at the same moment") << kName + ".part" << true;
    QTest::newRow("a finished backup") << earlier << false;
    QTest::newRow("a finished backup's journal") << earlier + "-journal" << false;
    // The rows from here are kept. Only names made of the exact lower-case prefix, a full stamp
    // with three-digit milliseconds, and .part or .part-journal at the very end are removed.
    QTest::newRow("another name before .part") << "school_management_notes.db.part" << false;
    QTest::newRow("a name that only ends like ours") << "my_" + earlier + ".part" << false;
    QTest::newRow("more after .part") << earlier + ".part.bak" << false;
    QTest::newRow("other letter case") << "School_Management_2025-03-10T08-15-00-250.db.part" << false;
    QTest::newRow("a stamp without milliseconds") << "school_management_2025-03-10T08-15-00.db.part" << false;
    QTest::newRow("a stamp with microseconds") << "school_management_2025-03-10T08-15-00-250123.db.part" << false;
    QTest::newRow("a part of another program") << "school_management.db.part" << false;
}

// A copy cut short (a power cut, a full disk, the program stopped) is removed by the next
// backup into that folder; nothing else there is touched.
void TestBackupService::interruptedCopiesGo()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    OneStudentAndAFolder setup;
    QVERIFY(setup.made);
    const QString leftover = QDir(setup.folder).filePath(name);
    {
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the first pages of a copy");
    }
    // A folder of the leftovers' form is not a copy of ours either.
    const QString folderLikeOne = QDir(setup.folder).filePath(QStringLiteral("school_management_2025-03-09T08-00-00-000.db.part"));
    // mkpath makes it a directory; it appears in the expected listing below.
    QVERIFY(QDir().mkpath(folderLikeOne));

    const Result<QString> result = BackupService(setup.fixture.db(), setup.fixture.clock()).backupTo(setup.folder);

    QVERIFY2(result.isOk(), qPrintable(result.error()));
    // The finished copy and the directory always remain, and the leftover does too when its row
    // says it is kept. Both lists are sorted before comparing, so the listing order does not
    // matter.
    QStringList expected{kName, QFileInfo(folderLikeOne).fileName()};
    if (!removed)
        expected.append(name);
    expected.sort();
    QStringList entries = folderEntries(setup.folder);
    entries.sort();
    QCOMPARE(entries, expected);
    QCOMPARE(rawScalar(result.value(), QStringLiteral("SELECT first_name FROM students")).toString(),
             QStringLiteral("Asha"));
}

// A leftover that cannot be removed is told on the console and left; the copy is still made.
void TestBackupService::leftoverThatStaysDoesNotFailTheBackup()
{
    OneStudentAndAFolder setup;
    QVERIFY(setup.made);
    const QString leftover =
        QDir(setup.folder).filePath(QStringLiteral("school_management_2025-03-10T08-15-00-250.db.part"));
    {
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Where kept cannot be set on this system, the test is skipped with its reason.
    ImmutableFile kept(leftover);
    if (!kept.isSet())
        QSKIP(qPrintable(kept.reason()));

    // Registered before the call, as ignoreMessage needs. The warning must start with this text
    // and the escaped path, followed by a non-empty reason.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Could not remove the interrupted backup copy %1: .+")
                                                .arg(QRegularExpression::escape(leftover))));
    const Result<QString> result = BackupService(setup.fixture.db(), setup.fixture.clock()).backupTo(setup.folder);

    QVERIFY2(result.isOk(), qPrintable(result.error()));
    QVERIFY(QFileInfo::exists(leftover));
    QCOMPARE(rawScalar(result.value(), QStringLiteral("SELECT first_name FROM students")).toString(),
             QStringLiteral("Asha"));
}

void TestBackupService::failureLeavesNothing_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("the folder is a regular file") << "file";
    QTest::newRow("the folder has gone") << "gone";
    QTest::newRow("a folder holds the final name") << "occupied";
}

void TestBackupService::failureLeavesNothing()
{
    QFETCH(QString, setup);
    DbFixture fixture;
    fixture.clock().set(kMoment);
    QTemporaryDir out;
    QString folder = QDir(out.path()).filePath(QStringLiteral("chosen"));
    if (setup == QLatin1String("file")) {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (setup == QLatin1String("occupied")) {
        // The finished name is taken by a directory with a folder inside it; that folder must
        // still be there after the failed backup.
        QVERIFY(QDir().mkpath(QDir(folder).filePath(kName + QStringLiteral("/kept"))));
    }
    // Whatever the chosen path holds before the backup must be all it holds after it.
    const QStringList before = folderEntries(folder);

    const Result<QString> result = BackupService(fixture.db(), fixture.clock()).backupTo(folder);

    QVERIFY(!result.isOk());
    QVERIFY(!result.error().isEmpty());
    QCOMPARE(folderEntries(folder), before);  // no .part, no journal
    // The parent holds only "chosen", whether a file or the occupied folder, or nothing when it
    // was never made.
    QCOMPARE(folderEntries(out.path()), setup == QLatin1String("gone") ? QStringList{} : QStringList{"chosen"});
    if (setup == QLatin1String("occupied"))
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(kName + QStringLiteral("/kept"))));
}

// A folder that cannot be written is named with the system's reason, so the failure never reads
// as though the school's own file were broken ("unable to open database file").
void TestBackupService::unwritableFolderIsNamed()
{
    OneStudentAndAFolder setup;
    QVERIFY(setup.made);
    DbFixture& fixture = setup.fixture;
    const QString& folder = setup.folder;
    // Where unwritable cannot be set, the test is skipped; refusalText gives the system's wording
    // used in the expected error.
    UnwritableFolder unwritable(folder);
    if (!unwritable.isSet())
        QSKIP(qPrintable(unwritable.reason()));

    const Result<QString> result = BackupService(fixture.db(), fixture.clock()).backupTo(folder);

    QVERIFY(!result.isOk());
    // The error names the folder and the system's refusal, not the database.
    QCOMPARE(result.error(), QStringLiteral("could not write to %1: %2").arg(folder, unwritable.refusalText()));
    QCOMPARE(folderEntries(folder), QStringList{});
    // The school's own file is whole and still answers.
    QCOMPARE(scalar(fixture.db(), QStringLiteral("SELECT first_name FROM students")).toString(), QStringLiteral("Asha"));
}

void TestBackupService::missingDatabaseFile()
{
    DbFixture fixture;
    // Called for its effect: once the fixture's database is opened, its file exists.
    fixture.db();
    QVERIFY(BackupService(fixture.db(), fixture.clock()).databaseFileExists());

    QTemporaryDir empty;
    // A helper on a path in an empty folder, never opened, so there is no file to find.
    DatabaseHelper unopened(QDir(empty.path()).filePath(QStringLiteral("school_management.db")));
    QVERIFY(!BackupService(unopened, fixture.clock()).databaseFileExists());
}

void TestBackupService::waitsOutABriefLock()
{
    DbFixture fixture;
    fixture.clock().set(kMoment);
    DatabaseHelper& db = fixture.db();
    addStudent(db, QStringLiteral("Asha"));
    QTemporaryDir out;
    BackupService backup(db, fixture.clock());
    // Another program holds the file for a moment as the copy begins.
    std::optional<BriefLock> lock(std::in_place, db.path(), std::chrono::milliseconds(300));
    QVERIFY(lock->wasHeld());
    const Result<QString> result = backup.backupTo(out.path());
    // Released only after the backup has returned.
    lock.reset();
    QVERIFY2(result.isOk(), qPrintable(result.error()));
    QCOMPARE(rawScalar(result.value(), QStringLiteral("SELECT group_concat(first_name) FROM students")).toString(),
             QStringLiteral("Asha"));
}

void TestBackupService::exportDatabase_data()
{
    QTest::addColumn<QString>("choice");   // what the folder dialog answers
    QTest::addColumn<QString>("message");  // empty for none; a reason follows "Backup failed: "
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("failed");  // the message tells that no copy was made

    QTest::newRow("cancelled choice") << "cancel" << "" << false << false;
    QTest::newRow("a good folder") << "good" << "Backup saved to: " << true << false;
    QTest::newRow("an unwritable folder") << "unwritable" << "Backup failed: " << false << true;
    QTest::newRow("no database file") << "noDatabase" << "Database file not found." << false << true;
}

// The backup as the settings page runs it: the folder through the dialogs seam, the copy,
// and the outcome whose message the page shows as it is, as a failure where no copy was made.
void TestBackupService::exportDatabase()
{
    QFETCH(QString, choice);
    QFETCH(QString, message);
    QFETCH(bool, written);
    QFETCH(bool, failed);
    OneStudentAndAFolder setup;
    QVERIFY(setup.made);
    DbFixture& fixture = setup.fixture;
    const QString& folder = setup.folder;
    std::optional<UnwritableFolder> unwritable;
    if (choice == QLatin1String("unwritable")) {
        unwritable.emplace(folder);
        if (!unwritable->isSet())
            QSKIP(qPrintable(unwritable->reason()));
    }
    std::optional<DatabaseHelper> missing;
    // A helper over a file that does not exist, so the service reports no database.
    if (choice == QLatin1String("noDatabase"))
        missing.emplace(QDir(setup.out.path()).filePath(QStringLiteral("school_management.db")));
    FakeFileDialogs dialogs;
    // nullopt stands for the user cancelling the folder dialog.
    dialogs.answerPickFolder(choice == QLatin1String("cancel") ? std::nullopt : std::optional<QString>(folder));
    QList<bool> copying;

    // The callback records each busy state the service reports, in order.
    const BackupOutcome outcome = BackupService(missing ? *missing : fixture.db(), fixture.clock())
                                      .exportDatabase(dialogs, [&copying](bool now) { copying << now; });

    if (choice == QLatin1String("noDatabase")) {
        // With no database file the service gives up before asking for a folder.
        QVERIFY(dialogs.requests().isEmpty());
    } else {
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests().first().kind, FakeFileDialogs::Request::Kind::PickFolder);
        QCOMPARE(dialogs.requests().first().title, QStringLiteral("Choose backup destination"));
    }
    // Busy for the copy alone: never while the user chooses, and always let go.
    const bool copied = choice == QLatin1String("good") || choice == QLatin1String("unwritable");
    // Only choices that reach the copy report busy: true, then false, even when the copy fails.
    QCOMPARE(copying, copied ? (QList<bool>{true, false}) : QList<bool>{});
    QCOMPARE(outcome.folder.has_value(), written);
    QCOMPARE(outcome.message.has_value(), !message.isEmpty());
    QCOMPARE(outcome.failed, failed);
    if (written) {
        QCOMPARE(*outcome.folder, folder);
        // On success the message is the prefix followed by the folder.
        QCOMPARE(*outcome.message, message + folder);
        QCOMPARE(folderEntries(folder), QStringList{kName});
        QCOMPARE(rawScalar(QDir(folder).filePath(kName), QStringLiteral("SELECT first_name FROM students")).toString(),
                 QStringLiteral("Asha"));
        return;
    }
    // Whether cancelled or failed, the Backups folder stays empty.
    QCOMPARE(folderEntries(folder), QStringList{});
    // For the unwritable folder the system's reason follows "Backup failed: "; for no database,
    // the whole message is the fixed text.
    if (choice == QLatin1String("unwritable"))
        QCOMPARE(*outcome.message,
                 message + QStringLiteral("could not write to %1: %2").arg(folder, unwritable->refusalText()));
    else if (!message.isEmpty())
        QCOMPARE(*outcome.message, message);
}

QTEST_APPLESS_MAIN(TestBackupService)
#include "tst_backup_service.moc"
