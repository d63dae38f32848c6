/*
 * Exercises AcademicProvider against a fresh database file per test: choosing the active academic
 * year on load, adding, updating, activating and deleting years, use checks for years, classes and
 * sections, the order of class and section lists, and duplicate-name and failure handling for
 * those named records. The Store helper bundles the fixture, the provider, a spy on its changed
 * signal and a counter for the active-year hook, and it reads the active mark both from the file
 * and from the provider's memory so the two can be compared. Failures are forced with seeded
 * triggers or dropped tables, and each expected warning is registered with ignoreMessage before
 * the call that logs it.
 */
#include "shared/providers/academic_provider.h"

#include "support/academic_seed.h"
#include "support/fixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// Name of the years table, shared by seeding, clearing and counting.
const QString kYears = QStringLiteral("academic_years");

// A store on a fresh file (default rows: year 2024-25 marked active, 15 classes, sections A to E).
struct Store {
    // Member order matters: members are built in declaration order, so the fixture exists before
    // db binds to it, the provider is built on db, and the spy is attached to the provider after
    // it exists.
    DbFixture fixture;
    DatabaseHelper& db;
    AcademicProvider store;
    QSignalSpy notified;
    // Stays 0 unless countHookRuns installed the callback.
    int hookRuns = 0;

    Store() : db(fixture.db()), store(db, fixture.clock()), notified(&store, &AcademicProvider::changed) {}

    void countHookRuns()
    {
        store.setOnActiveYearChanged([this] { ++hookRuns; });
    }
    // Reads the mark straight from the file, independent of what the provider holds in memory.
    qint64 markedInFile() { return seed::count(db, kYears, QStringLiteral("is_active = 1")); }
    QVariant markedIdInFile() { return scalar(db, QStringLiteral("SELECT id FROM academic_years WHERE is_active = 1")); }
    qint64 markedInMemory()
    {
        const auto& years = store.academicYears();
        // Counts marked years in the loaded list only; the active year object itself is not part
        // of this count.
        return std::count_if(years.cbegin(), years.cend(), [](const AcademicYear& y) { return y.isActive; });
    }
    QStringList yearNames()
    {
        QStringList names;
        for (const AcademicYear& y : store.academicYears())
            names.append(y.yearName);
        return names;
    }
    qint64 idOf(const QString& name)
    {
        return scalar(db, QStringLiteral("SELECT id FROM academic_years WHERE year_name = ?"), {name}).toLongLong();
    }
    // An id that is not loaded yields a default-constructed year.
    AcademicYear loadedYear(qint64 id)
    {
        for (const AcademicYear& y : store.academicYears()) {
            if (y.id == id)
                return y;
        }
        return {};
    }
    // Runs posted events, so a queued hook that was started would have run.
    static void settle() { QCoreApplication::processEvents(); }
};

// Start and end dates are fixed whatever the name; only the name, the active flag and the stamps
// vary.
AcademicYear newYear(const QString& name, bool active, const QDateTime& now)
{
    AcademicYear year;
    year.yearName = name;
    year.startDate = QDateTime(QDate(2025, 4, 1), QTime(0, 0));
    year.endDate = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    year.isActive = active;
    year.createdAt = now;
    year.updatedAt = now;
    return year;
}

// "name|created_at|active" entries seeded after the default rows are removed.
void seedYears(DatabaseHelper& db, const QStringList& years)
{
    seed::clear(db, kYears);
    for (const QString& entry : years) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        // The start date comes from the name's first four characters, so "2023-24" starts on
        // "2023-04-01"; the third field "1" marks the year and the second is its creation time.
        seed::year(db, parts[0], parts[0].left(4) + QStringLiteral("-04-01"), parts[2] == QLatin1String("1"),
                   parts[1]);
    }
}

// A save's answer as the dialog reads it: empty for a success, which carries no message.
QString messageOf(const OperationResult& result)
{
    // A success with a message yields non-empty text, so a test expecting an empty string fails
    // and shows that message.
    if (result.isSuccess)
        return result.message ? QStringLiteral("a success with the message ") + *result.message : QString();
    // A failure without a message gets a fixed text instead of an empty string, so it can never
    // read as a success.
    return result.message.value_or(QStringLiteral("a failure without a message"));
}

template <typename R>
QStringList namesOf(const QList<R>& list)
{
    QStringList names;
    for (const R& r : list)
        names.append(r.name);
    return names;
}

}  // namespace

class TestAcademicProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void activeYearAfterLoad_data();
    void activeYearAfterLoad();
    void defaultYearIsUnsavedAndNamedAfterTheCalendarYear();
    void failedLoadKeepsTheYears();

    void addYear_data();
    void addYear();
    void activeYearWriteFailureChangesNothing_data();
    void activeYearWriteFailureChangesNothing();
    void updateYear_data();
    void updateYear();
    void savedStandInReplacesTheActiveYear();

    void setActiveMarksOneYearAndStartsTheHookAfterReturning();
    void setActiveRefusesAYearThatIsNotLoaded();
    void setActiveFailureKeepsTheOldMark();

    void deleteYear_data();
    void deleteYear();

    void useChecks_data();
    void useChecks();

    void order_data();
    void order();
    void mixedCaseSectionsKeepEveryName();

    void duplicates_data();
    void duplicates();
    void namedListsFollowWritesAndKeepOnFailure();
    void failedNamedSaveAnswersItsMessage_data();
    void failedNamedSaveAnswersItsMessage();
};

