/*
 * Tests the fees reports that FeesProvider and the query functions beside it build from a seeded
 * database: a student's dues for each category, the due-fees report and its total, the daily and
 * monthly collection lists with their summary, and the compact collection lines that must match
 * those rows. Each test builds a fresh Scene, whose fixture owns the database and clock the
 * provider is built on. It seeds students, admissions, masters and payments through the fees_seed
 * helpers, then reads through the provider. Failures are provoked by dropping tables or rewriting
 * stored values. QTest::ignoreMessage is armed before each call that logs: the read-style calls
 * return a Result carrying the error, while the get-style calls log and return an empty or zeroed
 * value.
 */
#include "core/database/database_helper.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/fees_report_queries.h"
#include "support/fees_seed.h"
#include "support/fixture.h"

#include "core/utils/wall_time.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::fees_seed;

// Qt Test runs every private slot below as one test; a slot with a _data twin runs once for each
// row that twin adds, and the test reads that row's columns with QFETCH.
class TestFeesReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A student's dues.
    void duesOfOneCategory_data();
    void duesOfOneCategory();
    void duesOrderAndNames();
    void duesOnlyOfTheActiveAdmissionsYear();
    void unreadableMasterIsNamed();
    void failedDuesAreTellable();
    void amountStoredAsOtherTextFailsTheLoads_data();
    void amountStoredAsOtherTextFailsTheLoads();

    // The due-fees report and its total.
    void dueReportRows();
    void dueReportFilters_data();
    void dueReportFilters();
    void dueReportOnlyCollectableDues();
    void dueReportInTheJoinedStatementsOrder();
    void dueTotal();
    void dueTotalFailsOnAnUnreadableMaster();

    // The collection lists and the summary.
    void dayAndMonthBounds_data();
    void dayAndMonthBounds();
    void collectionCategoryNames();
    void monthlyFeeTypeFilter();
    void monthlySummary();
    void failedReportsAreTellable();

    // The compact lines of the collection lists.
    void collectionLinesEqualTheRows_data();
    void collectionLinesEqualTheRows();
    void collectionLineDates();
    void collectionLinesJoinAsTheRows();
    void collectionLinesOrderTiesAsTheRows_data();
    void collectionLinesOrderTiesAsTheRows();
    void failedCollectionLinesAreTellable();
    void collectionReportAsTheLinesAndTheSummary_data();
    void collectionReportAsTheLinesAndTheSummary();
};

namespace {

// Members are built in declaration order, so fixture must stay first: db binds to the fixture's
// database, and store is built on that database and the fixture's clock.
struct Scene {
    DbFixture fixture;
    // A reference into fixture, so whatever the tests seed through db is what store reads.
    DatabaseHelper& db;
    FeesProvider store;

    // The provider starts with no categories loaded; several tests rely on that to check that a
    // report loads them itself.
    Scene() : db(fixture.db()), store(db, fixture.clock()) {}
};

// Returns the first row whose category_id equals categoryId. With no match it returns an empty
// Row, so value() gives an invalid QVariant and the caller's QCOMPARE fails on an empty string or
// zero rather than crashing.
Row dueRow(const Rows& rows, qint64 categoryId)
{
    for (const Row& row : rows) {
        if (row.value(QStringLiteral("category_id")).toLongLong() == categoryId)
            return row;
    }
    return {};
}

// Passes the C string key on as a QLatin1String, so tests can write column(rows, "first_name") and
// get that column's values in row order.
QStringList column(const Rows& rows, const char* key)
{
    return fees_seed::column(rows, QLatin1String(key));
}

}  // namespace

// --- A student's dues -------------------------------------------------------------------------

void TestFeesReports::duesOfOneCategory_data()
{
    // Each row gives one master's amount for category 4, the payments made against it, a discount
    // and a fine carried only by the first payment, and the balance and status the dues must show.
    QTest::addColumn<double>("amount");
    QTest::addColumn<QList<double>>("paid");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("fine");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("status");
    QTest::newRow("unpaid") << 500.0 << QList<double>{} << 0.0 << 0.0 << 500.0 << "Unpaid";
    QTest::newRow("part paid") << 500.0 << QList<double>{200.0} << 0.0 << 0.0 << 300.0 << "Partial";
    QTest::newRow("paid in two parts") << 500.0 << QList<double>{200.0, 300.0} << 0.0 << 0.0 << 0.0 << "Paid";
    // The discount alone brings the balance to 0, yet the status stays Unpaid: the expected status
    // follows what was paid, not what is left.
    QTest::newRow("discount only") << 500.0 << QList<double>{0.0} << 500.0 << 0.0 << 0.0 << "Unpaid";
    // 450 + 100 = 550 exceeds 500, and the balance is expected to stop at 0 rather than turn
    // negative.
    QTest::newRow("overpaid") << 500.0 << QList<double>{450.0, 100.0} << 0.0 << 0.0 << 0.0 << "Paid";
    // 500 is paid against 500, but the 20 fine is added to what is owed: 500 + 20 - 500 = 20, so
    // the status is Partial.
    QTest::newRow("fine keeps it open") << 500.0 << QList<double>{500.0} << 0.0 << 20.0 << 20.0 << "Partial";
    // 300.03 + 400.04 + 300.03 summed as doubles need not equal 1000.10 exactly; the row expects a
    // balance of exactly 0 and Paid, so the sums must hold to the paisa.
    QTest::newRow("paid to the paisa in three parts")
        << 1000.10 << QList<double>{300.03, 400.04, 300.03} << 0.0 << 0.0 << 0.0 << "Paid";
}

void TestFeesReports::duesOfOneCategory()
{
    QFETCH(double, amount);
    QFETCH(QList<double>, paid);
    QFETCH(double, discount);
    QFETCH(double, fine);
    QFETCH(double, balance);
    QFETCH(QString, status);
    // Every test runs against its own fresh Scene, so nothing seeded in one test is seen by
    // another.
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    // Amounts are given as pairs of category id and amount; this master bills only category 4,
    // which the dues name April.
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{4, amount}});
    assign(s.db, id, kLkg);
    // Receipt numbers end in _CAT4 so each payment counts for category 4. Only the first payment
    // carries the row's discount and fine, so the totals equal the row's values; an empty paid
    // list adds no payment at all.
    for (qsizetype i = 0; i < paid.size(); ++i)
        addPayment(s.db, {student, id, QStringLiteral("RCP00%1_CAT4").arg(i + 1), paid.at(i), i == 0 ? discount : 0.0,
                          i == 0 ? fine : 0.0});
    // Loads the category names first; duesOrderAndNames covers the read that loads them itself.
    s.store.loadFeesCategories();

    // One dues row comes back for each category of each master assigned to the class of the
    // student's active admission in that year.
    const Rows dues = s.store.getStudentFeesDetails(student, kDefaultYear);
    QCOMPARE(dues.size(), 1);
    const Row& due = dues.first();
    // A due's id joins the master id and the category id with an underscore, for example 7_4 for
    // master 7, category 4.
    QCOMPARE(due.value(QStringLiteral("id")).toString(), QStringLiteral("%1_4").arg(id));
    QCOMPARE(due.value(QStringLiteral("category_name")).toString(), QStringLiteral("April"));
    QCOMPARE(due.value(QStringLiteral("amount")).toDouble(), amount);
    QCOMPARE(due.value(QStringLiteral("total_discount")).toDouble(), discount);
    QCOMPARE(due.value(QStringLiteral("total_fine")).toDouble(), fine);
    QCOMPARE(due.value(QStringLiteral("balance")).toDouble(), balance);
    QCOMPARE(due.value(QStringLiteral("status")).toString(), status);
    QCOMPARE(due.value(QStringLiteral("fees_type_name")).toString(), QStringLiteral("Tuition Fees"));
    QCOMPARE(due.value(QStringLiteral("academic_year_id")).toLongLong(), kDefaultYear);
    // The stamp is the same in every data row, including the one with no payments, so it does not
    // come from a payment.
    QCOMPARE(due.value(QStringLiteral("created_at")).toString(), QStringLiteral("2024-04-01T09:00:00.000"));
}

void TestFeesReports::duesOrderAndNames()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    // Tuition lists categories 12, 3 and 40, and they come back in that order, not in numeric
    // order; 40 matches no category and reads Unknown Category.
    const qint64 tuition = addMaster(s.db, QStringLiteral("Tuition"), {{12, 100.0}, {3, 200.0}, {40, 50.0}});
    // The extra arguments set the master's year and fee type; the Admission Fees master's one due,
    // category 16, leads the list ahead of the Tuition Fees dues.
    const qint64 admission = addMaster(s.db, QStringLiteral("Admission"), {{16, 900.0}}, kDefaultYear, kAdmissionFees);
    assign(s.db, tuition, kLkg);
    assign(s.db, admission, kLkg);
    // The same master reached through a second active admission comes once.
    admit(s.db, student, kLkg, kDefaultYear, true, 2);
    addPayment(s.db, {student, tuition, QStringLiteral("RCP001_CAT12"), 100.0});
    // RCP001_CAT1 is a prefix of RCP001_CAT12, so the category id must be read whole from the
    // receipt: category 12 is Paid by its own 100 alone, and category 3 stays Unpaid.
    addPayment(s.db, {student, tuition, QStringLiteral("RCP001_CAT1"), 100.0});

    // Names come from the store's list, read first when it holds none; an id no category has is unknown.
    const Rows dues = s.store.getStudentFeesDetails(student, kDefaultYear);
    QCOMPARE(column(dues, "category_name"),
             (QStringList{"Miscellaneous", "December", "March", "Unknown Category"}));
    QCOMPARE(column(dues, "fees_type_name"),
             (QStringList{"Admission Fees", "Tuition Fees", "Tuition Fees", "Tuition Fees"}));
    // Category 1's payment is no payment of category 12.
    QCOMPARE(dueRow(dues, 12).value(QStringLiteral("status")).toString(), QStringLiteral("Paid"));
    QCOMPARE(dueRow(dues, 3).value(QStringLiteral("status")).toString(), QStringLiteral("Unpaid"));
}

