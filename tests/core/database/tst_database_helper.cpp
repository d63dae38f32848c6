/*
 * Exercises the database helper against a throwaway database from DbFixture. Each slot builds a
 * fresh Scratch table, drives insert, update, remove, query, rawQuery, forEachRow or transaction,
 * then reads the stored result back through scalar or a second query. Data-driven slots pair an
 * x_data function with slot x, which fetches one row at a time through QFETCH. SQLite failures are
 * caught as DbError and unreadable numbers as RecordError, and their texts are compared exactly or
 * by prefix. Nothing is shared between slots, because each Scratch owns its own fixture.
 */
#include "core/database/database_helper.h"
#include "core/models/record_fields.h"
#include "support/fixture.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace tessivo;
using namespace tessivo::test;

// QTest runs each private slot in declaration order, and a slot named x_data supplies the data
// rows for the slot named x.
class TestDatabaseHelper : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writes_data();
    void writes();
    void storedTextAmounts_data();
    void storedTextAmounts();
    void amountsThatAreNoMoney_data();
    void amountsThatAreNoMoney();
    void queryOptions();
    void nullAndTypes();
    void repeatedColumnNameKeepsTheLastValue();
    void rowTestKeepsOnlyWhatItAccepts();
    void oneStatementPerCall();
    void transactionCommitsOrRollsBack();
    void nestedTransactionRollsBackInner();
    void tableLockedByOpenStatementDoesNotLinger();
};

namespace {

// Per-test table t holds two rows, a with n=1 (id 1) and b with n=2 (id 2). Because id is
// AUTOINCREMENT, the next insert gets id 3. name is UNIQUE, and n and note default to 7 and 'x',
// which the writes rows rely on.
struct Scratch {
    // Declared before db, so it is constructed first and db can bind to the database it owns.
    DbFixture fixture;
    // Refers into fixture and is valid only as long as this Scratch lives.
    DatabaseHelper& db;
    Scratch() : db(fixture.db())
    {
        db.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE, "
                                  "n INTEGER DEFAULT 7, note TEXT DEFAULT 'x')"));
        db.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("a")}, {QStringLiteral("n"), 1}});
        db.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("b")}, {QStringLiteral("n"), 2}});
    }
    // Row count of t, used after failed statements to show that nothing was stored or deleted.
    qint64 count() { return scalar(db, QStringLiteral("SELECT COUNT(*) FROM t")).toLongLong(); }
};

}  // namespace

void TestDatabaseHelper::storedTextAmounts_data()
{
    // The text is stored as given and later read back unconverted.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("expected");  // invalid: refused
    // Default-constructed, so isValid() is false; rows carrying it must be refused by every
    // reader.
    const QVariant refused;
    // Accepted rows give the double that SQLite reads from the whole text.
    QTest::newRow("digits") << "1000" << QVariant(1000.0);
    QTest::newRow("spaces around") << " 12.5 " << QVariant(12.5);
    QTest::newRow("exponent") << "1e3" << QVariant(1000.0);
    QTest::newRow("plus sign") << "+5" << QVariant(5.0);
    QTest::newRow("minus sign") << "-0.25" << QVariant(-0.25);
    QTest::newRow("no integer part") << ".5" << QVariant(0.5);
    QTest::newRow("no fraction after the point") << "5." << QVariant(5.0);
    // Grouping separators make SQLite stop before the end of the text, so the text is not a
    // number.
    QTest::newRow("grouping comma") << "1,000" << refused;
    QTest::newRow("Indian grouping") << "1,00,000" << refused;
    QTest::newRow("letter inside") << "12a4" << refused;
    QTest::newRow("empty") << "" << refused;
    QTest::newRow("blank") << "  " << refused;
    QTest::newRow("point alone") << "." << refused;
    QTest::newRow("exponent without digits") << "1e" << refused;
    QTest::newRow("infinity") << "Infinity" << refused;
    QTest::newRow("not a number") << "NaN" << refused;
    QTest::newRow("hexadecimal") << "0x10" << refused;
    QTest::newRow("rupee sign") << "\u20B9" "100" << refused;
    QTest::newRow("space inside") << "1 000" << refused;
}

