#include "core/database/database_helper.h"
#include "core/services/backup_service.h"
#include "shared/providers/fees_provider.h"
#include "support/deletion_recorder.h"
#include "support/fees_seed.h"
#include "support/fixture.h"
#include "support/folder_syncs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>

using namespace tessivo;
using namespace tessivo::test;

// A commit in rollback-journal mode is the journal's deletion; it survives a power cut only
// when the folder is synced after it. These tests watch the deletes as SQLite hands them to the
// file system, for every connection the program opens.
class TestDurableCommits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultSettingLeavesTheCommitUnsynced();
    void helperCommitsSyncTheFolder_data();
    void helperCommitsSyncTheFolder();
    void receiptIsOneSyncedCommit();
    void backupIsOnDiskOnceReported();
};

namespace {

const QString kStamp = QStringLiteral("2024-06-15T10:30:00.000");

Values section(const QString& name)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("created_at"), kStamp},
            {QStringLiteral("updated_at"), kStamp}};
}

// Every commit of the list asked for the folder's sync, and there was at least one.
bool allSynced(const QList<Deletion>& commits)
{
    if (commits.isEmpty())
        return false;
    return std::all_of(commits.cbegin(), commits.cend(), [](const Deletion& each) { return each.syncsFolder; });
}

}  // namespace

// What the program had before: SQLite's default FULL deletes the journal without a sync, so a
// cut just after the commit can bring the journal back and roll the rows away.
void TestDurableCommits::defaultSettingLeavesTheCommitUnsynced()
{
    DbFixture f;
    const QString path = f.paths().databaseFile();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const DeletionRecorder recorder;
    sqlite3* plain = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &plain), SQLITE_OK);
    QCOMPARE(sqlite3_exec(plain, "CREATE TABLE t (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(plain);

    const QList<Deletion> commits = recorder.journalDeletions(path);
    QCOMPARE(commits.size(), 1);
    QVERIFY(!commits.first().syncsFolder);
}

void TestDurableCommits::helperCommitsSyncTheFolder_data()
{
    QTest::addColumn<QString>("commit");
    QTest::newRow("create of a new file") << "create";
    QTest::newRow("upgrade of an older file") << "upgrade";
    QTest::newRow("one statement") << "insert";
    QTest::newRow("transaction") << "transaction";
    QTest::newRow("nested transaction") << "nested";
}

void TestDurableCommits::helperCommitsSyncTheFolder()
{
    QFETCH(QString, commit);
    DbFixture f;
    const QString path = f.paths().databaseFile();
    const bool atOpen = commit == QLatin1String("create") || commit == QLatin1String("upgrade");
    if (commit == QLatin1String("upgrade")) {
        const QString oldFile = readTextFile(QDir(QStringLiteral(TESSIVO_TEST_DATA_DIR)).filePath("version_7.sql"));
        QVERIFY(!oldFile.isEmpty());
        QVERIFY(execScript(path, oldFile));
    }
    DeletionRecorder recorder;
    DatabaseHelper& db = f.db();
    if (!atOpen)
        recorder.clear();

    if (commit == QLatin1String("insert")) {
        db.insert(QStringLiteral("sections"), section(QStringLiteral("F")));
    } else if (commit == QLatin1String("transaction")) {
        db.transaction([](DatabaseHelper& t) {
            t.insert(QStringLiteral("sections"), section(QStringLiteral("F")));
            t.insert(QStringLiteral("sections"), section(QStringLiteral("G")));
        });
    } else if (commit == QLatin1String("nested")) {
        db.transaction([](DatabaseHelper& t) {
            t.insert(QStringLiteral("sections"), section(QStringLiteral("F")));
            t.transaction(
                [](DatabaseHelper& inner) { inner.insert(QStringLiteral("sections"), section(QStringLiteral("G"))); });
        });
    }

    const QList<Deletion> commits = recorder.journalDeletions(path);
    // The open commits its create or upgrade and then its indexes; a write commits once, a
    // nested transaction with the outer one.
    if (!atOpen)
        QCOMPARE(commits.size(), 1);
    QVERIFY(allSynced(commits));
    QCOMPARE(scalar(db, QStringLiteral("PRAGMA user_version")).toLongLong(), qint64(kSchemaVersion));
}

// The payment dialog's save: the fee store collecting a receipt of several categories.
void TestDurableCommits::receiptIsOneSyncedCommit()
{
    DbFixture f;
    DeletionRecorder recorder;
    DatabaseHelper& db = f.db();
    const qint64 student = fees_seed::addStudent(db, QStringLiteral("Asha"));
    fees_seed::admit(db, student, fees_seed::kLkg);
    const qint64 master = fees_seed::addMaster(db, QStringLiteral("Tuition"), {{1, 500.0}, {2, 500.0}, {3, 500.0}});
    fees_seed::assign(db, master, fees_seed::kLkg);
    FeesProvider store(db, f.clock());
    recorder.clear();
    const FolderSyncRecorder syncs;

    const Result<QString> collected = store.collectNewReceipt(student, fees_seed::kDefaultYear,
                                                              {{1, master, 500.0, 0.0, 0.0, 500.0},
                                                               {2, master, 500.0, 0.0, 0.0, 500.0},
                                                               {3, master, 500.0, 50.0, 0.0, 200.0}});
    QVERIFY(collected);

    // The receipt's rows went in with one commit, and that commit asked for the folder's sync.
    const QList<Deletion> commits = recorder.journalDeletions(f.paths().databaseFile());
    QCOMPARE(commits.size(), 1);
    QVERIFY(allSynced(commits));
    // On the disk the folder was last synced with the journal gone: a cut now keeps the receipt.
    const QFileInfo file(f.paths().databaseFile());
    const QList<FolderSync> folderSyncs = syncs.syncsOf(file.absolutePath());
    QVERIFY(!folderSyncs.isEmpty());
    QCOMPARE(folderSyncs.last().names, QStringList{file.fileName()});
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM fees_collections WHERE student_id = ?"), {student})
                 .toLongLong(),
             qint64(3));
}

// "Backup saved to:" is shown once the copy is on the disk under its name: the copy's own
// connection commits with the folder's sync, and the folder is synced after the copy took its
// final name.
void TestDurableCommits::backupIsOnDiskOnceReported()
{
    DbFixture f;
    DeletionRecorder deletions;
    DatabaseHelper& db = f.db();
    db.insert(QStringLiteral("sections"), section(QStringLiteral("F")));
    QTemporaryDir out;
    QVERIFY(out.isValid());
    BackupService backup(db, f.clock());
    const QString name = BackupService::backupFileName(f.clock().now());
    deletions.clear();

    const FolderSyncRecorder syncs;
    const Result<QString> written = backup.backupTo(out.path());
    QVERIFY2(written, qPrintable(written.error()));
    QCOMPARE(written.value(), QDir(out.path()).filePath(name));

    QVERIFY(allSynced(deletions.journalDeletions(written.value() + QStringLiteral(".part"))));
    const QList<FolderSync> folderSyncs = syncs.syncsOf(out.path());
    QVERIFY(!folderSyncs.isEmpty());
    QCOMPARE(folderSyncs.last().names, QStringList{name});
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM sections")).toLongLong(), qint64(6));
}

QTEST_GUILESS_MAIN(TestDurableCommits)
#include "tst_durable_commits.moc"