void TestFeesReports::duesOnlyOfTheActiveAdmissionsYear()
{
    Scene s;
    // addYear returns the new year's id. The student's LKG admission in the default year is
    // inactive, and the UKG admission in the next year is active.
    const qint64 nextYear = addYear(s.db, QStringLiteral("2025-26"));
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg, kDefaultYear, false);
    admit(s.db, student, kUkg, nextYear);
    const qint64 lkg = addMaster(s.db, QStringLiteral("LKG"), {{1, 100.0}});
    const qint64 ukg = addMaster(s.db, QStringLiteral("UKG"), {{1, 200.0}}, nextYear);
    // UKG old belongs to the default year yet is assigned to UKG: the class matches the active
    // admission but the year does not, so it gives no due.
    const qint64 ukgOld = addMaster(s.db, QStringLiteral("UKG old"), {{1, 300.0}});
    assign(s.db, lkg, kLkg);
    assign(s.db, ukg, kUkg);
    assign(s.db, ukgOld, kUkg);
    // A payment of the year before does not count in the new year.
    addPayment(s.db, {student, ukg, QStringLiteral("RCP001_CAT1"), 150.0});

    // The only admission in the default year is inactive, so that year shows no dues at all.
    QVERIFY(s.store.getStudentFeesDetails(student, kDefaultYear).isEmpty());
    const Rows dues = s.store.getStudentFeesDetails(student, nextYear);
    // Only ukg is left: lkg's class is not the active admission's, and ukgOld's year is not its
    // year.
    QCOMPARE(dues.size(), 1);
    QCOMPARE(dues.first().value(QStringLiteral("fees_master_id")).toLongLong(), ukg);
    QCOMPARE(dues.first().value(QStringLiteral("balance")).toDouble(), 200.0);
}

void TestFeesReports::unreadableMasterIsNamed()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    const qint64 good = addMaster(s.db, QStringLiteral("Tuition"), {{1, 100.0}});
    const qint64 bad = addMaster(s.db, QStringLiteral("Broken"), {{2, 100.0}}, kDefaultYear, kAdmissionFees);
    assign(s.db, good, kLkg);
    assign(s.db, bad, kLkg);
    // Rewrites the stored JSON so a member name is not a category id, making this master
    // unreadable while the other stays sound.
    s.db.execute(QStringLiteral("UPDATE fees_master SET category_amounts = '{\"x\": 1}' WHERE id = ?"), {bad});
    // The exact message each read must report, naming the master by its name and saying what in
    // its amounts cannot be read.
    const QString named = QStringLiteral("Fees master \"Broken\" cannot be read: category amounts: member name \"x\" is "
                                         "not a category id");

    // Dues that leave a master out would read as paid: the read fails, naming it.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Error getting student fees details: ") + named));
    // The Result form fails outright when any master is unreadable, rather than returning the
    // readable dues alone.
    const Result<Rows> details = s.store.readStudentFeesDetails(student, kDefaultYear);
    QVERIFY(!details);
    QCOMPARE(details.error(), named);
    // The sound master's dues stand for a caller that names the other, as the payment dialog's bar does.
    QStringList unreadable;
    // This read logs the skipped master by its id, while the text it adds to unreadable names the
    // master.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error getting student fees details: fees "
                                                                         "master %1 skipped: ")
                                                              .arg(bad)));
    // Given a list to fill, readStudentDues skips each unreadable master, appends its message to
    // the list, and returns the other masters' dues.
    const Result<QList<StudentFeeDue>> read = s.store.readStudentDues(student, kDefaultYear, &unreadable);
    QVERIFY(read);
    QCOMPARE(read.value().size(), 1);
    QCOMPARE(read.value().first().feesMasterId, good);
    // The message collected is the same one the failing read returned above.
    QCOMPARE(unreadable, QStringList{named});

    // failOnWarning turns any per-row category amounts warning into a test failure, so the report
    // must fail once with the master's message and not log once for each due line.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Error processing category amounts")));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Error getting due fees report with filters: ") + named));
    const Result<Rows> report = s.store.readDueFeesReport(kDefaultYear);
    QVERIFY(!report);
    QCOMPARE(report.error(), named);
}

void TestFeesReports::failedDuesAreTellable()
{
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    // Dropping the table makes the dues statement itself fail, so the error text is the database's
    // own message.
    s.db.execute(QStringLiteral("DROP TABLE fees_assignments"));
    QTest::ignoreMessage(QtWarningMsg, "Error getting student fees details: no such table: fees_assignments");
    const Result<Rows> dues = s.store.readStudentFeesDetails(student, kDefaultYear);
    // isOk() and the bool test used elsewhere are both ways to check the Result.
    QVERIFY(!dues.isOk());
    QCOMPARE(dues.error(), QStringLiteral("no such table: fees_assignments"));
    // The get form logs the same warning and then returns an empty list, where the read form
    // returns the error.
    QTest::ignoreMessage(QtWarningMsg, "Error getting student fees details: no such table: fees_assignments");
    QVERIFY(s.store.getStudentFeesDetails(student, kDefaultYear).isEmpty());
}

void TestFeesReports::amountStoredAsOtherTextFailsTheLoads_data()
{
    // Each value is SQL text spliced into an UPDATE, so quoted '1,000' is stored as text while
    // 1e30 is stored as a number.
    QTest::addColumn<QString>("stored");  // SQL
    QTest::addColumn<QString>("error");
    QTest::newRow("grouped digits") << "'1,000'" << "Column paid_amount holds \"1,000\", which is not a number";
    // 1e30 is a valid REAL but is too large for the money value held in paise, so it fails with
    // its own message, the number printed as 1e+30.
    QTest::newRow("beyond what paise hold")
        << "1e30" << "Column paid_amount holds 1e+30, which is too large to be held as money";
}

// An outside edit left '1,000' in a REAL column: it never counts as 0, which would show the
// category unpaid and invite collecting it again.
void TestFeesReports::amountStoredAsOtherTextFailsTheLoads()
{
    QFETCH(QString, stored);
    QFETCH(QString, error);
    Scene s;
    const qint64 student = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, student, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{4, 1000.0}});
    assign(s.db, id, kLkg);
    addPayment(s.db, {student, id, QStringLiteral("RCP001_CAT4"), 1000.0});
    // Before the edit, the 1000 paid makes category 4 Paid; this shows that the failures below
    // come from the stored value alone.
    s.store.loadFeesCategories();
    QCOMPARE(dueRow(s.store.getStudentFeesDetails(student, kDefaultYear), 4).value("status").toString(),
             QStringLiteral("Paid"));

    // The UPDATE has no WHERE and rewrites every payment, which here is the single seeded one.
    s.db.execute(QStringLiteral("UPDATE fees_collections SET paid_amount = ") + stored);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Error getting student fees details: ") + error));
    const Result<Rows> dues = s.store.readStudentFeesDetails(student, kDefaultYear);
    QVERIFY(!dues);
    QCOMPARE(dues.error(), error);

    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Error getting due fees report with filters: ") + error));
    // Each load that sums or lists paid_amount must report the same error: the due report, the
    // daily list, the collection lines and the receipt's payments.
    QCOMPARE(s.store.readDueFeesReport(kDefaultYear).error(), error);
    const QDate day(2024, 6, 15);  // the seeded payment's
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Error getting daily fees collection: ") + error));
    QCOMPARE(s.store.readDailyFeesCollection(kDefaultYear, std::nullopt, day, std::nullopt).error(), error);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Error getting fees collection lines: ") + error));
    // date_range::day gives the bounds of that one day; the query's second member is its
    // academicYearId.
    QCOMPARE(s.store.readCollectionLines({date_range::day(day), kDefaultYear}).error(), error);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Error getting payments of receipt: ") + error));
    // The receipt is looked up as RCP001, without the _CAT4 ending, and for one student; on
    // failure the get form logs and returns an empty list.
    QVERIFY(s.store.getPaymentsOfReceipt(QStringLiteral("RCP001"), student).isEmpty());
    // The collection history reads its lines a chunk at a time.
    const Result<CollectionLinePages> pages = s.store.readCollectionLinePages({});
    // Setting up the pages succeeds even with the bad amount stored, so the error only surfaces
    // once a page of lines is read.
    QVERIFY(pages);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Error getting fees collection lines: ") + error));
    QCOMPARE(s.store.readCollectionLinePage(pages.value(), 0, 1).error(), error);
}

// --- The due-fees report and its total --------------------------------------------------------

