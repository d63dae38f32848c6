#include "app/main_window.h"
#include "app/school_management_app.h"
#include "app/startup.h"
#include "core/platform/app_paths.h"
#include "support/fixture.h"
#include "support/immutable_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QStyle>
#include <QLocale>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tessivo;
using namespace tessivo::test;

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mainWindowShape();
    void databaseLivesInTheUserDataFolder();
    void failureText();
    void secondCopyIsRefused();
    void staleLockOfADeadProcessIsTaken();
    void lockThatNamesNoProcessIsRemoved_data();
    void lockThatNamesNoProcessIsRemoved();
    void lockBeingWrittenIsNotRemoved();
    void lockBelongsToTheLinkedFile();
    void readOnlyFileIsRefused();
};

namespace {

// A start of the program on a home of its own, as main() runs it.
struct Start {
    explicit Start(const QString& home)
        : root(std::make_unique<TestAppPaths>(home), std::make_unique<FixedClock>()), outcome(startProgram(root))
    {
    }
    SchoolManagementApp root;
    StartupOutcome outcome;
};

}  // namespace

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
    QCOMPARE(window.size(), QSize(1200, 800));
    QCOMPARE(window.minimumSize(), QSize(800, 600));
    QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    window.resize(300, 200);
    QCOMPARE(window.size(), QSize(800, 600));
}

void TestStartup::databaseLivesInTheUserDataFolder()
{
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
    QCOMPARE(first->outcome.exitCode, std::nullopt);
    QVERIFY(first->root.mainWindow());
    const QString path = first->root.database().path();
    QVERIFY(QFile::exists(path + QStringLiteral(".lock")));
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
        QCOMPARE(fileDigest(path), before);
    }
    // The refused copy left the running one's lock in place.
    QVERIFY(QFile::exists(path + QStringLiteral(".lock")));

    // Released at exit: the next start opens the file.
    first.reset();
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
    QProcess dead;
    qint64 pid = 0;
    connect(&dead, &QProcess::started, this, [&] { pid = dead.processId(); });
    dead.start(QStringLiteral("true"));
    QVERIFY(dead.waitForFinished(10000));
    QVERIFY(pid > 0);
    QFile lock(path + QStringLiteral(".lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\ntessivo\n\n");
    lock.close();

    Start start(home.path());
    QCOMPARE(start.outcome.exitCode, std::nullopt);
    QVERIFY(start.root.database().isOpen());
}

void TestStartup::lockThatNamesNoProcessIsRemoved_data()
{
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
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

    {
        Start second(home.path());
        QCOMPARE(second.outcome.exitCode, std::optional<int>(0));
        QCOMPARE(second.outcome.message, QStringLiteral("Tessivo is already running with this database."));
        QVERIFY(!second.root.database().isOpen());
    }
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
    QVERIFY(QFile::link(target, link));

    auto first = std::make_unique<Start>(linked.path());
    QCOMPARE(first->outcome.exitCode, std::nullopt);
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
    QVERIFY(QFileInfo(link).isSymLink());
}

void TestStartup::readOnlyFileIsRefused()
{
    QTemporaryDir home;
    const QString path = TestAppPaths(home.path()).databaseFile();
    {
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

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
