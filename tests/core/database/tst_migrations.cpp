/*
 * Checks that opening an older school database file upgrades it in place to schema version 8. Each
 * test builds an OldFile from an SQL fixture, sometimes with extra SQL appended, and opens it
 * through DatabaseHelper, which runs the upgrade. It then compares the upgraded "main" file with
 * the untouched copy attached as "old" on the same connection. The properties checked are the
 * schema shape, that every row is kept, legacy category ids rewritten as ordered amounts, appended
 * default fee names, id counters, renamed duplicate masters and the version 7 step. A failing
 * upgrade must leave the file byte for byte as it was. The data-driven slots share their fixture
 * rows through addFixtureRows.
 */
#include "core/database/database_helper.h"
#include "core/database/schema.h"
#include "core/utils/category_amounts.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// QTest runs each slot after the "_data" slot of the same name, once per row that slot adds.
class TestMigrations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void upgradedFileHasCurrentSchema_data();
    void upgradedFileHasCurrentSchema();
    void everyRowKept_data();
    void everyRowKept();
    void legacyCategoryIdsBecomeOrderedAmounts_data();
    void legacyCategoryIdsBecomeOrderedAmounts();
    void missingDefaultFeeNamesAdded_data();
    void missingDefaultFeeNamesAdded();
    void feesMasterIdCounterKept_data();
    void feesMasterIdCounterKept();
    void sameNamedMastersRenamed();
    void versionSevenGainsOnlyExpenseColumns();
    void failedUpgradeLeavesFileUntouched_data();
    void failedUpgradeLeavesFileUntouched();
};

namespace {

// What the fixed clock reads, in the stored form.
const QString kNow = QStringLiteral("2024-06-15T10:30:00.000");

// An older file built from one of the SQL fixtures, beside an untouched copy of it that the
// upgraded file is compared with (attached as "old").
class OldFile {
public:
    // Both files are built from the same text, the fixture followed by extraSql, so the extra SQL
    // can alter or damage the data before any upgrade runs. An empty fixture text counts as not
    // found. If the first script fails, the copy is not built and m_error keeps the first failure.
    // m_ready becomes true only when both scripts succeed.
    explicit OldFile(const QString& fixture, const QString& extraSql = {})
    {
        // The fixture directory comes from the TESSIVO_TEST_DATA_DIR macro set by the build.
        const QString sql = readTextFile(QDir(QStringLiteral(TESSIVO_TEST_DATA_DIR)).filePath(fixture));
        if (sql.isEmpty())
            m_error = QStringLiteral("fixture not found: ") + fixture;
        else if (execScript(path(), sql + extraSql, &m_error))
            m_ready = execScript(originalPath(), sql + extraSql, &m_error);
    }

    bool ready() const { return m_ready; }
    const QString& error() const { return m_error; }
    // This is the file the upgrade runs on. Both files live in the temporary directory and go away
    // with the object.
    QString path() const { return m_dir.filePath(QStringLiteral("school_management.db")); }
    QString originalPath() const { return m_dir.filePath(QStringLiteral("original.db")); }
    // The helper takes this clock, so rows the upgrade creates get the time that tests compare
    // with kNow.
    FixedClock& clock() { return m_clock; }

