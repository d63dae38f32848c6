/*
 * Checks how DatabaseHelper opens a file. It must create a missing folder and file with the full
 * schema and seeded rows, and leave a current-version file untouched. It must refuse a newer
 * version, a non-database or a read-only file without changing its bytes. Most slots open through
 * DbFixture, while the refusal cases build their own helper on the fixture's path and clock and
 * call open through openError. fileDigest taken before and after proves files are unchanged, and
 * execScript and rawScalar work on the file outside the helper.
 */
#include "core/database/database_helper.h"
#include "support/fixture.h"
#include "support/held_lock.h"
#include "support/immutable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace tessivo;
using namespace tessivo::test;

// Each slot builds its own DbFixture and so works on its own file.
class TestDatabaseOpen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newFileInMissingFolder();
    void defaultRows_data();
    void defaultRows();
    void currentVersionOpensUntouched();
    void refusedFilesStayUntouched_data();
    void refusedFilesStayUntouched();
    void failedCreateRollsBackAndRetries();
    void readOnlyFileIsRefused();
    void lockHeldForAMomentIsWaitedFor();
    void tableRulesOfTheSchema();
};

namespace {

// Returns DbError's text from open, or an empty string when open succeeded, so success and each
// refusal compare as plain strings.
QString openError(DatabaseHelper& db)
{
    try {
        db.open();
    } catch (const DbError& e) {
        return e.text();
    }
    return {};
}

}  // namespace

void TestDatabaseOpen::newFileInMissingFolder()
{
    DbFixture f;
    const QString path = f.paths().databaseFile();
    // The fixture's folder does not exist yet, so the first db() call must create the folder and
    // then the file.
    QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));

    DatabaseHelper& db = f.db();
    QVERIFY(QFileInfo::exists(path));
    // A new file is stamped with schema version 8; version 9 and above are refused further down.
    QCOMPARE(scalar(db, QStringLiteral("PRAGMA user_version")).toLongLong(), qint64(8));

    QStringList tables;
    // sqlite_sequence is left out because SQLite adds it for AUTOINCREMENT tables on its own.
    for (const Row& row : db.rawQuery(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid")))
        tables << row.value(QStringLiteral("name")).toString();
    QCOMPARE(tables, QStringList({"students", "student_admissions", "academic_years", "classes", "sections",
                                  "fees_categories", "fees_types", "fees_master", "fees_assignments",
                                  "fees_collections", "staff", "payroll", "expense_categories", "expenses",
                                  "school_info"}));
    // The schema consists of tables only, with no views or triggers.
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('view', 'trigger')"))
                 .toLongLong(),
             qint64(0));

    // The seeded academic year has id 1 and is active, and its timestamps are fixed, so the row
    // compares exactly.
    const Row year = db.query(QStringLiteral("academic_years")).first();
    QCOMPARE(year.value(QStringLiteral("id")).toLongLong(), qint64(1));
    QCOMPARE(year.value(QStringLiteral("year_name")).toString(), QStringLiteral("2024-25"));
    QCOMPARE(year.value(QStringLiteral("start_date")).toString(), QStringLiteral("2024-04-01"));
    QCOMPARE(year.value(QStringLiteral("end_date")).toString(), QStringLiteral("2025-03-31"));
    QCOMPARE(year.value(QStringLiteral("is_active")).toLongLong(), qint64(1));
    QCOMPARE(year.value(QStringLiteral("created_at")).toString(), QStringLiteral("2024-06-15T10:30:00.000"));
}

// Each row names a table and its seeded names in id order; an empty list means the table starts
// with no rows.
void TestDatabaseOpen::defaultRows_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("sections") << "sections" << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("classes") << "classes"
                             << QStringList{"Pre-KG",  "LKG",     "UKG",     "Class 1",  "Class 2",
                                            "Class 3", "Class 4", "Class 5", "Class 6",  "Class 7",
                                            "Class 8", "Class 9", "Class 10", "Class 11", "Class 12"};
    QTest::newRow("fee categories")
        << "fees_categories"
        << QStringList{"January", "February", "March",    "April",          "May",         "June",
                       "July",    "August",   "September", "October",       "November",    "December",
                       "Quarterly Exam", "Half Yearly", "Annual Exam", "Miscellaneous"};
    QTest::newRow("fee types") << "fees_types"
                               << QStringList{"Tuition Fees",     "Admission Fees", "Annual Fees",
                                              "Examination Fees", "Development Fees", "Library Fees",
                                              "Sports Fees",      "Laboratory Fees", "Computer Fees",
                                              "Activity Fees",    "Miscellaneous Fees"};
    QTest::newRow("expense categories")
        << "expense_categories"
        << QStringList{"Salary", "Utilities", "Maintenance", "Supplies", "Transport", "Marketing", "Equipment",
                       "Others"};
    QTest::newRow("students") << "students" << QStringList{};
    QTest::newRow("school profile") << "school_info" << QStringList{};
}

