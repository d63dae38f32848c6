/*
 * Starts the program as main() does, through the Start helper, and checks each start's outcome:
 * exit code, title, message, and whether the database and main window were opened. Most tests
 * concern the lock file beside the database. A second start on the same file, reached by any name,
 * is refused with exit code 0 and changes no file, while locks of ended processes, empty or
 * unreadable locks, and a lock whose process number is reused are taken over. Some tests need real
 * conditions, such as a small full disk, an unwritable folder, an immutable file or a second
 * process, and skip when these cannot be set up. The test program itself serves as that second
 * process when kRunningCopyHome is in its environment, which initMain checks before any test runs.
 */
#include "app/main_window.h"
#include "app/school_management_app.h"
#include "app/startup.h"
#include "core/platform/app_paths.h"
#include "core/platform/database_lock.h"
#include "support/fixture.h"
#include "support/immutable_file.h"
#include "support/small_disk.h"
#include "support/unwritable_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStyle>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tessivo;
using namespace tessivo::test;

// Each test makes its own temporary home, so one test's locks and databases never meet another's.
class TestStartup : public QObject {
    Q_OBJECT

public:
    // Started with kRunningCopyHome set, the test program is a copy of the program running on
    // that home until its input ends.
    static void initMain();

private Q_SLOTS:
    void initTestCase();
    void mainWindowShape();
    void databaseLivesInTheUserDataFolder();
    void failureText();
    void secondCopyIsRefused();
    void staleLockOfADeadProcessIsTaken();
    void staleLockOfAnotherRunningCopyIsTaken();
    void lockThatNamesNoProcessIsRemoved_data();
    void lockThatNamesNoProcessIsRemoved();
    void lockBeingWrittenIsNotRemoved();
    void lockBelongsToTheLinkedFile();
    void otherNameOfTheFileIsRefused_data();
    void otherNameOfTheFileIsRefused();
    void lockThatCannotBeMade_data();
    void lockThatCannotBeMade();
    void lockOfAnotherComputer_data();
    void lockOfAnotherComputer();
    void readOnlyFileIsRefused();
    void oldFileWithUnreadableAmountsIsRefused();
};

namespace {

// A start of the program on a home of its own, as main() runs it.
struct Start {
    // startProgram runs in the initializer list on the root already built; this holds only because
    // root is declared before outcome.
    explicit Start(const QString& home)
        : root(std::make_unique<TestAppPaths>(home), std::make_unique<FixedClock>()), outcome(startProgram(root))
    {
    }
    SchoolManagementApp root;
    StartupOutcome outcome;
};

// A process number that no process has any more.
qint64 deadProcessId()
{
    // Runs true and waits for it to end, so the number it had names no live process afterwards; 0
    // comes back if it cannot start, and callers reject that with pid > 0.
    QProcess dead;
    dead.start(QStringLiteral("true"));
    if (!dead.waitForStarted(10000))
        return 0;
    const qint64 pid = dead.processId();
    dead.waitForFinished(10000);
    return pid;
}

// A lock file as QLockFile writes it: process, program, computer, and that computer's machine
// and boot ids (older versions wrote the first three lines only).
QByteArray lockContents(qint64 pid, const QByteArray& host, const QByteArray& ids)
{
    // Empty ids give the three-line form; otherwise ids adds the machine and boot id lines.
    return QByteArray::number(pid) + "\ntessivo\n" + host + '\n' + ids;
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    // True only if the file opened, every byte was written and the flush succeeded; a short write
    // counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.flush();
}

// Every entry of a folder, hidden ones too, with its size, modification time and contents.
QStringList folderState(const QString& folder)
{
    // Sorted by name, so two snapshots compare equal only when no entry was added, removed,
    // resized, touched or changed.
    QStringList state;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        state << QStringLiteral("%1 %2 %3 %4")
                     .arg(entry.fileName())
                     .arg(entry.size())
                     .arg(entry.lastModified().toMSecsSinceEpoch())
                     .arg(QString::fromLatin1(fileDigest(entry.filePath()).toHex()));
    }
    return state;
}

