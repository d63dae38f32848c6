#include "core/database/database_helper.h"
#include "support/fixture.h"
#include "support/held_lock.h"
#include "support/queued_work.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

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
    void heldActionWaitsOnceOverSeveralTurns();
};

namespace {

const QString kLocked = QStringLiteral("database is locked");

struct Outcome {
    QString error;  // empty when the statement succeeded
    qint64 ms = 0;  // how long it waited, on the wait's clock, or in real time without one
};

Outcome timed(const std::function<void()>& statement, const WaitClock* clock = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 before = clock ? clock->waitedMs() : 0;
    Outcome outcome;
    try {
        statement();
    } catch (const DbError& error) {
        outcome.error = error.text();
    }
    outcome.ms = clock ? clock->waitedMs() - before : timer.elapsed();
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
    QTest::addColumn<int>("waitedMs");
    QTest::newRow("the program's wait") << 0 << kBusyTimeoutMs;
    // Four statements waiting 300 ms each would wait 1200 ms.
    QTest::newRow("a shortened wait") << 300 << 300;
}

void TestLockWait::longLockIsWaitedForOncePerAction()
{
    QFETCH(int, budgetMs);
    QFETCH(int, waitedMs);
    DbFixture f;
    DatabaseHelper& db = f.db();
    if (budgetMs)
        db.setLockWaitBudget(std::chrono::milliseconds(budgetMs));
    const WaitClock clock(db);
    const HeldLock lock(f.paths().databaseFile());
    QVERIFY(lock.isHeld());

    QList<Outcome> outcomes;
    for (const auto& statement : actionOf(db))
        outcomes.append(timed(statement, &clock));

    // The first statement waits out the budget; the rest give up at once, with the same reason.
    QCOMPARE(outcomes.first().ms, qint64(waitedMs));
    QCOMPARE(clock.waitedMs(), qint64(waitedMs));
    for (qsizetype i = 0; i < outcomes.size(); ++i) {
        QCOMPARE(outcomes.at(i).error, kLocked);
        if (i > 0)
            QCOMPARE(outcomes.at(i).ms, qint64(0));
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
    // Waited once, for as long as the lock was held: the real wait is what is tried here, so
    // it is timed in real time, with room for a slow and busy machine.
    QVERIFY2(total.elapsed() >= lockMs - 50, qPrintable(QString::number(total.elapsed())));
    QVERIFY2(total.elapsed() < 2 * lockMs + 2000, qPrintable(QString::number(total.elapsed())));
    QCOMPARE(scalar(f.db(), QStringLiteral("SELECT COUNT(*) FROM sections WHERE name = 'F'")).toLongLong(), qint64(1));
}

void TestLockWait::waitsOfOneActionShareTheBudget()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    db.setLockWaitBudget(std::chrono::milliseconds(1000));
    WaitClock clock(db);
    {
        // A first lock let go within the budget: the read waits for it and succeeds.
        HeldLock brief(f.paths().databaseFile());
        QVERIFY(brief.isHeld());
        clock.onReaching(500, [&brief] { brief.release(); });
        QCOMPARE(timed(actionOf(db).first(), &clock).error, QString());
    }
    QVERIFY2(clock.waitedMs() >= 500 && clock.waitedMs() < 600, qPrintable(QString::number(clock.waitedMs())));
    // A second lock in the same action gets only what is left of the budget.
    const HeldLock held(f.paths().databaseFile());
    QVERIFY(held.isHeld());
    QCOMPARE(timed(actionOf(db).first(), &clock).error, kLocked);
    // A wait of its own would have made 1500 ms in all.
    QCOMPARE(clock.waitedMs(), qint64(1000));
}

void TestLockWait::nextActionWaitsAfreshAndTheListenerIsTold()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    db.setLockWaitBudget(std::chrono::milliseconds(300));
    const WaitClock clock(db);
    // Each telling with the wait's clock as it was then.
    QList<QPair<bool, qint64>> told;
    db.setLockWaitListener([&](bool waiting) { told.append({waiting, clock.waitedMs()}); });
    const auto read = [&db] { db.rawQuery(QStringLiteral("SELECT COUNT(*) FROM classes")); };