void TestFeesReports::dueReportRows()
{
    Scene s;
    const qint64 asha = addStudent(s.db, QStringLiteral("Asha"), QStringLiteral("Rao"));
    const qint64 bela = addStudent(s.db, QStringLiteral("Bela"), QStringLiteral("Iyer"));
    admit(s.db, bela, kLkg);
    // Asha's admission uses section 2, named B, as the first row's section_name shows.
    admit(s.db, asha, kLkg, kDefaultYear, true, 2);
    // Tuition lists 5, 4, 6, and the report keeps that order, May, April, June, rather than
    // sorting by month.
    const qint64 tuition = addMaster(s.db, QStringLiteral("Tuition"), {{5, 100.0}, {4, 100.0}, {6, 100.0}});
    const qint64 books = addMaster(s.db, QStringLiteral("Books"), {{1, 50.0}, {2, 50.0}, {3, 50.0}}, kDefaultYear,
                                   kAdmissionFees);
    assign(s.db, tuition, kLkg);
    assign(s.db, books, kLkg);
    // Bela has paid May in full and April in part.
    addPayment(s.db, {bela, tuition, QStringLiteral("RCP001_CAT5"), 100.0});
    // A part payment of April with discount 10 and fine 5: the balance is 100 - 30 - 10 + 5 = 65.
    addPayment(s.db, {bela, tuition, QStringLiteral("RCP001_CAT4"), 30.0, 10.0, 5.0});

    // The store holds no categories: the report loads them.
    const Rows rows = s.store.getDueFeesReportWithFilters(kDefaultYear);
    QVERIFY(!s.store.feesCategories().isEmpty());
    // Asha owes all 6 categories of the two masters; Bela owes 5, since her fully paid May drops
    // out of the report.
    QCOMPARE(rows.size(), 6 + 5);
    // Asha sorts first by first name, and within her rows the Books master of Admission Fees comes
    // before Tuition.
    QCOMPARE(column(rows, "first_name").mid(0, 6), QStringList(6, QStringLiteral("Asha")));
    QCOMPARE(column(rows, "category_name").mid(0, 6),
             (QStringList{"January", "February", "March", "May", "April", "June"}));
    QCOMPARE(column(rows, "section_name").first(), QStringLiteral("B"));
    // Bela's rows are January, February, March, April, June, so index 6 + 3 is her April.
    const Row april = rows.at(6 + 3);
    QCOMPARE(april.value(QStringLiteral("first_name")).toString(), QStringLiteral("Bela"));
    QCOMPARE(april.value(QStringLiteral("category_name")).toString(), QStringLiteral("April"));
    QCOMPARE(april.value(QStringLiteral("total_paid")).toDouble(), 30.0);
    QCOMPARE(april.value(QStringLiteral("total_discount")).toDouble(), 10.0);
    QCOMPARE(april.value(QStringLiteral("total_fine")).toDouble(), 5.0);
    QCOMPARE(april.value(QStringLiteral("balance")).toDouble(), 65.0);
    QCOMPARE(april.value(QStringLiteral("amount")).toDouble(), 100.0);
    QCOMPARE(april.value(QStringLiteral("class_name")).toString(), QStringLiteral("LKG"));
    QCOMPARE(april.value(QStringLiteral("academic_year_name")).toString(), QStringLiteral("2024-25"));
    QCOMPARE(april.value(QStringLiteral("student_id")).toLongLong(), bela);
    QVERIFY(!column(rows, "category_name").mid(6).contains(QStringLiteral("May")));
}

void TestFeesReports::dueReportFilters_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QStringList>("students");
    // Empty class and type names apply no filter, so each student's Tuition and Admission dues are
    // listed.
    QTest::newRow("empty names do not filter") << "" << "" << QStringList{"Asha", "Asha", "Bela", "Bela"};
    QTest::newRow("class") << "UKG" << "" << QStringList{"Bela", "Bela"};
    QTest::newRow("fee type") << "" << "Admission Fees" << QStringList{"Asha", "Bela"};
    QTest::newRow("both") << "LKG" << "Tuition Fees" << QStringList{"Asha"};
    // A class name that none of the seeded students is in gives an empty report, not an error.
    QTest::newRow("a class without dues") << "Class 5" << "" << QStringList{};
}

void TestFeesReports::dueReportFilters()
{
    QFETCH(QString, className);
    QFETCH(QString, typeName);
    QFETCH(QStringList, students);
    Scene s;
    const qint64 asha = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 bela = addStudent(s.db, QStringLiteral("Bela"));
    admit(s.db, asha, kLkg);
    admit(s.db, bela, kUkg);
    const qint64 tuition = addMaster(s.db, QStringLiteral("Tuition"), {{1, 100.0}});
    const qint64 admission = addMaster(s.db, QStringLiteral("Admission"), {{16, 900.0}}, kDefaultYear, kAdmissionFees);
    for (const qint64 classId : {kLkg, kUkg}) {
        assign(s.db, tuition, classId);
        assign(s.db, admission, classId);
    }
    // The filters here are a class name and a fee type name, not ids.
    QCOMPARE(column(s.store.getDueFeesReportWithFilters(kDefaultYear, className, typeName), "first_name"), students);
}

void TestFeesReports::dueReportOnlyCollectableDues()
{
    Scene s;
    const qint64 nextYear = addYear(s.db, QStringLiteral("2025-26"));
    const qint64 asha = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 bela = addStudent(s.db, QStringLiteral("Bela"));
    const qint64 chitra = addStudent(s.db, QStringLiteral("Chitra"));
    admit(s.db, asha, kLkg, kDefaultYear, false);
    admit(s.db, asha, kLkg, nextYear);  // promoted but kept in LKG: now in the next year
    admit(s.db, bela, kLkg);
    admit(s.db, chitra, kLkg, kDefaultYear, false);  // left the school
    const qint64 old = addMaster(s.db, QStringLiteral("LKG 2024-25"), {{1, 1000.0}});
    const qint64 next = addMaster(s.db, QStringLiteral("LKG 2025-26"), {{1, 1200.0}}, nextYear);
    assign(s.db, old, kLkg);
    assign(s.db, next, kLkg);

    // Lists the first names in the due report of one year, or of every year when given nullopt.
    const auto students = [&](std::optional<qint64> year) {
        return column(s.store.getDueFeesReportWithFilters(year), "first_name");
    };
    // Asha's active admission is in the next year: last year's master is not hers to pay.
    QCOMPARE(students(kDefaultYear), QStringList{"Bela"});
    QCOMPARE(students(nextYear), QStringList{"Asha"});
    // With no year, each student's dues of the active admission's year are listed: Asha's in the
    // next year, Bela's in this one, and Chitra's inactive admission counts in neither.
    QCOMPARE(students(std::nullopt), (QStringList{"Asha", "Bela"}));
    // dueFeesTotal follows the same rules: 1000 for Bela in the default year, and 1000 + 1200 =
    // 2200 over every year.
    QCOMPARE(dueFeesTotal(s.db, kDefaultYear).valueOr(-1), 1000.0);
    QCOMPARE(dueFeesTotal(s.db, std::nullopt).valueOr(-1), 2200.0);
}

void TestFeesReports::dueReportInTheJoinedStatementsOrder()
{
    Scene s;
    // Two students of one name (their lines go together by fee type), one with two active
    // admissions, a master of another fee type with the same name order, and a master of
    // another year.
    const qint64 nextYear = addYear(s.db, QStringLiteral("2025-26"));
    // second is added before first, so with equal names the s.id tie-break puts second's lines
    // ahead of first's.
    const qint64 second = addStudent(s.db, QStringLiteral("Asha"), QStringLiteral("Rao"));
    const qint64 bela = addStudent(s.db, QStringLiteral("Bela"), QStringLiteral("Iyer"));
    const qint64 first = addStudent(s.db, QStringLiteral("Asha"), QStringLiteral("Rao"));
    const qint64 ashaK = addStudent(s.db, QStringLiteral("Asha"), QStringLiteral("Kumar"));
    admit(s.db, first, kUkg);
    admit(s.db, second, kLkg);
    admit(s.db, bela, kLkg);
    // Bela is active in both LKG and UKG, so she is owed each class's Tuition and the Admission
    // master once per class.
    admit(s.db, bela, kUkg, kDefaultYear, true, 2);
    // ashaK's only admission is in the next year, where only the later master reaches LKG.
    admit(s.db, ashaK, kLkg, nextYear);
    const qint64 tuitionLkg = addMaster(s.db, QStringLiteral("Tuition LKG"), {{1, 100.0}});
    const qint64 tuitionUkg = addMaster(s.db, QStringLiteral("Tuition UKG"), {{1, 120.0}});
    const qint64 admission = addMaster(s.db, QStringLiteral("Admission"), {{16, 900.0}}, kDefaultYear, kAdmissionFees);
    const qint64 later = addMaster(s.db, QStringLiteral("Tuition next"), {{2, 150.0}}, nextYear);
    assign(s.db, tuitionUkg, kUkg);
    assign(s.db, tuitionLkg, kLkg);
    assign(s.db, admission, kUkg);
    assign(s.db, admission, kLkg);
    assign(s.db, later, kLkg);

    // Runs once for the default year and once with no year, which binds a NULL.
    for (const std::optional<qint64> year : {std::optional<qint64>(kDefaultYear), std::optional<qint64>()}) {
        QList<std::pair<qint64, qint64>> joined;
        // The reference statement binds ?1 twice, so a NULL year drops the year condition. Its
        // ORDER BY is the order readDueReportEntries must reproduce, with s.id and fm.id settling
        // ties between same-named students and same-typed masters.
        s.db.forEachRow(
            QStringLiteral("SELECT s.id, fm.id FROM students AS s"
                           " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
                           " JOIN classes AS c ON sa.class_id = c.id JOIN sections AS sec ON sa.section_id = sec.id"
                           " JOIN fees_assignments AS fa ON sa.class_id = fa.class_id"
                           " JOIN fees_master AS fm ON fa.fees_master_id = fm.id"
                           " AND fm.academic_year_id = sa.academic_year_id"
                           " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
                           " JOIN academic_years AS ay ON fm.academic_year_id = ay.id"
                           " WHERE ?1 IS NULL OR ay.id = ?1 ORDER BY s.first_name, s.last_name, ft.name, s.id, fm.id"),
            {year ? QVariant(*year) : QVariant()},
            [&](const RowCursor& row) { joined.append({row.integer(0), row.integer(1)}); });
        // readDueReportEntries returns one entry per student and master pair, carried in its owner
        // member.
        const Result<QList<DueEntry>> entries = s.store.readDueReportEntries(year);
        QVERIFY(entries.isOk());
        QList<std::pair<qint64, qint64>> read;
        for (const DueEntry& entry : entries.value())
            read.append({entry.owner.studentId, entry.owner.feesMasterId});
        QCOMPARE(read, joined);
        // Default year: first 2, second 2, Bela 2 in each of her two classes, making 8; with no
        // year, ashaK's later master adds a ninth.
        QCOMPARE(read.size(), year ? 8 : 9);
    }
}