void TestAcademicProvider::activeYearAfterLoad_data()
{
    QTest::addColumn<QStringList>("years");
    QTest::addColumn<QString>("active");
    QTest::addColumn<bool>("activeMarked");
    QTest::addColumn<QStringList>("order");

    // In each row the expected order lists the newest creation time first.
    QTest::newRow("none marked: the newest by creation stands in, unmarked")
        << QStringList{"2023-24|2023-03-01T00:00:00.000|0", "2025-26|2025-03-01T00:00:00.000|0",
                       "2024-25|2024-03-01T00:00:00.000|0"}
        << "2025-26" << false << QStringList{"2025-26", "2024-25", "2023-24"};
    QTest::newRow("two marked: the newer by creation")
        << QStringList{"2023-24|2023-03-01T00:00:00.000|1", "2024-25|2024-03-01T00:00:00.000|1"} << "2024-25" << true
        << QStringList{"2024-25", "2023-24"};
    QTest::newRow("an older marked year wins over a newer unmarked one")
        << QStringList{"2023-24|2023-03-01T00:00:00.000|1", "2025-26|2025-03-01T00:00:00.000|0"} << "2023-24" << true
        << QStringList{"2025-26", "2023-24"};
    // Both rows share the creation time 2024-03-01, so only the insert order decides, and the
    // later insert leads.
    QTest::newRow("equal creation times: the later insert first")
        << QStringList{"2023-24|2024-03-01T00:00:00.000|0", "2024-25|2024-03-01T00:00:00.000|0"} << "2024-25"
        << false << QStringList{"2024-25", "2023-24"};
}

void TestAcademicProvider::activeYearAfterLoad()
{
    QFETCH(QStringList, years);
    QFETCH(QString, active);
    QFETCH(bool, activeMarked);
    QFETCH(QStringList, order);

    Store s;
    seedYears(s.db, years);
    // Taken before loading so the test can show the load wrote no mark.
    const qint64 markedBefore = s.markedInFile();
    s.store.loadAcademicYears();

    QCOMPARE(s.yearNames(), order);
    QVERIFY(s.store.activeAcademicYear());
    QCOMPARE(s.store.activeAcademicYear()->yearName, active);
    // The active year's id is optional and must match the row's id in the file.
    QCOMPARE(s.store.activeAcademicYear()->id, std::optional<qint64>(s.idOf(active)));
    QCOMPARE(s.store.activeAcademicYear()->isActive, activeMarked);
    QCOMPARE(s.markedInFile(), markedBefore);  // a load never marks a year
}