// A stored text counts as a number exactly when SQLite itself reads the whole of it as one;
// a REAL column's affinity is SQLite's own judgement of that.
void TestDatabaseHelper::storedTextAmounts()
{
    QFETCH(QString, stored);
    QFETCH(QVariant, expected);
    Scratch s;
    // A REAL column converts text only when SQLite reads the whole of it as a number; otherwise
    // the value stays text.
    s.db.execute(QStringLiteral("CREATE TABLE amounts (paid REAL)"));
    s.db.insert(QStringLiteral("amounts"), {{QStringLiteral("paid"), stored}});
    const QString kind = scalar(s.db, QStringLiteral("SELECT typeof(paid) FROM amounts")).toString();
    // For "1,000" the column keeps text, so typeof gives 'text' and expected is invalid: both
    // sides are false.
    QCOMPARE(kind == QLatin1String("real"), expected.isValid());

    // The text as a statement gives it, without the column's conversion.
    const QString select = QStringLiteral("SELECT CAST(? AS TEXT) AS paid");
    std::optional<double> fromCursor;
    QString cursorError;
    // row.number may throw from inside the callback; catching it here keeps the message for
    // comparison instead of aborting forEachRow's caller.
    s.db.forEachRow(select, {stored}, [&](const RowCursor& row) {
        try {
            fromCursor = row.number(0);
        } catch (const RecordError& error) {
            cursorError = error.text();
        }
    });
    // rawQuery hands back the CAST text untouched, and requireNumbers checks the paid column of
    // every row.
    Rows rows = s.db.rawQuery(select, {stored});
    QString rowError;
    try {
        requireNumbers(rows, {QStringLiteral("paid")});
    } catch (const RecordError& error) {
        rowError = error.text();
    }
    if (expected.isValid()) {
        QCOMPARE(fromCursor, std::optional<double>(expected.toDouble()));
        // Compared against a double, so the accepted case expects requireNumbers to have left a
        // number in rows.
        QCOMPARE(rows.first().value(QStringLiteral("paid")), expected);
        QCOMPARE(record_fields::requiredNumber(rows.first(), QStringLiteral("paid")), expected.toDouble());
    } else {
        // The stored text is quoted verbatim, e.g. Column paid holds "12a4", which is not a
        // number. The cursor reader and the row reader must give this same sentence.
        const QString error = QStringLiteral("Column paid holds \"%1\", which is not a number").arg(stored);
        QCOMPARE(cursorError, error);
        QCOMPARE(rowError, error);
        // Built directly from the text so that record_fields sees the raw value, independent of
        // the query path.
        Row original{{QStringLiteral("paid"), stored}};
        QVERIFY_THROWS_EXCEPTION(RecordError, record_fields::requiredNumber(original, QStringLiteral("paid")));
    }
}

// stored is spliced into the INSERT as SQL, so X'00ff' arrives as a blob and 1e400 as a REAL
// literal. error is the exact text each reader throws, and it is empty for values that read
// successfully.
void TestDatabaseHelper::amountsThatAreNoMoney_data()
{
    QTest::addColumn<QString>("stored");  // SQL
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("error");  // empty when read

    // The limit values in both directions are read as they are, with no error.
    QTest::newRow("the largest amount money holds") << "90071992547409.92" << QVariant(90071992547409.92) << "";
    QTest::newRow("the most negative") << "-90071992547409.92" << QVariant(-90071992547409.92) << "";
    // SQLite reads 1e400 as an infinity, and keeps it so in a REAL column.
    QTest::newRow("infinity") << "1e400" << QVariant()
                              << "Column paid holds infinity, which is too large to be held as money";
    QTest::newRow("minus infinity") << "-1e400" << QVariant()
                                    << "Column paid holds minus infinity, which is too large to be held as money";
    QTest::newRow("far too large") << "1e300" << QVariant()
                                   << "Column paid holds 1.0000000000000001e+300, which is too large to be held as money";
    // The message prints the stored double with 17 significant digits, so this text shows up as
    // 90071992547409.938.
    QTest::newRow("just too large") << "90071992547409.94" << QVariant()
                                    << "Column paid holds 90071992547409.938, which is too large to be held as money";
    // REAL affinity turns an integer into a floating-point value, so the message shows it in
    // exponent form.
    QTest::newRow("the largest integer") << "9223372036854775807" << QVariant()
                                         << "Column paid holds 9.2233720368547758e+18, which is too large to be held as money";
    QTest::newRow("binary data") << "X'00ff'" << QVariant() << "Column paid holds binary data, not a number";
}

