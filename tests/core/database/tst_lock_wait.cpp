#include "core/database/database_helper.h"
#include "support/fixture.h"
#include "support/held_lock.h"
#include "support/queued_work.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>

using namespace tessivo;
using namespace tessivo::test;

// Another program holding the file: each action of the user waits for it once, in all.
class TestLockWait : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void longLockIsWaitedForOncePerAction_data();
    void longLockIsWaitedForOncePerAction();
    void shortLockIsWaitedOut_data();
    void shortLockIsWaitedOut();
    void waitsOfOneActionShareTheBudget();
    void nextActionWaitsAfreshAndTheListenerIsTold();
};

namespace {

const QString kLocked = QStringLiteral("database is locked");

struct Outcome {
    QString error;  // empty when the statement succeeded
    qint64 ms = 0;
};

Outcome timed(const std::function<void()>& statement)
{
    QElapsedTimer timer;
    timer.start();
    Outcome outcome;
    try {
        statement();
    } catch (const DbError& error) {
        outcome.error = error.text();
    }
    outcome.ms = timer.elapsed();
    return outcome;
}

void addSection(DatabaseHelper& db, const QString& name)
{
    db.insert(QStringLiteral("sections"), {{QStringLiteral("name"), name},
                                           {QStringLiteral("created_at"), QStringLiteral("2024-06-15T10:30:00.000")},
                                           {QStringLiteral("updated_at"), QStringLiteral("2024-06-15T10:30:00.000")}});
}

// The statements of one action, of every kind the helper runs: a read, a table query, a
// visit of rows, and a save in a transaction (its BEGIN IMMEDIATE waits too).
QList<std::function<void()>> actionOf(DatabaseHelper& db)
{
    return {
        [&db] { db.rawQuery(QStringLiteral("SELECT COUNT(*) FROM classes")); },
        [&db] { db.query(QStringLiteral("sections")); },
        [&db] { db.forEachRow(QStringLiteral("SELECT name FROM fees_types"), {}, [](const RowCursor&) {}); },
        [&db] { db.transaction([](DatabaseHelper& t) { addSection(t, QStringLiteral("F")); }); },
    };
}

}  // namespace

void TestLockWait::longLockIsWaitedForOncePerAction_data()
{
    QTest::addColumn<int>("budgetMs");  // 0: the program's own
    QTest::addColumn<int>("lowestMs");
    QTest::addColumn<int>("highestMs");
    QTest::newRow("the program's wait") << 0 << 4500 << 7500;
    // Four statements waiting 300 ms each would take 1200 ms.
    QTest::newRow("a shortened wait") << 300 << 270 << 1000;
}

void TestLockWait::longLockIsWaitedForOncePerAction()
{
    QFETCH(int, budgetMs);
    QFETCH(int, lowestMs);
    QFETCH(int, highestMs);
    DbFixture f;
    DatabaseHelper& db = f.db();
    if (budgetMs)
        db.setLockWaitBudget(std::chrono::milliseconds(budgetMs));
    const HeldLock lock(f.paths().databaseFile());
    QVERIFY(lock.isHeld());

    QElapsedTimer total;
    total.start();
    QList<Outcome> outcomes;
    for (const auto& statement : actionOf(db))
        outcomes.append(timed(statement));
    const qint64 totalMs = total.elapsed();

    // The first statement waits out the budget; the rest give up at once, with the same reason.
    QVERIFY2(outcomes.first().ms >= lowestMs, qPrintable(QString::number(outcomes.first().ms)));
    QVERIFY2(totalMs < highestMs, qPrintable(QString::number(totalMs)));
    for (qsizetype i = 0; i < outcomes.size(); ++i) {
        QCOMPARE(outcomes.at(i).error, kLocked);
        const QString took = QStringLiteral("statement %1 took %2 ms").arg(i).arg(outcomes.at(i).ms);
        if (i > 0)
            QVERIFY2(outcomes.at(i).ms < 200, qPrintable(took));
    }
}