    // Opens, and so upgrades, the file, with the untouched copy attached.
    DatabaseHelper& open()
    {
        // Any earlier helper is replaced, and the new one reads its time from this object's clock.
        m_db = std::make_unique<DatabaseHelper>(path(), &m_clock);
        m_db->open();
        // The copy is attached only after open has run the upgrade, so the upgrade sees the single
        // file. Queries can then name "main." and "old." side by side.
        m_db->execute(QStringLiteral("ATTACH DATABASE ? AS old"), {originalPath()});
        return *m_db;
    }

private:
    QTemporaryDir m_dir;
    FixedClock m_clock;
    // This is declared after the directory and the clock, so it is destroyed before them and the
    // connection closes while both still exist.
    std::unique_ptr<DatabaseHelper> m_db;
    bool m_ready = false;
    QString m_error;
};

// Reads the first value of the result as an integer. A NULL result, such as MAX over an empty
// table, reads as 0.
qint64 count(DatabaseHelper& db, const QString& sql, const QVariantList& args = {})
{
    return scalar(db, sql, args).toLongLong();
}

// Double-quotes an identifier so that table and column names spliced into SQL are read as names,
// even where they match a keyword.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Collects one column of each row as text, keeping the row order.
QStringList strings(const Rows& rows, const QString& column)
{
    QStringList out;
    for (const Row& row : rows)
        out << row.value(column).toString();
    return out;
}

// Lists the user tables of the named schema ("main" or "old") sorted by name. SQLite's own sqlite_
// tables, such as sqlite_sequence, are left out. The schema name is spliced into the SQL because
// it cannot be bound as a parameter.
QStringList tables(DatabaseHelper& db, const QString& schemaName)
{
    return strings(db.rawQuery(QStringLiteral("SELECT name FROM ") + schemaName +
                               QStringLiteral(".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                              "ORDER BY name")),
                   QStringLiteral("name"));
}

QStringList columns(DatabaseHelper& db, const QString& schemaName, const QString& table)
{
    return strings(db.rawQuery(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"),
                               {table, schemaName}),
                   QStringLiteral("name"));
}

// Every table's columns with type, NOT NULL, default and key, its UNIQUE constraints and its
// declared foreign keys, one line each. Column order is left out: the upgrade appends the
// columns it adds.
QStringList schemaShape(DatabaseHelper& db)
{
    // Each line reads like "table.column TYPE notnull=1 default=none pk=0". The lines are sorted
    // before they are returned, so two files compare equal whenever the lines match, whatever the
    // order of their columns.
    QStringList lines;
    for (const QString& table : tables(db, QStringLiteral("main"))) {
        // There is no schema argument, so SQLite looks the name up in main first. On the fresh
        // fixture only main exists.
        for (const Row& c : db.rawQuery(QStringLiteral("SELECT name, type, \"notnull\" AS nn, dflt_value, pk "
                                                       "FROM pragma_table_info(?)"),
                                        {table})) {
            // A NULL default prints as "none", so a column without a default differs from one
            // whose default is an empty text.
            lines << QStringLiteral("%1.%2 %3 notnull=%4 default=%5 pk=%6")
                         .arg(table, c.value(QStringLiteral("name")).toString(),
                              c.value(QStringLiteral("type")).toString(), c.value(QStringLiteral("nn")).toString(),
                              c.value(QStringLiteral("dflt_value")).isValid()
                                  ? c.value(QStringLiteral("dflt_value")).toString()
                                  : QStringLiteral("none"),
                              c.value(QStringLiteral("pk")).toString());
        }
        // Only unique indexes are listed, including those SQLite creates for UNIQUE constraints.
        // The index's own name is left out, so indexes on the same columns match even when they
        // are named differently.
        for (const Row& index :
             db.rawQuery(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1"), {table})) {
            const QStringList indexed = strings(
                db.rawQuery(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                            {index.value(QStringLiteral("name"))}),
                QStringLiteral("name"));
            // The indexed columns keep their seqno order, so a UNIQUE on (a, b) and one on (b, a)
            // give different lines.
            lines << table + QStringLiteral(" unique (") + indexed.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        for (const Row& fk : db.rawQuery(QStringLiteral("SELECT \"from\" AS col, \"table\" AS target, \"to\" AS "
                                                        "target_col, on_delete FROM pragma_foreign_key_list(?)"),
                                         {table})) {
            lines << QStringLiteral("%1.%2 references %3 (%4) on delete %5")
                         .arg(table, fk.value(QStringLiteral("col")).toString(),
                              fk.value(QStringLiteral("target")).toString(),
                              fk.value(QStringLiteral("target_col")).toString(),
                              fk.value(QStringLiteral("on_delete")).toString());
        }
    }
    // Sorting makes the comparison ignore the order of tables and columns. QCOMPARE then reports
    // the first line that differs.
    lines.sort();
    return lines;
}

void addFixtureColumn()
{
    QTest::addColumn<QString>("fixture");
}

// These are the four fixtures every upgrade path starts from. feesMasterIdCounterKept builds its
// own rows and skips version 7.
void addFixtureRows()
{
    addFixtureColumn();
    QTest::newRow("version 1") << "version_1.sql";
    QTest::newRow("version 3") << "version_3.sql";
    QTest::newRow("version 4") << "version_4.sql";
    QTest::newRow("version 7") << "version_7.sql";
}

}  // namespace

void TestMigrations::upgradedFileHasCurrentSchema_data()
{
    addFixtureRows();
}

void TestMigrations::upgradedFileHasCurrentSchema()
{
    QFETCH(QString, fixture);
    OldFile file(fixture);
    QVERIFY2(file.ready(), qPrintable(file.error()));
    DatabaseHelper& db = file.open();

    // The reference shape is a database the fixture creates at the current schema.
    DbFixture fresh;
    QCOMPARE(count(db, QStringLiteral("PRAGMA user_version")), qint64(8));
    QCOMPARE(schemaShape(db), schemaShape(fresh.db()));
    // The bare sqlite_master names main, so this asks the upgraded file to hold no views and no
    // triggers.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('view', 'trigger')")),
             qint64(0));
}

void TestMigrations::everyRowKept_data()
{
    addFixtureRows();
}

void TestMigrations::everyRowKept()
{
    QFETCH(QString, fixture);
    OldFile file(fixture);
    QVERIFY2(file.ready(), qPrintable(file.error()));
    DatabaseHelper& db = file.open();

    // These are the tables of the untouched copy. A table that exists only in main was created by
    // the upgrade.
    const QStringList oldTables = tables(db, QStringLiteral("old"));
    for (const QString& table : tables(db, QStringLiteral("main"))) {
        // A table the upgrade creates must start without rows.
        if (!oldTables.contains(table)) {
            QVERIFY2(count(db, QStringLiteral("SELECT COUNT(*) FROM ") + quoted(table)) == 0, qPrintable(table));
            continue;
        }
        const QStringList oldColumns = columns(db, QStringLiteral("old"), table);
        const QStringList newColumns = columns(db, QStringLiteral("main"), table);
        // Only the columns kept from the old table are compared. Dropped columns are ignored and
        // added ones are checked further down.
        QStringList common;
        for (const QString& column : oldColumns) {
            if (newColumns.contains(column))
                common << quoted(column);
        }
        // Every stored row is still there with the same values in the columns it had.
        const QString select = QStringLiteral("SELECT ") + common.join(QStringLiteral(", ")) + QStringLiteral(" FROM ");
        // EXCEPT returns the old rows that have no identical row in main. NULLs count as equal, so
        // a zero means every old row survives with its values. EXCEPT collapses duplicate rows, so
        // the row counts are compared below as well.
        QVERIFY2(count(db, QStringLiteral("SELECT COUNT(*) FROM (") + select + QStringLiteral("old.") +
                               quoted(table) + QStringLiteral(" EXCEPT ") + select + QStringLiteral("main.") +
                               quoted(table) + QLatin1Char(')')) == 0,
                 qPrintable(table));
        // Only the default fee names may add rows; they are counted on their own below.
        if (table != QLatin1String("fees_categories") && table != QLatin1String("fees_types")) {
            // Equal counts together with the EXCEPT check mean no row was added, dropped or
            // duplicated.
            QVERIFY2(count(db, QStringLiteral("SELECT COUNT(*) FROM main.") + quoted(table)) ==
                         count(db, QStringLiteral("SELECT COUNT(*) FROM old.") + quoted(table)),
                     qPrintable(table));
        }
        // Columns the upgrade adds start empty (the fee master's name and amounts are checked below).
        if (table == QLatin1String("fees_master"))
            continue;
        // Every column added by the upgrade must be NULL in every row.
        for (const QString& column : newColumns) {
            if (oldColumns.contains(column))
                continue;
            QVERIFY2(count(db, QStringLiteral("SELECT COUNT(*) FROM main.") + quoted(table) +
                                   QStringLiteral(" WHERE ") + quoted(column) + QStringLiteral(" IS NOT NULL")) == 0,
                     qPrintable(table + QLatin1Char('.') + column));
        }
    }

    // Class assignments and payments still point at their masters.
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM fees_assignments")) > 0);
    // This join counts assignments whose master id has no row in fees_master, so the expected zero
    // means none dangle. The check just above makes sure the fixtures hold assignments, so this
    // zero is not empty of meaning.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM fees_assignments a "
                                      "LEFT JOIN fees_master m ON m.id = a.fees_master_id WHERE m.id IS NULL")),
             qint64(0));
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM fees_collections c "
                                      "LEFT JOIN fees_master m ON m.id = c.fees_master_id WHERE m.id IS NULL")),
             qint64(0));
}