// Every reader of a stored amount, the cursor's, a Row's and a record's, takes only money: the
// same value fails each with the same words.
void TestDatabaseHelper::amountsThatAreNoMoney()
{
    QFETCH(QString, stored);
    QFETCH(QVariant, expected);
    QFETCH(QString, error);
    Scratch s;
    s.db.execute(QStringLiteral("CREATE TABLE amounts (paid REAL)"));
    // Inserted as a literal rather than bound, so SQLite parses the value as SQL and the column's
    // affinity decides how it is stored.
    s.db.execute(QStringLiteral("INSERT INTO amounts VALUES (%1)").arg(stored));

    // Runs one reader and returns the RecordError text, or an empty string when the read
    // succeeded. That result is compared with error, which is empty for the readable rows.
    const auto failure = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const RecordError& e) {
            return e.text();
        }
        return QString();
    };
    std::optional<double> fromCursor;
    const QString cursorError = failure([&] {
        s.db.forEachRow(QStringLiteral("SELECT paid FROM amounts"), {}, [&](const RowCursor& row) { fromCursor = row.number(0); });
    });
    Rows rows = s.db.rawQuery(QStringLiteral("SELECT paid FROM amounts"));
    // Taken before requireNumbers runs on rows, so the record reader sees the query's own value.
    const Row row = rows.first();
    const QString rowError = failure([&] { requireNumbers(rows, {QStringLiteral("paid")}); });
    std::optional<double> fromRecord;
    const QString recordError = failure([&] { fromRecord = record_fields::requiredNumber(row, QStringLiteral("paid")); });
    QCOMPARE(cursorError, error);
    QCOMPARE(rowError, error);
    QCOMPARE(recordError, error);
    // Only the readable rows have values to compare; the refused ones were already checked through
    // their error text.
    if (expected.isValid()) {
        QCOMPARE(fromCursor, std::optional<double>(expected.toDouble()));
        QCOMPARE(fromRecord, std::optional<double>(expected.toDouble()));
    }
}

// Each row names an operation that writes() dispatches, a check query run afterwards with its
// expected scalar, and an expected error prefix that is empty when the operation must succeed.
void TestDatabaseHelper::writes_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("error");

    // Explicit NULLs override column defaults, and a NULL id lets the INTEGER PRIMARY KEY take the
    // next rowid.
    QTest::newRow("insert of an absent value stores NULL despite a DEFAULT")
        << "insertAbsent" << "SELECT COUNT(*) FROM t WHERE name = 'c' AND n IS NULL AND note IS NULL"
        << QVariant(qint64(1)) << QString();
    QTest::newRow("insert leaving a column out takes its DEFAULT")
        << "insertOmitted" << "SELECT n FROM t WHERE name = 'c'" << QVariant(qint64(7)) << QString();
    QTest::newRow("update without a condition changes every row")
        << "updateAll" << "SELECT COUNT(*) FROM t WHERE n = 9" << QVariant(qint64(2)) << QString();
    // Only b changes, so the values read 1,5. If the condition's argument were bound before the
    // SET value, name = 5 would match no row and the values would stay 1,2.
    QTest::newRow("update with a condition binds values before the condition")
        << "updateOne" << "SELECT group_concat(n) FROM t ORDER BY id" << QVariant(QStringLiteral("1,5"))
        << QString();
    // The count stays at Scratch's two rows, showing the failed insert stored nothing.
    QTest::newRow("UNIQUE violation fails with SQLite's text and stores nothing")
        << "insertDuplicate" << "SELECT COUNT(*) FROM t" << QVariant(qint64(2))
        << "UNIQUE constraint failed: t.name";
    QTest::newRow("remove deletes the matching rows")
        << "removeOne" << "SELECT group_concat(name) FROM t" << QVariant(QStringLiteral("b")) << QString();
    // Querying a table that does not exist must leave t unchanged and report SQLite's message.
    QTest::newRow("a missing table fails with SQLite's text")
        << "missingTable" << "SELECT COUNT(*) FROM t" << QVariant(qint64(2)) << "no such table: missing";
}

