/*
 * Runs Qt Test cases against FeesProvider on a fixture database, checking both the provider's
 * in-memory lists and the rows it leaves in the file. Each test builds a Scene: a fixture
 * database, a provider bound to the fixture's clock, and a spy that counts the provider's changed
 * signal. Tests seed rows straight through the database helper and the fees_seed helpers, so
 * seeding itself never notifies. They force failures by dropping tables, adding refusing triggers
 * or holding the file's lock. Expected console lines are declared with QTest::ignoreMessage before
 * the call that logs them, and the test fails if a declared line never appears. The first half
 * covers categories, types, masters and class assignments; the second covers payments and receipt
 * numbers.
 */
#include "core/database/database_helper.h"
#include "core/database/detailed_record_error.h"
#include "core/utils/iso_time.h"
#include "core/utils/wall_time.h"
#include "shared/providers/fees_provider.h"
#include "support/fees_seed.h"
#include "support/fixture.h"
#include "support/held_lock.h"
#include "support/statement_counter.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <limits>
#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::fees_seed;

// Registers UseCheck::Answer with Qt's meta-type system so it can be a column type in
// QTest::addColumn and be read back with QFETCH in usageChecksFailClosed.
Q_DECLARE_METATYPE(UseCheck::Answer)

class TestFeesProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Categories, types, masters and class assignments.
    void namedListsKeepCharacterOrder();
    void failedLoadKeepsListSilently();
    // QtTest runs each slot ending in _data first to build a table of named rows, then runs the
    // slot of the same name without the suffix once per row, reading that row's columns with
    // QFETCH.
    void loadFeesMastersChoosesYear_data();
    void loadFeesMastersChoosesYear();
    void unreadableMasterIsSkipped_data();
    void unreadableMasterIsSkipped();
    void categoryWrites();
    void typeWrites();
    void refreshReloadsEveryList();
    void usageChecksFailClosed_data();
    void usageChecksFailClosed();
    void masterNamesAreUnique();
    void failedMasterWriteSetsLastError();
    void nonFiniteAmountsAreNeverStored_data();
    void nonFiniteAmountsAreNeverStored();
    void deletedMasterKeepsItsAssignments();
    void assignmentTexts_data();
    void assignmentTexts();
    void failedAssignmentStoresNothing();

    // Payments and receipt numbers.
    void receiptNumbers_data();
    void receiptNumbers();
    void receiptNumberFailures_data();
    void receiptNumberFailures();
    void collectCategoryFeesStoresExactBalance_data();
    void collectCategoryFeesStoresExactBalance();
    void failedCollectionChangesNothing();
    void receiptIsStoredWholeOrNotAtAll();
    void receiptIsStoredAtOneMoment_data();
    void receiptIsStoredAtOneMoment();
    void receiptNumberIsNeverUsedTwice_data();
    void receiptNumberIsNeverUsedTwice();
    void numberReadUnderALockIsNotMerged();
    void categoryHistoryMatchesSuffixExactly();
    void paymentsOfReceipt();
    void deletePaymentRecord();
    void paymentListIsNewestFirst();
    void writesShowInThePaymentList();
    void everyPaymentIsReadAtFirstUse();
    void everyPaymentNewestCreatedFirst();
    void everyPaymentFollowsTheStoresWrites();
    void failedReadOfEveryPaymentKeepsTheList_data();
    void failedReadOfEveryPaymentKeepsTheList();
    void studentPaidForCurrentClass();
    void collectionsWithDetails();
};

namespace {

// Members are built in declaration order, and the order matters. The fixture comes first so that
// db can bind to fixture.db(). The store is next, built from that database and the fixture's
// clock. The spy is last because it needs the finished store to attach to. Reordering the fields
// would bind db to a fixture not yet constructed.
struct Scene {
    DbFixture fixture;
    DatabaseHelper& db;
    FeesProvider store;
    QSignalSpy changed;

    Scene() : db(fixture.db()), store(db, fixture.clock()), changed(&store, &FeesProvider::changed) {}
    // Returns the first column of the query's first row as an integer. Most callers pass COUNT(*),
    // but it is also used to fetch a single id (SELECT id ..., SELECT MAX(id) ...).
    qint64 count(const QString& sql) { return scalar(db, sql).toLongLong(); }
};

// Names in list order, so a comparison also checks the order the store keeps.
QStringList namesOf(const QList<FeesCategory>& records)
{
    QStringList names;
    for (const auto& record : records)
        names << record.name;
    return names;
}

// The receipt_no value of each row, in the order the query or store returned the rows.
QStringList receiptsOf(const Rows& rows)
{
    return column(rows, QStringLiteral("receipt_no"));
}

// Builds an unsaved category unless an id is given; updates use the id to pick the row, and one
// without an id is refused. The timestamps are fixed so the record does not depend on the clock.
FeesCategory category(const QString& name, std::optional<qint64> id = std::nullopt)
{
    FeesCategory record;
    record.id = id;
    record.name = name;
    record.createdAt = record.updatedAt = QDateTime(QDate(2024, 6, 1), QTime(9, 0));
    return record;
}

// A master of the tuition fees type holding one amount, 500.0 for category 1, in the default year
// unless another is given. With no id the record counts as new.
FeesMaster master(const QString& name, std::optional<qint64> id = std::nullopt, qint64 year = kDefaultYear)
{
    FeesMaster record;
    record.id = id;
    record.name = name;
    record.feesTypeId = kTuitionFees;
    record.categoryAmounts = {{1, 500.0}};
    record.academicYearId = year;
    record.createdAt = record.updatedAt = QDateTime(QDate(2024, 6, 1), QTime(9, 0));
    return record;
}

// Takes a regular expression rather than exact text, so patterns can anchor with ^ and $ or match
// only a prefix of a long message.
void expectWarning(const QString& pattern)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(pattern));
}

// Every payment as the collection history lists it (every year, every day), in its order;
// the failure's text when the list cannot be read. The students must be admitted.
QStringList listedReceipts(FeesProvider& store)
{
    // An empty filter lists every payment. On a failed read this returns a single "failed:
    // <reason>" entry instead of an empty list, so a comparison that expects receipts prints the
    // reason rather than a bare mismatch.
    const Result<QList<CollectionLine>> lines = store.readCollectionLines({});
    if (!lines)
        return {QStringLiteral("failed: ") + lines.error()};
    QStringList receipts;
    for (const CollectionLine& line : lines.value())
        receipts << line.receiptNo;
    return receipts;
}

// Every field of every payment, one line each, in list order.
QStringList paymentLines(const QList<FeesCollection>& payments)
{
    QStringList lines;
    for (const FeesCollection& payment : payments) {
        QStringList fields;
        // Each field is printed as name=value through the record's map form. Two lists of these
        // lines differ whenever any field of any payment differs, not only the receipt number.
        const Values row = payment.toMap();
        for (const auto& [name, value] : row.items())
            fields << name + QLatin1Char('=') + value.toString();
        lines << fields.join(QLatin1Char(' '));
    }
    return lines;
}

// The payments as a store of its own reads them from the file now.
QStringList freshRead(DbFixture& fixture)
{
    // A second provider built on the same file and clock holds no cached list of its own.
    // Comparing its fresh read with the first provider's list shows that the first provider kept
    // its cache in step with its own writes.
    FeesProvider fresh(fixture.db(), fixture.clock());
    fresh.loadFeesCollections();
    return paymentLines(fresh.feesCollections());
}

// Receipt numbers from the provider's cached FeesCollection list, unlike listedReceipts, which
// reads the collection lines afresh.
QStringList receiptsIn(const QList<FeesCollection>& payments)
{
    QStringList receipts;
    for (const FeesCollection& payment : payments)
        receipts << payment.receiptNo;
    return receipts;
}

}  // namespace

// --- Categories, types, masters and class assignments ----------------------------------------

void TestFeesProvider::namedListsKeepCharacterOrder()
{
    // Exactly one notification is expected from the load, and the test expects sixteen seeded
    // categories. Each successful add notifies once more, so the spy reaches 3 after the two adds.
    Scene s;
    s.store.loadFeesCategories();
    QCOMPARE(s.changed.count(), 1);
    QCOMPARE(s.store.feesCategories().size(), 16);
    QVERIFY(s.store.addFeesCategory(category(QStringLiteral("admission"))));
    QVERIFY(s.store.addFeesCategory(category(QStringLiteral("Zone"))));
    QCOMPARE(s.changed.count(), 3);
    const QStringList names = namesOf(s.store.feesCategories());
    // Capitals before small letters, as the database's plain order.
    QCOMPARE(names.indexOf(QStringLiteral("Zone")) + 1, names.indexOf(QStringLiteral("admission")));
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    // The id the store holds for "Zone" must be the id of the row actually written, which the
    // query below checks.
    const qint64 id = *s.store.feesCategories().at(names.indexOf(QStringLiteral("Zone"))).id;
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_categories WHERE name = 'Zone' AND id = %1").arg(id)),
             qint64(1));

    // Loading again gives the same list as the patches made.
    const QStringList patched = names;
    // A full reload must give exactly the list the adds produced, which shows the adds inserted
    // each record where a load would have placed it.
    s.store.loadFeesCategories();
    QCOMPARE(namesOf(s.store.feesCategories()), patched);
}

void TestFeesProvider::failedLoadKeepsListSilently()
{
    Scene s;
    // Types are loaded once so there is a non-empty list that a later failed load could wrongly
    // wipe.
    s.store.loadFeesTypes();
    const qsizetype loaded = s.store.feesTypes().size();
    QVERIFY(loaded > 0);
    s.db.execute(QStringLiteral("DROP TABLE fees_types"));
    // Clearing the spy here means any notification counted afterwards comes only from the failing
    // load.
    s.changed.clear();
    QTest::ignoreMessage(QtWarningMsg, "Error loading fees types: no such table: fees_types");
    s.store.loadFeesTypes();
    // The failed load keeps the previous list in full rather than emptying it, and emits no
    // changed signal.
    QCOMPARE(s.store.feesTypes().size(), loaded);
    QCOMPARE(s.changed.count(), 0);
}

void TestFeesProvider::loadFeesMastersChoosesYear_data()
{
    QTest::addColumn<bool>("giveYear");
    QTest::addColumn<bool>("markActive");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("masters");
    // The year given is the one added by the test. The expected log names it as 2 and finds only
    // the "Next" master.
    QTest::newRow("given year") << true << true
                                << QStringList{"Loading fees masters with academic year ID: 2",
                                               "Found 1 fees masters for academic year 2"}
                                << QStringList{"Next"};
    // With no year given, the store logs that it fell back to the active year, and only that
    // year's two masters are listed.
    QTest::newRow("the year marked active")
        << false << true
        << QStringList{"No academic year ID provided, using active academic year: 1",
                       "Loading fees masters with academic year ID: 1", "Found 2 fees masters for academic year 1"}
        << QStringList{"Second", "First"};
    // Once no year is marked active the store logs "null" as the year and lists all three masters,
    // newest created first.
    QTest::newRow("no year marked: every year")
        << false << false
        << QStringList{"Loading fees masters with academic year ID: null",
                       "Found 3 fees masters for academic year null"}
        << QStringList{"Next", "Second", "First"};
}

