/*
 * Checks three things about the fees queries. Opening the database leaves exactly the fees_query_
 * indexes, replaces older ones, and does not write to a file that already has them. Each store
 * read plans onto its expected index without reading a whole table or sorting. The row cursor
 * reads every SQLite kind and ends its statement when the visitor throws. StatementCounter records
 * the SQL that a store call runs, and plan() prepares each recorded text again under EXPLAIN QUERY
 * PLAN so its steps can be matched. Each f.db() after f.close() opens the file again, and that
 * open is the step under test.
 */
#include "core/database/database_helper.h"
#include "core/utils/date_range.h"
#include "shared/providers/fees_provider.h"
#include "support/fixture.h"
#include "support/statement_counter.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QTest>

using namespace tessivo;
using namespace tessivo::test;

class TestFeesQuerySupport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openAddsIndexesOnce();
    void queriesUseTheirIndexes_data();
    void queriesUseTheirIndexes();
    void cursorReadsEveryKind();
    void failedVisitEndsTheStatement();
};

namespace {

// Sorted by name so the comparison with a fixed list does not depend on the order in which the
// indexes were created.
QStringList indexNames(DatabaseHelper& db)
{
    QStringList names;
    for (const Row& row : db.rawQuery(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'fees_query_%' ORDER BY name")))
        names << row.value(QStringLiteral("name")).toString();
    return names;
}

// The plan of a statement as it was run, its values left unbound (NULL): the plan does not
// depend on them.
QString plan(DatabaseHelper& db, const QString& sql)
{
    // The statement is prepared but never bound, so every parameter is NULL. The plan depends only
    // on the SQL text.
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = QByteArray("EXPLAIN QUERY PLAN ") + sql.toUtf8();
    // On a prepare error the message is returned in place of the plan, so the caller's
    // contains(index) check fails and prints the reason.
    if (sqlite3_prepare_v2(db.database(), text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db.database()));
    QStringList steps;
    while (sqlite3_step(statement) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)));
    sqlite3_finalize(statement);
    return steps.join(QLatin1Char('\n'));
}

}  // namespace

void TestFeesQuerySupport::openAddsIndexesOnce()
{
    DbFixture f;
    const QStringList expected{"fees_query_admissions_student", "fees_query_collections_master_sums",
                               "fees_query_collections_payment_date", "fees_query_collections_receipt_number",
                               "fees_query_collections_student_year", "fees_query_collections_year_list"};
    QCOMPARE(indexNames(f.db()), expected);
    QCOMPARE(scalar(f.db(), QStringLiteral("PRAGMA user_version")).toLongLong(), qint64(kSchemaVersion));
    // The year's index of an earlier release, without the student and master, gives way to the new one.
    f.db().execute(QStringLiteral("CREATE INDEX fees_query_collections_year_date"
                                  " ON fees_collections (academic_year_id, payment_date, created_at)"));
    // So does the master's index without the sums' columns.
    f.db().execute(QStringLiteral("CREATE INDEX fees_query_collections_master ON fees_collections (fees_master_id)"));
    f.close();
    QCOMPARE(indexNames(f.db()), expected);
    f.close();

    // A file that has them is opened without a write.
    const QByteArray before = fileDigest(f.paths().databaseFile());
    QCOMPARE(indexNames(f.db()), expected);
    f.close();
    QCOMPARE(fileDigest(f.paths().databaseFile()), before);
}

void TestFeesQuerySupport::queriesUseTheirIndexes_data()
{
    QTest::addColumn<QString>("operation");  // a store operation, as run below
    // Matched as a plain substring, so "JOIN student_admissions" picks out just the statement that
    // joins admissions among all those the operation runs.
    QTest::addColumn<QString>("reads");      // a text of the statements to plan among those it runs
    QTest::addColumn<QString>("index");
    // Only the class lines row sets sorts to true. For that row a temporary sort b-tree is
    // allowed, but the named index must still be used.
    QTest::addColumn<bool>("sorts");  // the statement may sort: its order is not in any index
    const QString payments = QStringLiteral("fees_collections");
    QTest::newRow("highest receipt number") << "receipt number" << payments << "fees_query_collections_receipt_number"
                                            << false;
    QTest::newRow("a month's lines") << "month lines" << payments << "fees_query_collections_payment_date" << false;
    QTest::newRow("the active admissions of a list")
        << "month lines" << "JOIN student_admissions" << "COVERING INDEX fees_query_admissions_student" << false;
    QTest::newRow("a month's summary") << "month summary" << payments << "fees_query_collections_payment_date" << false;
    QTest::newRow("the active admissions of a summary")
        << "month summary" << "FROM student_admissions" << "COVERING INDEX fees_query_admissions_student" << false;
    QTest::newRow("a student's payments of a year")
        << "student's dues" << payments << "fees_query_collections_student_year" << false;
    QTest::newRow("a year's sums per student, master and category from the index alone")
        << "year's dues" << payments << "COVERING INDEX fees_query_collections_master_sums" << false;
    QTest::newRow("a day's lines of a year") << "day lines of a year" << payments << "fees_query_collections_year_list"
                                             << false;
    QTest::newRow("the order of a year's history from the index alone")
        << "year history" << payments << "COVERING INDEX fees_query_collections_year_list" << false;
    QTest::newRow("a class's lines of a year")
        << "class lines of a year" << payments << "fees_query_collections_student_year" << true;
}