void TestDatabaseHelper::writes()
{
    QFETCH(QString, operation);
    QFETCH(QString, check);
    QFETCH(QVariant, expected);
    QFETCH(QString, error);

    Scratch s;
    QString thrown;
    try {
        if (operation == QLatin1String("insertAbsent")) {
            s.db.insert(QStringLiteral("t"), {{QStringLiteral("id"), QVariant()},
                                              {QStringLiteral("name"), QStringLiteral("c")},
                                              {QStringLiteral("n"), QVariant()},
                                              {QStringLiteral("note"), QVariant()}});
        } else if (operation == QLatin1String("insertOmitted")) {
            s.db.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("c")}});
        } else if (operation == QLatin1String("updateAll")) {
            // update returns the number of changed rows; with no condition that is both of
            // Scratch's rows.
            QCOMPARE(s.db.update(QStringLiteral("t"), {{QStringLiteral("n"), 9}}), 2);
        } else if (operation == QLatin1String("updateOne")) {
            QCOMPARE(s.db.update(QStringLiteral("t"), {{QStringLiteral("n"), 5}}, QStringLiteral("name = ?"),
                                 {QStringLiteral("b")}),
                     1);
        } else if (operation == QLatin1String("insertDuplicate")) {
            s.db.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("a")}});
        } else if (operation == QLatin1String("removeOne")) {
            // remove also returns its count of deleted rows, and only a matches the bound name.
            QCOMPARE(s.db.remove(QStringLiteral("t"), QStringLiteral("name = ?"), {QStringLiteral("a")}), 1);
        } else if (operation == QLatin1String("missingTable")) {
            s.db.query(QStringLiteral("missing"));
        }
    } catch (const DbError& e) {
        thrown = e.text();
    }
    // An expected error is matched as a prefix, so SQLite may add detail after it. When no error
    // is expected, any thrown text fails the check and is printed.
    if (error.isEmpty())
        QVERIFY2(thrown.isEmpty(), qPrintable(thrown));
    else
        QVERIFY2(thrown.startsWith(error), qPrintable(thrown));
    // Runs whether or not the operation threw, so a failed write is also shown to have left t as
    // the check expects.
    QCOMPARE(scalar(s.db, check), expected);
}

void TestDatabaseHelper::queryOptions()
{
    Scratch s;
    // Adding c with n=3 makes n >= 2 match b and c; n DESC with limit 1 then keeps only c.
    s.db.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("c")}, {QStringLiteral("n"), 3}});
    QueryOptions options;
    options.where = QStringLiteral("n >= ?");
    options.whereArgs = {2};
    options.orderBy = QStringLiteral("n DESC");
    options.limit = 1;
    const Rows rows = s.db.query(QStringLiteral("t"), options);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("name")).toString(), QStringLiteral("c"));
    // With no options there is no filter or limit, so all three rows come back.
    QCOMPARE(s.db.query(QStringLiteral("t")).size(), 3);
    // A bound value is data, never SQL.
    options.whereArgs = {QStringLiteral("0 OR 1=1")};
    options.where = QStringLiteral("name = ?");
    // The bound text is compared as a plain name, and no row is called that.
    QCOMPARE(s.db.query(QStringLiteral("t"), options).size(), 0);
}