void TestFeesProvider::loadFeesMastersChoosesYear()
{
    QFETCH(bool, giveYear);
    QFETCH(bool, markActive);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, masters);
    Scene s;
    const qint64 next = addYear(s.db, QStringLiteral("2025-26"));
    FeesMaster first = master(QStringLiteral("First"));
    FeesMaster second = master(QStringLiteral("Second"));
    // Creation times one and two days after First give a strict newest-first order: Next, Second,
    // First.
    second.createdAt = second.createdAt.addDays(1);
    FeesMaster later = master(QStringLiteral("Next"), std::nullopt, next);
    later.createdAt = later.createdAt.addDays(2);
    // Rows are inserted straight into the table, so the store learns of them only through the load
    // under test and the spy sees no other change.
    for (const FeesMaster& record : {first, second, later})
        s.db.insert(QStringLiteral("fees_master"), record.toMap());
    if (!markActive)
        s.db.execute(QStringLiteral("UPDATE academic_years SET is_active = 0"));

    for (const QString& line : lines)
        QTest::ignoreMessage(QtInfoMsg, qPrintable(line));
    // Covers the per-master detail line the load logs; the \d for the year admits only
    // single-digit year ids.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^  - ID: \\d+, Name: \\w+, Academic Year: \\d$")));
    // Passes the added year only for the "given year" row; nullopt leaves the choice to the store.
    s.store.loadFeesMasters(giveYear ? std::optional<qint64>(next) : std::nullopt);
    QStringList names;
    for (const FeesMaster& record : s.store.feesMasters())
        names << record.name;
    QCOMPARE(names, masters);
    // A load notifies once whatever year it settles on.
    QCOMPARE(s.changed.count(), 1);
}

void TestFeesProvider::unreadableMasterIsSkipped_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("reason");
    // Only the "not JSON" row has parser text. For the others the console line is the reason
    // alone.
    QTest::addColumn<QString>("detail");  // the parser's text, for the console alone
    // What a NaN amount used to be stored as.
    QTest::newRow("a null amount") << R"({"2":null})"
                                   << "category amounts: the amount of category 2 is not a number: null" << "";
    QTest::newRow("an amount as text") << R"({"2":"100"})"
                                       << "category amounts: the amount of category 2 is not a number: \"100\"" << "";
    QTest::newRow("an infinite amount")
        << R"({"2":1e999})"
        << "category amounts: the amount of category 2 holds infinity, which is too large to be held as money" << "";
    // The stored text stops after the colon, so the parser reports a failure at column 6 and
    // expects a value.
    QTest::newRow("not JSON") << R"({"2":)" << "category amounts is not valid JSON"
                              << R"([json.exception.parse_error.101] parse error at line 1, column 6: syntax error )"
                                 R"(while parsing value - unexpected end of input; expected '[', '{', or a literal: {"2":)";
    // The member name must read as a category id; "x" does not, even though its amount is a valid
    // number.
    QTest::newRow("a key that is no category id") << R"({"x":100.0})"
                                                  << "category amounts: member name \"x\" is not a category id" << "";
}

void TestFeesProvider::unreadableMasterIsSkipped()
{
    QFETCH(QString, stored);
    QFETCH(QString, reason);
    QFETCH(QString, detail);
    Scene s;
    QStringList good;
    // Five masters are created one second apart so each has its own place in the newest-first
    // order.
    for (int i = 1; i <= 5; ++i) {
        FeesMaster record = master(QStringLiteral("Master %1").arg(i));
        record.createdAt = record.createdAt.addSecs(i);
        const qint64 id = s.db.insert(QStringLiteral("fees_master"), record.toMap());
        // Only the third row gets the damaged amounts. The log and the later mend both address it
        // as id 3, which assumes ids start at 1 in a new fixture.
        if (i == 3)
            s.db.execute(QStringLiteral("UPDATE fees_master SET category_amounts = ? WHERE id = ?"), {stored, id});
        else
            good.prepend(record.name);
    }
    // The console line combines the user-facing reason with the parser's detail through
    // DetailedRecordError::consoleText; the list of unreadable masters below holds the reason
    // alone.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Error reading fees master 3: ") +
                                                  DetailedRecordError::consoleText(reason, detail)));
    s.store.loadFeesMasters(kDefaultYear);
    QStringList names;
    for (const FeesMaster& record : s.store.feesMasters())
        names << record.name;
    // The unreadable master is left out while the other four still load, and the load still
    // notifies once.
    QCOMPARE(names, good);
    QCOMPARE(s.changed.count(), 1);
    // Not dropped without a word: the page tells it by its name.
    QCOMPARE(s.store.unreadableMasters(), QStringList{QStringLiteral("Fees master \"Master 3\" cannot be read: ") + reason});
    // The in-use check cannot tell whether it holds the category: it fails, naming it.
    expectWarning(QStringLiteral("^Error checking fees category usage: Fees master \"Master 3\" cannot be read: "));
    // Every readable master holds only category 1, so category 7 is in none of them. The answer is
    // still Failed, because the unreadable master might hold it.
    const UseCheck used = s.store.checkFeesCategoryUsed(7);
    QCOMPARE(used, UseCheck::Failed);
    QCOMPARE(used.error(), QStringLiteral("Fees master \"Master 3\" cannot be read: ") + reason);

    // Mended, it is loaded and nothing is left to tell.
    s.db.execute(QStringLiteral("UPDATE fees_master SET category_amounts = '{\"2\":100.0}' WHERE id = 3"));
    s.store.loadFeesMasters(kDefaultYear);
    QCOMPARE(s.store.feesMasters().size(), 5);
    QVERIFY(s.store.unreadableMasters().isEmpty());
}

void TestFeesProvider::categoryWrites()
{
    Scene s;
    s.store.loadFeesCategories();
    const QStringList before = namesOf(s.store.feesCategories());

    // "January" is already a seeded category name, so the insert breaks the table's UNIQUE
    // constraint and the add fails.
    expectWarning(QStringLiteral("^Error adding fees category: UNIQUE constraint failed: fees_categories.name$"));
    QVERIFY(!s.store.addFeesCategory(category(QStringLiteral("January"))));
    // The refused add leaves the cached list exactly as before.
    QCOMPARE(namesOf(s.store.feesCategories()), before);

    // January (1) is in a master's amounts; February (2) is not.
    addMaster(s.db, QStringLiteral("Tuition"), {{3, 100.0}, {1, 500.0}});
    QTest::ignoreMessage(QtWarningMsg, "Cannot update fees category: Category is in use");
    // Renaming a category that is in use is refused before any write, and the file keeps
    // "January".
    QVERIFY(!s.store.updateFeesCategory(category(QStringLiteral("Jan"), 1)));
    QCOMPARE(scalar(s.db, QStringLiteral("SELECT name FROM fees_categories WHERE id = 1")).toString(),
             QStringLiteral("January"));

    s.changed.clear();
    // Category 2 appears in no master, so its rename succeeds and notifies once.
    QVERIFY(s.store.updateFeesCategory(category(QStringLiteral("A February"), 2)));
    QCOMPARE(s.changed.count(), 1);
    // The new name starts with a capital A, so in byte order it moves to the head of the cached
    // list.
    QCOMPARE(s.store.feesCategories().first().name, QStringLiteral("A February"));
    QCOMPARE(scalar(s.db, QStringLiteral("SELECT name FROM fees_categories WHERE id = 2")).toString(),
             QStringLiteral("A February"));

    QTest::ignoreMessage(QtWarningMsg, "Error updating fees category: the fees category has no id");
    // A record without an id is refused instead of being treated as an insert.
    QVERIFY(!s.store.updateFeesCategory(category(QStringLiteral("No id"))));

    // Deleting removes the category both from the cached list and from the file.
    QVERIFY(s.store.deleteFeesCategory(2));
    QVERIFY(!namesOf(s.store.feesCategories()).contains(QStringLiteral("A February")));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_categories WHERE id = 2")), qint64(0));

    // A check that cannot be made refuses the update.
    s.db.execute(QStringLiteral("DROP TABLE fees_master"));
    expectWarning(QStringLiteral("^Error updating fees category: no such table: fees_master$"));
    QVERIFY(!s.store.updateFeesCategory(category(QStringLiteral("March!"), 3)));
    QCOMPARE(scalar(s.db, QStringLiteral("SELECT name FROM fees_categories WHERE id = 3")).toString(),
             QStringLiteral("March"));
}

void TestFeesProvider::typeWrites()
{
    Scene s;
    // A master of the tuition type puts that type in use.
    addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}});
    s.store.loadFeesTypes();
    FeesType type = s.store.feesTypes().first();
    // The first type in the loaded list is expected to be "Activity Fees".
    QCOMPARE(type.name, QStringLiteral("Activity Fees"));
    // A type in use may be renamed.
    FeesType tuition;
    for (const FeesType& record : s.store.feesTypes()) {
        if (record.id == kTuitionFees)
            tuition = record;
    }
    // Unlike a category, a type in use may be renamed. "Academic Fees" then sorts ahead of
    // "Activity Fees" because 'a' comes before 't' at the third letter.
    tuition.name = QStringLiteral("Academic Fees");
    QVERIFY(s.store.updateFeesType(tuition));
    QCOMPARE(s.store.feesTypes().first().name, QStringLiteral("Academic Fees"));
    QCOMPARE(scalar(s.db, QStringLiteral("SELECT name FROM fees_types WHERE id = ?"), {kTuitionFees}).toString(),
             QStringLiteral("Academic Fees"));

    expectWarning(QStringLiteral("^Error adding fees type: UNIQUE constraint failed: fees_types.name$"));
    // With the id cleared, adding the record again repeats the existing name "Activity Fees",
    // which the UNIQUE constraint refuses.
    type.id.reset();
    QVERIFY(!s.store.addFeesType(type));
    // A type without id is no update that succeeded.
    type.name = QStringLiteral("Nameless");
    expectWarning(QStringLiteral("^Error updating fees type: the fees type has no id$"));
    QVERIFY(!s.store.updateFeesType(type));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_types WHERE name = 'Nameless'")), qint64(0));
    // The row-count check names id 2 directly, and the loop below checks that the cached list no
    // longer holds kAdmissionFees.
    QVERIFY(s.store.deleteFeesType(kAdmissionFees));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_types WHERE id = 2")), qint64(0));
    for (const FeesType& record : s.store.feesTypes())
        QVERIFY(record.id != kAdmissionFees);
    // Three notifications: the load, the rename and the delete. The refused add and the refused
    // update add none.
    QCOMPARE(s.changed.count(), 3);
}

void TestFeesProvider::refreshReloadsEveryList()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}});
    // One payment for the admitted student is seeded so that the payment list has something to
    // show after the refresh.
    addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT1"), 100.0});
    s.store.refreshDataForAcademicYear();
    // Three loads, each notifying, one for the payments and one more.
    QCOMPARE(s.changed.count(), 5);
    // Each list reflects the file: one master, eleven types, sixteen categories and the single
    // seeded receipt.
    QCOMPARE(s.store.feesMasters().size(), 1);
    QCOMPARE(s.store.feesTypes().size(), 11);
    QCOMPARE(s.store.feesCategories().size(), 16);
    QCOMPARE(listedReceipts(s.store), QStringList{"RCP001_CAT1"});

    // One failing load does not stop the others.
    s.db.execute(QStringLiteral("DROP TABLE fees_types"));
    s.changed.clear();
    QTest::ignoreMessage(QtWarningMsg, "Error loading fees types: no such table: fees_types");
    // refreshFeesData normally notifies four times, as writesShowInThePaymentList checks. With the
    // type load failing silently, 4 - 1 = 3 notifications remain.
    s.store.refreshFeesData();
    QCOMPARE(s.changed.count(), 3);
}