void TestAcademicProvider::defaultYearIsUnsavedAndNamedAfterTheCalendarYear()
{
    Store s;
    // With no year rows at all, the load has nothing to choose from and must build a default year.
    seed::clear(s.db, kYears);
    // January: the month plays no part in the name.
    s.fixture.clock().set(QDateTime(QDate(2026, 1, 15), QTime(9, 0)));
    // Before any load there is no active year at all.
    QVERIFY(!s.store.activeAcademicYear());
    s.store.loadAcademicYears();

    QVERIFY(s.store.academicYears().isEmpty());
    const auto& year = s.store.activeAcademicYear();
    QVERIFY(year);
    // The default year has no id and no row in the file, yet reports itself as active.
    QVERIFY(!year->id);
    QCOMPARE(year->yearName, QStringLiteral("2026-2027"));
    // Start and end run from 1 April of the clock's year to 31 March of the next.
    QCOMPARE(year->startDate, QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    QCOMPARE(year->endDate, QDateTime(QDate(2027, 3, 31), QTime(0, 0)));
    QVERIFY(year->isActive);
    QCOMPARE(seed::count(s.db, kYears), 0);
}

void TestAcademicProvider::failedLoadKeepsTheYears()
{
    Store s;
    QList<bool> loadingAtNotice;
    // Records the loading flag at each change notice; one load emits two notices, loading and then
    // done.
    connect(&s.store, &AcademicProvider::changed, this, [&] { loadingAtNotice.append(s.store.isLoading()); });
    s.store.loadAcademicYears();
    QCOMPARE(loadingAtNotice, (QList<bool>{true, false}));

    // Dropping the table makes the second load fail after it has started.
    s.db.execute(QStringLiteral("DROP TABLE academic_years"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error loading academic years: no such table"));
    s.store.loadAcademicYears();
    QCOMPARE(loadingAtNotice, (QList<bool>{true, false, true, false}));
    // The failed load keeps the years and active year of the earlier successful load.
    QCOMPARE(s.yearNames(), QStringList{"2024-25"});
    QCOMPARE(s.store.activeAcademicYear()->yearName, QStringLiteral("2024-25"));
    QVERIFY(!s.store.isLoading());
}

void TestAcademicProvider::addYear_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("message");  // empty: success
    QTest::addColumn<QString>("activeAfter");

    QTest::newRow("ticked active: every other mark cleared, the new year is active")
        << "2025-26" << true << QString() << "2025-26";
    QTest::newRow("not ticked: the active year stays") << "2025-26" << false << QString() << "2024-25";
    // The blanks around the name are ignored, so it clashes with the default year and is refused.
    QTest::newRow("the duplicate test ignores surrounding blanks")
        << "  2024-25 " << true << "Academic Year already exists" << "2024-25";
}

void TestAcademicProvider::addYear()
{
    QFETCH(QString, name);
    QFETCH(bool, active);
    QFETCH(QString, message);
    QFETCH(QString, activeAfter);

    Store s;
    // Counting hook runs shows that adding a year never starts the active-year hook.
    s.countHookRuns();
    s.store.loadAcademicYears();
    // Clearing after the load leaves only the add's notices in the spy.
    s.notified.clear();
    const qint64 rowsBefore = seed::count(s.db, kYears);

    const OperationResult result = s.store.addAcademicYear(newYear(name, active, s.fixture.clock().now()));
    // One pass of the event loop would run a queued hook, so a count of 0 afterwards means none
    // was started.
    Store::settle();

    QCOMPARE(result.isSuccess, message.isEmpty());
    QCOMPARE(messageOf(result), message);
    QCOMPARE(s.hookRuns, 0);
    QCOMPARE(s.store.activeAcademicYear()->yearName, activeAfter);
    QCOMPARE(s.markedInFile(), 1);
    // The marked row is the new year only when it was ticked and the add succeeded; otherwise it
    // stays 2024-25.
    QCOMPARE(s.markedIdInFile().toLongLong(), s.idOf(active && message.isEmpty() ? name : QStringLiteral("2024-25")));
    // Memory never shows two marked years after an add.
    QVERIFY(s.markedInMemory() <= 1);
    if (message.isEmpty()) {
        QCOMPARE(s.notified.size(), 1);
        // The new year is listed first, ahead of the default year.
        QCOMPARE(s.yearNames(), (QStringList{name, "2024-25"}));
        QCOMPARE(s.store.academicYears().first().id, std::optional<qint64>(s.idOf(name)));
        QCOMPARE(s.store.academicYears().first().isActive, active);
        // The default year's flag ends opposite to the new one's: cleared when the new year was
        // ticked, kept otherwise.
        QCOMPARE(s.store.academicYears().last().isActive, !active);
    } else {
        QCOMPARE(s.notified.size(), 0);
        QCOMPARE(seed::count(s.db, kYears), rowsBefore);
        QCOMPARE(s.yearNames(), QStringList{"2024-25"});
    }
}

void TestAcademicProvider::activeYearWriteFailureChangesNothing_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");

    QTest::newRow("adding") << true << "BEFORE INSERT ON academic_years"
                            << "Failed to add academic year: disk I/O error";
    // Fails the year's own row, after the other marks were cleared.
    QTest::newRow("updating") << false << "BEFORE UPDATE ON academic_years WHEN NEW.year_name = '2025-26 new'"
                              << "Failed to update academic year: disk I/O error";
}

void TestAcademicProvider::activeYearWriteFailureChangesNothing()
{
    QFETCH(bool, adding);
    QFETCH(QString, trigger);
    QFETCH(QString, message);

    Store s;
    const qint64 other = seed::year(s.db, "2025-26", "2025-04-01", false, "2023-01-01T00:00:00.000");
    s.store.loadAcademicYears();
    s.notified.clear();
    const QStringList namesBefore = s.yearNames();
    // Installs a trigger that raises the given error on the matching write.
    seed::failWith(s.db, trigger, QStringLiteral("disk I/O error"));

    // Starts as a success and is overwritten by whichever save the row selects.
    OperationResult result = OperationResult::success();
    if (adding) {
        QTest::ignoreMessage(QtWarningMsg, "Error adding academic year: disk I/O error");
        result = s.store.addAcademicYear(newYear("2026-27", true, s.fixture.clock().now()));
    } else {
        AcademicYear edited = s.loadedYear(other);
        edited.yearName = QStringLiteral("2025-26 new");
        edited.isActive = true;
        QTest::ignoreMessage(QtWarningMsg, "Error updating academic year: disk I/O error");
        result = s.store.updateAcademicYear(edited);
    }

    QVERIFY(!result.isSuccess);
    QCOMPARE(messageOf(result), message);
    // The marks were cleared inside the failed transaction, so the old mark is back.
    QCOMPARE(s.markedInFile(), 1);
    QCOMPARE(s.markedIdInFile().toLongLong(), s.idOf("2024-25"));
    QCOMPARE(s.store.activeAcademicYear()->yearName, QStringLiteral("2024-25"));
    // The provider's memory also keeps exactly one marked year after the rollback.
    QCOMPARE(s.markedInMemory(), 1);
    QCOMPARE(s.yearNames(), namesBefore);
    // A failed save sends no change notice.
    QCOMPARE(s.notified.size(), 0);
}

void TestAcademicProvider::updateYear_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("markedAfter");

    QTest::newRow("the name of another year is refused")
        << "2024-25" << false << "Academic Year already exists" << "2024-25";
    QTest::newRow("another year's name with blanks around it is refused")
        << " 2024-25 " << true << "Academic Year already exists" << "2024-25";
    // Keeping a year's own name is not a duplicate.
    QTest::newRow("its own unchanged name is accepted") << "2025-26" << false << QString() << "2024-25";
    QTest::newRow("ticked active: it becomes the only marked year")
        << "2025-26 new" << true << QString() << "2025-26 new";
}