void TestMigrations::legacyCategoryIdsBecomeOrderedAmounts_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    // When this is empty, the master's category_ids from the fixture are left as they are.
    QTest::addColumn<QString>("categoryIds");  // written over master 3's when given
    QTest::addColumn<QString>("amounts");
    QTest::addColumn<double>("total");

    // The expected object gives each listed id the master's single amount, once, in the order the
    // ids first appear. Here three ids at 1200 give a total of 3600. A whole-number amount is
    // written with ".0".
    QTest::newRow("array with blanks, integer amount")
        << qint64(3) << "Fees Master 3" << "" << R"({"1":1200.0,"2":1200.0,"5":1200.0})" << 3600.0;
    QTest::newRow("list without brackets") << qint64(1) << "Fees Master 1" << "" << R"({"1":500.0,"2":500.0})"
                                           << 1000.0;
    // Id 2 is listed before 1 and repeated. It is kept once, in first place, and the total is 2 ×
    // 750.5 = 1501.0.
    QTest::newRow("repeated id keeps its first place")
        << qint64(2) << "Fees Master 2" << "" << R"({"2":750.5,"1":750.5})" << 1501.0;
    // No ids, no amount and an empty array all become "{}" with a total of 0.
    QTest::newRow("no category ids") << qint64(4) << "Fees Master 4" << "" << "{}" << 0.0;
    QTest::newRow("no amount") << qint64(5) << "Fees Master 5" << "" << "{}" << 0.0;
    QTest::newRow("empty array") << qint64(7) << "Fees Master 7" << "" << "{}" << 0.0;
    // Lists written as JSON texts of strings or whole reals name the ids themselves.
    QTest::newRow("quoted numbers") << qint64(3) << "Fees Master 3" << R"(["1","2"])" << R"({"1":1200.0,"2":1200.0})"
                                    << 2400.0;
    QTest::newRow("whole-number reals") << qint64(3) << "Fees Master 3" << "[1.0, 2.0]"
                                        << R"({"1":1200.0,"2":1200.0})" << 2400.0;
    // The values 2, "2" and 2.00 are one id, kept at its first place, and "1" follows. That gives
    // {"2":…,"1":…} at 2 × 1200 = 2400.
    QTest::newRow("one id in both forms") << qint64(3) << "Fees Master 3" << R"([2, "2", 2.00, "1"])"
                                          << R"({"2":1200.0,"1":1200.0})" << 2400.0;
}