void TestFeesProvider::usageChecksFailClosed_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<UseCheck::Answer>("expected");
    QTest::addColumn<QString>("line");
    // Masters are created in the order Used, Unused, Broken. Used holds category 12, so a check on
    // category 12 is answered Used.
    QTest::newRow("category in a master's amounts") << "category" << qint64(12) << "" << UseCheck::Used << "";
    // Category 11 is in no master's amounts, so with nothing damaged the answer is Unused.
    QTest::newRow("category in none") << "category" << qint64(11) << "" << UseCheck::Unused << "";
    // The unreadable master may hold the category.
    QTest::newRow("unreadable amounts fail the check")
        << "category" << qint64(11) << "UPDATE fees_master SET category_amounts = '{' WHERE name = 'Broken'"
        << UseCheck::Failed
        << "^Error checking fees category usage: Fees master \"Broken\" cannot be read: category amounts is not "
           "valid JSON \\(\\[json\\.exception";
    QTest::newRow("category check fails") << "category" << qint64(12) << "DROP TABLE fees_master" << UseCheck::Failed
                                          << "^Error checking fees category usage: no such table: fees_master$";
    QTest::newRow("type of a master") << "type" << kTuitionFees << "" << UseCheck::Used << "";
    QTest::newRow("type of none") << "type" << kAdmissionFees << "" << UseCheck::Unused << "";
    QTest::newRow("type check fails") << "type" << kTuitionFees << "DROP TABLE fees_master" << UseCheck::Failed
                                      << "^Error checking fees type usage: no such table: fees_master$";
    // The master ids follow creation order, so id 1 is Used, which has a payment, and id 2 is
    // Unused, which has none.
    QTest::newRow("master with a payment") << "master" << qint64(1) << "" << UseCheck::Used << "";
    QTest::newRow("master without") << "master" << qint64(2) << "" << UseCheck::Unused << "";
    QTest::newRow("master check fails") << "master" << qint64(1) << "DROP TABLE fees_collections" << UseCheck::Failed
                                        << "^Error checking fees master usage: no such table: fees_collections$";
}

void TestFeesProvider::usageChecksFailClosed()
{
    QFETCH(QString, check);
    QFETCH(qint64, id);
    QFETCH(QString, damage);
    QFETCH(UseCheck::Answer, expected);
    QFETCH(QString, line);
    Scene s;
    // Only Used gets a payment, made by a student who is not admitted, which is enough for the
    // master check.
    const qint64 used = addMaster(s.db, QStringLiteral("Used"), {{12, 100.0}});
    addMaster(s.db, QStringLiteral("Unused"), {{3, 100.0}});
    addMaster(s.db, QStringLiteral("Broken"), {{4, 100.0}});
    addPayment(s.db, {addStudent(s.db, QStringLiteral("Asha")), used, QStringLiteral("RCP001_CAT12"), 100.0});
    if (!damage.isEmpty())
        s.db.execute(damage);
    if (!line.isEmpty())
        expectWarning(line);

    // The row's check column chooses which of the three checks is called with the row's id.
    const UseCheck answer = check == QLatin1String("category") ? s.store.checkFeesCategoryUsed(id)
                            : check == QLatin1String("type")   ? s.store.checkFeesTypeUsed(id)
                                                               : s.store.checkFeesMasterUsed(id);
    QCOMPARE(answer.answer(), expected);
    // A failed check carries its reason, for the words of the refusal.
    const QString failure = damage.startsWith(QLatin1String("DROP"))
                                ? QStringLiteral("no such table: ") + damage.section(' ', 2)
                                : QStringLiteral("Fees master \"Broken\" cannot be read: category amounts is not valid JSON");
    // Used and Unused answers carry an empty error; only Failed carries a reason.
    QCOMPARE(answer.error(), expected == UseCheck::Failed ? failure : QString());
    // The true-or-false form runs the check again and logs its own warning, so the line has to be
    // expected a second time.
    if (!line.isEmpty())
        expectWarning(line);
    const bool inUse = check == QLatin1String("category") ? s.store.isFeesCategoryUsed(id)
                       : check == QLatin1String("type")   ? s.store.isFeesTypeUsed(id)
                                                          : s.store.isFeesMasterUsed(id);
    // A failed check never reads as "not in use".
    QCOMPARE(inUse, expected != UseCheck::Unused);
}

void TestFeesProvider::masterNamesAreUnique()
{
    Scene s;
    const qint64 other = addYear(s.db, QStringLiteral("2025-26"));
    // The existing "Tuition" belongs to another year than the one the store adds to.
    addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}}, other);

    QTest::ignoreMessage(QtWarningMsg, "Error adding fees master: Fees master name already exists");
    // The name is refused even though the clash is in another year, so names are compared across
    // all years.
    QVERIFY(!s.store.addFeesMaster(master(QStringLiteral("Tuition"))));
    QCOMPARE(s.store.lastError(),
             std::optional<QString>(QStringLiteral("Fees master with this name already exists. Please choose a different name.")));

    // Letter case makes another name; the list then holds the active year's masters.
    QVERIFY(s.store.addFeesMaster(master(QStringLiteral("tuition"))));
    // The list holds one master, because the "Tuition" of the other year is not part of the active
    // year's list.
    QCOMPARE(s.store.feesMasters().size(), 1);
    QCOMPARE(s.store.feesMasters().first().name, QStringLiteral("tuition"));
    const qint64 id = *s.store.feesMasters().first().id;
    // A success leaves the last message as it was.
    QVERIFY(s.store.lastError().has_value());
    s.store.clearLastError();

    FeesMaster renamed = s.store.feesMasters().first();
    // Saving a master without changes succeeds; its own name does not count as a clash.
    QVERIFY(s.store.updateFeesMaster(renamed));
    renamed.name = QStringLiteral("Tuition");
    QTest::ignoreMessage(QtWarningMsg, "Error updating fees master: Fees master name already exists");
    // Renaming to a name another master holds is refused, and lastError uses the update's own
    // wording, which begins with "Another".
    QVERIFY(!s.store.updateFeesMaster(renamed));
    QCOMPARE(s.store.lastError(), std::optional<QString>(QStringLiteral(
                                      "Another fees master with this name already exists. Please choose a different name.")));
    renamed.name = QStringLiteral("Tuition Fees");
    // The stored JSON is expected with key "12" before "3", as text order puts them, and with each
    // amount written with a decimal point.
    renamed.categoryAmounts = {{12, 700.0}, {3, 250.5}};
    QVERIFY(s.store.updateFeesMaster(renamed));
    QCOMPARE(scalar(s.db, QStringLiteral("SELECT category_amounts FROM fees_master WHERE id = ?"), {id}).toString(),
             QStringLiteral("{\"12\":700.0,\"3\":250.5}"));
    QCOMPARE(s.store.feesMasters().first().name, QStringLiteral("Tuition Fees"));
}

void TestFeesProvider::failedMasterWriteSetsLastError()
{
    Scene s;
    // A condition of "1" refuses every insert into fees_master, with the reason "refused by the
    // test".
    refuseInserts(s.db, QStringLiteral("fees_master"), QStringLiteral("1"));
    expectWarning(QStringLiteral("^Error adding fees master: refused by the test$"));
    QVERIFY(!s.store.addFeesMaster(master(QStringLiteral("Tuition"))));
    // The user-facing message appends the database's reason to the add's fixed text.
    QCOMPARE(s.store.lastError(), std::optional<QString>(QStringLiteral(
                                      "Failed to add fees master. Please try again. Reason: refused by the test")));
    // The refused add leaves no master in the cached list.
    QVERIFY(s.store.feesMasters().isEmpty());

    QTest::ignoreMessage(QtWarningMsg, "Error updating fees master: the fees master has no id");
    // An update without an id fails before touching the file, and lastError carries that reason
    // too.
    QVERIFY(!s.store.updateFeesMaster(master(QStringLiteral("No id"))));
    QCOMPARE(s.store.lastError(), std::optional<QString>(QStringLiteral(
                                      "Failed to update fees master. Please try again. Reason: the fees master has no id")));
    // clearLastError is the only call shown here that empties lastError; a successful write leaves
    // it as it was.
    s.store.clearLastError();
    QVERIFY(!s.store.lastError().has_value());
}

void TestFeesProvider::nonFiniteAmountsAreNeverStored_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("value");
    const QList<QPair<const char*, double>> values{{"NaN", std::numeric_limits<double>::quiet_NaN()},
                                                   {"+inf", std::numeric_limits<double>::infinity()},
                                                   {"-inf", -std::numeric_limits<double>::infinity()}};
    // Five amounts times three values (NaN, +inf, -inf) give fifteen rows, named like "fine -inf".
    for (const char* amount : {"master", "total", "discount", "fine", "paid"}) {
        for (const auto& [name, value] : values)
            QTest::addRow("%s %s", amount, name) << QString::fromLatin1(amount) << value;
    }
}

void TestFeesProvider::nonFiniteAmountsAreNeverStored()
{
    QFETCH(QString, amount);
    QFETCH(double, value);
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}, {2, 500.0}});
    s.store.loadFeesCategories();
    s.changed.clear();
    // Masters and payments are folded into a single ordered row set, tagged 'm' and 'p'. Comparing
    // it before and after shows that nothing in either table changed, including updated_at.
    const auto fileState = [&] {
        return s.db.rawQuery(QStringLiteral("SELECT 'm', id, name, category_amounts, updated_at FROM fees_master"
                                            " UNION ALL SELECT 'p', id, receipt_no, balance_amount, paid_amount"
                                            " FROM fees_collections ORDER BY 1, 2"));
    };
    const Rows before = fileState();

    if (amount == QLatin1String("master")) {
        FeesMaster record = master(QStringLiteral("Books"));
        // Category 1 is valid and category 2 is not; the reason names category 2, the amount at
        // fault.
        record.categoryAmounts = {{1, 200.0}, {2, value}};
        expectWarning(QStringLiteral("^Error adding fees master: Values must be valid numbers \\(category 2\\)$"));
        QVERIFY(!s.store.addFeesMaster(record));
        QCOMPARE(s.store.lastError(),
                 std::optional<QString>(QStringLiteral("Failed to add fees master. Please try again. Reason: Values "
                                                       "must be valid numbers (category 2)")));

        record = master(QStringLiteral("Tuition"), id);
        // The bad amount comes first this time, on an existing master, so the update path is
        // checked too.
        record.categoryAmounts = {{2, value}, {1, 500.0}};
        expectWarning(QStringLiteral("^Error updating fees master: Values must be valid numbers \\(category 2\\)$"));
        QVERIFY(!s.store.updateFeesMaster(record));
        QCOMPARE(s.store.lastError(),
                 std::optional<QString>(QStringLiteral("Failed to update fees master. Please try again. Reason: "
                                                       "Values must be valid numbers (category 2)")));
    } else {
        // A payment of category 2 on the master with a 500.0 total, no discount or fine, and 100.0
        // paid. One of its fields is then replaced by the row's non-finite value.
        CategoryPayment bad{2, id, 500.0, 0.0, 0.0, 100.0};
        // The reference selects the field the row names, so a single assignment below damages the
        // total, discount, fine or paid amount.
        double& field = amount == QLatin1String("total")      ? bad.totalAmount
                        : amount == QLatin1String("discount") ? bad.discount
                        : amount == QLatin1String("fine")     ? bad.fine
                                                              : bad.paid;
        field = value;
        expectWarning(QStringLiteral("^Error collecting category fees: Values must be valid numbers \\(category 2\\)$"));
        QVERIFY(!s.store.collectCategoryFees(kDefaultYear, bad.categoryId, id, QStringLiteral("RCP001"), student,
                                             bad.totalAmount, bad.discount, bad.fine, bad.paid));
        // A good first category is not stored either.
        expectWarning(QStringLiteral("^Error collecting receipt fees: Values must be valid numbers \\(category 2\\)$"));
        // The receipt's first payment is valid, but the whole receipt is refused because its
        // second payment is not.
        QVERIFY(!s.store.collectReceiptFees(QStringLiteral("RCP001"), student, kDefaultYear,
                                            {{1, id, 500.0, 0.0, 0.0, 500.0}, bad}));
        // Neither refused collection is in the listed payments.
        QVERIFY(listedReceipts(s.store).isEmpty());
    }
    QCOMPARE(fileState(), before);
    // No refused write notifies.
    QVERIFY(s.changed.isEmpty());
}