void TestAcademicProvider::updateYear()
{
    QFETCH(QString, newName);
    QFETCH(bool, active);
    QFETCH(QString, message);
    QFETCH(QString, markedAfter);

    Store s;
    s.countHookRuns();
    // A second, unmarked year is the one edited in every row.
    const qint64 id = seed::year(s.db, "2025-26", "2025-04-01", false, "2023-01-01T00:00:00.000");
    s.store.loadAcademicYears();
    s.notified.clear();

    AcademicYear edited = s.loadedYear(id);
    edited.yearName = newName;
    edited.isActive = active;
    const OperationResult result = s.store.updateAcademicYear(edited);
    Store::settle();

    QCOMPARE(messageOf(result), message);
    QCOMPARE(s.hookRuns, 0);
    QCOMPARE(s.markedInFile(), 1);
    QCOMPARE(s.markedIdInFile().toLongLong(), s.idOf(markedAfter));
    QCOMPARE(s.store.activeAcademicYear()->yearName, markedAfter);
    QCOMPARE(s.markedInMemory(), 1);
    // Successful updates notify once; refusals notify nothing.
    QCOMPARE(s.notified.size(), message.isEmpty() ? 1 : 0);
    if (message.isEmpty())
        QCOMPARE(s.loadedYear(id).yearName, newName);
}

void TestAcademicProvider::savedStandInReplacesTheActiveYear()
{
    Store s;
    // Neither year is marked, so the load makes the newer one, 2024-25, active without marking it.
    seedYears(s.db, {"2023-24|2023-01-01T00:00:00.000|0", "2024-25|2024-01-01T00:00:00.000|0"});
    s.store.loadAcademicYears();
    const qint64 id = s.idOf("2024-25");
    QCOMPARE(s.store.activeAcademicYear()->id, std::optional<qint64>(id));

    // The stand-in is unmarked, so its dialog is not locked: saved unticked it keeps standing in.
    AcademicYear edited = s.loadedYear(id);
    edited.yearName = QStringLiteral("2024-2025");
    edited.endDate = QDateTime(QDate(2025, 5, 31), QTime(0, 0));
    // The edit is saved unticked, so no mark is written.
    QVERIFY(s.store.updateAcademicYear(edited).isSuccess);

    QCOMPARE(s.store.activeAcademicYear()->id, std::optional<qint64>(id));
    // The active year object picks up the edited name and end date without a reload.
    QCOMPARE(s.store.activeAcademicYear()->yearName, QStringLiteral("2024-2025"));
    QCOMPARE(s.store.activeAcademicYear()->endDate, edited.endDate);
    // Dates are stored as ISO text with milliseconds.
    QCOMPARE(scalar(s.db, "SELECT end_date FROM academic_years WHERE id = ?", {id}).toString(),
             QStringLiteral("2025-05-31T00:00:00.000"));
    QCOMPARE(s.markedInFile(), 0);
}

void TestAcademicProvider::setActiveMarksOneYearAndStartsTheHookAfterReturning()
{
    Store s;
    // The target and a second unmarked year are seeded before loading so both are in memory.
    const qint64 target = seed::year(s.db, "2025-26", "2025-04-01", false, "2023-01-01T00:00:00.000");
    seed::year(s.db, "2026-27", "2026-04-01", false, "2023-02-01T00:00:00.000");
    s.store.loadAcademicYears();
    s.notified.clear();
    // Kept to show that activating updates the stamp in the file but not the copy in memory.
    const QDateTime stampBefore = s.loadedYear(target).updatedAt;

    bool returned = false;
    std::optional<qint64> activeSeenByHook;
    // The hook asserts the returned flag, proving it runs only after setActiveAcademicYear has
    // returned, and records the active id it sees.
    s.store.setOnActiveYearChanged([&] {
        ++s.hookRuns;
        QVERIFY(returned);
        activeSeenByHook = s.store.activeAcademicYear()->id;
    });
    // A fixed clock lets the test check the updated_at value written to the file.
    s.fixture.clock().set(QDateTime(QDate(2024, 7, 1), QTime(12, 0)));

    QVERIFY(s.store.setActiveAcademicYear(target));
    returned = true;
    // The notice is sent before returning, while the hook has not yet run.
    QCOMPARE(s.hookRuns, 0);
    QCOMPARE(s.notified.size(), 1);
    QCOMPARE(s.store.activeAcademicYear()->id, std::optional<qint64>(target));
    QCOMPARE(s.markedInFile(), 1);
    QCOMPARE(s.markedIdInFile().toLongLong(), target);
    QCOMPARE(scalar(s.db, "SELECT updated_at FROM academic_years WHERE id = ?", {target}).toString(),
             QStringLiteral("2024-07-01T12:00:00.000"));
    QCOMPARE(s.markedInMemory(), 1);
    QVERIFY(s.loadedYear(target).isActive);
    QCOMPARE(s.loadedYear(target).updatedAt, stampBefore);  // memory copies keep their stamps

    // Polling spins the event loop until the hook runs once; a further settle shows it does not
    // run again.
    QTRY_COMPARE(s.hookRuns, 1);
    QCOMPARE(activeSeenByHook, std::optional<qint64>(target));
    Store::settle();
    QCOMPARE(s.hookRuns, 1);
}