void TestFeesReports::dueTotal()
{
    Scene s;
    const qint64 asha = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, asha, kLkg);
    // A master billing category 1 at 1000 and category 2 at 500, so 1500 is owed before any
    // payment.
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 1000.0}, {2, 500.0}});
    assign(s.db, id, kLkg);
    // 600 on category 2 overpays its 500, and the total counts that category as 0 rather than
    // -100, so it reads 1000, not 900.
    addPayment(s.db, {asha, id, QStringLiteral("RCP001_CAT2"), 600.0});
    QCOMPARE(dueFeesTotal(s.db, kDefaultYear).valueOr(-1), 1000.0);
    // Two payments of 300 on category 1 then leave 1000 - 600 = 400.
    addPayment(s.db, {asha, id, QStringLiteral("RCP002_CAT1"), 300.0});
    addPayment(s.db, {asha, id, QStringLiteral("RCP003_CAT1"), 300.0});
    const Result<double> total = dueFeesTotal(s.db, kDefaultYear);
    // The Result form of the total, as the valueOr calls above read it with -1 standing for
    // failure.
    QVERIFY(total.isOk());
    QCOMPARE(total.value(), 400.0);
    // The same as the report's balances.
    double reported = 0;
    for (const Row& row : s.store.getDueFeesReportWithFilters(kDefaultYear))
        reported += row.value(QStringLiteral("balance")).toDouble();
    QCOMPARE(reported, total.value());

    // Without the payments table the total fails with the database's message rather than counting
    // nothing as paid.
    s.db.execute(QStringLiteral("DROP TABLE fees_collections"));
    const Result<double> failed = dueFeesTotal(s.db, kDefaultYear);
    QVERIFY(!failed.isOk());
    QCOMPARE(failed.error(), QStringLiteral("no such table: fees_collections"));
}

void TestFeesReports::dueTotalFailsOnAnUnreadableMaster()
{
    Scene s;
    const qint64 good = addMaster(s.db, QStringLiteral("Tuition"), {{1, 100.0}});
    const qint64 bad = addMaster(s.db, QStringLiteral("Broken"), {{2, 100.0}}, kDefaultYear, kAdmissionFees);
    assign(s.db, good, kLkg);
    assign(s.db, bad, kLkg);
    // Three students in LKG each owe 100 from each master: 3 × 200 = 600.
    for (const char* name : {"Asha", "Bela", "Chitra"})
        admit(s.db, addStudent(s.db, QString::fromLatin1(name)), kLkg);
    QCOMPARE(dueFeesTotal(s.db, kDefaultYear).valueOr(-1), 600.0);
    // A null amount for category 2 makes the Broken master unreadable.
    s.db.execute(QStringLiteral("UPDATE fees_master SET category_amounts = '{\"2\":null}' WHERE id = ?"), {bad});

    // The total would read 300 as if the master's dues were paid: it fails instead, naming it,
    // without a line per student of its class.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Error processing category amounts")));
    const Result<double> total = dueFeesTotal(s.db, kDefaultYear);
    QVERIFY(!total);
    QCOMPARE(total.error(), QStringLiteral("Fees master \"Broken\" cannot be read: category amounts: the amount of "
                                           "category 2 is not a number: null"));
    // A master of no student's class owes nothing: the total stands without it.
    s.db.execute(QStringLiteral("DELETE FROM fees_assignments WHERE fees_master_id = ?"), {bad});
    // Three students each owing 100 from Tuition alone.
    QCOMPARE(dueFeesTotal(s.db, kDefaultYear).valueOr(-1), 300.0);
}

// --- The collection lists and the summary -----------------------------------------------------

void TestFeesReports::dayAndMonthBounds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("listed");
    // The payments stored below, by receipt: RCP001 before the range, RCP002 to RCP004 inside,
    // RCP005 at the next midnight.
    QTest::newRow("a day, to its last half second") << "day" << QDate(2024, 6, 30)
                                                    << QStringList{"RCP004_CAT1", "RCP003_CAT1", "RCP002_CAT1"};
    // 2024 is a leap year: payments on February 29 must fall inside the month, and March 1 at
    // midnight outside it.
    QTest::newRow("February of a leap year") << "month" << QDate(2024, 2, 1)
                                             << QStringList{"RCP014_CAT1", "RCP013_CAT1", "RCP012_CAT1"};
    // December's upper bound lies in the next year, at 2025-01-01 midnight.
    QTest::newRow("December") << "month" << QDate(2024, 12, 1)
                              << QStringList{"RCP024_CAT1", "RCP023_CAT1", "RCP022_CAT1"};
}

void TestFeesReports::dayAndMonthBounds()
{
    QFETCH(QString, kind);
    QFETCH(QDate, date);
    QFETCH(QStringList, listed);
    Scene s;
    const qint64 asha = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, asha, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{1, 1000.0}});
    // Five payment dates per range, numbered 1 to 5 into the receipt pattern: a moment before the
    // start, the start itself, two inside, and the next range's start.
    const QList<QPair<QString, QStringList>> payments{
        {"RCP00%1_CAT1",
         {"2024-06-29T23:59:59.999", "2024-06-30T00:00:00.000", "2024-06-30T12:00:00.000", "2024-06-30T23:59:59.500",
          "2024-07-01T00:00:00.000"}},
        {"RCP01%1_CAT1",
         {"2024-01-31T23:59:59.999", "2024-02-01T00:00:00.000", "2024-02-29T12:00:00.000", "2024-02-29T23:59:59.999",
          "2024-03-01T00:00:00.000"}},
        {"RCP02%1_CAT1",
         {"2024-11-30T23:59:59.999", "2024-12-01T00:00:00.000", "2024-12-15T12:00:00.000", "2024-12-31T23:59:59.500",
          "2025-01-01T00:00:00.000"}}};
    for (const auto& [receipt, dates] : payments) {
        // Each receipt's number fills the pattern's %1, so RCP00%1 becomes RCP001 to RCP005.
        for (qsizetype i = 0; i < dates.size(); ++i)
            addPayment(s.db, {asha, id, receipt.arg(i + 1), 10.0, 0, 0, dates.at(i)});
    }

    // The day's list comes newest first: 4, 3, 2. The payment at 23:59:59.500 is in, and the one
    // at the next midnight is out.
    if (kind == QLatin1String("day")) {
        QCOMPARE(column(s.store.getDailyFeesCollection(std::nullopt, std::nullopt, date, std::nullopt), "receipt_no"),
                 listed);
        return;
    }
    // The monthly list is asked for by month and year, with no year, name, class or type filter.
    const Rows rows =
        s.store.getMonthlyFeesCollection(std::nullopt, std::nullopt, std::nullopt, std::nullopt, date.month(), date.year());
    QCOMPARE(column(rows, "receipt_no"), listed);
    // payment_day is the date part of the newest listed payment.
    QCOMPARE(rows.first().value(QStringLiteral("payment_day")).toString(), listed.first().startsWith("RCP01")
                                                                               ? QStringLiteral("2024-02-29")
                                                                               : QStringLiteral("2024-12-31"));
    // The month's summary counts the same three 10.0 payments: 3 receipts, 30 collected.
    const Row summary = s.store.getMonthlyCollectionSummary(date.month(), date.year());
    QCOMPARE(summary.value(QStringLiteral("total_receipts")).toLongLong(), qint64(3));
    QCOMPARE(summary.value(QStringLiteral("total_collected")).toDouble(), 30.0);
}

void TestFeesReports::collectionCategoryNames()
{
    Scene s;
    const qint64 asha = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, asha, kLkg);
    const qint64 id = addMaster(s.db, QStringLiteral("Tuition"), {{7, 1000.0}});
    // Adds a category named Bus directly in the table; its id is then written into a receipt so
    // the name can be looked up by it.
    const qint64 extra = s.db.insert(QStringLiteral("fees_categories"), {{QStringLiteral("name"), QStringLiteral("Bus")},
                                                                         {QStringLiteral("created_at"), QStringLiteral("2024-01-01")},
                                                                         {QStringLiteral("updated_at"), QStringLiteral("2024-01-01")}});
    // Receipts that name category 7, the new category, no category, a category that is not a
    // number, and an empty receipt number.
    const QStringList receipts{"RCP012_CAT7", QStringLiteral("RCP013_CAT%1").arg(extra), "RCP014", "RCP015_CATx", ""};
    // Each payment is one second later than the one before, so the list shows the empty receipt
    // first and RCP012 last.
    for (qsizetype i = 0; i < receipts.size(); ++i)
        addPayment(s.db, {asha, id, receipts.at(i), 10.0, 0, 0, QStringLiteral("2024-06-30T10:00:0%1.000").arg(i)});

    // The warning quotes the receipt whose category suffix is not a number.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^Error extracting category from receipt: \"RCP015_CATx\" has no category id")));
    const Rows rows = s.store.getDailyFeesCollection(kDefaultYear, kLkg, QDate(2024, 6, 30), kTuitionFees);
    // Newest first: the empty, bad and suffixless receipts read N/A, then Bus, then July for
    // category 7.
    QCOMPARE(column(rows, "category_name"), (QStringList{"N/A", "N/A", "N/A", "Bus", "July"}));
    QCOMPARE(rows.last().value(QStringLiteral("student_first_name")).toString(), QStringLiteral("Asha"));
    QCOMPARE(rows.last().value(QStringLiteral("student_id")).toLongLong(), asha);

    // The store's list is used as it stands: a category deleted from it is unknown.
    QVERIFY(s.store.deleteFeesCategory(extra));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error extracting category from receipt")));
    // Index 3 is the Bus receipt, which now reads Unknown Category since the list no longer holds
    // its id.
    QCOMPARE(column(s.store.getDailyFeesCollection(std::nullopt, std::nullopt, QDate(2024, 6, 30), std::nullopt),
                    "category_name")
                 .at(3),
             QStringLiteral("Unknown Category"));
    // Asha is in LKG, so filtering on UKG leaves nothing.
    QVERIFY(s.store.getDailyFeesCollection(std::nullopt, kUkg, QDate(2024, 6, 30), std::nullopt).isEmpty());
}