QString systemReason(int error)
{
    // The system's text for an errno value, compared with the reason that startup builds from the
    // same error.
    return QString::fromStdString(std::generic_category().message(error));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char* const kRunningCopyHome = "TESSIVO_TEST_RUNNING_COPY_HOME";

// The copy of the program the child runs: it says "running" once its database is open.
int runCopy(const QString& home)
{
    // The copy builds its own QApplication from a fixed one-entry argument list, since it runs
    // from initMain, before the test framework makes one.
    int argc = 1;
    char name[] = "copy";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    configureApplication();
    Start copy(home);
    // Exit code 2 when the copy's own start did not go on to run.
    if (copy.outcome.exitCode)
        return 2;
    // The parent waits for this line before it touches any lock; flushing sends it while the copy
    // keeps running.
    std::fputs("running\n", stdout);
    std::fflush(stdout);
    // Keeps the database open until the parent closes the copy's input.
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}

}  // namespace

void TestStartup::initMain()
{
    // Empty in a normal run, so the tests run; only the child started by
    // staleLockOfAnotherRunningCopyIsTaken has it set, and that child exits without running any
    // test.
    const QString home = qEnvironmentVariable(kRunningCopyHome);
    if (!home.isEmpty())
        std::exit(runCopy(home));
}

void TestStartup::initTestCase()
{
    configureApplication();
}

void TestStartup::mainWindowShape()
{
    MainWindow window;
    window.placeOnScreenUnderPointer();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.windowFlags().testFlag(Qt::Window));
    QVERIFY(!window.windowFlags().testFlag(Qt::Tool));  // tool windows leave the task bar
    // The size it opens at and its minimum; the resize below the minimum is clamped to it.
    QCOMPARE(window.size(), QSize(1200, 800));
    QCOMPARE(window.minimumSize(), QSize(800, 600));
    QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    window.resize(300, 200);
    QCOMPARE(window.size(), QSize(800, 600));
}

void TestStartup::databaseLivesInTheUserDataFolder()
{
    // These hold after configureApplication ran in initTestCase.
    QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    const QString path = StandardAppPaths().databaseFile();
    QVERIFY2(path.endsWith(QStringLiteral("/Kestrova/Tessivo/school_management.db")), qPrintable(path));
    QVERIFY(QDir::isAbsolutePath(path));
}

void TestStartup::failureText()
{
    QCOMPARE(databaseOpenFailureText(QStringLiteral("/x/school_management.db"), QStringLiteral("disk I/O error")),
             QStringLiteral("The database could not be opened.\n/x/school_management.db\ndisk I/O error"));
}

void TestStartup::secondCopyIsRefused()
{
    QTemporaryDir home;
    auto first = std::make_unique<Start>(home.path());
    // No exit code: the start goes on and shows its window.
    QCOMPARE(first->outcome.exitCode, std::nullopt);
    QVERIFY(first->root.mainWindow());
    const QString path = first->root.database().path();
    QVERIFY(QFile::exists(path + QStringLiteral(".lock")));
    // The lock is the database's own path with .lock added.
    QCOMPARE(first->root.lockFilePath(), path + QStringLiteral(".lock"));
    const QByteArray before = fileDigest(path);

    {
        Start second(home.path());
        QCOMPARE(second.outcome.exitCode, std::optional<int>(0));
        QCOMPARE(second.outcome.title, QStringLiteral("Tessivo"));
        QCOMPARE(second.outcome.message, QStringLiteral("Tessivo is already running with this database."));
        QVERIFY(!second.outcome.isFailure);
        QVERIFY(!second.root.database().isOpen());
        QVERIFY(!second.root.mainWindow());
        // The refused start did not write to the database file.
        QCOMPARE(fileDigest(path), before);
    }
    // The refused copy left the running one's lock in place.
    QVERIFY(QFile::exists(path + QStringLiteral(".lock")));

    // Released at exit: the next start opens the file.
    first.reset();
    // Destroying the first Start removes its lock file.
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
    Start third(home.path());
    QCOMPARE(third.outcome.exitCode, std::nullopt);
    QVERIFY(third.root.database().isOpen());
}