void TestAcademicProvider::setActiveRefusesAYearThatIsNotLoaded()
{
    Store s;
    s.countHookRuns();
    const qint64 unloaded = seed::year(s.db, "2025-26", "2025-04-01", false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error setting active academic year: "));
    // With nothing loaded the year is refused and a warning is logged, although its row exists.
    QVERIFY(!s.store.setActiveAcademicYear(unloaded));  // nothing loaded yet
    Store::settle();

    // The file still marks the default year, and nothing was notified or hooked.
    QCOMPARE(s.markedIdInFile().toLongLong(), s.idOf("2024-25"));
    QCOMPARE(s.notified.size(), 0);
    QCOMPARE(s.hookRuns, 0);
    QVERIFY(!s.store.activeAcademicYear());
}

void TestAcademicProvider::setActiveFailureKeepsTheOldMark()
{
    Store s;
    s.countHookRuns();
    const qint64 target = seed::year(s.db, "2025-26", "2025-04-01", false);
    s.store.loadAcademicYears();
    s.notified.clear();
    // Fails the second statement, after every mark was cleared.
    seed::failWith(s.db, QStringLiteral("BEFORE UPDATE ON academic_years WHEN NEW.is_active = 1"),
                   QStringLiteral("disk I/O error"));

    QTest::ignoreMessage(QtWarningMsg, "Error setting active academic year: disk I/O error");
    QVERIFY(!s.store.setActiveAcademicYear(target));
    Store::settle();

    QCOMPARE(s.markedInFile(), 1);
    QCOMPARE(s.markedIdInFile().toLongLong(), s.idOf("2024-25"));
    QCOMPARE(s.store.activeAcademicYear()->yearName, QStringLiteral("2024-25"));
    // The target stays unmarked in memory as well.
    QVERIFY(!s.loadedYear(target).isActive);
    QCOMPARE(s.notified.size(), 0);
    QCOMPARE(s.hookRuns, 0);
}

void TestAcademicProvider::deleteYear_data()
{
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QString>("activeAfter");  // empty: none

    // Deleting the active year hands the role to the first year left in the list, which stays
    // unmarked.
    QTest::newRow("deleting the active year: the first remaining stands in, unmarked")
        << QStringList{"2024-25"} << "2026-27";
    QTest::newRow("deleting another year keeps the active year") << QStringList{"2026-27"} << "2024-25";
    QTest::newRow("no year left: no active year") << QStringList{"2024-25", "2025-26", "2026-27"} << QString();
}

void TestAcademicProvider::deleteYear()
{
    QFETCH(QStringList, deleted);
    QFETCH(QString, activeAfter);

    Store s;
    s.countHookRuns();
    // Their later creation times put these years ahead of the default year in the newest-first
    // list, so 2026-27 leads.
    seed::year(s.db, "2025-26", "2025-04-01", false, "2030-01-01T00:00:00.000");
    seed::year(s.db, "2026-27", "2026-04-01", false, "2031-01-01T00:00:00.000");
    s.store.loadAcademicYears();
    const qint64 markedBefore = s.markedInFile();
    for (const QString& name : deleted)
        QVERIFY(s.store.deleteAcademicYear(s.idOf(name)));
    Store::settle();

    // The load sends two notices and each delete one more, so three deletes give 5.
    QCOMPARE(s.notified.size(), 2 + deleted.size());
    QCOMPARE(seed::count(s.db, kYears), 3 - deleted.size());
    for (const QString& name : deleted)
        QVERIFY(!s.yearNames().contains(name));
    QCOMPARE(s.store.activeAcademicYear() ? s.store.activeAcademicYear()->yearName : QString(), activeAfter);
    // Deleting never adds a mark; losing the active year leaves the one that takes its place
    // unmarked.
    QVERIFY(s.markedInFile() <= markedBefore);
    QCOMPARE(s.hookRuns, 0);
}

void TestAcademicProvider::useChecks_data()
{
    QTest::addColumn<QString>("record");  // year, class or section
    QTest::addColumn<QString>("which");   // used, fees (year with a fee master only), free
    QTest::addColumn<bool>("brokenFile");
    QTest::addColumn<int>("check");
    QTest::addColumn<bool>("used");

    // Enum values are stored as ints so the data table can hold and compare them.
    const int usedCheck = int(UseCheck::Used);
    const int unused = int(UseCheck::Unused);
    const int failed = int(UseCheck::Failed);
    QTest::newRow("year with an inactive admission") << "year" << "used" << false << usedCheck << true;
    QTest::newRow("year with fee masters only") << "year" << "fees" << false << usedCheck << true;
    QTest::newRow("year without either") << "year" << "free" << false << unused << false;
    QTest::newRow("class with an inactive admission of an earlier year")
        << "class" << "used" << false << usedCheck << true;
    QTest::newRow("class without admissions") << "class" << "free" << false << unused << false;
    QTest::newRow("section with an inactive admission") << "section" << "used" << false << usedCheck << true;
    QTest::newRow("section without admissions") << "section" << "free" << false << unused << false;
    // When the check itself fails, the plain boolean reports the record as used.
    QTest::newRow("a failed year check never reads as unused") << "year" << "free" << true << failed << true;
    QTest::newRow("a failed class check never reads as unused") << "class" << "free" << true << failed << true;
    QTest::newRow("a failed section check never reads as unused") << "section" << "free" << true << failed << true;
}

void TestAcademicProvider::useChecks()
{
    QFETCH(QString, record);
    QFETCH(QString, which);
    QFETCH(bool, brokenFile);
    QFETCH(int, check);
    QFETCH(bool, used);

    Store s;
    // The default year is the one the seeded admission belongs to.
    const qint64 earlier = s.idOf("2024-25");
    const qint64 feesYear = seed::year(s.db, "2025-26", "2025-04-01", false);
    const qint64 freeYear = seed::year(s.db, "2026-27", "2026-04-01", false);
    const qint64 usedClass = seed::named(s.db, "classes", "Class 20");
    const qint64 freeClass = seed::named(s.db, "classes", "Class 21");
    const qint64 usedSection = seed::named(s.db, "sections", "F");
    const qint64 freeSection = seed::named(s.db, "sections", "G");
    // One inactive admission, the last argument false, ties the used class, the used section and
    // the default year together.
    seed::admission(s.db, seed::student(s.db, "Asha"), "001", usedClass, usedSection, earlier, false);
    // Only the fee master links the second year, testing that fees alone count as use.
    seed::feesMaster(s.db, "Tuition", feesYear);
    if (brokenFile) {
        // Dropping the admissions table makes both calls fail, so two warnings are expected: one
        // for the check and one for the boolean query.
        s.db.execute(QStringLiteral("DROP TABLE student_admissions"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error checking (academic year|class|section) usage: "
                                                              "no such table: student_admissions"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error checking "));
    }

    UseCheck answer = UseCheck::Failed;
    bool boolean = false;
    if (record == QLatin1String("year")) {
        // The row's "which" column picks one of three year ids.
        const qint64 id = which == QLatin1String("used") ? earlier : which == QLatin1String("fees") ? feesYear : freeYear;
        answer = s.store.checkAcademicYearUse(id);
        boolean = s.store.isAcademicYearUsed(id);
    } else if (record == QLatin1String("class")) {
        const qint64 id = which == QLatin1String("used") ? usedClass : freeClass;
        answer = s.store.checkClassUse(id);
        boolean = s.store.isClassUsed(id);
    } else {
        const qint64 id = which == QLatin1String("used") ? usedSection : freeSection;
        answer = s.store.checkSectionUse(id);
        boolean = s.store.isSectionUsed(id);
    }
    QCOMPARE(int(answer.answer()), check);
    QCOMPARE(boolean, used);
}

void TestAcademicProvider::order_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    // Numbered names come first and compare by value, so "Class 10" follows "Class 2".
    QTest::newRow("classes: numbers compared as numbers, numbered names first")
        << "classes" << QStringList{"Class 10", "Class 2", "UKG", "Class 1"}
        << QStringList{"Class 1", "Class 2", "Class 10", "UKG"};
    QTest::newRow("classes: the default names")
        << "classes" << QStringList{"Pre-KG", "LKG",     "UKG",     "Class 1",  "Class 2",  "Class 3",  "Class 4", "Class 5",
                                    "Class 6", "Class 7", "Class 8", "Class 9", "Class 10", "Class 11", "Class 12"}
        << QStringList{"Class 1", "Class 2",  "Class 3",  "Class 4",  "Class 5", "Class 6",  "Class 7", "Class 8",
                       "Class 9", "Class 10", "Class 11", "Class 12", "LKG",     "Pre-KG", "UKG"};
    // The first run of digits is the number: "Grade 3" gives 3, "Std 7-B" 7, "9-99" 9 and "10-2"
    // 10.
    QTest::newRow("classes: grade and std are no numbers, the first run of digits is")
        << "classes" << QStringList{"Std 7-B", "Grade 3", "10-2", "9-99"}
        << QStringList{"Grade 3", "Std 7-B", "9-99", "10-2"};
    // Twenty digits do not fit in 64 bits, so that name sorts as unnumbered, after "Alpha" by its
    // lower-cased text.
    QTest::newRow("classes: a run beyond 64 bits gives no number")
        << "classes" << QStringList{"Class 99999999999999999999", "Class 2", "Alpha"}
        << QStringList{"Class 2", "Alpha", "Class 99999999999999999999"};
    // A digit outside ASCII gives no number, so that name sorts with the unnumbered ones after
    // "Beta".
    QTest::newRow("classes: only ASCII digits count")
        << "classes" << QStringList{QStringLiteral("Class \u0663"), "Class 2", "Beta"}
        << QStringList{"Class 2", "Beta", QStringLiteral("Class \u0663")};
    // Lower-cased, "lk" is a prefix of "lkg" and sorts first, then "pre-kg" and "ukg".
    QTest::newRow("classes: unnumbered names lower-cased, a prefix first")
        << "classes" << QStringList{"lkg", "Pre-KG", "LK", "UKG"} << QStringList{"LK", "lkg", "Pre-KG", "UKG"};
    QTest::newRow("sections: names without a number first")
        << "sections" << QStringList{"Section 2", "B", "A", "Section 10"}
        << QStringList{"A", "B", "Section 2", "Section 10"};
    // Two single letters compare by case, so upper-case "B" comes before lower-case "a".
    QTest::newRow("sections: single letters compare with their case")
        << "sections" << QStringList{"a", "B"} << QStringList{"B", "a"};
    // With a longer name both compare lower-cased, so "ab" sorts before "b".
    QTest::newRow("sections: a longer name compares lower-cased")
        << "sections" << QStringList{"B", "ab"} << QStringList{"ab", "B"};
    QTest::newRow("sections: the defaults before a numbered one")
        << "sections" << QStringList{"Section 1", "C", "A", "E", "B", "D"}
        << QStringList{"A", "B", "C", "D", "E", "Section 1"};
}

void TestAcademicProvider::order()
{
    QFETCH(QString, table);
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);

    Store s;
    seed::clear(s.db, table);
    for (const QString& name : names)
        seed::named(s.db, table, name);
    if (table == QLatin1String("classes")) {
        s.store.loadClasses();
        QCOMPARE(namesOf(s.store.classes()), expected);
    } else {
        s.store.loadSections();
        QCOMPARE(namesOf(s.store.sections()), expected);
    }
    // Loading a class or section list sends one notice.
    QCOMPARE(s.notified.size(), 1);
}

void TestAcademicProvider::mixedCaseSectionsKeepEveryName()
{
    Store s;
    seed::clear(s.db, "sections");
    // Single letters of both cases among longer names make the order inconsistent (B < a < ab < B);
    // the sort must still stay in bounds and keep every name.
    QStringList names = QStringLiteral("pb Bz l q _s C _u u Rz L _g _w _a V H ib B U hb ub v Uz Z I X lb r mb tb Az "
                                       "Tz Cz _b _h _t Kz Qz _d zb jb")
                            .split(QLatin1Char(' '));
    // Guards the seeded list's length, since the sort is only shown to hold with these 40 names.
    QCOMPARE(names.size(), 40);
    for (const QString& name : names)
        seed::named(s.db, "sections", name);

    s.store.loadSections();
    QStringList loaded = namesOf(s.store.sections());
    QCOMPARE(loaded.size(), 40);

    Section extra;
    extra.name = QStringLiteral("Y");
    extra.createdAt = extra.updatedAt = s.fixture.clock().now();
    // Adding one more section makes the provider sort the inconsistent list again.
    QVERIFY(s.store.addSection(extra).isSuccess);
    loaded = namesOf(s.store.sections());
    names.append(QStringLiteral("Y"));
    // Both lists are sorted before comparing because their loaded order is not well defined; only
    // the set of names is checked.
    std::sort(loaded.begin(), loaded.end());
    std::sort(names.begin(), names.end());
    QCOMPARE(loaded, names);
}

void TestAcademicProvider::duplicates_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("renamed");  // empty: add a new record
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loadFirst");
    QTest::addColumn<QString>("message");  // empty: success

    QTest::newRow("a class name in another case") << "classes" << QString() << "class 5" << true
                                                  << "Class \"class 5\" already exists";
    QTest::newRow("renaming a class to another case of its own name")
        << "classes" << "Class 5" << "CLASS 5" << true << QString();
    QTest::newRow("renaming a class to another class's name in any case")
        << "classes" << "Class 5" << "class 6" << true << "Class \"class 6\" already exists";
    QTest::newRow("a new class name") << "classes" << QString() << "Class 13" << true << QString();
    // Without loaded lists the provider has nothing to compare against, so only the table's unique
    // constraint refuses the exact name.
    QTest::newRow("without a loaded list the table refuses an identical name")
        << "classes" << QString() << "Class 5" << false << "Failed to add class: UNIQUE constraint failed: classes.name";
    // The constraint compares exact text, so a name in another case is stored.
    QTest::newRow("without a loaded list another case passes")
        << "classes" << QString() << "class 5" << false << QString();
    QTest::newRow("a section name in another case")
        << "sections" << QString() << "a" << true << "Section \"a\" already exists";
    QTest::newRow("renaming a section to another section's name")
        << "sections" << "A" << "b" << true << "Section \"b\" already exists";
    QTest::newRow("renaming a section to another case of its own name")
        << "sections" << "A" << "a" << true << QString();
}