void TestMigrations::legacyCategoryIdsBecomeOrderedAmounts()
{
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(QString, categoryIds);
    QFETCH(QString, amounts);
    QFETCH(double, total);

    QString extra;
    if (!categoryIds.isEmpty()) {
        QString literal = categoryIds;
        // Single quotes are doubled so that the text is a valid SQL string literal.
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        // The update runs in both files, after the fixture, so the copy holds the same legacy
        // value the upgrade reads.
        extra = QStringLiteral("UPDATE fees_master SET category_ids = '%1' WHERE id = 3;").arg(literal);
    }
    OldFile file(QStringLiteral("version_1.sql"), extra);
    QVERIFY2(file.ready(), qPrintable(file.error()));
    DatabaseHelper& db = file.open();

    // The upgrade is expected to fill the new name column as "Fees Master <id>".
    const Rows rows = db.rawQuery(QStringLiteral("SELECT name, category_amounts FROM fees_master WHERE id = ?"), {id});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("name")).toString(), name);
    const QString stored = rows.first().value(QStringLiteral("category_amounts")).toString();
    // The text is compared exactly, so both the key order and the "1200.0" number form count.
    QCOMPARE(stored, amounts);

    // Reading the text back with the program's own reader shows that the stored amounts parse and
    // add up to the expected total.
    double sum = 0.0;
    for (const auto& entry : category_amounts::read(stored))
        sum += entry.second;
    QCOMPARE(sum, total);
}