void TestLockWait::shortLockIsWaitedOut_data()
{
    QTest::addColumn<int>("lockMs");
    QTest::addColumn<bool>("atOpen");
    QTest::newRow("an action of reads and a save") << 2000 << false;
    QTest::newRow("the open at start-up") << 300 << true;
}

void TestLockWait::shortLockIsWaitedOut()
{
    QFETCH(int, lockMs);
    QFETCH(bool, atOpen);
    DbFixture f;
    f.db();
    if (atOpen)
        f.close();

    QElapsedTimer total;
    total.start();
    {
        const BriefLock lock(f.paths().databaseFile(), std::chrono::milliseconds(lockMs));
        QVERIFY(lock.wasHeld());
        // The open reads the file's version before anything else.
        for (const auto& statement : actionOf(f.db())) {
            const Outcome outcome = timed(statement);
            QCOMPARE(outcome.error, QString());
        }
    }
    // Waited once, for as long as the lock was held.
    QVERIFY2(total.elapsed() >= lockMs - 50, qPrintable(QString::number(total.elapsed())));
    QVERIFY2(total.elapsed() < lockMs + 2000, qPrintable(QString::number(total.elapsed())));
    QCOMPARE(scalar(f.db(), QStringLiteral("SELECT COUNT(*) FROM sections WHERE name = 'F'")).toLongLong(), qint64(1));
}

void TestLockWait::waitsOfOneActionShareTheBudget()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    db.setLockWaitBudget(std::chrono::milliseconds(1000));
    QElapsedTimer total;
    total.start();
    {
        // A first lock let go within the budget: the read waits for it and succeeds.
        const BriefLock brief(f.paths().databaseFile(), std::chrono::milliseconds(500));
        QVERIFY(brief.wasHeld());
        QCOMPARE(timed(actionOf(db).first()).error, QString());
    }
    QVERIFY(total.elapsed() >= 450);
    // A second lock in the same action gets only what is left of the budget.
    const HeldLock held(f.paths().databaseFile());
    QVERIFY(held.isHeld());
    QCOMPARE(timed(actionOf(db).first()).error, kLocked);
    // A wait of its own would have taken at least 1500 ms in all.
    QVERIFY2(total.elapsed() >= 950, qPrintable(QString::number(total.elapsed())));
    QVERIFY2(total.elapsed() < 1350, qPrintable(QString::number(total.elapsed())));
}

void TestLockWait::nextActionWaitsAfreshAndTheListenerIsTold()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    db.setLockWaitBudget(std::chrono::milliseconds(300));
    QElapsedTimer clock;
    QList<QPair<bool, qint64>> told;
    db.setLockWaitListener([&](bool waiting) { told.append({waiting, clock.elapsed()}); });
    const auto read = [&db] { db.rawQuery(QStringLiteral("SELECT COUNT(*) FROM classes")); };

    HeldLock lock(f.paths().databaseFile());
    QVERIFY(lock.isHeld());
    clock.start();
    const Outcome first = timed(read);
    QCOMPARE(first.error, kLocked);
    QVERIFY(first.ms >= 270);
    // Told as the wait began, not once it had given up; not told again within the action.
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().first, true);
    QVERIFY(told.first().second < 100);
    const Outcome second = timed(read);
    QCOMPARE(second.error, kLocked);
    QVERIFY(second.ms < 200);
    QCOMPARE(told.size(), 1);

    // The action is over once the event loop runs: the next one waits again, and is told so.
    QVERIFY(runQueuedWork(1));
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.last().first, false);
    const Outcome next = timed(read);
    QCOMPARE(next.error, kLocked);
    QVERIFY2(next.ms >= 270, qPrintable(QString::number(next.ms)));
    QCOMPARE(told.size(), 3);
    QCOMPARE(told.last().first, true);

    // An action that meets no lock tells nothing.
    lock.release();
    QVERIFY(runQueuedWork(1));
    QCOMPARE(told.size(), 4);
    QCOMPARE(told.last().first, false);
    QCOMPARE(timed(read).error, QString());
    QVERIFY(runQueuedWork(1));
    QCOMPARE(told.size(), 4);
}

QTEST_GUILESS_MAIN(TestLockWait)
#include "tst_lock_wait.moc"
