/*
 * Tests SchoolInfoProvider against a fixture database holding a single-row school profile,
 * covering default, load, save and failure paths. Each test builds its own DbFixture, so every
 * store sees a fresh database and a clock the test can move. The helpers count rows, build a
 * profile with every optional field filled, and insert a row directly, bypassing the store. The
 * tests expect changed to fire once per load, failed or not, and once per successful save. They
 * also expect saves to update the stored row in place and failures to leave the in-memory profile
 * untouched. Each expected warning is declared with ignoreMessage, so a warning that goes missing
 * also fails the test.
 */
#include "shared/providers/school_info_provider.h"

#include "core/database/database_helper.h"
#include "core/utils/iso_time.h"
#include "support/fixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace tessivo;
using namespace tessivo::test;

class TestSchoolInfoProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void emptyTableGivesTheDefaultAndWritesNothing();
    void savesKeepOneRow();
    void freshStoreUpdatesTheStoredRow();
    void loadReadsTheFirstRow();
    void failedLoadKeepsTheProfileAndNotifies();
    void failedSaveChangesNothing();
};

namespace {

// Used to prove that a default load writes nothing, that repeated saves never add a second row and
// that a failed save leaves the table empty.
qint64 rowCount(DatabaseHelper& db)
{
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM school_info")).toLongLong();
}

// Every optional field gets a value, so a test can reset chosen ones and see exactly those written
// as NULL; both timestamps take the given moment.
SchoolInfo profile(const QString& name, const QDateTime& when)
{
    SchoolInfo info;
    info.schoolName = name;
    info.address = QStringLiteral("1 Temple Road");
    info.phoneNo = QStringLiteral("0441234567");
    info.email = QStringLiteral("office@school.in");
    info.logoPath = QStringLiteral("/home/office/logo.png");
    info.createdAt = when;
    info.updatedAt = when;
    return info;
}

// Goes through the helper rather than the store, so the row exists before any store is built; only
// the name and the two timestamps are given.
void seedRow(DatabaseHelper& db, const QString& name)
{
    const QString stamp = QStringLiteral("2024-01-01T09:00:00.000");
    db.insert(QStringLiteral("school_info"), {{QStringLiteral("school_name"), name},
                                              {QStringLiteral("created_at"), stamp},
                                              {QStringLiteral("updated_at"), stamp}});
}

}  // namespace

void TestSchoolInfoProvider::init()
{
    // Any warning not matched by an earlier QTest::ignoreMessage now fails the running test, so
    // each test must declare an expected log line before the call that writes it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestSchoolInfoProvider::emptyTableGivesTheDefaultAndWritesNothing()
{
    DbFixture f;
    SchoolInfoProvider store(f.db(), f.clock());
    // Before any load there is no profile at all, not even the default.
    QVERIFY(!store.schoolInfo());
    QSignalSpy spy(&store, &SchoolInfoProvider::changed);
    // A load on an empty table fills in a default profile in memory only; the row count checked at
    // the end stays 0.
    store.loadSchoolInfo();
    QCOMPARE(spy.count(), 1);
    QVERIFY(store.schoolInfo());
    const SchoolInfo& info = *store.schoolInfo();
    QVERIFY(!info.id);
    QCOMPARE(info.schoolName, QStringLiteral("My School"));
    // Address, phone and e-mail are present but empty, while logoPath is absent: the two states of
    // the optional are distinct and both are checked.
    QCOMPARE(info.address, std::optional<QString>(QString()));
    QCOMPARE(info.phoneNo, std::optional<QString>(QString()));
    QCOMPARE(info.email, std::optional<QString>(QString()));
    QVERIFY(!info.logoPath);
    // The default takes its creation time from the fixture clock, so the comparison is exact.
    QCOMPARE(info.createdAt, f.clock().now());
    QCOMPARE(rowCount(f.db()), 0);
}

void TestSchoolInfoProvider::savesKeepOneRow()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    SchoolInfoProvider store(db, f.clock());
    store.loadSchoolInfo();
    QSignalSpy spy(&store, &SchoolInfoProvider::changed);

    // The first save inserts because no row exists, and the store then holds the id the database
    // assigned, read back below.
    QVERIFY(store.saveSchoolInfo(profile(QStringLiteral("Green Valley"), f.clock().now())));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(rowCount(db), 1);
    const qint64 id = scalar(db, QStringLiteral("SELECT id FROM school_info")).toLongLong();
    QCOMPARE(store.schoolInfo()->id, std::optional<qint64>(id));

    // Moving the clock by 60000 ms, one minute, makes the second save's updated_at differ from the
    // first, so the final query proves the later stamp was written.
    f.clock().advanceMs(60000);
    SchoolInfo second = profile(QStringLiteral("Green Valley School"), f.clock().now());
    // Resetting these makes them absent, so the query below reads 1 for both IS NULL tests while
    // e-mail keeps its value.
    second.address.reset();
    second.logoPath.reset();
    QVERIFY(store.saveSchoolInfo(second));
    QCOMPARE(rowCount(db), 1);
    QCOMPARE(store.schoolInfo()->id, std::optional<qint64>(id));
    QCOMPARE(store.schoolInfo()->schoolName, QStringLiteral("Green Valley School"));
    // Absent values are written as NULL.
    QCOMPARE(scalar(db, QStringLiteral("SELECT school_name || '|' || (address IS NULL) || '|' || (logo_path IS NULL) "
                                       "|| '|' || email || '|' || updated_at FROM school_info WHERE id = ?"),
                    {id})
                 .toString(),
             QStringLiteral("Green Valley School|1|1|office@school.in|") + iso_time::format(f.clock().now()));
}

