/*
 * Tests DatabaseFileLock, which holds one byte of a database file (kHeldByte) so only one holder
 * at a time can claim the file. The cases check that a second lock object is refused whether it
 * names the file by the same path, a hard link or a symbolic link, and that another process asking
 * for the byte with lockf is refused until the holding object is gone. They also check that SQLite
 * connections, in-process and through the sqlite3 shell, still read and write beside the lock, and
 * that a path with no folder gives NotTaken. The helpers run external programs with merged output
 * and a 30-second limit.
 */
#include "core/database/database_helper.h"
#include "core/platform/database_file_lock.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// Result of a child process; exitCode stays -1 unless the process finished with a normal exit.
struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    // On timeout, output starts with Qt's error text, and whatever the process printed is appended
    // after it.
    if (!process.waitForFinished(30000))
        result.output = process.errorString();
    else if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output += QString::fromLocal8Bit(process.readAll()).trimmed();
    return result;
}

// The sqlite3 shell: another program's connection to the file, with SQLite's own locks.
Run sqliteShell(const QString& path, const QString& sql)
{
    return run(QStringLiteral("sqlite3"), {path, sql});
}

// Another process asks for the held byte as a plain POSIX lock (lockf).
Run lockByteFromAnotherProcess(const QString& path)
{
    // The interpreter comes from TESSIVO_PYTHON when set, else /usr/bin/python3.
    const QString python = QProcessEnvironment::systemEnvironment().value(QStringLiteral("TESSIVO_PYTHON"),
                                                                          QStringLiteral("/usr/bin/python3"));
    // Asks without waiting for an exclusive lock of length 1 at the held byte's offset: on refusal
    // it prints the OS reason and exits 3, on success it prints "locked" and exits 0. A separate
    // process is needed because POSIX record locks held by one process never conflict with each
    // other.
    const QString script = QStringLiteral(
        "import fcntl, sys\n"
        "with open(sys.argv[1], 'r+b') as f:\n"
        "    try:\n"
        "        fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, int(sys.argv[2]))\n"
        "    except OSError as e:\n"
        "        print(e.strerror)\n"
        "        sys.exit(3)\n"
        "print('locked')\n");
    return run(python, {QStringLiteral("-c"), script, path, QString::number(DatabaseFileLock::kHeldByte)});
}

}  // namespace

class TestDatabaseFileLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void heldAgainstEveryNameOfTheFile_data();
    void heldAgainstEveryNameOfTheFile();
    void anotherProcessIsRefused();
    void sqliteWorksBesideTheLock();
    void fileThatCannotBeOpenedIsNotTaken();
};

void TestDatabaseFileLock::heldAgainstEveryNameOfTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the same name") << QStringLiteral("same");
    // The hard link needs the file to exist first, so that row creates it before calling link().
    QTest::newRow("a hard link in another folder") << QStringLiteral("hard");
    QTest::newRow("a symbolic link in another folder") << QStringLiteral("symbolic");
}

void TestDatabaseFileLock::heldAgainstEveryNameOfTheFile()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("school_management.db"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("other")));
    // For the "same" row, other stays equal to path, so both objects ask for the same name.
    QString other = path;
    if (name == QLatin1String("hard")) {
        other = dir.filePath(QStringLiteral("other/school_management.db"));
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    } else if (name == QLatin1String("symbolic")) {
        other = dir.filePath(QStringLiteral("other/school_management.db"));
        // The symbolic link may point at a file that does not exist yet; tryLock below creates it
        // when missing.
        QVERIFY(QFile::link(path, other));
    }

    DatabaseFileLock first;
    QCOMPARE(first.tryLock(path), DatabaseFileLock::Outcome::Held);
    QVERIFY(first.isHeld());
    DatabaseFileLock second;
    QCOMPARE(second.tryLock(other), DatabaseFileLock::Outcome::InUse);
    QVERIFY(!second.isHeld());
    // Asking again changes nothing for the holder.
    QCOMPARE(second.tryLock(other), DatabaseFileLock::Outcome::InUse);
    QVERIFY(first.isHeld());

    // After release the roles swap: the second object now holds the file and the first is refused.
    first.release();
    QCOMPARE(second.tryLock(other), DatabaseFileLock::Outcome::Held);
    QCOMPARE(first.tryLock(path), DatabaseFileLock::Outcome::InUse);
}