void TestMigrations::missingDefaultFeeNamesAdded_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("added");

    // Version 1 holds "june", which is not the default "June".
    QTest::newRow("version 1 categories") << "version_1.sql" << "fees_categories" << 12;
    QTest::newRow("version 1 types") << "version_1.sql" << "fees_types" << 9;
    QTest::newRow("version 3 categories") << "version_3.sql" << "fees_categories" << 4;
    QTest::newRow("version 3 types") << "version_3.sql" << "fees_types" << 9;
    QTest::newRow("version 4 categories") << "version_4.sql" << "fees_categories" << 13;
    QTest::newRow("version 4 types") << "version_4.sql" << "fees_types" << 1;
    // Version 7 files are expected to gain no default names, even if some are absent.
    QTest::newRow("version 7 categories untouched") << "version_7.sql" << "fees_categories" << 0;
    QTest::newRow("version 7 types untouched") << "version_7.sql" << "fees_types" << 0;
}

void TestMigrations::missingDefaultFeeNamesAdded()
{
    QFETCH(QString, fixture);
    QFETCH(QString, table);
    QFETCH(int, added);

    OldFile file(fixture);
    QVERIFY2(file.ready(), qPrintable(file.error()));
    DatabaseHelper& db = file.open();

    // The default names are chosen to match the table under test.
    const QStringList defaults = table == QLatin1String("fees_categories") ? schema::defaultFeeCategoryNames()
                                                                           : schema::defaultFeeTypeNames();
    const QStringList before =
        strings(db.rawQuery(QStringLiteral("SELECT name FROM old.") + table), QStringLiteral("name"));
    // The match is exact and case-sensitive, so "june" does not stand in for "June".
    QStringList missing;
    for (const QString& name : defaults) {
        if (!before.contains(name))
            missing << name;
    }
    // An added count of zero expects no new rows at all. This holds the version 7 tables
    // untouched, whatever defaults they lack.
    const QStringList expected = added > 0 ? missing : QStringList();
    // For the other rows, this checks that the table's count agrees with the names actually absent
    // from the fixture.
    QCOMPARE(expected.size(), added);

    // The stored rows keep their ids (checked with every row above); the new ones follow, in default order.
    const Rows newRows =
        db.rawQuery(QStringLiteral("SELECT name, created_at, updated_at FROM main.") + table +
                        QStringLiteral(" WHERE id > (SELECT MAX(id) FROM old.") + table + QStringLiteral(") ORDER BY id"));
    QCOMPARE(strings(newRows, QStringLiteral("name")), expected);
    for (const Row& row : newRows) {
        // New rows take both stamps from the fixed clock.
        QCOMPARE(row.value(QStringLiteral("created_at")).toString(), kNow);
        QCOMPARE(row.value(QStringLiteral("updated_at")).toString(), kNow);
    }
    // The final count is the old rows plus exactly the added names.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM main.") + table),
             qint64(before.size() + expected.size()));
    // Each default name ends up exactly once, so none is skipped and none is doubled.
    if (added > 0) {
        for (const QString& name : defaults) {
            QVERIFY2(count(db, QStringLiteral("SELECT COUNT(*) FROM main.") + table + QStringLiteral(" WHERE name = ?"),
                           {name}) == 1,
                     qPrintable(name));
        }
    }
}

void TestMigrations::feesMasterIdCounterKept_data()
{
    addFixtureColumn();
    QTest::addColumn<qint64>("counter");
    // Each counter is the fixture's AUTOINCREMENT value for fees_master. It lies above the highest
    // remaining id because masters were deleted.
    QTest::newRow("version 1") << "version_1.sql" << qint64(9);
    QTest::newRow("version 3") << "version_3.sql" << qint64(7);
    QTest::newRow("version 4") << "version_4.sql" << qint64(7);
}

void TestMigrations::feesMasterIdCounterKept()
{
    QFETCH(QString, fixture);
    QFETCH(qint64, counter);

    OldFile file(fixture);
    QVERIFY2(file.ready(), qPrintable(file.error()));
    DatabaseHelper& db = file.open();
    // This precondition makes counter + 1 differ from MAX(id) + 1, so the check below can tell
    // them apart.
    QVERIFY(count(db, QStringLiteral("SELECT MAX(id) FROM fees_master")) < counter);

    // A new master must not take a deleted master's id, or that master's old assignments
    // would attach to it.
    const qint64 id = db.insert(QStringLiteral("fees_master"),
                                {{QStringLiteral("name"), QStringLiteral("New master")},
                                 {QStringLiteral("fees_type_id"), 1},
                                 {QStringLiteral("category_amounts"), QStringLiteral("{}")},
                                 {QStringLiteral("academic_year_id"), 1},
                                 {QStringLiteral("created_at"), kNow},
                                 {QStringLiteral("updated_at"), kNow}});
    // For version 1 the counter of 9 means the new master gets id 10, whatever the highest id
    // left.
    QCOMPARE(id, counter + 1);
}

