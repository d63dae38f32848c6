/*
 * Tests store_failure::attempt, which runs a store's work and turns how it ended into a Result. A
 * failure the work returns passes through unchanged and writes no line. A thrown DbError or
 * std::runtime_error is logged once as the given prefix plus its text, and any other thrown value
 * reads as "unknown error". The optional prefixed and always policies change only the answer's
 * words for a thrown failure, never the console line. ConsoleLines captures every log message
 * while it lives, so each case can compare the exact lines. Further cases check that attempt
 * carries values through and that useCheckOf maps a Result<bool> to Used, Unused or Failed.
 */
#include "core/database/db_error.h"
#include "shared/providers/store_failure.h"

#include <QStringList>
#include <QtTest>

#include <functional>
#include <stdexcept>

using namespace tessivo;

namespace {

// The console lines written while it lives.
class ConsoleLines {
public:
    // The handler is a captureless lambda, so it can convert to the QtMessageHandler function
    // pointer; that is why it reaches the list through a static pointer and not through this. It
    // records messages of every type and does not pass them on to the previous handler, so only
    // one ConsoleLines should live at a time.
    ConsoleLines()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            s_lines->append(text);
        });
    }
    // The previous handler is restored before the pointer is cleared, so no message arrives in
    // between and writes through a null pointer.
    ~ConsoleLines()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList& lines() const { return m_lines; }

private:
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// The console prefix given to every attempt call; the expected answers show it never reaches the
// answer text, only the logged line.
const QString kPrefix = QStringLiteral("Error adding class: ");

// Selects how the body lambda in answersAndConsoleLines ends: returning success, returning a
// refusal, throwing DbError, or throwing an int.
enum Work { Done, Refused, DatabaseFails, ThrowsOther };

}  // namespace

// The one way a store meets a failure: the answer a screen reads and the one console line.
class TestStoreFailure : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersAndConsoleLines_data()
    {
        QTest::addColumn<int>("work");
        QTest::addColumn<QString>("userText");  // "", "prefixed" or "always"
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("console");

        const QStringList none;
        const QStringList databaseLine{kPrefix + QStringLiteral("disk I/O error")};
        // A successful body answers ok with an empty error, whatever policy is given.
        QTest::newRow("done") << int(Done) << "" << true << "" << none;
        QTest::newRow("done, user text unused") << int(Done) << "prefixed" << true << "" << none;
        // A refusal is the work's own answer: it reaches the screen untouched and writes no line.
        QTest::newRow("refused") << int(Refused) << "" << false << "Class \"A\" already exists" << none;
        QTest::newRow("refused, user text unused")
            << int(Refused) << "always" << false << "Class \"A\" already exists" << none;
        // Without a policy the answer carries the raw database text, while the console line adds
        // kPrefix.
        QTest::newRow("database error") << int(DatabaseFails) << "" << false << "disk I/O error" << databaseLine;
        QTest::newRow("database error, prefixed")
            << int(DatabaseFails) << "prefixed" << false << "Failed to add class: disk I/O error" << databaseLine;
        QTest::newRow("database error, fixed words")
            << int(DatabaseFails) << "always" << false << "Please try again." << databaseLine;
        // Throwing 42, an int rather than an exception object, takes the catch-all path, and
        // "unknown error" is both the answer and the logged text.
        QTest::newRow("not a std::exception")
            << int(ThrowsOther) << "" << false << "unknown error" << QStringList{kPrefix + QStringLiteral("unknown error")};
    }

    void answersAndConsoleLines()
    {
        QFETCH(int, work);
        QFETCH(QString, userText);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(QStringList, console);

        // Captures work by value; the default branch covers Done.
        const auto body = [work]() -> Result<void> {
            switch (work) {
            case Refused:
                return Result<void>::failure(QStringLiteral("Class \"A\" already exists"));
            case DatabaseFails:
                throw DbError(QStringLiteral("disk I/O error"));
            case ThrowsOther:
                throw 42;
            default:
                return Result<void>::ok();
            }
        };
        // Built after the body and just before attempt, so the captured lines are only those
        // attempt writes.
        ConsoleLines lines;
        // The nested conditional picks the overload: a prefixed policy, a fixed-words policy, or
        // none; all three pass kPrefix for the console line.
        const Result<void> answer =
            userText == QLatin1String("prefixed") ? store_failure::attempt(kPrefix, body,
                                                                           store_failure::prefixed(QStringLiteral(
                                                                               "Failed to add class: ")))
            : userText == QLatin1String("always")
                ? store_failure::attempt(kPrefix, body, store_failure::always(QStringLiteral("Please try again.")))
                : store_failure::attempt(kPrefix, body);
        QCOMPARE(answer.isOk(), ok);
        QCOMPARE(answer.error(), error);
        QCOMPARE(lines.lines(), console);
    }

    // Work that makes a value answers it; work that makes none answers done.
    void valuesPassThrough()
    {
        ConsoleLines lines;
        const Result<QStringList> names =
            store_failure::attempt(kPrefix, [] { return QStringList{QStringLiteral("LKG"), QStringLiteral("UKG")}; });
        QVERIFY(names);
        QCOMPARE(names.value(), (QStringList{"LKG", "UKG"}));
        int runs = 0;
        // A lambda returning void gives a Result that tests true, and runs shows the work ran
        // exactly once.
        QVERIFY(store_failure::attempt(kPrefix, [&runs] { ++runs; }));
        QCOMPARE(runs, 1);

        // The explicit return type is required: a lambda that only throws would otherwise be
        // deduced as void.
        const Result<qint64> failed = store_failure::attempt(kPrefix, []() -> qint64 {
            throw std::runtime_error("database is locked");
        });
        QVERIFY(!failed);
        // valueOr returns the fallback because the attempt failed.
        QCOMPARE(failed.valueOr(-1), qint64(-1));
        QCOMPARE(lines.lines(), QStringList{kPrefix + QStringLiteral("database is locked")});
    }

    void useChecks_data()
    {
        QTest::addColumn<int>("answer");  // 0 unused, 1 used, 2 failed
        QTest::addColumn<UseCheck::Answer>("check");
        QTest::newRow("unused") << 0 << UseCheck::Unused;
        QTest::newRow("used") << 1 << UseCheck::Used;
        // A failed check never reads as unused.
        QTest::newRow("failed") << 2 << UseCheck::Failed;
    }

    void useChecks()
    {
        QFETCH(int, answer);
        QFETCH(UseCheck::Answer, check);
        // Case 2 builds a failed Result with a reason; otherwise the Result is ok with true only
        // for case 1.
        const Result<bool> used =
            answer == 2 ? Result<bool>::failure(QStringLiteral("no such table: classes")) : Result<bool>::ok(answer == 1);
        QCOMPARE(useCheckOf(used).answer(), check);
        // A failed check keeps why, for the words of its refusal.
        QCOMPARE(useCheckOf(used).error(), answer == 2 ? QStringLiteral("no such table: classes") : QString());
    }
};

// Generates a main without a GUI application; the moc include is needed for the Q_OBJECT class in
// this .cpp.
QTEST_GUILESS_MAIN(TestStoreFailure)
#include "tst_store_failure.moc"