void TestFeesProvider::deletedMasterKeepsItsAssignments()
{
    Scene s;
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}});
    // The master is assigned to LKG so a single assignment exists before the delete.
    assign(s.db, id, kLkg);
    s.store.loadFeesMasters(kDefaultYear);
    QTest::ignoreMessage(QtInfoMsg, "All fees assignments:");
    QTest::ignoreMessage(QtInfoMsg, "  - LKG: Tuition Fees - Tuition");
    // The listing logs a header and one line per assignment, naming class, type and master.
    QCOMPARE(s.store.getAllFeesAssignments().size(), 1);

    QVERIFY(s.store.deleteFeesMaster(id));
    QVERIFY(s.store.feesMasters().isEmpty());
    // The assignment row stays in the file after its master is deleted, yet the listing below is
    // empty and logs only its header.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_assignments")), qint64(1));
    QTest::ignoreMessage(QtInfoMsg, "All fees assignments:");
    QVERIFY(s.store.getAllFeesAssignments().isEmpty());
}

void TestFeesProvider::assignmentTexts_data()
{
    QTest::addColumn<QList<qint64>>("assigned");
    QTest::addColumn<QList<qint64>>("classes");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<qint64>>("stored");
    // Pre-KG is already assigned, so only LKG is added, and the message names both groups.
    QTest::newRow("some already assigned") << QList<qint64>{kPreKg} << QList<qint64>{kPreKg, kLkg} << true
                                           << "Fees assigned to: LKG. Already assigned to: Pre-KG."
                                           << QList<qint64>{kPreKg, kLkg};
    // The message keeps the classes in the order given (UKG, LKG), while the stored rows are read
    // in class id order.
    QTest::newRow("all new") << QList<qint64>{} << QList<qint64>{kUkg, kLkg} << true
                             << "Fees assigned to: UKG, LKG successfully." << QList<qint64>{kLkg, kUkg};
    // Nothing is new, so the call is refused, and the stored rows are only the two assigned
    // beforehand.
    QTest::newRow("all already assigned") << QList<qint64>{kPreKg, kLkg} << QList<qint64>{kPreKg, kLkg} << false
                                          << "Fees already assigned to all selected classes: Pre-KG, LKG"
                                          << QList<qint64>{kPreKg, kLkg};
    // An empty class list is refused, and no row is stored.
    QTest::newRow("no classes") << QList<qint64>{} << QList<qint64>{} << false << "No new classes to assign fees to."
                                << QList<qint64>{};
    // Class 99 has no class row, yet its assignment is stored, and the message names it "Unknown".
    QTest::newRow("a class that does not exist") << QList<qint64>{} << QList<qint64>{99} << true
                                                 << "Fees assigned to: Unknown successfully." << QList<qint64>{99};
}

void TestFeesProvider::assignmentTexts()
{
    QFETCH(QList<qint64>, assigned);
    QFETCH(QList<qint64>, classes);
    QFETCH(bool, result);
    QFETCH(QString, message);
    QFETCH(QList<qint64>, stored);
    Scene s;
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}});
    // Seeds the classes the row treats as already assigned, without going through the store.
    for (const qint64 classId : assigned)
        assign(s.db, id, classId);
    // A fixed clock lets the created_at check below pick out exactly the rows this call wrote.
    s.fixture.clock().set(QDateTime(QDate(2024, 7, 1), QTime(8, 15)));

    // The summary of a success is the answer's value; a refusal is its error and the
    // neutral form's lastError.
    const Result<QString> answer = s.store.tryAssignFeesToMultipleClasses(id, classes);
    QCOMPARE(answer.isOk(), result);
    QCOMPARE(answer ? answer.value() : answer.error(), message);
    // The Result form leaves lastError untouched whether it succeeds or fails.
    QVERIFY(!s.store.lastError());
    QList<qint64> rows;
    for (const Row& row :
         s.db.rawQuery(QStringLiteral("SELECT class_id FROM fees_assignments WHERE fees_master_id = ? ORDER BY class_id"),
                       {id}))
        rows << row.value(QStringLiteral("class_id")).toLongLong();
    QCOMPARE(rows, stored);
    // Only rows stamped with the set moment count as written by the call. For "some already
    // assigned" that is 2 stored minus 1 assigned, so 1; a refusal must write none.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_assignments WHERE created_at = "
                                    "'2024-07-01T08:15:00.000' AND updated_at = created_at")),
             qint64(result ? stored.size() - assigned.size() : 0));
    // A result means the store reloaded; no result, no notification.
    QCOMPARE(s.changed.isEmpty(), !result);

    // The true-or-false form leaves the same words in lastError, the summary of a success too.
    Scene again;
    const qint64 other = addMaster(again.db, QStringLiteral("Tuition"), {{1, 500.0}});
    for (const qint64 classId : assigned)
        assign(again.db, other, classId);
    // This form returns only true or false and leaves the summary in lastError, even when it
    // succeeds.
    QCOMPARE(again.store.assignFeesToMultipleClasses(other, classes), result);
    QCOMPARE(again.store.lastError(), std::optional<QString>(message));
    QCOMPARE(again.count(QStringLiteral("SELECT COUNT(*) FROM fees_assignments WHERE fees_master_id = %1").arg(other)),
             qint64(stored.size()));
}

void TestFeesProvider::failedAssignmentStoresNothing()
{
    Scene s;
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}});
    // Each class first gets a master of its own, so that the classes table and assignments of
    // other masters exist around the master under test.
    for (const qint64 classId : {kUkg, qint64(4), kLkg})
        assign(s.db, addMaster(s.db, QStringLiteral("Other %1").arg(classId), {{1, 1.0}}), classId);
    for (const qint64 classId : {kUkg, qint64(4), kLkg})
        assign(s.db, id, classId);
    // Names come back sorted as text; the ids come back in the same order as their names rather
    // than in numeric order.
    QCOMPARE(s.store.getAssignedClassNames(id), (QStringList{"Class 1", "LKG", "UKG"}));
    QCOMPARE(s.store.getAssignedClassIds(id), (QList<qint64>{4, kLkg, kUkg}));

    const qint64 other = addMaster(s.db, QStringLiteral("Books"), {{1, 200.0}});
    // Only the insert for class 5 is refused; the Pre-KG insert would succeed alone.
    refuseInserts(s.db, QStringLiteral("fees_assignments"), QStringLiteral("NEW.class_id = 5"));
    expectWarning(QStringLiteral("^Error assigning fees to multiple classes: refused by the test$"));
    QVERIFY(!s.store.assignFeesToMultipleClasses(other, {kPreKg, 5}));
    QCOMPARE(s.store.lastError(), std::optional<QString>(QStringLiteral(
                                      "Failed to assign fees to classes. Please try again. Reason: refused by the test")));
    // Not even the Pre-KG row stays, so the assignment is stored in full or not at all, and no
    // notification is sent.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_assignments WHERE fees_master_id = %1").arg(other)),
             qint64(0));
    QVERIFY(s.changed.isEmpty());

    // With the classes table dropped, both reads log a warning and return an empty list instead of
    // partial data.
    s.db.execute(QStringLiteral("DROP TABLE classes"));
    expectWarning(QStringLiteral("^Error getting assigned class names: no such table: classes$"));
    QVERIFY(s.store.getAssignedClassNames(id).isEmpty());
    expectWarning(QStringLiteral("^Error getting assigned class IDs: no such table: classes$"));
    QVERIFY(s.store.getAssignedClassIds(id).isEmpty());
}

// --- Payments and receipt numbers -------------------------------------------------------------

void TestFeesProvider::receiptNumbers_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QString>("next");
    QTest::newRow("no payments") << QStringList{} << QStringList{} << "RCP001";
    // Two categories of one receipt share the number 41, so the next number is 42.
    QTest::newRow("one receipt of two categories") << QStringList{"RCP041_CAT3", "RCP041_CAT7"} << QStringList{}
                                                   << "RCP042";
    // Compared as numbers, 1000 beats 999, although "RCP999" sorts after "RCP1000" as text. The
    // new number is not cut back to three digits.
    QTest::newRow("numbers compared as numbers") << QStringList{"RCP1000_CAT1", "RCP999_CAT1"} << QStringList{}
                                                 << "RCP1001";
    // Once both RCP006 rows are deleted, the highest stored number is 5, so 6 is handed out again.
    QTest::newRow("the highest deleted") << QStringList{"RCP005_CAT1", "RCP006_CAT1", "RCP006_CAT2"}
                                         << QStringList{"RCP006_CAT1", "RCP006_CAT2"} << "RCP006";
    // "RCPX99" does not parse and "REC999" does not start with the prefix, so both are passed over
    // and 5 + 1 gives RCP006.
    QTest::newRow("an unparsable number next to RCP005")
        << QStringList{"RCPX99_CAT1", "RCP005_CAT2", "REC999_CAT1"} << QStringList{} << "RCP006";
    QTest::newRow("a number beyond 64 bits is passed over")
        << QStringList{"RCP99999999999999999999_CAT1", "RCP005_CAT1"} << QStringList{} << "RCP006";
    // "0000000042" parses as 42, above 41, so the next is 43, padded back to three digits.
    QTest::newRow("leading zeros beyond the padding")
        << QStringList{"RCP0000000042_CAT1", "RCP041_CAT1"} << QStringList{} << "RCP043";
    QTest::newRow("a stored number without category") << QStringList{"RCP077"} << QStringList{} << "RCP078";
    QStringList crowd;
    for (int i = 0; i < 130; ++i)
        crowd << QStringLiteral("RCP9999%1x_CAT1").arg(i, 3, 10, QLatin1Char('0'));
    QTest::newRow("more unparsable numbers ahead than one read takes")
        << (crowd << QStringLiteral("RCP12345_CAT1")) << QStringList{} << "RCP12346";
    QTest::newRow("only unparsable numbers") << QStringList{"RCPX_CAT1", "XYZ"} << QStringList{} << "RCP001";
    // The largest 64-bit number has no successor: passed over, never wrapped round to RCP001.
    QTest::newRow("the 64-bit limit beside RCP001 and RCP041")
        << QStringList{"RCP001_CAT1", "RCP9223372036854775807_CAT1", "RCP041_CAT2"} << QStringList{} << "RCP042";
    // With only the limit value stored, nothing usable remains, and numbering starts again at
    // RCP001.
    QTest::newRow("the 64-bit limit alone") << QStringList{"RCP9223372036854775807"} << QStringList{} << "RCP001";
}