void TestAcademicProvider::duplicates()
{
    QFETCH(QString, table);
    QFETCH(QString, renamed);
    QFETCH(QString, name);
    QFETCH(bool, loadFirst);
    QFETCH(QString, message);

    Store s;
    const bool classes = table == QLatin1String("classes");
    // Loading both lists gives the provider's case-insensitive check names to compare with.
    if (loadFirst) {
        s.store.loadClasses();
        s.store.loadSections();
        s.notified.clear();
    }
    const qint64 rowsBefore = seed::count(s.db, table);
    NamedRecord record;
    record.name = name;
    record.createdAt = record.updatedAt = s.fixture.clock().now();
    // A non-empty renamed value turns the save into an update of that existing record.
    if (!renamed.isEmpty())
        record.id = scalar(s.db, QStringLiteral("SELECT id FROM %1 WHERE name = ?").arg(table), {renamed}).toLongLong();

    if (!message.isEmpty() && message.startsWith(QLatin1String("Failed")))
        QTest::ignoreMessage(QtWarningMsg, "Error adding class: UNIQUE constraint failed: classes.name");
    OperationResult result = OperationResult::success();
    if (classes) {
        ClassModel c;
        // Copies the shared NamedRecord part into the concrete class model.
        static_cast<NamedRecord&>(c) = record;
        result = renamed.isEmpty() ? s.store.addClass(c) : s.store.updateClass(c);
    } else {
        Section c;
        static_cast<NamedRecord&>(c) = record;
        result = renamed.isEmpty() ? s.store.addSection(c) : s.store.updateSection(c);
    }

    QCOMPARE(messageOf(result), message);
    QCOMPARE(s.notified.size(), message.isEmpty() ? 1 : 0);
    const QStringList listed = classes ? namesOf(s.store.classes()) : namesOf(s.store.sections());
    // Counts rows holding the exact name, so a rename to another case shows as stored.
    const qint64 stored = seed::count(s.db, table, QStringLiteral("name = '%1'").arg(name));
    if (message.isEmpty()) {
        QCOMPARE(stored, 1);
        QCOMPARE(seed::count(s.db, table), rowsBefore + (renamed.isEmpty() ? 1 : 0));
        // An add appends to the list even when it was never loaded; an update only changes a
        // loaded list.
        QCOMPARE(listed.contains(name), loadFirst || renamed.isEmpty());
    } else {
        QCOMPARE(seed::count(s.db, table), rowsBefore);
        QVERIFY(!listed.contains(name) || !loadFirst);
    }
    if (name == QLatin1String("Class 13"))
        QCOMPARE(listed.indexOf(name), listed.indexOf("Class 12") + 1);
}

