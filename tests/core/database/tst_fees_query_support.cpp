#include "core/database/database_helper.h"
#include "core/utils/receipt_number.h"
#include "support/fixture.h"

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

QStringList indexNames(DatabaseHelper& db)
{
    QStringList names;
    for (const Row& row : db.rawQuery(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'fees_query_%' ORDER BY name")))
        names << row.value(QStringLiteral("name")).toString();
    return names;
}

QString plan(DatabaseHelper& db, const QString& sql, const QVariantList& args)
{
    QStringList steps;
    for (const Row& row : db.rawQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, args))
        steps << row.value(QStringLiteral("detail")).toString();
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
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("index");
    const QString key = QString::fromLatin1(receipt_number::kNumberOrderKeySql);
    QTest::newRow("highest receipt number")
        << QStringLiteral("SELECT receipt_no FROM fees_collections ORDER BY length(%1) DESC, %1 DESC LIMIT 1").arg(key)
        << QVariantList() << "fees_query_collections_receipt_number";
    QTest::newRow("a month's payments")
        << "SELECT * FROM fees_collections WHERE payment_date >= ? AND payment_date < ?"
        << QVariantList{"2024-06-01", "2024-07-01"} << "fees_query_collections_payment_date";
    QTest::newRow("a student's payments of a year")
        << "SELECT * FROM fees_collections WHERE student_id = ? AND academic_year_id = ?" << QVariantList{1, 1}
        << "fees_query_collections_student_year";
    QTest::newRow("a year's payments newest first")
        << "SELECT * FROM fees_collections WHERE academic_year_id = ?"
           " ORDER BY payment_date DESC, created_at DESC, id DESC"
        << QVariantList{1} << "fees_query_collections_year_list";
    QTest::newRow("a day's payments of a year")
        << "SELECT * FROM fees_collections WHERE payment_date >= ? AND payment_date < ? AND academic_year_id = ?"
           " ORDER BY payment_date DESC, created_at DESC, id DESC"
        << QVariantList{"2024-06-15", "2024-06-16", 1} << "fees_query_collections_year_list";
    QTest::newRow("the order of a year's history from the index alone")
        << "SELECT fc.id, fc.student_id, fc.fees_master_id FROM fees_collections AS fc WHERE fc.academic_year_id = ?"
           " ORDER BY fc.payment_date DESC, fc.created_at DESC, fc.id DESC"
        << QVariantList{1} << "COVERING INDEX fees_query_collections_year_list";
    QTest::newRow("a year's sums per student, master and category from the index alone")
        << "SELECT fc.student_id, fc.fees_master_id, fc.receipt_no, fc.paid_amount, fc.discount_amount,"
           " fc.fine_amount FROM fees_master AS fm CROSS JOIN fees_collections AS fc"
           " ON fc.fees_master_id = fm.id AND fc.academic_year_id = fm.academic_year_id"
           " WHERE fm.academic_year_id = ? AND fc.academic_year_id = ?"
        << QVariantList{1, 1} << "COVERING INDEX fees_query_collections_master_sums";
    QTest::newRow("a class's payments of a year")
        << "SELECT * FROM fees_collections WHERE (student_id, academic_year_id) IN"
           " (SELECT student_id, ? FROM student_admissions WHERE is_active = 1 AND class_id = ?)"
        << QVariantList{1, 3} << "fees_query_collections_student_year";
}

void TestFeesQuerySupport::queriesUseTheirIndexes()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, args);
    QFETCH(QString, index);
    DbFixture f;
    const QString steps = plan(f.db(), sql, args);
    QVERIFY2(steps.contains(index) && !steps.contains(QLatin1String("TEMP B-TREE")), qPrintable(steps));
}

void TestFeesQuerySupport::cursorReadsEveryKind()
{
    DbFixture f;
    QList<RowCursor::Kind> kinds;
    QVariantList values;
    QString text;
    f.db().forEachRow(QStringLiteral("SELECT 7, 2.5, ?, X'01', NULL"), {QStringLiteral("₹ paid")},
                      [&](const RowCursor& row) {
                          for (int c = 0; c < 5; ++c) {
                              kinds << row.kind(c);
                              values << row.value(c);
                          }
                          text = row.text(2);
                      });
    QCOMPARE(kinds, (QList<RowCursor::Kind>{RowCursor::Kind::Integer, RowCursor::Kind::Real, RowCursor::Kind::Text,
                                           RowCursor::Kind::Blob, RowCursor::Kind::Null}));
    QCOMPARE(values.at(0), QVariant(qint64(7)));
    QCOMPARE(values.at(1), QVariant(2.5));
    QCOMPARE(text, QStringLiteral("₹ paid"));
    QCOMPARE(values.at(3), QVariant(QByteArray("\x01")));
    QVERIFY(!values.at(4).isValid());
}

void TestFeesQuerySupport::failedVisitEndsTheStatement()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    int visited = 0;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, db.forEachRow(QStringLiteral("SELECT id FROM classes"), {},
                                                               [&](const RowCursor&) {
                                                                   ++visited;
                                                                   throw std::runtime_error("stop");
                                                               }));
    QCOMPARE(visited, 1);
    // No statement is left open on the table: it can be dropped at once.
    db.execute(QStringLiteral("DROP TABLE fees_assignments"));
    QVERIFY_THROWS_EXCEPTION(DbError, db.forEachRow(QStringLiteral("SELECT * FROM no_such_table"), {},
                                                    [](const RowCursor&) {}));
}

QTEST_APPLESS_MAIN(TestFeesQuerySupport)
#include "tst_fees_query_support.moc"