void TestDatabaseOpen::defaultRows()
{
    QFETCH(QString, table);
    QFETCH(QStringList, names);
    DbFixture f;
    // Ordering by id lets position i be checked against id i+1, so the seeds must be numbered from
    // 1 without gaps.
    QueryOptions byId;
    byId.orderBy = QStringLiteral("id");
    const Rows rows = f.db().query(table, byId);
    QCOMPARE(rows.size(), names.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i).value(QStringLiteral("id")).toLongLong(), qint64(i + 1));
        QCOMPARE(rows.at(i).value(QStringLiteral("name")).toString(), names.at(i));
        QCOMPARE(rows.at(i).value(QStringLiteral("updated_at")).toString(),
                 QStringLiteral("2024-06-15T10:30:00.000"));
    }
}

void TestDatabaseOpen::currentVersionOpensUntouched()
{
    DbFixture f;
    // Emptying classes makes a change that a reseed on reopen would undo.
    f.db().execute(QStringLiteral("DELETE FROM classes"));
    // Closed first so that the digest reads the file as it was written.
    f.close();
    const QByteArray before = fileDigest(f.paths().databaseFile());
    DatabaseHelper& db = f.db();
    // Still zero classes, so opening a current-version file does not reseed it.
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM classes")).toLongLong(), qint64(0));
    f.close();
    // Opening and reading left every byte of the file as it was.
    QCOMPARE(fileDigest(f.paths().databaseFile()), before);
}

void TestDatabaseOpen::refusedFilesStayUntouched_data()
{
    // With no script, content is written raw; otherwise execScript builds the file. error is the
    // exact text open must throw.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("error");
    QTest::newRow("version 9") << QByteArray() << "CREATE TABLE keep (x); INSERT INTO keep VALUES (1); PRAGMA user_version = 9;"
                               << "This database was created by a newer version of the program (schema version 9) "
                                  "and has not been changed.";
    // A negative version is refused with the same wording as a newer one.
    QTest::newRow("version -1") << QByteArray() << "CREATE TABLE keep (x); PRAGMA user_version = -1;"
                                << "This database was created by a newer version of the program (schema version -1) "
                                   "and has not been changed.";
    // Bytes without a SQLite header make SQLite itself reject the file.
    QTest::newRow("not a database") << QByteArray(4096, 'x') << QString() << "file is not a database";
}

void TestDatabaseOpen::refusedFilesStayUntouched()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, script);
    QFETCH(QString, error);
    DbFixture f;
    const QString path = f.paths().databaseFile();
    if (script.isEmpty()) {
        // Writing the raw bytes needs the folder that the fixture has not created yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else {
        QVERIFY(execScript(path, script));
    }
    const QByteArray before = fileDigest(path);

    // A helper of its own on the same path, so that this slot calls open itself and can observe
    // the failure.
    DatabaseHelper db(path, &f.clock());
    QCOMPARE(openError(db), error);
    // A refused open leaves the helper closed.
    QVERIFY(!db.isOpen());
    QCOMPARE(fileDigest(path), before);
}

void TestDatabaseOpen::readOnlyFileIsRefused()
{
    DbFixture f;
    // Creates the file with the full schema, then closes it so it can be made immutable.
    f.db();
    f.close();
    const QString path = f.paths().databaseFile();
    const QByteArray before = fileDigest(path);
    ImmutableFile immutable(path);
    // Setting the flag may not be possible on this system; in that case the slot is skipped with
    // the reason given.
    if (!immutable.isSet())
        QSKIP(qPrintable(immutable.reason()));

    // SQLite would open it for reading without a word, and every save would fail later.
    DatabaseHelper db(path, &f.clock());
    // The refusal happens at open and leaves the file's bytes as they were.
    QCOMPARE(openError(db), QStringLiteral("The file is read-only."));
    QVERIFY(!db.isOpen());
    QCOMPARE(fileDigest(path), before);
}