void TestAcademicProvider::namedListsFollowWritesAndKeepOnFailure()
{
    Store s;
    s.store.loadClasses();
    const qint64 id = scalar(s.db, "SELECT id FROM classes WHERE name = 'Class 2'").toLongLong();

    // The record is copied from the in-memory list so the update carries all its loaded fields.
    ClassModel renamed = *std::find_if(s.store.classes().cbegin(), s.store.classes().cend(),
                                       [&](const ClassModel& c) { return c.id == id; });
    renamed.name = QStringLiteral("Class 20");
    QVERIFY(s.store.updateClass(renamed).isSuccess);
    // Renamed to "Class 20", the record moves to just after "Class 12".
    QCOMPARE(namesOf(s.store.classes()).indexOf("Class 20"), namesOf(s.store.classes()).indexOf("Class 12") + 1);

    QVERIFY(s.store.deleteClass(id));
    QVERIFY(!namesOf(s.store.classes()).contains("Class 20"));
    QCOMPARE(seed::count(s.db, "classes", QStringLiteral("id = %1").arg(id)), 0);

    const QStringList before = namesOf(s.store.classes());
    s.notified.clear();
    // From here on deletes fail, so the later failures must leave the list as it was.
    seed::failWith(s.db, QStringLiteral("BEFORE DELETE ON classes"), QStringLiteral("disk I/O error"));
    QTest::ignoreMessage(QtWarningMsg, "Error deleting class: disk I/O error");
    QVERIFY(!s.store.deleteClass(scalar(s.db, "SELECT id FROM classes WHERE name = 'LKG'").toLongLong()));
    s.db.execute(QStringLiteral("DROP TABLE classes"));
    QTest::ignoreMessage(QtWarningMsg, "Error loading classes: no such table: classes");
    // The reload fails on the dropped table, and the list and notices stay as before.
    s.store.loadClasses();
    QCOMPARE(namesOf(s.store.classes()), before);
    QCOMPARE(s.notified.size(), 0);
}