void TestDatabaseFileLock::anotherProcessIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("school_management.db"));
    {
        DatabaseFileLock lock;
        QCOMPARE(lock.tryLock(path), DatabaseFileLock::Outcome::Held);
        // Made when missing, empty: SQLite takes an empty file for a new database.
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(QFileInfo(path).size(), 0);
        const Run refused = lockByteFromAnotherProcess(path);
        // Exit code 3 means lockf raised OSError, so the byte is held against other processes too.
        QVERIFY2(refused.exitCode == 3, qPrintable(refused.output));
    }
    // Let go with the object.
    const Run granted = lockByteFromAnotherProcess(path);
    QVERIFY2(granted.exitCode == 0 && granted.output == QLatin1String("locked"), qPrintable(granted.output));
}

void TestDatabaseFileLock::sqliteWorksBesideTheLock()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("school_management.db"));
    DatabaseFileLock lock;
    QCOMPARE(lock.tryLock(path), DatabaseFileLock::Outcome::Held);
    {
        FixedClock clock;
        DatabaseHelper db(path, &clock);
        db.open();
        // Opening the empty file the lock created leaves the schema at user_version 8.
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA user_version")).toInt(), 8);
        const auto addClass = [&db](const QString& name) {
            const QString stamp = QStringLiteral("2026-01-01T00:00:00.000");
            db.insert(QStringLiteral("classes"), {{QStringLiteral("name"), name},
                                                  {QStringLiteral("created_at"), stamp},
                                                  {QStringLiteral("updated_at"), stamp}});
        };
        addClass(QStringLiteral("Ours"));

        // Another program reads and writes the file while the lock is held.
        Run other = sqliteShell(path, QStringLiteral("INSERT INTO classes (name, created_at, updated_at) "
                                                     "VALUES ('Theirs', 'x', 'x'); SELECT count(*) FROM classes;"));
        QCOMPARE(other.exitCode, 0);
        const int classes = scalar(db, QStringLiteral("SELECT count(*) FROM classes")).toInt();
        // The shell's printed count equals ours, so both connections see the same rows: Ours and
        // Theirs.
        QCOMPARE(other.output, QString::number(classes));
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM classes WHERE name = 'Theirs'")).toInt(), 1);

        // SQLite's own locks still keep the two apart: our open write shuts the other out.
        db.transaction([&](DatabaseHelper&) {
            addClass(QStringLiteral("Pending"));
            // Runs while our transaction has an uncommitted insert of Pending, so the shell meets
            // SQLite's write lock.
            other = sqliteShell(path, QStringLiteral("INSERT INTO classes (name, created_at, updated_at) "
                                                     "VALUES ('Blocked', 'x', 'x');"));
        });
        QVERIFY2(other.exitCode != 0 && other.output.contains(QLatin1String("database is locked")),
                 qPrintable(other.output));
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM classes WHERE name = 'Blocked'")).toInt(), 0);
        // Once the transaction has committed, the other program sees the row that was pending.
        other = sqliteShell(path, QStringLiteral("SELECT name FROM classes WHERE name = 'Pending';"));
        QCOMPARE(other.output, QStringLiteral("Pending"));
    }
    // The file lock outlives the SQLite connection: letting db go out of scope does not release
    // it.
    QVERIFY(lock.isHeld());
}

void TestDatabaseFileLock::fileThatCannotBeOpenedIsNotTaken()
{
    QTemporaryDir dir;
    // No folder for the file: nothing is made, and the open that follows gives the reason.
    const QString path = dir.filePath(QStringLiteral("missing/school_management.db"));
    DatabaseFileLock lock;
    QCOMPARE(lock.tryLock(path), DatabaseFileLock::Outcome::NotTaken);
    QVERIFY(!lock.isHeld());
    // A failed tryLock does not create the missing folder.
    QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
}

QTEST_GUILESS_MAIN(TestDatabaseFileLock)
#include "tst_database_file_lock.moc"