void TestFeesProvider::receiptNumbers()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, deleted);
    QFETCH(QString, next);
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}});
    // All payments are inserted in one transaction; the deletions that follow remove rows by exact
    // receipt text.
    s.db.transaction([&](DatabaseHelper& db) {
        for (const QString& receipt : stored)
            addPayment(db, {student, id, receipt, 10.0});
    });
    for (const QString& receipt : deleted)
        s.db.remove(QStringLiteral("fees_collections"), QStringLiteral("receipt_no = ?"), {receipt});
    QCOMPARE(s.store.generateReceiptNumber(), next);
}

void TestFeesProvider::receiptNumberFailures_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("line");
    QTest::newRow("unreadable payments") << "DROP TABLE fees_collections"
                                         << "Error generating receipt number: no such table: fees_collections";
}

void TestFeesProvider::receiptNumberFailures()
{
    QFETCH(QString, damage);
    QFETCH(QString, line);
    Scene s;
    // Applies the row's damage before any number is read, so the read has to fail.
    s.db.execute(damage);
    // Never a number given without reading the stored ones: RCP001 may already be taken.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    const Result<QString> next = s.store.readNextReceiptNumber();
    QVERIFY(!next);
    // The logged line ends with the error the Result carries, so the caller gets the reason
    // without the "Error generating ..." prefix.
    QVERIFY2(line.endsWith(next.error()), qPrintable(next.error()));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    // The string form has no separate error channel; it returns an empty string and logs the same
    // line again.
    QCOMPARE(s.store.generateReceiptNumber(), QString());
}

void TestFeesProvider::collectCategoryFeesStoresExactBalance_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("fine");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("amountText");
    // Balance is total - discount + fine - paid, here 1000 - 100 + 0 - 900 = 0. The amount text is
    // what the info line prints for the paid amount.
    QTest::newRow("discount settles the rest") << 1000.0 << 100.0 << 0.0 << 900.0 << 0.0 << "900.0";
    // 1000 + 50 - 300 leaves 750 owed.
    QTest::newRow("fine added") << 1000.0 << 0.0 << 50.0 << 300.0 << 750.0 << "300.0";
    QTest::newRow("exact to the paisa") << 300.07 << 0.0 << 0.0 << 300.07 << 0.0 << "300.07";
    // 1000.10 - 300.03 is expected as a balance of 700.07.
    QTest::newRow("part of 1000.10") << 1000.10 << 0.0 << 0.0 << 300.03 << 700.07 << "300.03";
    // Paying 100 more than the 500 total stores -100 as the balance, without raising it to 0.
    QTest::newRow("overpaid is not limited at 0") << 500.0 << 0.0 << 0.0 << 600.0 << -100.0 << "600.0";
}

void TestFeesProvider::collectCategoryFeesStoresExactBalance()
{
    QFETCH(double, total);
    QFETCH(double, discount);
    QFETCH(double, fine);
    QFETCH(double, paid);
    QFETCH(double, balance);
    QFETCH(QString, amountText);
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{3, 1000.0}});
    // The clock is set to a moment with milliseconds, so the stored text must keep them as ".120".
    s.fixture.clock().set(QDateTime(QDate(2024, 8, 2), QTime(11, 5, 9, 120)));

    // The receipt number given is RCP004, and the stored number gets the category suffix, _CAT3.
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Category fee collected: Category 3, Amount ₹%1, "
                                                               "Receipt: RCP004_CAT3")
                                                    .arg(amountText)));
    QVERIFY(s.store.collectCategoryFees(kDefaultYear, 3, id, QStringLiteral("RCP004"), student, total, discount, fine,
                                        paid));
    QCOMPARE(s.changed.count(), 1);
    const Row row = s.db.rawQuery(QStringLiteral("SELECT * FROM fees_collections")).first();
    QCOMPARE(row.value(QStringLiteral("receipt_no")).toString(), QStringLiteral("RCP004_CAT3"));
    QCOMPARE(row.value(QStringLiteral("balance_amount")).toDouble(), balance);
    QCOMPARE(row.value(QStringLiteral("total_amount")).toDouble(), total);
    QCOMPARE(row.value(QStringLiteral("paid_amount")).toDouble(), paid);
    // The payment date and created_at both take the clock's moment in ISO form with milliseconds.
    QCOMPARE(row.value(QStringLiteral("payment_date")).toString(), QStringLiteral("2024-08-02T11:05:09.120"));
    QCOMPARE(row.value(QStringLiteral("created_at")).toString(), QStringLiteral("2024-08-02T11:05:09.120"));

    // As the receipt lists it.
    const Rows listed = s.store.getPaymentsOfReceipt(QStringLiteral("RCP004"), student);
    QCOMPARE(listed.size(), 1);
    const Row head = listed.first();
    QCOMPARE(head.value(QStringLiteral("id")).toLongLong(), row.value(QStringLiteral("id")).toLongLong());
    QCOMPARE(head.value(QStringLiteral("receipt_no")).toString(), QStringLiteral("RCP004_CAT3"));
    QCOMPARE(head.value(QStringLiteral("balance_amount")).toDouble(), balance);
    QCOMPARE(iso_time::parse(head.value(QStringLiteral("payment_date")).toString()),
             std::optional<QDateTime>(s.fixture.clock().now()));
}

void TestFeesProvider::failedCollectionChangesNothing()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{3, 1000.0}});
    // Every insert into fees_collections is refused, so the single collection fails.
    refuseInserts(s.db, QStringLiteral("fees_collections"), QStringLiteral("1"));
    expectWarning(QStringLiteral("^Error collecting category fees: refused by the test$"));
    QVERIFY(!s.store.collectCategoryFees(kDefaultYear, 3, id, QStringLiteral("RCP001"), student, 1000, 0, 0, 10));
    QVERIFY(s.changed.isEmpty());
    QVERIFY(listedReceipts(s.store).isEmpty());

    expectWarning(QStringLiteral("^Error collecting receipt fees: no category payment to store$"));
    // An empty list of category payments is refused with its own reason before anything is
    // written.
    QVERIFY(!s.store.collectReceiptFees(QStringLiteral("RCP001"), student, kDefaultYear, {}));
}

void TestFeesProvider::receiptIsStoredWholeOrNotAtAll()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{3, 500.0}, {7, 500.0}, {9, 500.0}});
    s.store.loadFeesCategories();
    s.changed.clear();
    const QList<CategoryPayment> payments{{3, id, 500.0, 0.0, 0.0, 500.0},
                                          {7, id, 500.0, 0.0, 0.0, 500.0},
                                          {9, id, 500.0, 50.0, 10.0, 200.0}};
    // The trigger refuses only the third row of the receipt, after the first two inserts would
    // already have gone in.
    s.db.execute(QStringLiteral("CREATE TRIGGER refuse_third BEFORE INSERT ON fees_collections "
                                "WHEN NEW.receipt_no = 'RCP007_CAT9' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    expectWarning(QStringLiteral("^Error collecting receipt fees: refused$"));
    QVERIFY(!s.store.collectReceiptFees(QStringLiteral("RCP007"), student, kDefaultYear, payments));
    // No row remains, so the two inserts that went in were undone along with the refused third.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_collections")), qint64(0));
    QVERIFY(listedReceipts(s.store).isEmpty());
    QVERIFY(s.changed.isEmpty());

    // With the trigger dropped, the same receipt is stored in full, logs one line per category and
    // notifies once.
    s.db.execute(QStringLiteral("DROP TRIGGER refuse_third"));
    for (const char* line : {"Category fee collected: Category 3, Amount ₹500.0, Receipt: RCP007_CAT3",
                             "Category fee collected: Category 7, Amount ₹500.0, Receipt: RCP007_CAT7",
                             "Category fee collected: Category 9, Amount ₹200.0, Receipt: RCP007_CAT9"})
        QTest::ignoreMessage(QtInfoMsg, line);
    QVERIFY(s.store.collectReceiptFees(QStringLiteral("RCP007"), student, kDefaultYear, payments));
    QCOMPARE(s.changed.count(), 1);
    QCOMPARE(receiptsOf(s.db.rawQuery(QStringLiteral("SELECT receipt_no FROM fees_collections ORDER BY id"))),
             (QStringList{"RCP007_CAT3", "RCP007_CAT7", "RCP007_CAT9"}));
    // Category 9 balance: 500 - 50 + 10 - 200 = 260.
    QCOMPARE(scalar(s.db, QStringLiteral("SELECT balance_amount FROM fees_collections WHERE receipt_no = 'RCP007_CAT9'"))
                 .toDouble(),
             260.0);
    // The three payments share one moment, and the list puts the later stored first.
    QCOMPARE(listedReceipts(s.store), (QStringList{"RCP007_CAT9", "RCP007_CAT7", "RCP007_CAT3"}));
    // The highest stored number is now 7, so the next is RCP008.
    QCOMPARE(s.store.generateReceiptNumber(), QStringLiteral("RCP008"));
}

void TestFeesProvider::receiptIsStoredAtOneMoment_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QDateTime>("moment");
    // The last millisecond of a day, where any later reading of the clock would fall on the next
    // day.
    const QTime lastMs(23, 59, 59, 999);
    QTest::newRow("a receipt at midnight") << "receipt" << QDateTime(QDate(2024, 6, 14), lastMs);
    QTest::newRow("a receipt at a month's end") << "receipt" << QDateTime(QDate(2024, 6, 30), lastMs);
    // Covers collectNewReceipt, which picks its own receipt number.
    QTest::newRow("a new receipt at a year's end") << "new receipt" << QDateTime(QDate(2024, 12, 31), lastMs);
    QTest::newRow("one category's payment at midnight") << "category" << QDateTime(QDate(2024, 6, 14), lastMs);
}

// Each row read the clock again, and each field of a row too: a receipt taken in the last
// millisecond of a day fell into two days' reports.
void TestFeesProvider::receiptIsStoredAtOneMoment()
{
    QFETCH(QString, how);
    QFETCH(QDateTime, moment);
    Scene s;
    // The store gets this clock instead of the fixture's, so every stored time must equal moment,
    // the clock's starting value.
    const SteppingClock clock(moment, 1);
    FeesProvider store(s.db, clock);
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{3, 500.0}, {7, 500.0}, {9, 500.0}});
    const QList<CategoryPayment> payments{{3, id, 500.0, 0.0, 0.0, 500.0},
                                          {7, id, 500.0, 0.0, 0.0, 500.0},
                                          {9, id, 500.0, 50.0, 10.0, 200.0}};
    if (how == QLatin1String("receipt"))
        QVERIFY(store.collectReceiptFees(QStringLiteral("RCP007"), student, kDefaultYear, payments));
    else if (how == QLatin1String("new receipt"))
        QVERIFY(store.collectNewReceipt(student, kDefaultYear, payments));
    else
        QVERIFY(store.collectCategoryFees(kDefaultYear, 3, id, QStringLiteral("RCP007"), student, 500.0, 0.0, 0.0, 500.0));

    // A category collection writes one row; the receipt paths write one row per payment, here 3.
    const qint64 rows = how == QLatin1String("category") ? 1 : payments.size();
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_collections")), rows);
    const Rows moments = s.db.rawQuery(
        QStringLiteral("SELECT DISTINCT payment_date, created_at, updated_at FROM fees_collections"));
    // DISTINCT over the three time columns gives a single row only if every row has the same value
    // in each column.
    QCOMPARE(moments.size(), 1);
    // The expected text is moment in the ISO form the store writes.
    const QString stored = iso_time::format(moment);
    for (const char* column : {"payment_date", "created_at", "updated_at"})
        QCOMPARE(moments.first().value(QLatin1String(column)).toString(), stored);
}