void TestFeesReports::monthlyFeeTypeFilter()
{
    Scene s;
    const qint64 asha = addStudent(s.db, QStringLiteral("Asha"));
    admit(s.db, asha, kLkg);
    const qint64 tuition = addMaster(s.db, QStringLiteral("Tuition"), {{1, 1000.0}});
    const qint64 admission = addMaster(s.db, QStringLiteral("Admission"), {{1, 900.0}}, kDefaultYear, kAdmissionFees);
    addPayment(s.db, {asha, tuition, QStringLiteral("RCP001_CAT1"), 10.0, 0, 0, QStringLiteral("2024-06-01T10:00:00.000")});
    addPayment(s.db, {asha, admission, QStringLiteral("RCP002_CAT1"), 20.0, 0, 0, QStringLiteral("2024-06-02T10:00:00.000")});
    // Lists the June 2024 receipts for LKG in the default year, under a fee type name and a fee
    // type id.
    const auto receipts = [&](const std::optional<QString>& name, std::optional<qint64> typeId) {
        return column(s.store.getMonthlyFeesCollection(kDefaultYear, name, kLkg, typeId, 6, 2024), "receipt_no");
    };
    // The name all, like no name at all, lists both fee types, newest first.
    QCOMPARE(receipts(QStringLiteral("all"), std::nullopt), (QStringList{"RCP002_CAT1", "RCP001_CAT1"}));
    QCOMPARE(receipts(std::nullopt, std::nullopt), (QStringList{"RCP002_CAT1", "RCP001_CAT1"}));
    // A fee type name keeps only Tuition's receipt; the id below filters the same way by id.
    QCOMPARE(receipts(QStringLiteral("Tuition Fees"), std::nullopt), QStringList{"RCP001_CAT1"});
    QCOMPARE(receipts(QStringLiteral("all"), kAdmissionFees), QStringList{"RCP002_CAT1"});
}

void TestFeesReports::monthlySummary()
{
    Scene s;
    const QVariantList empty;
    // A month with no payments still gives a full summary: a zero count as qint64, zero sums as
    // double, and empty lists. QVariant comparison needs those exact types.
    Row summary = s.store.getMonthlyCollectionSummary(6, 2024);
    QCOMPARE(summary.value(QStringLiteral("total_receipts")), QVariant(qint64(0)));
    QCOMPARE(summary.value(QStringLiteral("total_collected")), QVariant(0.0));
    QCOMPARE(summary.value(QStringLiteral("average_collection")), QVariant(0.0));
    QCOMPARE(summary.value(QStringLiteral("class_wise")).toList(), empty);
    QCOMPARE(summary.value(QStringLiteral("fee_type_wise")).toList(), empty);

    const qint64 asha = addStudent(s.db, QStringLiteral("Asha"));
    const qint64 bela = addStudent(s.db, QStringLiteral("Bela"));
    // Chitra is never admitted, so her payment counts in the month's totals but in no class.
    const qint64 gone = addStudent(s.db, QStringLiteral("Chitra"));
    admit(s.db, asha, kLkg);
    admit(s.db, bela, kUkg);
    const qint64 tuition = addMaster(s.db, QStringLiteral("Tuition"), {{1, 1000.0}});
    const qint64 admission = addMaster(s.db, QStringLiteral("Admission"), {{1, 900.0}}, kDefaultYear, kAdmissionFees);
    addPayment(s.db, {asha, tuition, QStringLiteral("RCP001_CAT1"), 100.0, 0, 0, QStringLiteral("2024-06-01T10:00:00.000")});
    addPayment(s.db, {asha, admission, QStringLiteral("RCP002_CAT1"), 50.0, 0, 0, QStringLiteral("2024-06-02T10:00:00.000")});
    addPayment(s.db, {bela, tuition, QStringLiteral("RCP003_CAT1"), 300.0, 0, 0, QStringLiteral("2024-06-03T10:00:00.000")});
    addPayment(s.db, {gone, tuition, QStringLiteral("RCP004_CAT1"), 10.0, 0, 0, QStringLiteral("2024-06-04T10:00:00.000")});
    // July 1 at midnight falls in July and is left out of June.
    addPayment(s.db, {asha, tuition, QStringLiteral("RCP005_CAT1"), 999.0, 0, 0, QStringLiteral("2024-07-01T00:00:00.000")});

    summary = s.store.getMonthlyCollectionSummary(6, 2024);
    QCOMPARE(summary.value(QStringLiteral("total_receipts")).toLongLong(), qint64(4));
    // 100 + 50 + 300 + 10 = 460 over 4 receipts, an average of 115.
    QCOMPARE(summary.value(QStringLiteral("total_collected")).toDouble(), 460.0);
    QCOMPARE(summary.value(QStringLiteral("average_collection")).toDouble(), 115.0);
    const QVariantList byClass = summary.value(QStringLiteral("class_wise")).toList();
    QCOMPARE(byClass.size(), 2);
    // Class totals come largest first: UKG with 300, then LKG with Asha's 2 receipts totalling
    // 150.
    QCOMPARE(byClass.at(0).toMap().value(QStringLiteral("class_name")).toString(), QStringLiteral("UKG"));
    QCOMPARE(byClass.at(0).toMap().value(QStringLiteral("class_total")).toDouble(), 300.0);
    QCOMPARE(byClass.at(1).toMap().value(QStringLiteral("receipt_count")).toLongLong(), qint64(2));
    const QVariantList byType = summary.value(QStringLiteral("fee_type_wise")).toList();
    QCOMPARE(byType.size(), 2);
    QCOMPARE(byType.at(0).toMap().value(QStringLiteral("fee_type_name")).toString(), QStringLiteral("Tuition Fees"));
    // Tuition gathers 100 + 300 + 10 = 410 over 3 receipts, Chitra's included, since fee types are
    // reached through the master, not the admission.
    QCOMPARE(byType.at(0).toMap().value(QStringLiteral("type_total")).toDouble(), 410.0);
    QCOMPARE(byType.at(0).toMap().value(QStringLiteral("receipt_count")).toLongLong(), qint64(3));
}

void TestFeesReports::failedReportsAreTellable()
{
    Scene s;
    // Categories are loaded before the drop, so each report fails in its own statement.
    s.store.loadFeesCategories();
    s.db.execute(QStringLiteral("DROP TABLE students"));

    QTest::ignoreMessage(QtWarningMsg, "Error getting due fees report with filters: no such table: students");
    QVERIFY(!s.store.readDueFeesReport(kDefaultYear).isOk());
    QTest::ignoreMessage(QtWarningMsg, "Error getting daily fees collection: no such table: students");
    QVERIFY(!s.store.readDailyFeesCollection(std::nullopt, std::nullopt, QDate(2024, 6, 1), std::nullopt).isOk());
    QTest::ignoreMessage(QtWarningMsg, "Error getting monthly fees collection: no such table: students");
    // The get form of the monthly list logs and returns an empty list.
    QVERIFY(s.store.getMonthlyFeesCollection(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 6, 2024).isEmpty());
    QTest::ignoreMessage(QtWarningMsg, "Error getting monthly collection summary: no such table: students");
    // The get form of the summary returns the zeroed summary with empty lists, as for a month
    // without payments.
    const Row summary = s.store.getMonthlyCollectionSummary(6, 2024);
    QCOMPARE(summary.value(QStringLiteral("total_receipts")), QVariant(qint64(0)));
    QCOMPARE(summary.value(QStringLiteral("class_wise")).toList(), QVariantList());
    QTest::ignoreMessage(QtWarningMsg, "Error getting monthly collection summary: no such table: students");
    QVERIFY(!s.store.readMonthlyCollectionSummary(6, 2024).isOk());
}

// --- The compact lines of the collection lists -------------------------------------------------

namespace {

// Payments of two years, two fee types and three classes, with ties in time, a payment of a
// student who has left, receipts without or with an unknown category, and a NULL discount.
struct CollectionScene : Scene {
    // Set in the constructor from addYear; the data rows that expect the later master's payments
    // pass this year as 2.
    qint64 nextYear = 0;