void TestDatabaseOpen::lockHeldForAMomentIsWaitedFor()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    // Holds a lock on the database file for about 200 ms; wasHeld confirms it was actually taken.
    const BriefLock lock(f.paths().databaseFile(), std::chrono::milliseconds(200));
    QVERIFY(lock.wasHeld());
    // Without a busy timeout this read would fail at once with "database is locked".
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM classes")).toLongLong(), qint64(15));
    // A write also waits for the lock to pass instead of failing.
    db.insert(QStringLiteral("sections"), {{QStringLiteral("name"), QStringLiteral("F")},
                                           {QStringLiteral("created_at"), QStringLiteral("2024-06-15T10:30:00.000")},
                                           {QStringLiteral("updated_at"), QStringLiteral("2024-06-15T10:30:00.000")}});
}

void TestDatabaseOpen::failedCreateRollsBackAndRetries()
{
    DbFixture f;
    const QString path = f.paths().databaseFile();
    // A version-0 file that already holds one of the schema's tables.
    QVERIFY(execScript(path, QStringLiteral("CREATE TABLE classes (id INTEGER PRIMARY KEY, name TEXT);"
                                            "INSERT INTO classes (name) VALUES ('kept');")));

    DatabaseHelper db(path, &f.clock());
    // The helper logs a warning when open fails. ignoreMessage expects that warning and keeps it
    // out of the test output.
    QTest::ignoreMessage(QtWarningMsg, "error table classes already exists during open, closing...");
    // Creating the schema clashes with the existing classes table, and the whole create is undone.
    QCOMPARE(openError(db), QStringLiteral("table classes already exists"));
    QVERIFY(!db.isOpen());

    // Nothing of the failed create remains: the one table, its row, version 0.
    QCOMPARE(rawScalar(path, QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toLongLong(), qint64(1));
    QCOMPARE(rawScalar(path, QStringLiteral("SELECT name FROM classes")).toString(), QStringLiteral("kept"));
    QCOMPARE(rawScalar(path, QStringLiteral("PRAGMA user_version")).toLongLong(), qint64(0));

    // Removes the clash from outside the helper so that the retried open can create everything.
    QVERIFY(execScript(path, QStringLiteral("DROP TABLE classes;")));
    // The failed open left the helper closed: the next call runs the whole sequence again.
    QCOMPARE(openError(db), QString());
    // The retried open seeded all 15 classes.
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM classes")).toLongLong(), qint64(15));
}

void TestDatabaseOpen::tableRulesOfTheSchema()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    // Returns DbError's text, or an empty string on success, so accepted and refused inserts
    // compare alike.
    auto insertClass = [&](const QString& name) {
        try {
            db.insert(QStringLiteral("classes"), {{QStringLiteral("name"), name},
                                                  {QStringLiteral("created_at"), QStringLiteral("x")},
                                                  {QStringLiteral("updated_at"), QStringLiteral("x")}});
        } catch (const DbError& e) {
            return e.text();
        }
        return QString();
    };
    // Class 1 is already seeded, so the UNIQUE name rule refuses a second one.
    QCOMPARE(insertClass(QStringLiteral("Class 1")), QStringLiteral("UNIQUE constraint failed: classes.name"));
    // The table compares names exactly; letter case is the stores' business.
    QCOMPARE(insertClass(QStringLiteral("class 1")), QString());

    // Inserts the same values on every call, so the second call throws DbError as a repeat.
    auto insertPayroll = [&]() {
        db.insert(QStringLiteral("payroll"), {{QStringLiteral("staff_id"), 1},
                                              {QStringLiteral("month"), 6},
                                              {QStringLiteral("year"), 2024},
                                              {QStringLiteral("basic_salary"), 100.0},
                                              {QStringLiteral("net_salary"), 100.0},
                                              {QStringLiteral("created_at"), QStringLiteral("x")},
                                              {QStringLiteral("updated_at"), QStringLiteral("x")}});
    };
    insertPayroll();
    QVERIFY_THROWS_EXCEPTION(DbError, insertPayroll());
    // status was not supplied, so the column's default filled it.
    QCOMPARE(scalar(db, QStringLiteral("SELECT status FROM payroll")).toString(), QStringLiteral("pending"));
    // Foreign keys are declared, not enforced.
    QCOMPARE(scalar(db, QStringLiteral("PRAGMA foreign_keys")).toLongLong(), qint64(0));
}

// QTEST_APPLESS_MAIN creates no application object, and the moc include supplies the meta-object
// for this class's slots.
QTEST_APPLESS_MAIN(TestDatabaseOpen)
#include "tst_database_open.moc"