void TestDatabaseHelper::nullAndTypes()
{
    Scratch s;
    s.db.execute(QStringLiteral("CREATE TABLE v (i INTEGER, r REAL, s TEXT, z TEXT)"));
    // 1 << 40 needs more than 32 bits, so reading it back as LongLong shows the full 64-bit
    // integer survives.
    s.db.insert(QStringLiteral("v"), {{QStringLiteral("i"), qint64(1) << 40},
                                      {QStringLiteral("r"), 12.5},
                                      {QStringLiteral("s"), QString()},
                                      {QStringLiteral("z"), QVariant()}});
    // typeof(s) is selected because the value alone would not show whether text or NULL was
    // stored.
    const Row row = s.db.rawQuery(QStringLiteral("SELECT i, r, s, z, typeof(s) AS ts FROM v")).first();
    QCOMPARE(row.value(QStringLiteral("i")).metaType().id(), int(QMetaType::LongLong));
    QCOMPARE(row.value(QStringLiteral("i")).toLongLong(), qint64(1) << 40);
    QCOMPARE(row.value(QStringLiteral("r")).toDouble(), 12.5);
    // An empty QString is a value in Qt 6, not NULL: it stores the empty text.
    QCOMPARE(row.value(QStringLiteral("ts")).toString(), QStringLiteral("text"));
    // SQL NULL comes back as an invalid QVariant, but the key stays present, so a NULL differs
    // from a column that was not selected.
    QVERIFY(!row.value(QStringLiteral("z")).isValid());
    QVERIFY(row.contains(QStringLiteral("z")));
}

void TestDatabaseHelper::repeatedColumnNameKeepsTheLastValue()
{
    Scratch s;
    // b appears twice, first as name and then as n. Keys come back sorted, and each name appears
    // once.
    const Rows rows = s.db.rawQuery(QStringLiteral("SELECT n AS z, name AS b, id, n AS b, 'a' AS a FROM t ORDER BY id"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).keys(), (QStringList{"a", "b", "id", "z"}));
    // In row 2 (b, n=2), b holds n's value 2 rather than the name, because the later column wins.
    QCOMPARE(rows.at(1).value(QStringLiteral("b")).toLongLong(), qint64(2));
    QCOMPARE(rows.at(1).value(QStringLiteral("z")).toLongLong(), qint64(2));
    QCOMPARE(rows.at(1).value(QStringLiteral("a")).toString(), QStringLiteral("a"));
}

void TestDatabaseHelper::rowTestKeepsOnlyWhatItAccepts()
{
    Scratch s;
    s.db.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("c")}, {QStringLiteral("n"), 3}});
    // An empty QString stores empty text, which UNIQUE accepts because no other row has it.
    s.db.insert(QStringLiteral("t"), {{QStringLiteral("name"), QString()}, {QStringLiteral("n"), 4}});
    // note appears twice, as the table's own column and then as n AS note, so the probe's note
    // equals n. With n > 1 and id descending, the query returns n = 4, 3, 2.
    const QString sql = QStringLiteral("SELECT *, n AS note FROM t WHERE n > ? ORDER BY id DESC");
    Rows shown;
    // The first list names the columns the predicate receives. absent is not in the result, so it
    // is simply missing from each probe.
    const RowTest test{{QStringLiteral("note"), QStringLiteral("name"), QStringLiteral("absent")},
                       [&](const Row& probe) {
                           shown.append(probe);  // kept past the call: it must not change afterwards
                           // Rejects only the row with n = 3, which is c.
                           return probe.value(QStringLiteral("note")).toLongLong() != 3;
                       }};
    // Kept rows are whole result rows, not the narrowed probes, so they equal rows 0 and 2 of the
    // unfiltered query.
    const Rows kept = s.db.rawQuery(sql, {1}, test);
    const Rows all = s.db.rawQuery(sql, {1});
    QCOMPARE(all.size(), 3);
    QCOMPARE(kept, (Rows{all.at(0), all.at(2)}));
    // The test saw each row's named columns, the repeated name with its last value.
    QCOMPARE(shown, (Rows{{{QStringLiteral("name"), QStringLiteral("")}, {QStringLiteral("note"), qint64(4)}},
                          {{QStringLiteral("name"), QStringLiteral("c")}, {QStringLiteral("note"), qint64(3)}},
                          {{QStringLiteral("name"), QStringLiteral("b")}, {QStringLiteral("note"), qint64(2)}}}));
}