    CollectionScene()
    {
        nextYear = addYear(db, QStringLiteral("2025-26"));
        const qint64 asha = addStudent(db, QStringLiteral("Asha"), QStringLiteral("Rao"));
        const qint64 bela = addStudent(db, QStringLiteral("Bela"), QStringLiteral("Iyer"));
        const qint64 chitra = addStudent(db, QStringLiteral("Chitra"));
        const qint64 dev = addStudent(db, QStringLiteral("Dev"), QStringLiteral("Nair"));
        // Every guardian name is built from the first name, so collectionLinesEqualTheRows can
        // check it line by line.
        db.execute(QStringLiteral("UPDATE students SET guardian_name = 'Guardian of ' || first_name"));
        admit(db, asha, kLkg);
        admit(db, bela, kUkg, kDefaultYear, true, 2);
        // Chitra's admission is inactive, so her RCP005 shows up in none of the lists or lines.
        admit(db, chitra, kLkg, kDefaultYear, false);
        // Dev's only admission is to class 4 in the next year.
        admit(db, dev, 4, nextYear);
        const qint64 tuition = addMaster(db, QStringLiteral("Tuition"), {{1, 1000.0}, {2, 1000.0}});
        const qint64 admission = addMaster(db, QStringLiteral("Admission"), {{16, 900.0}}, kDefaultYear, kAdmissionFees);
        const qint64 later = addMaster(db, QStringLiteral("Tuition 25"), {{1, 1200.0}}, nextYear);
        const QString june15 = QStringLiteral("2024-06-15T10:30:00.000");
        addPayment(db, {asha, tuition, QStringLiteral("RCP001_CAT1"), 500.0, 10.0, 0.0, june15});
        addPayment(db, {asha, tuition, QStringLiteral("RCP001_CAT2"), 400.0, 0.0, 5.0, june15});
        const qint64 noDiscount = addPayment(db, {bela, admission, QStringLiteral("RCP002_CAT16"), 900.0, 0.0, 0.0,
                                                  QStringLiteral("2024-06-15T11:00:00.000")});
        // The discount is then stored as NULL, and it must read as 0 in both the rows and the
        // lines.
        db.execute(QStringLiteral("UPDATE fees_collections SET discount_amount = NULL WHERE id = ?"), {noDiscount});
        // An amount with paise, so the lines must carry fractional amounts unchanged.
        addPayment(db, {asha, tuition, QStringLiteral("RCP003_CAT1"), 100.25, 0, 0, QStringLiteral("2024-06-16T09:00:00.000")});
        // Paid in the year before the master's own.
        addPayment(db, {dev, later, QStringLiteral("RCP004_CAT1"), 1200.0, 0, 0, QStringLiteral("2024-06-20T12:00:00.000")});
        addPayment(db, {chitra, tuition, QStringLiteral("RCP005_CAT1"), 50.0, 0, 0, june15});
        // RCP006 has no _CAT ending and falls exactly on July 1 at midnight.
        addPayment(db, {asha, tuition, QStringLiteral("RCP006"), 70.0, 0, 0, QStringLiteral("2024-07-01T00:00:00.000")});
        // RCP007 is in May, half a second before June, and names category 99.
        addPayment(db, {bela, admission, QStringLiteral("RCP007_CAT99"), 80.0, 0, 0,
                        QStringLiteral("2024-05-31T23:59:59.500")});
        // RCP008 is recorded under the next year, as the payment year rows of the data table rely
        // on.
        addPayment(db, {dev, later, QStringLiteral("RCP008_CAT1"), 90.0, 0, 0, QStringLiteral("2025-06-02T08:00:00.000"),
                        nextYear});
    }
};

// A null QString means no filter; an empty but non-null text is passed on as it is.
std::optional<QString> optionalText(const QString& text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// Zero stands for no id in the data tables.
std::optional<qint64> optionalId(qint64 id)
{
    return id ? std::optional<qint64>(id) : std::nullopt;
}

}  // namespace

void TestFeesReports::collectionLinesEqualTheRows_data()
{
    QTest::addColumn<QString>("rowsForm");  // the Rows form the lines are held against
    QTest::addColumn<QString>("from");      // a null text: no lower end
    QTest::addColumn<QString>("until");
    QTest::addColumn<qint64>("classId");  // 0: none
    QTest::addColumn<qint64>("feesTypeId");
    QTest::addColumn<qint64>("masterYear");
    QTest::addColumn<qint64>("paymentYear");
    QTest::addColumn<QString>("feesTypeName");  // a null text: none
    QTest::addColumn<QStringList>("receipts");

    const QString june = QStringLiteral("2024-06-01");
    const QString july = QStringLiteral("2024-07-01");
    const QString none;
    const QStringList allOfJune{"RCP004_CAT1", "RCP003_CAT1", "RCP002_CAT16", "RCP001_CAT2", "RCP001_CAT1"};
    // The daily form reads only from; until is the next day's date, giving the lines the same
    // one-day bounds.
    QTest::newRow("a day") << "daily" << QStringLiteral("2024-06-15") << QStringLiteral("2024-06-16") << 0ll << 0ll
                           << 0ll << 0ll << none << QStringList{"RCP002_CAT16", "RCP001_CAT2", "RCP001_CAT1"};
    QTest::newRow("a month") << "monthly" << june << july << 0ll << 0ll << 0ll << 0ll << none << allOfJune;
    QTest::newRow("class") << "monthly" << june << july << kLkg << 0ll << 0ll << 0ll << none
                           << QStringList{"RCP003_CAT1", "RCP001_CAT2", "RCP001_CAT1"};
    QTest::newRow("fee type id") << "monthly" << june << july << 0ll << kAdmissionFees << 0ll << 0ll << none
                                 << QStringList{"RCP002_CAT16"};
    QTest::newRow("master's year") << "monthly" << june << july << 0ll << 0ll << 2ll << 0ll << none
                                   << QStringList{"RCP004_CAT1"};
    QTest::newRow("fee type name") << "monthly" << june << july << 0ll << 0ll << 0ll << 0ll
                                   << QStringLiteral("Admission Fees") << QStringList{"RCP002_CAT16"};
    QTest::newRow("all") << "monthly" << june << july << 0ll << 0ll << 0ll << 0ll << QStringLiteral("all")
                         << allOfJune;
    // list holds the lines against readCollectionList with the query as it is, which is how
    // paymentYearId is tested.
    QTest::newRow("payment's year") << "list" << june << july << 0ll << 0ll << 0ll << kDefaultYear << none
                                    << allOfJune;
    QTest::newRow("payment's year against the master's")
        << "list" << none << none << 0ll << 0ll << 2ll << 2ll << none << QStringList{"RCP008_CAT1"};
    // from is inclusive: RCP006 at July 1 midnight is listed, after RCP008 of 2025, newest first.
    QTest::newRow("from only") << "list" << july << none << 0ll << 0ll << 0ll << 0ll << none
                               << QStringList{"RCP008_CAT1", "RCP006"};
    // until is exclusive: only May's RCP007 is left.
    QTest::newRow("until only") << "list" << none << june << 0ll << 0ll << 0ll << 0ll << none
                                << QStringList{"RCP007_CAT99"};
    // With no range every listed payment comes, newest first, and RCP005 is still missing since
    // its student's admission is inactive.
    QTest::newRow("no range") << "list" << none << none << 0ll << 0ll << 0ll << 0ll << none
                              << QStringList{"RCP008_CAT1", "RCP006"} + allOfJune + QStringList{"RCP007_CAT99"};
    // A class's payments are read through its students: only the active admissions count,
    // within a payment year or over every year, with or without a range.
    QTest::newRow("class of the payment's year") << "list" << none << none << kLkg << 0ll << 0ll << kDefaultYear
                                                 << none
                                                 << QStringList{"RCP006", "RCP003_CAT1", "RCP001_CAT2", "RCP001_CAT1"};
    // Dev's admission is in the next year, yet his RCP004, recorded in the default year, is found:
    // the class is matched through the active admission, and the year through the payment.
    QTest::newRow("class, paid in its master's year before")
        << "list" << none << none << 4ll << 0ll << 0ll << kDefaultYear << none << QStringList{"RCP004_CAT1"};
    QTest::newRow("class of a later payment year")
        << "list" << none << none << 4ll << 0ll << 0ll << 2ll << none << QStringList{"RCP008_CAT1"};
    QTest::newRow("class over every year")
        << "list" << none << none << 4ll << 0ll << 0ll << 0ll << none << QStringList{"RCP008_CAT1", "RCP004_CAT1"};
    QTest::newRow("class and month of the payment's year")
        << "list" << june << july << kLkg << 0ll << 0ll << kDefaultYear << none
        << QStringList{"RCP003_CAT1", "RCP001_CAT2", "RCP001_CAT1"};
    QTest::newRow("class from a day of the payment's year")
        << "list" << july << none << kLkg << 0ll << 0ll << kDefaultYear << none << QStringList{"RCP006"};
    // UKG is Bela's class, and both her Admission payments, June's and May's, come newest first.
    QTest::newRow("class and fee type of the payment's year")
        << "list" << none << none << kUkg << kAdmissionFees << 0ll << kDefaultYear << none
        << QStringList{"RCP002_CAT16", "RCP007_CAT99"};
}

void TestFeesReports::collectionLinesEqualTheRows()
{
    QFETCH(QString, rowsForm);
    QFETCH(QString, from);
    QFETCH(QString, until);
    QFETCH(qint64, classId);
    QFETCH(qint64, feesTypeId);
    QFETCH(qint64, masterYear);
    QFETCH(qint64, paymentYear);
    QFETCH(QString, feesTypeName);
    QFETCH(QStringList, receipts);
    CollectionScene s;
    // Builds the query from the row: date bounds, master's year, class, fee type id and fee type
    // name, in that order; paymentYearId is set on its own.
    CollectionListQuery query{PaymentDateBounds(optionalText(from), optionalText(until)), optionalId(masterYear),
                              optionalId(classId), optionalId(feesTypeId), optionalText(feesTypeName)};
    query.paymentYearId = optionalId(paymentYear);

    const Result<QList<CollectionLine>> read = s.store.readCollectionLines(query);
    QVERIFY(read.isOk());
    const QList<CollectionLine>& lines = read.value();

    Rows rows;
    // The daily form needs a date, taken from the from column.
    if (rowsForm == QLatin1String("daily")) {
        rows = s.store.getDailyFeesCollection(query.academicYearId, query.classId, QDate::fromString(from, Qt::ISODate),
                                              query.feesTypeId);
    } else if (rowsForm == QLatin1String("monthly")) {
        const QDate month = QDate::fromString(from, Qt::ISODate);
        rows = s.store.getMonthlyFeesCollection(query.academicYearId, query.feesTypeName, query.classId,
                                                query.feesTypeId, month.month(), month.year());
    } else {
        // The list form reads the same query the lines were read with.
        rows = readCollectionList(s.db, query);
    }
    // The rows must list the expected receipts before the lines are held against them field by
    // field.
    QCOMPARE(column(rows, "receipt_no"), receipts);
    QCOMPARE(lines.size(), rows.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const CollectionLine& line = lines.at(i);
        const Row& row = rows.at(i);
        const auto value = [&](const char* key) { return row.value(QLatin1String(key)); };
        QCOMPARE(line.id, value("id").toLongLong());
        QCOMPARE(line.studentId, value("student_id").toLongLong());
        QCOMPARE(line.feesMasterId, value("fees_master_id").toLongLong());
        QCOMPARE(line.academicYearId, value("academic_year_id").toLongLong());
        QCOMPARE(line.studentFirstName, value("student_first_name").toString());
        QCOMPARE(line.studentLastName, value("student_last_name").toString());
        QCOMPARE(line.className, value("class_name").toString());
        QCOMPARE(line.sectionName, value("section_name").toString());
        QCOMPARE(line.feesTypeName, value("fees_type_name").toString());
        QCOMPARE(line.receiptNo, value("receipt_no").toString());
        QCOMPARE(line.paymentDate, value("payment_date").toString());
        QCOMPARE(line.categoryAmounts, value("category_amounts").toString());
        QCOMPARE(line.paidAmount, value("paid_amount").toDouble());
        QCOMPARE(line.discountAmount, value("discount_amount").toDouble());
        QCOMPARE(line.fineAmount, value("fine_amount").toDouble());
        // Only the row forms that carry category_name are compared on it.
        if (row.contains(QStringLiteral("category_name")))
            QCOMPARE(line.categoryName, value("category_name").toString());
        QCOMPARE(line.guardianName, QStringLiteral("Guardian of ") + line.studentFirstName);
    }
}

void TestFeesReports::collectionLineDates()
{
    CollectionScene s;
    // '2024-06-16 09:00' has a space and no seconds, and its wall time must still be read.
    s.db.execute(QStringLiteral("UPDATE fees_collections SET payment_date = '2024-06-16 09:00' WHERE receipt_no = 'RCP003_CAT1'"));
    s.db.execute(QStringLiteral("UPDATE fees_collections SET payment_date = '2024-06-1x' WHERE receipt_no = 'RCP004_CAT1'"));
    // June for LKG: RCP003, then the two RCP001 lines of the same time, CAT2 ahead of CAT1;
    // Chitra's RCP005 stays out.
    const QList<CollectionLine> lines =
        s.store.readCollectionLines({date_range::month(2024, 6), std::nullopt, kLkg}).valueOr({});
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0).paymentWallMs, wall_time::fromDateAndTime(QDate(2024, 6, 16), QTime(9, 0)));
    QCOMPARE(lines.at(0).paymentDate, QStringLiteral("2024-06-16 09:00"));
    QCOMPARE(lines.at(1).paymentWallMs, wall_time::fromDateAndTime(QDate(2024, 6, 15), QTime(10, 30)));
    QCOMPARE(lines.at(2).paymentWallMs, lines.at(1).paymentWallMs);
    // RCP001's CAT2 and CAT1 lines read February and January.
    QCOMPARE(lines.at(1).categoryName, QStringLiteral("February"));
    QCOMPARE(lines.at(2).categoryName, QStringLiteral("January"));
    // An unreadable date is kept as stored and has no time.
    const QList<CollectionLine> unreadable =
        s.store.readCollectionLines({date_range::month(2024, 6), std::nullopt, 4}).valueOr({});
    // '2024-06-1x' is still listed as one of class 4's June payments.
    QCOMPARE(unreadable.size(), 1);
    QCOMPARE(unreadable.first().paymentDate, QStringLiteral("2024-06-1x"));
    QCOMPARE(unreadable.first().paymentWallMs, std::nullopt);
}