void TestStartup::staleLockOfADeadProcessIsTaken()
{
    QTemporaryDir home;
    const QString path = TestAppPaths(home.path()).databaseFile();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // A lock left behind by a copy that died: its process is gone.
    const qint64 pid = deadProcessId();
    QVERIFY(pid > 0);
    QFile lock(path + QStringLiteral(".lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Three lines: the process number of the ended process, the program name and an empty host
    // line.
    lock.write(QByteArray::number(pid) + "\ntessivo\n\n");
    lock.close();

    Start start(home.path());
    QCOMPARE(start.outcome.exitCode, std::nullopt);
    // The lock of a process that has ended is stale, so the start takes it over and opens the
    // database.
    QVERIFY(start.root.database().isOpen());
}

void TestStartup::staleLockOfAnotherRunningCopyIsTaken()
{
    QTemporaryDir home;
    QTemporaryDir otherHome;
    const QString path = TestAppPaths(home.path()).databaseFile();
    const QString lockPath = path + QStringLiteral(".lock");
    {
        Start made(home.path());
        QVERIFY(made.root.database().isOpen());
    }
    // Another copy of the program, running on a database of its own.
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kRunningCopyHome), otherHome.path());
    copy.setProcessEnvironment(environment);
    copy.start(QCoreApplication::applicationFilePath(), {});
    // Waits up to two minutes for the child's first line.
    QVERIFY(copy.waitForReadyRead(120000));
    QCOMPARE(copy.readLine().trimmed(), QByteArray("running"));
    const QString otherLock = TestAppPaths(otherHome.path()).databaseFile() + QStringLiteral(".lock");
    const QByteArray copysLock = readFile(otherLock);
    QVERIFY(copysLock.startsWith(QByteArray::number(copy.processId()) + '\n'));
    // A copy of this database was killed, and its process number has since gone to that copy.
    QVERIFY(writeFile(lockPath, copysLock));

    {
        Start start(home.path());
        QCOMPARE(start.outcome.message, QString());
        QCOMPARE(start.outcome.exitCode, std::nullopt);
        QVERIFY(start.root.database().isOpen());
        QVERIFY(readFile(lockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        // The other copy keeps its database and its lock.
        QCOMPARE(readFile(otherLock), copysLock);
        // The child's lock must still be held after this start replaced the copied one.
        QVERIFY(database_lock::isHeldHere(otherLock));
    }
    // Closing its input ends the child's read loop, so it exits with 0.
    copy.closeWriteChannel();
    QVERIFY(copy.waitForFinished(120000));
    QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
    QCOMPARE(copy.exitCode(), 0);
}

void TestStartup::lockThatNamesNoProcessIsRemoved_data()
{
    // Lock contents with no usable process number: empty, blank lines, no number, zero bytes, a
    // negative number, and a well-formed file that the start cannot read.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("empty, as a power cut leaves it") << QByteArray() << false;
    QTest::newRow("blank lines") << QByteArray("\n\n\n") << false;
    QTest::newRow("no process number") << QByteArray("tessivo\nhost\n") << false;
    QTest::newRow("bytes of nothing") << QByteArray(64, '\0') << false;
    QTest::newRow("not a process number") << QByteArray("-4\ntessivo\n\n") << false;
    QTest::newRow("unreadable") << QByteArray("12\ntessivo\n\n") << true;
}

void TestStartup::lockThatNamesNoProcessIsRemoved()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, unreadable);
    QTemporaryDir home;
    const QString path = TestAppPaths(home.path()).databaseFile();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile lock(path + QStringLiteral(".lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(contents);
    lock.close();
    if (unreadable) {
        // Every permission removed; if the file still opens, this user reads files regardless of
        // permissions and the row tests nothing.
        QVERIFY(lock.setPermissions(QFileDevice::Permissions()));
        if (lock.open(QIODevice::ReadOnly))
            QSKIP("this user reads every file");
    }

    Start start(home.path());
    QCOMPARE(start.outcome.message, QString());
    QCOMPARE(start.outcome.exitCode, std::nullopt);
    QVERIFY(start.root.database().isOpen());
    QVERIFY(start.root.mainWindow());
    // The program's own lock now stands in its place.
    QVERIFY(lock.open(QIODevice::ReadOnly));
    // The first line of the new lock is this test's own process number, since the start runs in
    // this process.
    QCOMPARE(lock.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
}

void TestStartup::lockBeingWrittenIsNotRemoved()
{
    // A copy starting at this moment has made its lock file and holds it, but has not yet
    // written its process number: the file is empty and must not be taken.
    QTemporaryDir home;
    const QString path = TestAppPaths(home.path()).databaseFile();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray lockName = QFile::encodeName(path + QStringLiteral(".lock"));
    const int fd = ::open(lockName.constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    // LOCK_NB makes flock fail at once instead of waiting; 0 means this process now holds the
    // empty file.
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

    {
        Start second(home.path());
        QCOMPARE(second.outcome.exitCode, std::optional<int>(0));
        QCOMPARE(second.outcome.message, QStringLiteral("Tessivo is already running with this database."));
        QVERIFY(!second.root.database().isOpen());
    }
    // The held empty file is left in place, and closing fd afterwards releases the flock.
    QVERIFY(QFile::exists(QFile::decodeName(lockName)));
    ::close(fd);
}

void TestStartup::lockBelongsToTheLinkedFile()
{
    // The same file reached through a link in the data folder and through its own path.
    QTemporaryDir own;
    QTemporaryDir linked;
    const QString target = TestAppPaths(own.path()).databaseFile();
    const QString link = TestAppPaths(linked.path()).databaseFile();
    {
        Start first(own.path());
        QCOMPARE(first.outcome.exitCode, std::nullopt);
    }
    QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
    // The linked home's database path becomes a symbolic link to the first home's file.
    QVERIFY(QFile::link(target, link));

    auto first = std::make_unique<Start>(linked.path());
    QCOMPARE(first->outcome.exitCode, std::nullopt);
    // The lock follows the link's target: its canonical path plus .lock, with none made beside the
    // link.
    const QString lockPath = QFileInfo(target).canonicalFilePath() + QStringLiteral(".lock");
    QCOMPARE(first->root.lockFilePath(), lockPath);
    QVERIFY(QFile::exists(lockPath));
    QVERIFY(!QFile::exists(link + QStringLiteral(".lock")));
    {
        Start second(own.path());
        QCOMPARE(second.outcome.exitCode, std::optional<int>(0));
        QCOMPARE(second.outcome.message, QStringLiteral("Tessivo is already running with this database."));
        QVERIFY(!second.root.database().isOpen());
    }
    first.reset();
    QVERIFY(!QFile::exists(lockPath));
    // Releasing the lock leaves the link itself in place.
    QVERIFY(QFileInfo(link).isSymLink());
}

void TestStartup::otherNameOfTheFileIsRefused_data()
{
    // Each kind of link in both orders: the first start goes through one name and the refused
    // second start through the other.
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<bool>("firstThroughTheLink");
    QTest::newRow("hard link in another home") << true << false;
    QTest::newRow("hard link, the link opened first") << true << true;
    QTest::newRow("symbolic link in another home") << false << false;
    QTest::newRow("symbolic link, the link opened first") << false << true;
}

void TestStartup::otherNameOfTheFileIsRefused()
{
    QFETCH(bool, hardLink);
    QFETCH(bool, firstThroughTheLink);
    QTemporaryDir own;
    QTemporaryDir other;
    const QString target = TestAppPaths(own.path()).databaseFile();
    const QString link = TestAppPaths(other.path()).databaseFile();
    {
        Start made(own.path());
        QVERIFY(made.root.database().isOpen());
    }
    const QString linkFolder = QFileInfo(link).absolutePath();
    QVERIFY(QDir().mkpath(linkFolder));
    if (hardLink)
        QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    else
        QVERIFY(QFile::link(target, link));
    const QString firstHome = firstThroughTheLink ? other.path() : own.path();
    const QString secondHome = firstThroughTheLink ? own.path() : other.path();
    // The folder of the name the second start uses, snapshotted to show that it made no lock or
    // file there.
    const QString secondFolder = firstThroughTheLink ? QFileInfo(target).absolutePath() : linkFolder;

    auto first = std::make_unique<Start>(firstHome);
    QCOMPARE(first->outcome.exitCode, std::nullopt);
    const QStringList before = folderState(secondFolder);
    const QByteArray digest = fileDigest(target);
    {
        Start second(secondHome);
        QCOMPARE(second.outcome.exitCode, std::optional<int>(0));
        QCOMPARE(second.outcome.message, QStringLiteral("Tessivo is already running with this database."));
        QVERIFY(!second.outcome.isFailure);
        QVERIFY(!second.root.database().isOpen());
        QVERIFY(!second.root.mainWindow());
    }
    // The refused copy took no lock of its own name and left the file as it was.
    QCOMPARE(folderState(secondFolder), before);
    QCOMPARE(fileDigest(target), digest);

    first.reset();
    // Once the first start is gone, the name that was refused opens the file.
    Start third(secondHome);
    QCOMPARE(third.outcome.exitCode, std::nullopt);
    QVERIFY(third.root.database().isOpen());
}

void TestStartup::lockThatCannotBeMade_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<std::optional<int>>("exitCode");
    QTest::addColumn<QString>("expected");  // {db}, {lock} and {reason} filled in
    const QString failure = QStringLiteral("The database could not be opened.\n{db}\n");
    const QString inUse = QStringLiteral("Tessivo is already running with this database.");
    // Two faults, each with three lock states: with no lock or a lock of an ended process the
    // start fails with exit code 1 and a message naming the lock and the system's reason, while a
    // running copy's lock gives the in-use message with exit code 0.
    for (const bool fullDisk : {true, false}) {
        const char* fault = fullDisk ? "full disk" : "folder that cannot be written";
        QTest::addRow("%s, no lock file", fault)
            << fullDisk << QStringLiteral("none") << std::optional<int>(1)
            << failure + QStringLiteral("unable to create the lock file {lock}: {reason}");
        QTest::addRow("%s, lock of a copy that was killed", fault)
            << fullDisk << QStringLiteral("ended") << std::optional<int>(1)
            << failure + QStringLiteral("The lock file {lock}, left by a run that has ended, "
                                        "could not be replaced: {reason}");
        QTest::addRow("%s, lock of a running copy", fault)
            << fullDisk << QStringLiteral("running") << std::optional<int>(0) << inUse;
    }
}

void TestStartup::lockThatCannotBeMade()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, lock);
    QFETCH(std::optional<int>, exitCode);
    QFETCH(QString, expected);
    QTemporaryDir home;
    std::optional<SmallDisk> disk;
    if (fullDisk) {
        // A 2 MiB filesystem mounted on the home; the row skips where it cannot be mounted.
        disk.emplace(home.path(), 2 * 1024 * 1024);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->reason()));
    }
    const QString path = TestAppPaths(home.path()).databaseFile();
    const QString folder = QFileInfo(path).absolutePath();
    const QString lockPath = path + QStringLiteral(".lock");
    {
        Start made(home.path());
        QVERIFY(made.root.database().isOpen());
    }
    std::unique_ptr<Start> running;
    if (lock == QLatin1String("running")) {
        running = std::make_unique<Start>(home.path());
        QVERIFY(running->root.database().isOpen());
    } else if (lock == QLatin1String("ended")) {
        // What a copy killed on this computer leaves behind.
        const qint64 pid = deadProcessId();
        QVERIFY(pid > 0);
        // This computer's machine and boot ids, so the lock reads as one left here by a process
        // that has ended.
        const QByteArray ids = QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
        QVERIFY(writeFile(lockPath, lockContents(pid, QSysInfo::machineHostName().toUtf8(), ids)));
    }

    std::optional<UnwritableFolder> unwritable;
    // ENOSPC is the reason expected for a full disk; an unwritable folder supplies its own errno
    // instead.
    int error = ENOSPC;
    if (fullDisk) {
        // Filled after the database exists, so only making or replacing the lock runs out of room.
        QVERIFY(disk->fill());
    } else {
        unwritable.emplace(folder);
        if (!unwritable->isSet())
            QSKIP(qPrintable(unwritable->reason()));
        error = unwritable->refusal();
    }
    // Taken after the fault is set, so the failed start must add, change or remove nothing in the
    // folder.
    const QStringList before = folderState(folder);
    {
        Start start(home.path());
        expected.replace(QLatin1String("{db}"), path)
            .replace(QLatin1String("{lock}"), lockPath)
            .replace(QLatin1String("{reason}"), systemReason(error));
        QCOMPARE(start.outcome.message, expected);
        QCOMPARE(start.outcome.exitCode, exitCode);
        // isFailure is set only for exit code 1, never for the in-use case.
        QCOMPARE(start.outcome.isFailure, exitCode == 1);
        QCOMPARE(start.outcome.title, QStringLiteral("Tessivo"));
        QVERIFY(!start.root.database().isOpen());
        QVERIFY(!start.root.mainWindow());
    }
    QCOMPARE(folderState(folder), before);

    // With room made again the next start opens the file, taking over a lock left by a killed copy.
    unwritable.reset();
    if (disk)
        disk->makeRoom();
    // The running copy still holds its lock and a further start would be refused, so the test ends
    // here.
    if (running)
        return;
    Start again(home.path());
    QCOMPARE(again.outcome.message, QString());
    QVERIFY(again.root.database().isOpen());
}