void TestDatabaseHelper::oneStatementPerCall()
{
    Scratch s;
    bool threw = false;
    try {
        // A string with two statements is refused as a whole, and the count check shows the DELETE
        // never ran.
        s.db.rawQuery(QStringLiteral("SELECT 1; DELETE FROM t"));
    } catch (const DbError&) {
        threw = true;
    }
    QVERIFY(threw);
    QCOMPARE(s.count(), qint64(2));
    // A single statement with a trailing semicolon is still accepted.
    QCOMPARE(scalar(s.db, QStringLiteral("SELECT 1;")).toLongLong(), qint64(1));
}

void TestDatabaseHelper::transactionCommitsOrRollsBack()
{
    Scratch s;
    // transaction returns whatever the action returns; here that is the new row's id, 3 after
    // Scratch's ids 1 and 2.
    const qint64 id = s.db.transaction([](DatabaseHelper& tx) {
        return tx.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("c")}});
    });
    QCOMPARE(id, qint64(3));
    QCOMPARE(s.count(), qint64(3));

    bool threw = false;
    try {
        s.db.transaction([](DatabaseHelper& tx) {
            tx.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("d")}});
            tx.update(QStringLiteral("t"), {{QStringLiteral("n"), 0}});
            // Any exception from the action rolls back both the insert and the update, and the
            // same exception reaches the caller.
            throw std::runtime_error("action failed");
        });
    } catch (const std::runtime_error& e) {
        threw = QByteArray(e.what()) == "action failed";
    }
    QVERIFY(threw);
    // After the rollback the helper is out of its transaction, so later calls are not caught
    // inside it.
    QVERIFY(!s.db.inTransaction());
    QCOMPARE(s.count(), qint64(3));
    QCOMPARE(scalar(s.db, QStringLiteral("SELECT COUNT(*) FROM t WHERE n = 0")).toLongLong(), qint64(0));

    // A failed statement inside the action rolls back what came before it.
    threw = false;
    try {
        s.db.transaction([](DatabaseHelper& tx) {
            tx.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("e")}});
            // The duplicate name a raises DbError, which also undoes the earlier insert of e,
            // leaving three rows.
            tx.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("a")}});
        });
    } catch (const DbError&) {
        threw = true;
    }
    QVERIFY(threw);
    QCOMPARE(s.count(), qint64(3));
}

void TestDatabaseHelper::nestedTransactionRollsBackInner()
{
    Scratch s;
    s.db.transaction([](DatabaseHelper& tx) {
        tx.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("outer")}});
        try {
            // The inner transaction's throw undoes only its own insert. The outer action catches
            // it and commits, so outer is the only row past id 2.
            tx.transaction([](DatabaseHelper& inner) {
                inner.insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("inner")}});
                throw std::runtime_error("inner failed");
            });
        } catch (const std::runtime_error&) {
        }
    });
    QCOMPARE(scalar(s.db, QStringLiteral("SELECT group_concat(name) FROM t WHERE id > 2")).toString(),
             QStringLiteral("outer"));
}

void TestDatabaseHelper::tableLockedByOpenStatementDoesNotLinger()
{
    Scratch s;
    // Every read is finalized before it returns, so a DROP right after it succeeds.
    QCOMPARE(s.db.query(QStringLiteral("t")).size(), 2);
    // The DROP would be refused as locked if the query's statement were still open.
    s.db.execute(QStringLiteral("DROP TABLE t"));
    QCOMPARE(scalar(s.db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 't'")).toLongLong(),
             qint64(0));
}

// QTEST_APPLESS_MAIN creates no application object, and the moc include supplies the meta-object
// for the slots declared above.
QTEST_APPLESS_MAIN(TestDatabaseHelper)
#include "tst_database_helper.moc"