void TestMigrations::sameNamedMastersRenamed()
{
    // One timestamp literal fills both created_at and updated_at through %1.
    const QString at = QStringLiteral("'2024-03-19T08:00:00.000'");
    // The values are positional, in the version 3 column order (id, name, fees_type_id,
    // category_amounts, academic_year_id, created_at, updated_at). Master 10 has an assignment,
    // and both 10 and 12 repeat master 2's name.
    OldFile file(QStringLiteral("version_3.sql"),
                 QStringLiteral("INSERT INTO fees_master VALUES"
                                " (10, 'Bus Fees 2024-25', 2, '{\"2\":900.0}', 1, %1, %1),"
                                " (11, 'Bus Fees 2024-25 (10)', 2, '{}', 1, %1, %1),"
                                " (12, 'Bus Fees 2024-25', 3, '{}', 1, %1, %1);"
                                "INSERT INTO fees_assignments VALUES (5, 10, 3, %1, %1);")
                     .arg(at));
    QVERIFY2(file.ready(), qPrintable(file.error()));

    // Both warnings must be emitted during open, or the test fails. Master 2, the lowest id, keeps
    // the name. Master 10 would become "<name> (10)", but master 11 already holds that name, so a
    // second " (10)" is added. Master 12 simply gets " (12)".
    QTest::ignoreMessage(QtWarningMsg, "Fee master 10 renamed from \"Bus Fees 2024-25\" to "
                                       "\"Bus Fees 2024-25 (10) (10)\": fee master names must be unique");
    QTest::ignoreMessage(QtWarningMsg, "Fee master 12 renamed from \"Bus Fees 2024-25\" to "
                                       "\"Bus Fees 2024-25 (12)\": fee master names must be unique");
    DatabaseHelper& db = file.open();
    QCOMPARE(count(db, QStringLiteral("PRAGMA user_version")), qint64(8));

    const Rows masters =
        db.rawQuery(QStringLiteral("SELECT id, name, category_amounts FROM fees_master WHERE id IN (2, 10, 11, 12) "
                                   "ORDER BY id"));
    QCOMPARE(strings(masters, QStringLiteral("name")),
             QStringList({"Bus Fees 2024-25", "Bus Fees 2024-25 (10) (10)", "Bus Fees 2024-25 (10)",
                          "Bus Fees 2024-25 (12)"}));
    // A rename keeps the master's other values, here its amounts.
    QCOMPARE(masters.at(1).value(QStringLiteral("category_amounts")).toString(), QStringLiteral("{\"2\":900.0}"));
    // The assignment still points at id 10, so duplicates are renamed in place rather than merged
    // or given new ids.
    QCOMPARE(count(db, QStringLiteral("SELECT fees_master_id FROM fees_assignments WHERE id = 5")), qint64(10));
}

void TestMigrations::versionSevenGainsOnlyExpenseColumns()
{
    OldFile file(QStringLiteral("version_7.sql"));
    QVERIFY2(file.ready(), qPrintable(file.error()));
    DatabaseHelper& db = file.open();
    QCOMPARE(count(db, QStringLiteral("PRAGMA user_version")), qint64(8));

    // This selects every schema object except the expenses table, with the SQL text it was created
    // from.
    const QString others = QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master WHERE name <> 'expenses'");
    // A zero means every such object in the old file exists in main with the same type, name and
    // SQL.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM (") + others.arg(QStringLiteral("old")) +
                           QStringLiteral(" EXCEPT ") + others.arg(QStringLiteral("main")) + QLatin1Char(')')),
             qint64(0));
    // Less the query indexes that every open adds (fees_query_support.h).
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE name NOT LIKE 'fees_query_%'")),
             count(db, QStringLiteral("SELECT COUNT(*) FROM old.sqlite_master")));
    // The two columns are appended after the old ones, in this order.
    QCOMPARE(columns(db, QStringLiteral("main"), QStringLiteral("expenses")),
             columns(db, QStringLiteral("old"), QStringLiteral("expenses")) + QStringList({"remarks", "edit_log"}));
    // No table gained rows: every AUTOINCREMENT counter stands where it stood.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT name, seq FROM main.sqlite_sequence "
                                      "EXCEPT SELECT name, seq FROM old.sqlite_sequence)")),
             qint64(0));
}