void TestFeesProvider::receiptNumberIsNeverUsedTwice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refused");
    // A stored RCP005 for another student and another category still holds the number, so the
    // receipt is refused.
    QTest::newRow("another student's payment of another category") << "RCP005_CAT3" << true;
    QTest::newRow("the same category") << "RCP005_CAT1" << true;
    // Matching is exact: RCP0050 and RCP0005 are other numbers and do not block RCP005.
    QTest::newRow("a longer number") << "RCP0050_CAT1" << false;
    QTest::newRow("a padded number") << "RCP0005_CAT1" << false;
    // "_CAT03" is not read as the suffix of category 3, so the number is still free.
    QTest::newRow("a category with a leading zero") << "RCP005_CAT03" << false;
    // A stored "RCP005" with no category part does not block the number either.
    QTest::newRow("no category part") << "RCP005" << false;
}

void TestFeesProvider::receiptNumberIsNeverUsedTwice()
{
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 other = addStudent(s.db, QStringLiteral("Bela"));
    admit(s.db, student, kLkg);
    admit(s.db, other, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}, {3, 500.0}});
    addPayment(s.db, {other, id, stored, 100.0});
    s.store.loadFeesCategories();
    s.changed.clear();
    const QList<CategoryPayment> payments{{1, id, 500.0, 0.0, 0.0, 500.0}};

    if (refused) {
        QTest::ignoreMessage(QtWarningMsg, "Error collecting fees: receipt number RCP005 is already used");
    } else {
        QTest::ignoreMessage(QtInfoMsg, "Category fee collected: Category 1, Amount ₹500.0, Receipt: RCP005_CAT1");
    }
    // A refused receipt stores nothing for the student and leaves the other student's row; a
    // stored one adds its row.
    QCOMPARE(s.store.collectReceiptFees(QStringLiteral("RCP005"), student, kDefaultYear, payments), !refused);
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_collections")), qint64(refused ? 1 : 2));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_collections WHERE student_id = %1").arg(student)),
             qint64(refused ? 0 : 1));
    QCOMPARE(listedReceipts(s.store).size(), refused ? 1 : 2);
    // Only a stored receipt notifies.
    QCOMPARE(s.changed.count(), refused ? 0 : 1);
}

void TestFeesProvider::numberReadUnderALockIsNotMerged()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 other = addStudent(s.db, QStringLiteral("Bela"));
    admit(s.db, other, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}, {2, 500.0}});
    addPayment(s.db, {other, id, QStringLiteral("RCP001_CAT2"), 100.0});
    s.store.loadFeesCategories();
    s.changed.clear();

    // Another program holds the file's lock for longer than the store waits (shortened here):
    // the collection is refused with the reason, never stored under a guessed RCP001.
    sqlite3_busy_timeout(s.db.database(), 20);
    // The held lock keeps the store from reading the stored receipt numbers.
    HeldLock lock(s.fixture.paths().databaseFile());
    QVERIFY(lock.isHeld());
    QTest::ignoreMessage(QtWarningMsg, "Error generating receipt number: database is locked");
    QTest::ignoreMessage(QtWarningMsg, "Error collecting fees: could not read the receipt numbers: database is locked");
    // collectNewReceipt has to read the stored numbers to choose one. When that read fails it
    // refuses, naming the read as the reason, instead of starting again at RCP001, which is
    // already taken.
    const Result<QString> refused = s.store.collectNewReceipt(student, kDefaultYear, {{1, id, 500.0, 0.0, 0.0, 500.0}});
    QVERIFY(!refused);
    QCOMPARE(refused.error(), QStringLiteral("could not read the receipt numbers: database is locked"));
    // The lock is released before the checks below, which read the file.
    lock.release();
    QCOMPARE(receiptsOf(s.db.rawQuery(QStringLiteral("SELECT receipt_no FROM fees_collections"))),
             QStringList{"RCP001_CAT2"});
    QCOMPARE(listedReceipts(s.store), QStringList{"RCP001_CAT2"});
    QVERIFY(s.changed.isEmpty());

    // Once the file is free the next number follows the stored ones.
    const Result<QString> collected =
        s.store.collectNewReceipt(student, kDefaultYear, {{1, id, 500.0, 0.0, 0.0, 500.0}});
    QVERIFY(collected);
    QCOMPARE(collected.value(), QStringLiteral("RCP002"));
    QCOMPARE(receiptsOf(s.db.rawQuery(QStringLiteral("SELECT receipt_no FROM fees_collections ORDER BY id"))),
             (QStringList{"RCP001_CAT2", "RCP002_CAT1"}));
    QCOMPARE(s.changed.count(), 1);

    // A write that fails gives its reason.
    refuseInserts(s.db, QStringLiteral("fees_collections"), QStringLiteral("1"));
    QTest::ignoreMessage(QtWarningMsg, "Error collecting receipt fees: refused by the test");
    const Result<QString> failed = s.store.collectNewReceipt(student, kDefaultYear, {{2, id, 500.0, 0.0, 0.0, 500.0}});
    QVERIFY(!failed);
    // The Result carries the insert's reason, and the spy stays at 1 from the earlier success.
    QCOMPARE(failed.error(), QStringLiteral("refused by the test"));
    QCOMPARE(s.changed.count(), 1);
}

void TestFeesProvider::categoryHistoryMatchesSuffixExactly()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 other = addStudent(s.db, QStringLiteral("Bela"));
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}, {11, 500.0}, {21, 500.0}});
    const qint64 nextYear = addYear(s.db, QStringLiteral("2025-26"));
    // The first two payments have explicit dates a month apart, so the history's newest-first
    // order is clear.
    addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT1"), 100.0, 0, 0, QStringLiteral("2024-06-01T10:00:00.000")});
    addPayment(s.db, {student, id, QStringLiteral("RCP002_CAT1"), 200.0, 0, 0, QStringLiteral("2024-07-01T10:00:00.000")});
    // Categories 11 and 21 end in "1", and "_CAT01" reads as 1 by value. None of them may match
    // category 1.
    addPayment(s.db, {student, id, QStringLiteral("RCP005_CAT11"), 300.0});
    addPayment(s.db, {student, id, QStringLiteral("RCP005_CAT21"), 300.0});
    addPayment(s.db, {student, id, QStringLiteral("RCP006_CAT01"), 300.0});
    addPayment(s.db, {other, id, QStringLiteral("RCP007_CAT1"), 300.0});
    // This payment is in the next year, so the default-year history leaves it out.
    addPayment(s.db, {student, id, QStringLiteral("RCP008_CAT1"), 300.0, 0, 0, QStringLiteral("2025-06-01"), nextYear});

    const Rows history = s.store.getCategoryPaymentHistory(student, id, 1, kDefaultYear);
    // Only exact "_CAT1" rows of this student in the default year are kept, newest first.
    QCOMPARE(receiptsOf(history), (QStringList{"RCP002_CAT1", "RCP001_CAT1"}));
    // Each history row also carries the master's type name and its stored amounts text.
    QCOMPARE(history.first().value(QStringLiteral("fees_type_name")).toString(), QStringLiteral("Tuition Fees"));
    QCOMPARE(history.first().value(QStringLiteral("category_amounts")).toString(),
             QStringLiteral("{\"1\":500.0,\"11\":500.0,\"21\":500.0}"));
    // Category 11 matches its own suffix only.
    QCOMPARE(receiptsOf(s.store.getCategoryPaymentHistory(student, id, 11, kDefaultYear)), QStringList{"RCP005_CAT11"});

    // With fees_types dropped the history query cannot run; it logs and returns no rows.
    s.db.execute(QStringLiteral("DROP TABLE fees_types"));
    expectWarning(QStringLiteral("^Error getting category payment history: no such table"));
    QVERIFY(s.store.getCategoryPaymentHistory(student, id, 1, kDefaultYear).isEmpty());
}

void TestFeesProvider::paymentsOfReceipt()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 other = addStudent(s.db, QStringLiteral("Bela"));
    admit(s.db, student, kLkg);
    admit(s.db, other, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}, {2, 500.0}});
    // The two genuine RCP001 rows are one millisecond apart, so their order in the result is
    // fixed.
    addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT1"), 100.0, 0, 0, QStringLiteral("2024-06-01T10:00:00.000")});
    addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT2"), 100.0, 0, 0, QStringLiteral("2024-06-01T10:00:00.001")});
    // RCP0010, a doubled suffix, a zero-padded category and another student's row all look close
    // to RCP001 but must be left out.
    addPayment(s.db, {student, id, QStringLiteral("RCP0010_CAT1"), 100.0});
    addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT1_CAT2"), 100.0});
    addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT02"), 100.0});
    addPayment(s.db, {other, id, QStringLiteral("RCP001_CAT2"), 100.0});

    const Rows rows = s.store.getPaymentsOfReceipt(QStringLiteral("RCP001"), student);
    // Newest first: CAT2 (.001) before CAT1 (.000).
    QCOMPARE(receiptsOf(rows), (QStringList{"RCP001_CAT2", "RCP001_CAT1"}));
    // Each row also carries the student's class and guardian names.
    QCOMPARE(rows.first().value(QStringLiteral("class_name")).toString(), QStringLiteral("LKG"));
    QCOMPARE(rows.first().value(QStringLiteral("guardian_name")).toString(), QStringLiteral("Guardian"));
    QVERIFY(s.store.getPaymentsOfReceipt(QStringLiteral("RCP002"), student).isEmpty());
}

void TestFeesProvider::deletePaymentRecord()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}});
    admit(s.db, student, kLkg);
    const qint64 first = addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT1"), 100.0});
    const qint64 second = addPayment(s.db, {student, id, QStringLiteral("RCP002_CAT1"), 100.0});
    s.store.loadFeesCategories();
    s.changed.clear();

    // No payment has id 99. The delete fails with lastError set, leaves the list whole and sends
    // no notification.
    QVERIFY(!s.store.deletePaymentRecord(99));
    QCOMPARE(s.store.lastError(), std::optional<QString>(QStringLiteral("Payment record not found")));
    QCOMPARE(listedReceipts(s.store).size(), 2);
    QVERIFY(s.changed.isEmpty());

    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Payment record deleted successfully: ID %1").arg(first)));
    // A successful delete notifies once and leaves only the second payment.
    QVERIFY(s.store.deletePaymentRecord(first));
    QCOMPARE(s.changed.count(), 1);
    const Result<QList<CollectionLine>> left = s.store.readCollectionLines({});
    QVERIFY(left);
    QCOMPARE(left.value().size(), 1);
    QCOMPARE(left.value().first().id, second);
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM fees_collections")), qint64(1));
    // A success leaves the last message as it was.
    QCOMPARE(s.store.lastError(), std::optional<QString>(QStringLiteral("Payment record not found")));

    // The trigger aborts every delete, so the next delete fails with the database's reason.
    s.db.execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON fees_collections "
                                "BEGIN SELECT RAISE(ABORT, 'kept by the test'); END"));
    expectWarning(QStringLiteral("^Error deleting payment record: kept by the test$"));
    QVERIFY(!s.store.deletePaymentRecord(second));
    // lastError appends that reason to the delete's own text.
    QCOMPARE(s.store.lastError(),
             std::optional<QString>(QStringLiteral("Failed to delete payment record: kept by the test")));
    // The refused delete leaves the payment listed.
    QCOMPARE(listedReceipts(s.store), QStringList{"RCP002_CAT1"});
}