    HeldLock lock(f.paths().databaseFile());
    QVERIFY(lock.isHeld());
    const Outcome first = timed(read, &clock);
    QCOMPARE(first.error, kLocked);
    QCOMPARE(first.ms, qint64(300));
    // Told as the wait began, not once it had given up; not told again within the action.
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first(), qMakePair(true, qint64(0)));
    const Outcome second = timed(read, &clock);
    QCOMPARE(second.error, kLocked);
    QCOMPARE(second.ms, qint64(0));
    QCOMPARE(told.size(), 1);

    // The action is over once the event loop runs: the next one waits again, and is told so.
    QVERIFY(runQueuedWork(1));
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.last().first, false);
    const Outcome next = timed(read, &clock);
    QCOMPARE(next.error, kLocked);
    QCOMPARE(next.ms, qint64(300));
    QCOMPARE(told.size(), 3);
    QCOMPARE(told.last().first, true);

    // An action that meets no lock tells nothing.
    lock.release();
    QVERIFY(runQueuedWork(1));
    QCOMPARE(told.size(), 4);
    QCOMPARE(told.last().first, false);
    QCOMPARE(timed(read, &clock).error, QString());
    QVERIFY(runQueuedWork(1));
    QCOMPARE(told.size(), 4);
}

void TestLockWait::heldActionWaitsOnceOverSeveralTurns()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    db.setLockWaitBudget(std::chrono::milliseconds(300));
    const WaitClock clock(db);
    QList<bool> told;
    db.setLockWaitListener([&](bool waiting) { told.append(waiting); });
    const auto read = [&db] { db.rawQuery(QStringLiteral("SELECT COUNT(*) FROM classes")); };
    HeldLock lock(f.paths().databaseFile());
    QVERIFY(lock.isHeld());

    // Held before the first wait, as a page is when it is made: its later turns give up at once.
    ActionHold hold = db.holdAction();
    QVERIFY(hold.isHeld());
    QCOMPARE(timed(read, &clock).ms, qint64(300));
    for (int turn = 0; turn < 3; ++turn) {
        QVERIFY(runQueuedWork(1));
        const Outcome later = timed(read, &clock);
        QCOMPARE(later.error, kLocked);
        QCOMPARE(later.ms, qint64(0));
    }
    QCOMPARE(told, QList<bool>{true});

    // Let go, the action ends when the loop next runs, and the next one waits afresh.
    ActionHold second = db.holdAction();
    hold.release();
    QVERIFY(runQueuedWork(1));
    QCOMPARE(timed(read, &clock).ms, qint64(0));
    second.release();
    // Within the turn that lets go, the action still stands.
    QCOMPARE(timed(read, &clock).ms, qint64(0));
    QCOMPARE(told, QList<bool>{true});
    QVERIFY(runQueuedWork(1));
    QCOMPARE(told, (QList<bool>{true, false}));
    QCOMPARE(timed(read, &clock).ms, qint64(300));
    QCOMPARE(clock.waitedMs(), qint64(600));
    QCOMPARE(told, (QList<bool>{true, false, true}));

    // Let go before the end its first wait queued has come, as a page's first loads are: the
    // work they queued by then is still part of the action.
    QVERIFY(runQueuedWork(1));
    told.clear();
    hold = db.holdAction();
    QList<qint64> queuedWaits;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { queuedWaits.append(timed(read, &clock).ms); });
        hold.release();
    });
    QCOMPARE(timed(read, &clock).ms, qint64(300));
    QVERIFY(runQueuedWork(2));
    QCOMPARE(queuedWaits, QList<qint64>{0});
    QCOMPARE(told, (QList<bool>{true, false}));

    // A hold that met no lock tells nothing.
    lock.release();
    told.clear();
    {
        const ActionHold unused = db.holdAction();
        QCOMPARE(timed(read, &clock).error, QString());
    }
    QVERIFY(runQueuedWork(1));
    QVERIFY(told.isEmpty());
}

QTEST_GUILESS_MAIN(TestLockWait)
#include "tst_lock_wait.moc"