void TestMigrations::failedUpgradeLeavesFileUntouched_data()
{
    addFixtureColumn();
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("error");

    // The blob literal stores a value that is not text in category_ids.
    QTest::newRow("category ids that are not text")
        << "version_1.sql" << "UPDATE fees_master SET category_ids = X'5B315D' WHERE id = 2;"
        << "fee master 2: category_ids is not text";
    QTest::newRow("amount that is not a number")
        << "version_1.sql" << "UPDATE fees_master SET amount = 'twelve hundred' WHERE id = 3;"
        << "fee master 3: amount is not a number";
    // The upgrade never writes amounts the program could not read back: a master's dues would be lost.
    QTest::newRow("category ids apart by semicolons")
        << "version_1.sql" << "UPDATE fees_master SET category_ids = '1;2' WHERE id = 3;"
        << "fee master 3: category amounts: member name \"1;2\" is not a category id";
    QTest::newRow("a piece that is no id")
        << "version_1.sql" << "UPDATE fees_master SET category_ids = '[2,\"x\"]' WHERE id = 3;"
        << "fee master 3: category amounts: member name \"\"x\"\" is not a category id";
    QTest::newRow("an id with a fraction")
        << "version_1.sql" << "UPDATE fees_master SET category_ids = '[1.5]' WHERE id = 3;"
        << "fee master 3: category amounts: member name \"1.5\" is not a category id";
    // SQLite reads 1e999 as an infinite REAL.
    QTest::newRow("an infinite amount") << "version_1.sql" << "UPDATE fees_master SET amount = 1e999 WHERE id = 3;"
                                        << "fee master 3: amount is not a finite number";
    // Twenty digits are more than SQLite's integers hold: it keeps them as a REAL.
    QTest::newRow("an amount too large to be held as money")
        << "version_1.sql" << "UPDATE fees_master SET amount = 12345678901234567890 WHERE id = 3;"
        << "fee master 3: amount 1.2345678901234567e+19 is too large to be held as money";
    // The largest 64-bit integer is reported after conversion to double.
    QTest::newRow("an amount too large, as an integer")
        << "version_1.sql" << "UPDATE fees_master SET amount = 9223372036854775807 WHERE id = 3;"
        << "fee master 3: amount 9.2233720368547758e+18 is too large to be held as money";
    // The upgrade fails at its first step here, before anything is rebuilt.
    QTest::newRow("no fee master table") << "version_1.sql" << "DROP TABLE fees_master;"
                                         << "no such table: fees_master";
    // In this row the failure comes after fees_master has been rebuilt, so the earlier steps must
    // be undone as well.
    QTest::newRow("failure after the fee master rebuilds")
        << "version_3.sql" << "DROP TABLE staff;" << "no such table: staff";
}

void TestMigrations::failedUpgradeLeavesFileUntouched()
{
    QFETCH(QString, fixture);
    QFETCH(QString, damage);
    QFETCH(QString, error);

    OldFile file(fixture, damage);
    QVERIFY2(file.ready(), qPrintable(file.error()));
    // The digest of the damaged file is taken before any open. A non-empty digest shows that the
    // file could be read.
    const QByteArray before = fileDigest(file.path());
    QVERIFY(!before.isEmpty());

    // The helper's warning on a failed open must be seen, and it is kept out of the test output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^error .* during open, closing\\.\\.\\.$")));
    DatabaseHelper db(file.path(), &file.clock());
    QString message;
    // open is expected to throw. If it does not, message stays empty and the check below fails,
    // because every error row is non-empty.
    try {
        db.open();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    QVERIFY2(message.contains(error), qPrintable(message));
    QVERIFY(!db.isOpen());
    // An unchanged digest means the failed upgrade wrote nothing lasting to the file.
    QCOMPARE(fileDigest(file.path()), before);
    // No rollback journal is left beside the file for SQLite to replay on the next open.
    QVERIFY(!QFile::exists(file.path() + QStringLiteral("-journal")));
}

// The tests need no application object, so none is created.
QTEST_APPLESS_MAIN(TestMigrations)
#include "tst_migrations.moc"