void TestFeesQuerySupport::queriesUseTheirIndexes()
{
    QFETCH(QString, operation);
    QFETCH(QString, reads);
    QFETCH(QString, index);
    QFETCH(bool, sorts);
    DbFixture f;
    FeesProvider store(f.db(), f.clock());
    store.loadFeesCategories();
    const StoredDateRange june = date_range::month(2024, 6);
    // Statements are checked against this connection's recorded list. The branch below decides
    // which store call fills it.
    StatementCounter counter(f.db().database());
    if (operation == QLatin1String("receipt number")) {
        QVERIFY(store.readNextReceiptNumber().isOk());
    } else if (operation == QLatin1String("month lines")) {
        QVERIFY(store.readCollectionLines({june}).isOk());
    } else if (operation == QLatin1String("month summary")) {
        QVERIFY(store.readMonthlyCollectionSummary(6, 2024).isOk());
    } else if (operation == QLatin1String("student's dues")) {
        QVERIFY(store.readStudentDues(1, 1).isOk());
    } else if (operation == QLatin1String("year's dues")) {
        QVERIFY(store.readDueReportEntries(1, {}, {}).isOk());
    } else if (operation == QLatin1String("day lines of a year")) {
        CollectionListQuery query{date_range::day(QDate(2024, 6, 15))};
        query.paymentYearId = 1;
        QVERIFY(store.readCollectionLines(query).isOk());
    } else if (operation == QLatin1String("year history")) {
        CollectionListQuery query;
        query.paymentYearId = 1;
        QVERIFY(store.readCollectionLinePages(query).isOk());
    } else if (operation == QLatin1String("class lines of a year")) {
        CollectionListQuery query{{}, std::nullopt, 2};
        query.paymentYearId = 1;
        QVERIFY(store.readCollectionLines(query).isOk());
    } else {
        QFAIL("unknown operation");
    }
    // If no recorded statement contains the reads text, the failure prints every statement that
    // ran, to show what to filter on.
    const QStringList statements = counter.statements().filter(reads);
    QVERIFY2(!statements.isEmpty(), qPrintable(counter.statements().join(QLatin1Char('\n'))));
    // A table of payments, students or admissions read whole is the fault this guards against.
    const QRegularExpression wholeTable(
        QStringLiteral("\\bSCAN (fc|fees_collections|s|students|sa|student_admissions)$"));
    for (const QString& statement : statements) {
        const QString steps = plan(f.db(), statement);
        QVERIFY2(steps.contains(index), qPrintable(statement + QLatin1Char('\n') + steps));
        // SQLite reports "USE TEMP B-TREE FOR ORDER BY" or "GROUP BY" when no index supplies the
        // order, so a row with sorts false must not show it.
        QVERIFY2(sorts || !steps.contains(QLatin1String("TEMP B-TREE")), qPrintable(statement + QLatin1Char('\n') + steps));
        for (const QString& step : steps.split(QLatin1Char('\n')))
            QVERIFY2(!wholeTable.match(step).hasMatch(), qPrintable(statement + QLatin1Char('\n') + steps));
    }
}

void TestFeesQuerySupport::cursorReadsEveryKind()
{
    DbFixture f;
    QList<RowCursor::Kind> kinds;
    QVariantList values;
    QString text;
    // The single bound parameter fills column 2. The rupee sign checks that non-ASCII text
    // survives the UTF-8 round trip.
    f.db().forEachRow(QStringLiteral("SELECT 7, 2.5, ?, X'01', NULL"), {QStringLiteral("₹ paid")},
                      [&](const RowCursor& row) {
                          for (int c = 0; c < 5; ++c) {
                              kinds << row.kind(c);
                              values << row.value(c);
                          }
                          // Read through text() as well as value(), so both ways of reading a text
                          // column are covered.
                          text = row.text(2);
                      });
    QCOMPARE(kinds, (QList<RowCursor::Kind>{RowCursor::Kind::Integer, RowCursor::Kind::Real, RowCursor::Kind::Text,
                                           RowCursor::Kind::Blob, RowCursor::Kind::Null}));
    QCOMPARE(values.at(0), QVariant(qint64(7)));
    QCOMPARE(values.at(1), QVariant(2.5));
    QCOMPARE(text, QStringLiteral("₹ paid"));
    QCOMPARE(values.at(3), QVariant(QByteArray("\x01")));
    // SQL NULL has to come back as an invalid QVariant, not as an empty string or a zero.
    QVERIFY(!values.at(4).isValid());
}

void TestFeesQuerySupport::failedVisitEndsTheStatement()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    int visited = 0;
    // The test expects the exception thrown by the visitor to leave forEachRow unchanged. visited
    // being 1 shows that no later row was visited. This requires the classes table to hold at
    // least one row.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, db.forEachRow(QStringLiteral("SELECT id FROM classes"), {},
                                                               [&](const RowCursor&) {
                                                                   ++visited;
                                                                   throw std::runtime_error("stop");
                                                               }));
    QCOMPARE(visited, 1);
    // No statement is left open on the table: it can be dropped at once.
    db.execute(QStringLiteral("DROP TABLE fees_assignments"));
    // A prepare failure, here an unknown table, comes out as a DbError before the visitor is ever
    // called.
    QVERIFY_THROWS_EXCEPTION(DbError, db.forEachRow(QStringLiteral("SELECT * FROM no_such_table"), {},
                                                    [](const RowCursor&) {}));
}

// None of these tests needs an event loop or an application object.
QTEST_APPLESS_MAIN(TestFeesQuerySupport)
#include "tst_fees_query_support.moc"