void TestStartup::lockOfAnotherComputer_data()
{
    // Lock contents naming another host; rows vary the id lines, use a process number that is live
    // here, and leave out the database file.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("withDatabase");
    QTest::newRow("with that computer's ids")
        << lockContents(4242, "school-pc-old", "8f0c4b1e9a7d4c2b\n3d5e7f90-aaaa-bbbb-cccc-1234567890ab\n") << true;
    QTest::newRow("three lines, as older versions write") << lockContents(4242, "school-pc-old", {}) << true;
    // The number may belong to a process here; it is that computer's, not this one's.
    QTest::newRow("a process number running here")
        << lockContents(QCoreApplication::applicationPid(), "school-pc-old", {}) << true;
    QTest::newRow("no database file beside it") << lockContents(4242, "school-pc-old", {}) << false;
}

void TestStartup::lockOfAnotherComputer()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, withDatabase);
    QTemporaryDir home;
    const QString path = TestAppPaths(home.path()).databaseFile();
    const QString folder = QFileInfo(path).absolutePath();
    const QString lockPath = path + QStringLiteral(".lock");
    if (withDatabase) {
        Start made(home.path());
        QVERIFY(made.root.database().isOpen());
    }
    QVERIFY(QDir().mkpath(folder));
    // A data folder copied from the old computer after a power cut.
    QVERIFY(writeFile(lockPath, contents));
    QFile lockFile(lockPath);
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    // A fixed modification time, which the refusal message shows to the minute as the time the
    // file has been open since.
    QVERIFY(lockFile.setFileTime(QDateTime(QDate(2026, 3, 14), QTime(9, 41, 27)), QFileDevice::FileModificationTime));
    lockFile.close();
    const QStringList before = folderState(folder);

    // Refused twice in a row: a lock of another computer is never taken over, and the folder is
    // unchanged after each try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Start start(home.path());
        QCOMPARE(start.outcome.message,
                 QStringLiteral("Tessivo is already running with this database.\n"
                                "It has been open on the computer \"school-pc-old\" since 14/03/2026 09:41.\n"
                                "If Tessivo is not running there, remove this file and start again:\n") +
                     lockPath);
        QCOMPARE(start.outcome.exitCode, std::optional<int>(0));
        QVERIFY(!start.outcome.isFailure);
        QVERIFY(!start.root.database().isOpen());
        QVERIFY(!start.root.mainWindow());
        QCOMPARE(folderState(folder), before);
    }

    // The file named removed by hand, the program starts.
    QVERIFY(QFile::remove(lockPath));
    Start start(home.path());
    QCOMPARE(start.outcome.message, QString());
    QVERIFY(start.root.database().isOpen());
}