void TestFeesReports::collectionLinesJoinAsTheRows()
{
    CollectionScene s;
    // A second active admission lists each of Asha's payments twice, once per class; a payment
    // of a deleted master, or of a master whose fee type is gone, not at all.
    const qint64 asha = s.db.rawQuery(QStringLiteral("SELECT id FROM students WHERE first_name = 'Asha'"))
                            .first()
                            .value(QStringLiteral("id"))
                            .toLongLong();
    // Asha gains an active UKG admission in section 3, named C, so each of her payments is listed
    // once per class.
    admit(s.db, asha, kUkg, kDefaultYear, true, 3);
    // A payment is stored against this master, and the master is then deleted.
    const qint64 orphan = addMaster(s.db, QStringLiteral("Gone"), {{1, 10.0}});
    addPayment(s.db, {asha, orphan, QStringLiteral("RCP009_CAT1"), 10.0, 0, 0, QStringLiteral("2024-06-25T10:00:00.000")});
    s.db.execute(QStringLiteral("DELETE FROM fees_master WHERE id = ?"), {orphan});
    // A master of fee type 5, whose type row is deleted once the payment is stored.
    const qint64 typeless = addMaster(s.db, QStringLiteral("Typeless"), {{1, 10.0}}, kDefaultYear, 5);
    addPayment(s.db, {asha, typeless, QStringLiteral("RCP010_CAT1"), 10.0, 0, 0, QStringLiteral("2024-06-26T10:00:00.000")});
    s.db.execute(QStringLiteral("DELETE FROM fees_types WHERE id = 5"));

    // The month with and without the class, and the class within the payments' year.
    CollectionListQuery ofYear{{}, std::nullopt, kUkg};
    ofYear.paymentYearId = kDefaultYear;
    // June with no class: 5 payments plus Asha's 3 June payments again under UKG, making 8. June
    // in UKG: Bela's RCP002 and Asha's 3, making 4. UKG in the default year over all dates adds
    // RCP007 and RCP006, making 6.
    const QList<std::pair<CollectionListQuery, qsizetype>> queries{
        {{date_range::month(2024, 6), std::nullopt, std::nullopt}, 8},
        {{date_range::month(2024, 6), std::nullopt, kUkg}, 4},
        {ofYear, 6}};
    for (const auto& [query, count] : queries) {
        const Rows rows = readCollectionList(s.db, query);
        const QList<CollectionLine> lines = s.store.readCollectionLines(query).valueOr({});
        QStringList fromRows;
        for (const Row& row : rows)
            fromRows << row.value(QStringLiteral("receipt_no")).toString() + QLatin1Char('/') +
                            row.value(QStringLiteral("class_name")).toString() + QLatin1Char('/') +
                            row.value(QStringLiteral("section_name")).toString();
        QStringList fromLines;
        for (const CollectionLine& line : lines)
            fromLines << line.receiptNo + QLatin1Char('/') + line.className + QLatin1Char('/') + line.sectionName;
        QCOMPARE(fromLines.size(), count);
        // Asha's RCP001_CAT1 appears exactly once under UKG section C.
        QCOMPARE(fromLines.count(QStringLiteral("RCP001_CAT1/UKG/C")), 1);
        QVERIFY(!fromLines.join(QLatin1Char(' ')).contains(QStringLiteral("RCP009")));
        QVERIFY(!fromLines.join(QLatin1Char(' ')).contains(QStringLiteral("RCP010")));
        // The same lines; two lines of one payment may come in either order.
        std::sort(fromRows.begin(), fromRows.end());
        std::sort(fromLines.begin(), fromLines.end());
        QCOMPARE(fromLines, fromRows);
    }
}

void TestFeesReports::collectionLinesOrderTiesAsTheRows_data()
{
    QTest::addColumn<qint64>("classId");      // 0: none
    QTest::addColumn<qint64>("paymentYear");  // 0: none
    QTest::addColumn<bool>("ofMonth");
    // Each row reaches the same payments by a different path, and the order of ties must be the
    // same on every one.
    QTest::newRow("a month, through the date index") << 0ll << 0ll << true;
    QTest::newRow("a class of the payment's year, through its students") << kLkg << kDefaultYear << false;
    QTest::newRow("the payment's year, through the year's index") << 0ll << kDefaultYear << false;
}

void TestFeesReports::collectionLinesOrderTiesAsTheRows()
{
    QFETCH(qint64, classId);
    QFETCH(qint64, paymentYear);
    QFETCH(bool, ofMonth);
    CollectionScene s;
    // Four payments of one date whose created_at do not follow their ids, one of a student in
    // two classes (two lines that move together).
    const qint64 tuition = scalar(s.db, QStringLiteral("SELECT id FROM fees_master WHERE name = 'Tuition'")).toLongLong();
    const qint64 asha = scalar(s.db, QStringLiteral("SELECT id FROM students WHERE first_name = 'Asha'")).toLongLong();
    const qint64 esha = addStudent(s.db, QStringLiteral("Esha"));
    admit(s.db, esha, kLkg);
    admit(s.db, esha, kUkg, kDefaultYear, true, 3);
    const QString date = QStringLiteral("2024-06-18T10:00:00.000");
    // All four share one payment date; created_at is then rewritten so RCP020 and RCP022 tie at
    // :05, RCP021 is earliest and RCP023 latest.
    const QList<std::pair<QString, QString>> made{{QStringLiteral("RCP020_CAT1"), QStringLiteral("2024-06-18T10:00:05.000")},
                                                  {QStringLiteral("RCP021_CAT1"), QStringLiteral("2024-06-18T10:00:01.000")},
                                                  {QStringLiteral("RCP022_CAT1"), QStringLiteral("2024-06-18T10:00:05.000")},
                                                  {QStringLiteral("RCP023_CAT1"), QStringLiteral("2024-06-18T10:00:09.000")}};
    for (qsizetype at = 0; at < made.size(); ++at) {
        // The third payment is Esha's; she is active in LKG and UKG, so it gives two lines.
        const qint64 id = addPayment(s.db, {at == 2 ? esha : asha, tuition, made.at(at).first, 10.0, 0, 0, date});
        s.db.execute(QStringLiteral("UPDATE fees_collections SET created_at = ? WHERE id = ?"), {made.at(at).second, id});
    }

    CollectionListQuery query{ofMonth ? PaymentDateBounds(date_range::month(2024, 6)) : PaymentDateBounds(),
                              std::nullopt, optionalId(classId)};
    query.paymentYearId = optionalId(paymentYear);
    const QList<CollectionLine> lines = s.store.readCollectionLines(query).valueOr({});
    QStringList fromLines;
    for (const CollectionLine& line : lines) {
        if (line.paymentDate == date)
            fromLines << line.receiptNo + QLatin1Char('/') + line.className;
    }
    QStringList fromRows;
    for (const Row& row : readCollectionList(s.db, query)) {
        if (row.value(QStringLiteral("payment_date")).toString() == date)
            fromRows << row.value(QStringLiteral("receipt_no")).toString() + QLatin1Char('/') +
                            row.value(QStringLiteral("class_name")).toString();
    }
    // Ties go by created_at, latest first, then by the later id: 023 (:09), 022 and 020 (both :05,
    // 022 added later), 021 (:01). With the LKG filter Esha's UKG line is gone.
    const QStringList expected = classId ? QStringList{"RCP023_CAT1/LKG", "RCP022_CAT1/LKG", "RCP020_CAT1/LKG", "RCP021_CAT1/LKG"}
                                         : QStringList{"RCP023_CAT1/LKG", "RCP022_CAT1/LKG", "RCP022_CAT1/UKG",
                                                       "RCP020_CAT1/LKG", "RCP021_CAT1/LKG"};
    QCOMPARE(fromLines, expected);
    QCOMPARE(fromRows.size(), fromLines.size());
    // Two lines of one payment may come in either order; the payments come in one.
    QCOMPARE(QStringList(fromRows).replaceInStrings(QRegularExpression(QStringLiteral("/.*")), QString()),
             QStringList(fromLines).replaceInStrings(QRegularExpression(QStringLiteral("/.*")), QString()));
}