void TestFeesProvider::paymentListIsNewestFirst()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}});
    // Stored out of order, and two at the same moment.
    addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT1"), 1.0, 0, 0, QStringLiteral("2024-06-02T10:00:00.000")});
    addPayment(s.db, {student, id, QStringLiteral("RCP002_CAT1"), 2.0, 0, 0, QStringLiteral("2024-06-01T10:00:00.000")});
    // This date uses a space instead of T and a half-second fraction, and it must still parse to a
    // moment after the others.
    addPayment(s.db, {student, id, QStringLiteral("RCP003_CAT1"), 3.0, 0, 0, QStringLiteral("2024-06-03 09:00:00.5")});
    addPayment(s.db, {student, id, QStringLiteral("RCP004_CAT1"), 4.0, 0, 0, QStringLiteral("2024-06-02T10:00:00.000")});
    const Result<QList<CollectionLine>> lines = s.store.readCollectionLines({});
    QVERIFY(lines);
    // Parsed moments, newest first: June 3 comes first. Of the two at June 2 10:00, RCP004, stored
    // later, comes before RCP001.
    QCOMPARE(listedReceipts(s.store), (QStringList{"RCP003_CAT1", "RCP004_CAT1", "RCP001_CAT1", "RCP002_CAT1"}));
    QVERIFY(lines.value().first().paymentWallMs);
    // The head's wall-time milliseconds format back to the same moment, with the half second
    // written as .500.
    QCOMPARE(iso_time::format(wall_time::toDateTime(*lines.value().first().paymentWallMs)),
             QStringLiteral("2024-06-03T09:00:00.500"));

    // One unreadable date hides no payment.
    s.db.execute(QStringLiteral("UPDATE fees_collections SET payment_date = 'soon' WHERE receipt_no = 'RCP002_CAT1'"));
    const Result<QList<CollectionLine>> damaged = s.store.readCollectionLines({});
    QVERIFY(damaged);
    QCOMPARE(damaged.value().size(), 4);
}

void TestFeesProvider::writesShowInThePaymentList()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}, {2, 500.0}, {3, 500.0}});
    const qint64 first = addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT1"), 100.0, 5.0, 2.5,
                                           QStringLiteral("2024-06-01T10:00:00.000")});
    // A date in the space form, without milliseconds.
    addPayment(s.db, {student, id, QStringLiteral("RCP002_CAT2"), 200.0, 0, 0, QStringLiteral("2024-06-02 11:00:00")});

    // The reload keeps its order of loads and its notifications.
    s.changed.clear();
    s.store.refreshFeesData();
    QCOMPARE(s.changed.count(), 4);
    QCOMPARE(s.store.feesMasters().size(), 1);
    QCOMPARE(listedReceipts(s.store).size(), 2);

    // Sorting removes the dependence on list order, so the checks below only ask which payments
    // are listed.
    const auto sortedReceipts = [&] {
        QStringList receipts = listedReceipts(s.store);
        receipts.sort();
        return receipts;
    };
    // Each write happens one second later on the fixture's clock.
    s.fixture.clock().advanceMs(1000);
    QTest::ignoreMessage(QtInfoMsg, "Category fee collected: Category 3, Amount ₹300.0, Receipt: RCP003_CAT3");
    QVERIFY(s.store.collectReceiptFees(QStringLiteral("RCP003"), student, kDefaultYear, {{3, id, 500.0, 0, 0, 300.0}}));
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Payment record deleted successfully: ID %1").arg(first)));
    // The delete of the seeded payment shows up in the list alongside the new receipt.
    QVERIFY(s.store.deletePaymentRecord(first));
    QCOMPARE(sortedReceipts(), (QStringList{"RCP002_CAT2", "RCP003_CAT3"}));

    s.fixture.clock().advanceMs(1000);
    QTest::ignoreMessage(QtInfoMsg, "Category fee collected: Category 1, Amount ₹50.5, Receipt: RCP004_CAT1");
    QVERIFY(s.store.collectCategoryFees(kDefaultYear, 1, id, QStringLiteral("RCP004"), student, 500.0, 0, 0, 50.5));
    // Reads the new payment's id through count so that it can be deleted below.
    const qint64 collected = s.count(QStringLiteral("SELECT id FROM fees_collections WHERE receipt_no = 'RCP004_CAT1'"));
    QTest::ignoreMessage(QtInfoMsg, "Category fee collected: Category 2, Amount ₹10.0, Receipt: RCP005_CAT2");
    QVERIFY(s.store.collectReceiptFees(QStringLiteral("RCP005"), student, kDefaultYear, {{2, id, 300.0, 0, 0, 10.0}}));
    // Both collection paths, one category and a receipt, appear in the list.
    QCOMPARE(sortedReceipts(), (QStringList{"RCP002_CAT2", "RCP003_CAT3", "RCP004_CAT1", "RCP005_CAT2"}));
    QTest::ignoreMessage(QtInfoMsg,
                         qPrintable(QStringLiteral("Payment record deleted successfully: ID %1").arg(collected)));
    QVERIFY(s.store.deletePaymentRecord(collected));
    QCOMPARE(sortedReceipts(), (QStringList{"RCP002_CAT2", "RCP003_CAT3", "RCP005_CAT2"}));
}

void TestFeesProvider::everyPaymentIsReadAtFirstUse()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}, {2, 500.0}});
    addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT1"), 100.0, 0, 0, QStringLiteral("2024-06-01T10:00:00.000")});
    // Nothing is read when the store is made.
    QVERIFY(s.store.feesCollections().isEmpty());

    // The reload keeps its four loads and their notices, but reads only the newest payment,
    // leaving the others to their first use.
    StatementCounter statements(s.db.database());
    s.store.refreshFeesData();
    QCOMPARE(s.changed.count(), 4);
    // The refresh sends all four notifications but runs a single statement on the payments.
    QCOMPARE(statements.count(QStringLiteral("fees_collections")), 1);
    s.changed.clear();
    // An explicit load notifies once and also costs one statement, bringing the count to 2.
    s.store.loadFeesCollections();
    QCOMPARE(s.changed.count(), 1);
    QCOMPARE(statements.count(QStringLiteral("fees_collections")), 2);

    // Stored after the load was asked and before the list was used: the list has it.
    addPayment(s.db, {student, id, QStringLiteral("RCP002_CAT2"), 50.0, 0, 0, QStringLiteral("2024-06-02T10:00:00.000")});
    const int beforeUse = statements.count(QStringLiteral("fees_collections"));
    // The first use reads the full list, one statement, and includes the payment stored after the
    // load.
    QCOMPARE(receiptsIn(s.store.feesCollections()), (QStringList{"RCP002_CAT2", "RCP001_CAT1"}));
    QCOMPARE(statements.count(QStringLiteral("fees_collections")), beforeUse + 1);
    // Read once: later uses ask the file nothing.
    QCOMPARE(s.store.feesCollections().size(), 2);
    // Later uses are answered from the cached list with no new statement and no new notification.
    QCOMPARE(statements.count(QStringLiteral("fees_collections")), beforeUse + 1);
    QCOMPARE(s.changed.count(), 1);
}

void TestFeesProvider::everyPaymentNewestCreatedFirst()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}});
    // Stored out of creation order, two at the same moment, and one date in the blank form,
    // which as text would sort below "2024-06-03T08...".
    addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT1"), 1.0, 0, 0, QStringLiteral("2024-06-02T10:00:00.000")});
    addPayment(s.db, {student, id, QStringLiteral("RCP002_CAT1"), 2.0, 0, 0, QStringLiteral("2024-06-01T10:00:00.000")});
    addPayment(s.db, {student, id, QStringLiteral("RCP003_CAT1"), 3.0, 0.5, 2.0, QStringLiteral("2024-06-03 09:00:00.5")});
    addPayment(s.db, {student, id, QStringLiteral("RCP004_CAT1"), 4.0, 0, 0, QStringLiteral("2024-06-02T10:00:00.000")});
    addPayment(s.db, {student, id, QStringLiteral("RCP005_CAT1"), 5.0, 0, 0, QStringLiteral("2024-06-03T08:00:00.000")});
    s.store.loadFeesCollections();

    const QList<FeesCollection>& payments = s.store.feesCollections();
    // Newest first by parsed moment: June 3 09:00:00.5, June 3 08:00, then the two at June 2 10:00
    // with the later stored first, and June 1 last.
    QCOMPARE(receiptsIn(payments),
             (QStringList{"RCP003_CAT1", "RCP005_CAT1", "RCP004_CAT1", "RCP001_CAT1", "RCP002_CAT1"}));
    const FeesCollection& head = payments.first();
    // The head is the third row stored, so its id is 3, and every field is read back: paid 3,
    // discount 0.5, fine 2.
    QCOMPARE(head.id, std::optional<qint64>(3));
    QCOMPARE(head.studentId, student);
    QCOMPARE(head.feesMasterId, id);
    QCOMPARE(head.paidAmount, 3.0);
    QCOMPARE(head.discountAmount, 0.5);
    QCOMPARE(head.fineAmount, 2.0);
    // Its created_at keeps the half-second fraction of the space-form date.
    QCOMPARE(iso_time::format(head.createdAt), QStringLiteral("2024-06-03T09:00:00.500"));
}

