#include "core/platform/database_lock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tessivo;

// The lock file beside the database, as a start finds it left by an earlier run.
class TestDatabaseLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unheldLockIsRemoved_data();
    void unheldLockIsRemoved();
};

void TestDatabaseLock::unheldLockIsRemoved_data()
{
    QTest::addColumn<QString>("state");  // "unheld", "held" (a running copy's flock) or "none"
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("remains");
    QTest::newRow("left by a run that ended, naming a running process") << "unheld" << true << false;
    QTest::newRow("held by a running copy") << "held" << false << true;
    QTest::newRow("no lock file") << "none" << true << false;
}

void TestDatabaseLock::unheldLockIsRemoved()
{
    QFETCH(QString, state);
    QFETCH(bool, removed);
    QFETCH(bool, remains);
    QTemporaryDir dir;
    const QString lockPath = dir.filePath(QStringLiteral("school_management.db.lock"));
    const QByteArray contents = QByteArray::number(::getppid()) + "\ntessivo\nthis-computer\n";
    int holder = -1;
    if (state != QLatin1String("none")) {
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QCOMPARE(lock.write(contents), contents.size());
        lock.close();
    }
    if (state == QLatin1String("held")) {
        // Another open of the file, as the running copy keeps it: its flock is what holds the lock.
        holder = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }

    QCOMPARE(database_lock::removeUnheldLock(lockPath), removed);
    QCOMPARE(QFile::exists(lockPath), remains);
    if (remains) {
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readAll(), contents);
        QVERIFY(database_lock::isHeldHere(lockPath));
    }
    if (holder >= 0)
        ::close(holder);
}

QTEST_APPLESS_MAIN(TestDatabaseLock)
#include "tst_database_lock.moc"