void TestFeesReports::failedCollectionLinesAreTellable()
{
    CollectionScene s;
    s.store.loadFeesCategories();
    s.db.execute(QStringLiteral("DROP TABLE student_admissions"));
    QTest::ignoreMessage(QtWarningMsg, "Error getting fees collection lines: no such table: student_admissions");
    const Result<QList<CollectionLine>> read = s.store.readCollectionLines({date_range::month(2024, 6)});
    QVERIFY(!read.isOk());
    QCOMPARE(read.error(), QStringLiteral("no such table: student_admissions"));
}

void TestFeesReports::collectionReportAsTheLinesAndTheSummary_data()
{
    QTest::addColumn<qint64>("classId");  // 0: none
    QTest::addColumn<qint64>("feesTypeId");
    QTest::addColumn<qint64>("masterYear");
    QTest::addColumn<QString>("feesTypeName");  // a null text: none
    QTest::newRow("the month") << 0ll << 0ll << 0ll << QString();
    QTest::newRow("class") << kLkg << 0ll << 0ll << QString();
    QTest::newRow("fee type id") << 0ll << kAdmissionFees << 0ll << QString();
    QTest::newRow("master's year") << 0ll << 0ll << kDefaultYear << QString();
    QTest::newRow("fee type name") << 0ll << 0ll << 0ll << QStringLiteral("Tuition Fees");
    // all as fee type name applies no name filter, while the class and master's year still apply.
    QTest::newRow("all") << kUkg << 0ll << kDefaultYear << QStringLiteral("all");
}

void TestFeesReports::collectionReportAsTheLinesAndTheSummary()
{
    QFETCH(qint64, classId);
    QFETCH(qint64, feesTypeId);
    QFETCH(qint64, masterYear);
    QFETCH(QString, feesTypeName);
    CollectionScene s;
    // Equal class totals (UKG and Class 4: 900; Class 3 and Class 5: 0.1 + 0.2), a student in
    // two classes at once, an admission whose section is gone, a payment whose master is gone.
    const qint64 tuition = scalar(s.db, QStringLiteral("SELECT id FROM fees_master WHERE name = 'Tuition'")).toLongLong();
    const qint64 esha = addStudent(s.db, QStringLiteral("Esha"));
    admit(s.db, esha, 7);
    addPayment(s.db, {esha, tuition, QStringLiteral("RCP010_CAT1"), 900.0, 0, 0, QStringLiteral("2024-06-21T10:00:00.000")});
    const qint64 farid = addStudent(s.db, QStringLiteral("Farid"));
    admit(s.db, farid, 6);
    // Farid is active in two classes, so each of them gets his 0.1 and 0.2. As doubles these sum
    // to no exact 0.3, which is why totals are compared at two decimals below.
    admit(s.db, farid, 8);
    addPayment(s.db, {farid, tuition, QStringLiteral("RCP011_CAT2"), 0.1, 0, 0, QStringLiteral("2024-06-22T10:00:00.000")});
    addPayment(s.db, {farid, tuition, QStringLiteral("RCP012_CAT2"), 0.2, 0, 0, QStringLiteral("2024-06-22T10:00:00.000")});
    const qint64 gita = addStudent(s.db, QStringLiteral("Gita"));
    // Gita's admission is in section 5, which is deleted below.
    admit(s.db, gita, 9, kDefaultYear, true, 5);
    addPayment(s.db, {gita, tuition, QStringLiteral("RCP013_CAT1"), 30.0, 0, 0, QStringLiteral("2024-06-23T10:00:00.000")});
    // With foreign keys off, the section can be deleted under an admission and a payment stored
    // for master 999, which no master row has.
    s.db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    s.db.execute(QStringLiteral("DELETE FROM sections WHERE id = 5"));
    addPayment(s.db, {gita, 999, QStringLiteral("RCP014_CAT1"), 40.0, 0, 0, QStringLiteral("2024-06-24T10:00:00.000")});

    const StoredDateRange june = date_range::month(2024, 6);
    const CollectionListQuery query{june, optionalId(masterYear), optionalId(classId), optionalId(feesTypeId),
                                    optionalText(feesTypeName)};
    // readCollectionReport returns the query's lines together with a month summary.
    const Result<CollectionReport> read = s.store.readCollectionReport(query);
    QVERIFY(read.isOk());
    const QList<CollectionLine> lines = s.store.readCollectionLines(query).value();
    const QList<CollectionLine>& reported = read.value().lines;
    QVERIFY(!lines.isEmpty());
    QCOMPARE(reported.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(reported.at(i).id, lines.at(i).id);
        QCOMPARE(reported.at(i).className, lines.at(i).className);
        QCOMPARE(reported.at(i).sectionName, lines.at(i).sectionName);
        QCOMPARE(reported.at(i).studentFirstName, lines.at(i).studentFirstName);
        QCOMPARE(reported.at(i).categoryName, lines.at(i).categoryName);
        QCOMPARE(reported.at(i).paidAmount, lines.at(i).paidAmount);
    }

    // The summary, whatever the conditions, is the whole month's as the grouped statements give it.
    const Row summary = read.value().summary;
    // The summary ignores the query's class, type and year conditions and equals the plain monthly
    // summary of June.
    QCOMPARE(summary, s.store.getMonthlyCollectionSummary(6, 2024));
    // june.from and june.until are the stored bound texts, bound into each raw statement below.
    const QVariantList args{june.from, june.until};
    // Counts and sums every payment in the range, whatever its student or master, including the
    // payment of the missing master.
    const Row totals = s.db.rawQuery(QStringLiteral("SELECT COUNT(*) AS n, SUM(paid_amount) AS total FROM fees_collections"
                                                    " WHERE payment_date >= ? AND payment_date < ?"),
                                     args)
                           .first();
    // Compared as QVariants, so the count must come back with the same type the raw COUNT gives.
    QCOMPARE(summary.value(QStringLiteral("total_receipts")), totals.value(QStringLiteral("n")));
    const double total = totals.value(QStringLiteral("total")).toDouble();
    QCOMPARE(summary.value(QStringLiteral("total_collected")).toDouble(), total);
    QCOMPARE(summary.value(QStringLiteral("average_collection")).toDouble(),
             total / totals.value(QStringLiteral("n")).toDouble());
    // Renders each group as name, count and total to two decimals, both from a raw statement and
    // from the summary list, and compares the two in order, so the sort by total and its ties must
    // match too.
    const auto grouped = [&](const char* statement, const char* listKey, const char* nameKey, const char* totalKey) {
        QStringList expected;
        for (const Row& row : s.db.rawQuery(QString::fromLatin1(statement), args))
            expected << row.value(QStringLiteral("name")).toString() + QLatin1Char(' ') +
                            row.value(QStringLiteral("n")).toString() + QLatin1Char(' ') +
                            QString::number(row.value(QStringLiteral("total")).toDouble(), 'f', 2);
        QStringList actual;
        for (const QVariant& each : summary.value(QLatin1String(listKey)).toList()) {
            const Row entry = each.toMap();
            actual << entry.value(QLatin1String(nameKey)).toString() + QLatin1Char(' ') +
                          entry.value(QStringLiteral("receipt_count")).toString() + QLatin1Char(' ') +
                          QString::number(entry.value(QLatin1String(totalKey)).toDouble(), 'f', 2);
        }
        QCOMPARE(actual, expected);
    };
    // Class totals go through active admissions: Farid's payments count once in each of his
    // classes, and a student with no active admission is in no class.
    grouped("SELECT c.name AS name, COUNT(*) AS n, SUM(fc.paid_amount) AS total FROM fees_collections AS fc"
            " JOIN students AS s ON fc.student_id = s.id"
            " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
            " JOIN classes AS c ON sa.class_id = c.id WHERE fc.payment_date >= ? AND fc.payment_date < ?"
            " GROUP BY c.name ORDER BY total DESC",
            "class_wise", "class_name", "class_total");
    // Fee type totals go through the master, so the payment of master 999 is in no type even
    // though it counts in the month's total.
    grouped("SELECT ft.name AS name, COUNT(*) AS n, SUM(fc.paid_amount) AS total FROM fees_collections AS fc"
            " JOIN fees_master AS fm ON fc.fees_master_id = fm.id JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
            " WHERE fc.payment_date >= ? AND fc.payment_date < ? GROUP BY ft.name ORDER BY total DESC",
            "fee_type_wise", "fee_type_name", "type_total");
}

// Runs the tests with a QCoreApplication and no GUI; the moc include below supplies the
// meta-object code of the Q_OBJECT class defined here.
QTEST_GUILESS_MAIN(TestFeesReports)
#include "tst_fees_reports.moc"