void TestSchoolInfoProvider::freshStoreUpdatesTheStoredRow()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    seedRow(db, QStringLiteral("Old Name"));
    // The id is captured from the seeded row before any store exists, to show the store's update
    // lands on that same row.
    const qint64 id = scalar(db, QStringLiteral("SELECT id FROM school_info")).toLongLong();

    // This store never loaded: it knows no row, yet the stored one is updated rather than joined by another.
    SchoolInfoProvider store(db, f.clock());
    QVERIFY(store.saveSchoolInfo(profile(QStringLiteral("New Name"), f.clock().now())));
    QCOMPARE(rowCount(db), 1);
    QCOMPARE(scalar(db, QStringLiteral("SELECT school_name FROM school_info WHERE id = ?"), {id}).toString(),
             QStringLiteral("New Name"));
    QCOMPARE(store.schoolInfo()->id, std::optional<qint64>(id));

    // The row it knows was removed behind its back: the save stores the profile again.
    db.execute(QStringLiteral("DELETE FROM school_info"));
    // The store still remembers the deleted id, yet the save leaves exactly one row, under a new
    // id that the store adopts.
    QVERIFY(store.saveSchoolInfo(profile(QStringLiteral("Again"), f.clock().now())));
    QCOMPARE(rowCount(db), 1);
    const qint64 newId =
        scalar(db, QStringLiteral("SELECT id FROM school_info WHERE school_name = 'Again'")).toLongLong();
    QCOMPARE(store.schoolInfo()->id, std::optional<qint64>(newId));
}

void TestSchoolInfoProvider::loadReadsTheFirstRow()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    // Files written by older versions may hold more than one row; the first by id is the profile.
    seedRow(db, QStringLiteral("First"));
    seedRow(db, QStringLiteral("Second"));
    // The ids are swapped against insertion order, First gets 10 and Second 5, so only ordering by
    // id, not by insertion, makes Second the loaded profile.
    db.execute(QStringLiteral("UPDATE school_info SET id = 10 WHERE school_name = 'First'"));
    db.execute(QStringLiteral("UPDATE school_info SET id = 5 WHERE school_name = 'Second'"));
    SchoolInfoProvider store(db, f.clock());
    store.loadSchoolInfo();
    QCOMPARE(store.schoolInfo()->schoolName, QStringLiteral("Second"));
    QCOMPARE(store.schoolInfo()->id, std::optional<qint64>(5));
}

void TestSchoolInfoProvider::failedLoadKeepsTheProfileAndNotifies()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    seedRow(db, QStringLiteral("Kept"));
    // Two stores share one database: one never loaded and one that loaded before the table is
    // dropped, so each failure path starts from a different memory state.
    SchoolInfoProvider fresh(db, f.clock());
    SchoolInfoProvider loaded(db, f.clock());
    loaded.loadSchoolInfo();
    db.execute(QStringLiteral("DROP TABLE school_info"));

    QSignalSpy spy(&fresh, &SchoolInfoProvider::changed);
    // The expected text is the fixed prefix followed by SQLite's own error message.
    QTest::ignoreMessage(QtWarningMsg, "Error loading school info: no such table: school_info");
    fresh.loadSchoolInfo();
    // A failed load still emits changed once, and a store that never loaded stays without any
    // profile rather than getting the default.
    QCOMPARE(spy.count(), 1);
    QVERIFY(!fresh.schoolInfo());

    QTest::ignoreMessage(QtWarningMsg, "Error loading school info: no such table: school_info");
    loaded.loadSchoolInfo();
    // The store that had loaded keeps its earlier profile after the failed reload.
    QCOMPARE(loaded.schoolInfo()->schoolName, QStringLiteral("Kept"));
}

void TestSchoolInfoProvider::failedSaveChangesNothing()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    SchoolInfoProvider store(db, f.clock());
    store.loadSchoolInfo();
    // The trigger aborts every insert into school_info, so the save fails at the write itself.
    db.execute(QStringLiteral("CREATE TRIGGER closed BEFORE INSERT ON school_info "
                              "BEGIN SELECT RAISE(ABORT, 'profile is locked'); END"));
    QSignalSpy spy(&store, &SchoolInfoProvider::changed);
    QTest::ignoreMessage(QtWarningMsg, "Error saving school info: profile is locked");
    QVERIFY(!store.saveSchoolInfo(profile(QStringLiteral("Green Valley"), f.clock().now())));
    // A failed save returns false, emits nothing and leaves the default profile from the earlier
    // load, still without an id, with no row written.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(store.schoolInfo()->schoolName, QStringLiteral("My School"));
    QVERIFY(!store.schoolInfo()->id);
    QCOMPARE(rowCount(db), 0);
}

// Generates a main that runs the tests without a GUI application; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestSchoolInfoProvider)
#include "tst_school_info_provider.moc"