void TestAcademicProvider::failedNamedSaveAnswersItsMessage_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("adding a class") << "classes" << true << "Error adding class: disk I/O error"
                                    << "Failed to add class: disk I/O error";
    QTest::newRow("updating a class") << "classes" << false << "Error updating class: disk I/O error"
                                      << "Failed to update class: disk I/O error";
    QTest::newRow("adding a section") << "sections" << true << "Error adding section: disk I/O error"
                                      << "Failed to add section: disk I/O error";
    QTest::newRow("updating a section") << "sections" << false << "Error updating section: disk I/O error"
                                        << "Failed to update section: disk I/O error";
}

void TestAcademicProvider::failedNamedSaveAnswersItsMessage()
{
    QFETCH(QString, table);
    QFETCH(bool, adding);
    QFETCH(QString, line);
    QFETCH(QString, message);

    Store s;
    s.store.loadClasses();
    s.store.loadSections();
    s.notified.clear();
    const QStringList classesBefore = namesOf(s.store.classes());
    const QStringList sectionsBefore = namesOf(s.store.sections());
    // The trigger refuses every insert or every update on the chosen table.
    seed::failWith(s.db, QStringLiteral("BEFORE %1 ON %2").arg(adding ? "INSERT" : "UPDATE", table),
                   QStringLiteral("disk I/O error"));

    NamedRecord record;
    record.name = QStringLiteral("Renamed");
    record.createdAt = record.updatedAt = s.fixture.clock().now();
    if (!adding)
        record.id = scalar(s.db, QStringLiteral("SELECT MIN(id) FROM %1").arg(table)).toLongLong();
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    OperationResult result = OperationResult::success();
    if (table == QLatin1String("classes")) {
        ClassModel c;
        static_cast<NamedRecord&>(c) = record;
        result = adding ? s.store.addClass(c) : s.store.updateClass(c);
    } else {
        Section c;
        static_cast<NamedRecord&>(c) = record;
        result = adding ? s.store.addSection(c) : s.store.updateSection(c);
    }

    QVERIFY(!result.isSuccess);
    // The returned message uses "Failed to …" while the logged warning uses "Error …"; both name
    // the database error.
    QCOMPARE(result.message, std::optional<QString>(message));
    QCOMPARE(namesOf(s.store.classes()), classesBefore);
    QCOMPARE(namesOf(s.store.sections()), sectionsBefore);
    // Neither list changed, no row named "Renamed" exists, and no notice was sent.
    QCOMPARE(seed::count(s.db, table, QStringLiteral("name = 'Renamed'")), 0);
    QCOMPARE(s.notified.size(), 0);
}

QTEST_GUILESS_MAIN(TestAcademicProvider)
#include "tst_academic_provider.moc"