void TestStartup::readOnlyFileIsRefused()
{
    // A database made outside startup and then marked immutable must be refused with exit code 1
    // and left byte for byte as it was; the test skips where the mark cannot be set.
    QTemporaryDir home;
    const QString path = TestAppPaths(home.path()).databaseFile();
    {
        // Made in an inner scope, so the helper is gone before the file is marked.
        DatabaseHelper db(path);
        db.open();
    }
    const QByteArray before = fileDigest(path);
    ImmutableFile immutable(path);
    if (!immutable.isSet())
        QSKIP(qPrintable(immutable.reason()));

    Start start(home.path());
    QCOMPARE(start.outcome.exitCode, std::optional<int>(1));
    QVERIFY(start.outcome.isFailure);
    QCOMPARE(start.outcome.title, QStringLiteral("Tessivo"));
    QCOMPARE(start.outcome.message,
             QStringLiteral("The database could not be opened.\n%1\nThe file is read-only.").arg(path));
    QVERIFY(!start.root.mainWindow());
    QCOMPARE(fileDigest(path), before);
}

// An old file whose fee master lists its categories as "1;2": upgraded, its amounts could not be
// read back and its dues would be lost without a word.
void TestStartup::oldFileWithUnreadableAmountsIsRefused()
{
    QTemporaryDir home;
    const QString path = TestAppPaths(home.path()).databaseFile();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // version_1.sql from the test data folder builds the database, then fee master 3 is given the
    // category list "1;2".
    const QString sql = readTextFile(QDir(QStringLiteral(TESSIVO_TEST_DATA_DIR)).filePath(QStringLiteral("version_1.sql")));
    QVERIFY(!sql.isEmpty());
    QString error;
    QVERIFY2(execScript(path, sql + QStringLiteral("UPDATE fees_master SET category_ids = '1;2' WHERE id = 3;"), &error),
             qPrintable(error));
    const QByteArray before = fileDigest(path);

    // The open fails after the file was opened, and the warning matching this pattern must appear;
    // declaring it keeps it out of the test log.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^error .* during open, closing\\.\\.\\.$")));
    Start start(home.path());
    QCOMPARE(start.outcome.exitCode, std::optional<int>(1));
    QVERIFY(start.outcome.isFailure);
    // The reason names the fee master and the member name that is not a category id, inside the
    // usual failure text.
    QCOMPARE(start.outcome.message,
             databaseOpenFailureText(path, QStringLiteral("fee master 3: category amounts: member name \"1;2\" is not a "
                                                          "category id")));
    QVERIFY(!start.root.database().isOpen());
    QVERIFY(!start.root.mainWindow());
    // The refused file is left byte for byte as it was, with no upgrade written.
    QCOMPARE(fileDigest(path), before);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