void TestFeesProvider::everyPaymentFollowsTheStoresWrites()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}, {2, 500.0}, {3, 500.0}});
    const qint64 first = addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT1"), 100.0, 5.0, 2.5,
                                           QStringLiteral("2024-06-01T10:00:00.000")});
    addPayment(s.db, {student, id, QStringLiteral("RCP002_CAT2"), 200.0, 0, 0, QStringLiteral("2024-06-02 11:00:00")});
    s.store.loadFeesCollections();
    QCOMPARE(s.store.feesCollections().size(), 2);

    // A category's payment goes to the head, with its new id and every field as stored.
    s.fixture.clock().set(QDateTime(QDate(2024, 8, 2), QTime(11, 5, 9, 120)));
    QTest::ignoreMessage(QtInfoMsg, "Category fee collected: Category 3, Amount ₹300.0, Receipt: RCP003_CAT3");
    // Balance: 500 - 50 + 10 - 300 = 160.
    QVERIFY(s.store.collectCategoryFees(kDefaultYear, 3, id, QStringLiteral("RCP003"), student, 500.0, 50.0, 10.0, 300.0));
    const FeesCollection head = s.store.feesCollections().first();
    // The head's id equals the highest id in the file, that is the row just inserted.
    QCOMPARE(head.id, std::optional<qint64>(s.count(QStringLiteral("SELECT MAX(id) FROM fees_collections"))));
    QCOMPARE(head.receiptNo, QStringLiteral("RCP003_CAT3"));
    QCOMPARE(head.balanceAmount, 160.0);
    // Its created_at is the moment the clock was set to.
    QCOMPARE(head.createdAt, s.fixture.clock().now());
    // The cached list must equal a fresh store's read of the file line for line.
    QCOMPARE(paymentLines(s.store.feesCollections()), freshRead(s.fixture));

    // A receipt's payments go to the head in the order stored, the last first; a deleted
    // payment leaves the list.
    s.fixture.clock().advanceMs(1000);
    QTest::ignoreMessage(QtInfoMsg, "Category fee collected: Category 1, Amount ₹50.5, Receipt: RCP004_CAT1");
    QTest::ignoreMessage(QtInfoMsg, "Category fee collected: Category 2, Amount ₹10.0, Receipt: RCP004_CAT2");
    // A receipt of two payments adds both to the head, the last stored first: CAT2 ahead of CAT1.
    QVERIFY(s.store.collectReceiptFees(QStringLiteral("RCP004"), student, kDefaultYear,
                                       {{1, id, 400.0, 0, 0, 50.5}, {2, id, 300.0, 0, 0, 10.0}}));
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Payment record deleted successfully: ID %1").arg(first)));
    QVERIFY(s.store.deletePaymentRecord(first));
    QCOMPARE(receiptsIn(s.store.feesCollections()),
             (QStringList{"RCP004_CAT2", "RCP004_CAT1", "RCP003_CAT3", "RCP002_CAT2"}));
    QCOMPARE(paymentLines(s.store.feesCollections()), freshRead(s.fixture));

    // Written after a load was asked and before the list was read: each payment once.
    s.store.loadFeesCollections();
    s.fixture.clock().advanceMs(1000);
    QTest::ignoreMessage(QtInfoMsg, "Category fee collected: Category 1, Amount ₹1.0, Receipt: RCP005_CAT1");
    QVERIFY(s.store.collectCategoryFees(kDefaultYear, 1, id, QStringLiteral("RCP005"), student, 349.5, 0, 0, 1.0));
    QCOMPARE(receiptsIn(s.store.feesCollections()),
             (QStringList{"RCP005_CAT1", "RCP004_CAT2", "RCP004_CAT1", "RCP003_CAT3", "RCP002_CAT2"}));

    // A refused write leaves the list as it was.
    const QStringList before = paymentLines(s.store.feesCollections());
    // The first payment is already gone, so this delete fails with "Payment record not found".
    QVERIFY(!s.store.deletePaymentRecord(first));
    QCOMPARE(s.store.lastError(), std::optional<QString>(QStringLiteral("Payment record not found")));
    // Every insert is refused from here, so the collection below fails.
    refuseInserts(s.db, QStringLiteral("fees_collections"), QStringLiteral("1"));
    expectWarning(QStringLiteral("^Error collecting category fees: refused by the test$"));
    QVERIFY(!s.store.collectCategoryFees(kDefaultYear, 1, id, QStringLiteral("RCP006"), student, 348.5, 0, 0, 1.0));
    // Neither refused write changes the cached list.
    QCOMPARE(paymentLines(s.store.feesCollections()), before);
}

void TestFeesProvider::failedReadOfEveryPaymentKeepsTheList_data()
{
    QTest::addColumn<QString>("damage");  // SQL, or "lock" for another program's hold on the file
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("failsTheLoad");  // met by the load's read of the newest payment
    // The damaged row, RCP001_CAT1, is the older payment. The load reads only the newest, so it
    // succeeds and notifies, and the bad date is met only when the list is first used.
    QTest::newRow("a date that does not parse")
        << "UPDATE fees_collections SET created_at = 'soon' WHERE receipt_no = 'RCP001_CAT1'"
        << "^Error loading fees collections: Column created_at holds \"soon\", which is not a date$" << false;
    // RCP002_CAT2 is the newest payment, which the load itself reads, so damage to it fails the
    // load.
    QTest::newRow("an id that is not a number")
        << "UPDATE fees_collections SET student_id = 'x' WHERE receipt_no = 'RCP002_CAT2'"
        << "^Error loading fees collections: Column student_id holds \"x\", not an integer$" << true;
    // SQLite keeps 1e400 in a REAL column as an infinity: the list holds no such paid, total or balance.
    QTest::newRow("an infinite paid amount")
        << "UPDATE fees_collections SET paid_amount = 1e400 WHERE receipt_no = 'RCP001_CAT1'"
        << "^Error loading fees collections: Column paid_amount holds infinity, which is too large to be held as money$"
        << false;
    QTest::newRow("an infinite total")
        << "UPDATE fees_collections SET total_amount = -1e400 WHERE receipt_no = 'RCP002_CAT2'"
        << "^Error loading fees collections: Column total_amount holds minus infinity, which is too large to be held as "
           "money$"
        << true;
    // 1e300 is finite, yet it is refused as too large for money. The message prints it with
    // seventeen significant digits.
    QTest::newRow("a balance too large to be money")
        << "UPDATE fees_collections SET balance_amount = 1e300 WHERE receipt_no = 'RCP001_CAT1'"
        << "^Error loading fees collections: Column balance_amount holds 1.0000000000000001e\\+300, which is too large "
           "to be held as money$"
        << false;
    QTest::newRow("a discount as binary data")
        << "UPDATE fees_collections SET discount_amount = X'00ff' WHERE receipt_no = 'RCP002_CAT2'"
        << "^Error loading fees collections: Column discount_amount holds binary data, not a number$" << true;
    QTest::newRow("the table gone") << "DROP TABLE fees_collections"
                                    << "^Error loading fees collections: no such table: fees_collections$" << true;
    // The lock keeps the load's first read from running at all.
    QTest::newRow("another program's lock") << "lock" << "^Error loading fees collections: database is locked$"
                                            << true;
}

void TestFeesProvider::failedReadOfEveryPaymentKeepsTheList()
{
    QFETCH(QString, damage);
    QFETCH(QString, line);
    QFETCH(bool, failsTheLoad);
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}, {2, 500.0}});
    addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT1"), 100.0, 0, 0, QStringLiteral("2024-06-01T10:00:00.000")});
    addPayment(s.db, {student, id, QStringLiteral("RCP002_CAT2"), 50.0, 0, 0, QStringLiteral("2024-06-02T10:00:00.000")});
    // Loads and uses the list so that two payments are cached before any damage is done.
    s.store.loadFeesCollections();
    const QStringList held = paymentLines(s.store.feesCollections());
    QCOMPARE(held.size(), 2);
    s.changed.clear();

    std::unique_ptr<HeldLock> lock;
    if (damage == QLatin1String("lock")) {
        // A 20 ms busy timeout keeps the locked read from waiting long.
        sqlite3_busy_timeout(s.db.database(), 20);
        lock = std::make_unique<HeldLock>(s.fixture.paths().databaseFile());
        QVERIFY(lock->isHeld());
    } else {
        s.db.execute(damage);
    }
    expectWarning(line);
    // Whether the warning comes from the load or from the first use below, it must appear once.
    s.store.loadFeesCollections();
    // A load whose read failed tells nobody of a change.
    QCOMPARE(s.changed.count(), failsTheLoad ? 0 : 1);
    // The lock is released before the list is used. The list still equals the held one, so a
    // failed load keeps the old list and leaves no read pending that could now succeed.
    lock.reset();
    QCOMPARE(paymentLines(s.store.feesCollections()), held);
    // One line for the failed read, not one per use.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Error loading fees collections")));
    QCOMPARE(paymentLines(s.store.feesCollections()), held);
    QCOMPARE(s.changed.count(), failsTheLoad ? 0 : 1);
}

void TestFeesProvider::studentPaidForCurrentClass()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    // The Pre-KG admission is passed false, so LKG is the student's current class.
    admit(s.db, student, kPreKg, kDefaultYear, false);
    admit(s.db, student, kLkg);
    const qint64 old = addMaster(s.db, QStringLiteral("Pre-KG fees"), {{1, 500.0}});
    const qint64 current = addMaster(s.db, QStringLiteral("LKG fees"), {{1, 500.0}});
    assign(s.db, old, kPreKg);
    assign(s.db, current, kLkg);
    addPayment(s.db, {student, old, QStringLiteral("RCP001_CAT1"), 100.0});
    // The payment is on the master assigned to Pre-KG, which is not the current class, so it does
    // not count.
    QVERIFY(!s.store.hasStudentCollectedFeesForCurrentClass(student));
    addPayment(s.db, {student, current, QStringLiteral("RCP002_CAT1"), 100.0});
    // A payment on the master assigned to LKG counts.
    QVERIFY(s.store.hasStudentCollectedFeesForCurrentClass(student));
}

void TestFeesProvider::collectionsWithDetails()
{
    Scene s;
    const qint64 asha = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 bela = addStudent(s.db, QStringLiteral("Bela"));
    const qint64 gone = addStudent(s.db, QStringLiteral("Chitra"));
    const qint64 nextYear = addYear(s.db, QStringLiteral("2025-26"));
    admit(s.db, asha, kLkg);
    admit(s.db, bela, kUkg);
    // This student's only admission is passed false, and that student's payment is left out of the
    // unfiltered list below.
    admit(s.db, gone, kUkg, kDefaultYear, false);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 500.0}});
    addPayment(s.db, {asha, id, QStringLiteral("RCP001_CAT1"), 1.0, 0, 0, QStringLiteral("2024-06-01T10:00:00.000")});
    addPayment(s.db, {bela, id, QStringLiteral("RCP002_CAT1"), 2.0, 0, 0, QStringLiteral("2024-06-03T10:00:00.000")});
    addPayment(s.db, {asha, id, QStringLiteral("RCP003_CAT1"), 3.0, 0, 0, QStringLiteral("2025-06-05T10:00:00.000"),
                      nextYear});
    addPayment(s.db, {gone, id, QStringLiteral("RCP004_CAT1"), 4.0, 0, 0, QStringLiteral("2024-06-04T10:00:00.000")});

    // With no filter, payments from every year are listed, newest first, including the next year's
    // RCP003.
    QCOMPARE(receiptsOf(s.store.getFeesCollectionsWithDetails()),
             (QStringList{"RCP003_CAT1", "RCP002_CAT1", "RCP001_CAT1"}));
    FeesCollectionFilter filter;
    filter.academicYearId = kDefaultYear;
    filter.startDate = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    // RCP002 is dated exactly 10:00 on June 3 and is kept, so the end date counts as inside the
    // range.
    filter.endDate = QDateTime(QDate(2024, 6, 3), QTime(10, 0));
    QCOMPARE(receiptsOf(s.store.getFeesCollectionsWithDetails(filter)), (QStringList{"RCP002_CAT1", "RCP001_CAT1"}));
    // Limiting to LKG keeps only Asha's payment.
    filter.classId = kLkg;
    const Rows rows = s.store.getFeesCollectionsWithDetails(filter);
    QCOMPARE(receiptsOf(rows), QStringList{"RCP001_CAT1"});
    // Each row carries the student's name, the section name and the fees type name.
    QCOMPARE(rows.first().value(QStringLiteral("first_name")).toString(), QStringLiteral("Asha"));
    QCOMPARE(rows.first().value(QStringLiteral("section_name")).toString(), QStringLiteral("A"));
    QCOMPARE(rows.first().value(QStringLiteral("fees_type_name")).toString(), QStringLiteral("Tuition Fees"));

    // Dropping sections breaks the details query; it logs and returns an empty list.
    s.db.execute(QStringLiteral("DROP TABLE sections"));
    expectWarning(QStringLiteral("^Error getting fees collections with details: no such table: sections$"));
    QVERIFY(s.store.getFeesCollectionsWithDetails().isEmpty());
}

QTEST_GUILESS_MAIN(TestFeesProvider)
#include "tst_fees_provider.moc"
