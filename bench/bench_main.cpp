// make bench: builds the large school with a fixed seed and times the fee store's operations,
// each beside the plain SQL that reads the same data (the lower bound), median of five runs.

#include "admission_screens.h"
#include "bench_shell.h"
#include "expense_screens.h"
#include "fee_screens.h"
#include "fee_setup_screens.h"
#include "large_school.h"
#include "payroll_screens.h"
#include "report_screens.h"
#include "sql_scan.h"

#include "app/app_services.h"
#include "core/database/database_helper.h"
#include "core/platform/clock.h"
#include "core/platform/local_time_zone.h"
#include "core/utils/date_range.h"
#include "core/utils/receipt_number.h"
#include "shared/providers/dashboard_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/fees_report_queries.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace tessivo;

namespace {

// A fixed seed builds the same school on every run, so results from one run to the next are
// comparable.
constexpr quint64 kSeed = 20240601;
// An odd count gives medianMs a single middle value.
constexpr int kRuns = 5;

// A frozen now makes every date the store derives, such as this month or a created_at, the same on
// every run.
class BenchClock final : public Clock {
public:
    explicit BenchClock(QDateTime now) : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }

private:
    QDateTime m_now;
};

// With kRuns at 5, the sorted times are read at index 2, the third smallest, so one slow or fast
// outlier on either side doesn't move the result.
double medianMs(const std::function<void()>& work)
{
    QList<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(kRuns / 2);
}

// The ratio is store time over SQL time, and it prints 0 when there is no SQL time. A target is
// met only when the store time is strictly below it. For example, store 12, SQL 4 and target 10
// print ratio 3.00 and MISSED.
void report(const char* operation, double storeMs, double sqlMs, double targetMs)
{
    std::printf("%-40s store %9.2f ms   sql %9.2f ms   ratio %5.2f   target < %4.0f ms  %s\n", operation, storeMs,
                sqlMs, sqlMs > 0 ? storeMs / sqlMs : 0.0, targetMs, storeMs < targetMs ? "met" : "MISSED");
    // Each line appears as its timing finishes, even when stdout is piped and would otherwise be
    // buffered.
    std::fflush(stdout);
}

// The store's informational console lines would swamp the table; warnings still show.
void quietInfo(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Warnings, criticals and fatals still reach stderr, as the bare message without its context.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

QString sql(const char* text)
{
    return QString::fromLatin1(text);
}

}  // namespace

int main(int argc, char** argv)
{
    // The screens are timed without a display unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program does.
    keepLocalTimeZoneLoaded();
    // The QApplication is built after the platform variable is set, since it reads that variable
    // when it starts.
    QApplication app(argc, argv);
    qInstallMessageHandler(quietInfo);

    // The database lives in a temporary folder that is removed when dir goes out of scope at the
    // end of main.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("school_management.db"));
    BenchClock clock(QDateTime(QDate(2025, 1, 20), QTime(9, 0)));
    DatabaseHelper db(path, &clock);

    // The printed build time also includes opening the database.
    QElapsedTimer generation;
    generation.start();
    db.open();
    const bench::LargeSchool school = bench::generateLargeSchool(db, kSeed);
    std::printf("Large school (seed %llu): %d students, %d admissions, %d fee masters, %d payments; built in %.1f s\n",
                static_cast<unsigned long long>(kSeed), school.students, school.admissions, school.masters,
                school.payments, double(generation.elapsed()) / 1000.0);
    std::printf("Student %lld, current year %lld, busiest day %s\n\n", static_cast<long long>(school.busyStudentId),
                static_cast<long long>(school.currentYearId), qPrintable(school.busyDay.toString(Qt::ISODate)));

    // The plain SQL runs on the store's own connection.
    sqlite3* handle = db.database();
    FeesProvider store(db, clock);
    // Categories are loaded once, up front, so no timed run pays for them.
    store.loadFeesCategories();
    const qint64 year = school.currentYearId;
    const qint64 student = school.busyStudentId;

    // A student's dues.
    {
        qsizetype rows = 0;
        const double storeMs = medianMs([&] { rows = store.getStudentFeesDetails(student, year).size(); });
        // The lower bound has two parts: the masters assigned to the student's active class this
        // year, then the student's payments for that year.
        const double sqlMs = medianMs([&] {
            bench::scan(handle,
                        sql("SELECT fm.id, fm.name, fm.fees_type_id, fm.category_amounts, fm.academic_year_id,"
                            " fm.created_at, fm.updated_at, ft.name FROM fees_master AS fm"
                            " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
                            " JOIN fees_assignments AS fa ON fm.id = fa.fees_master_id"
                            " JOIN student_admissions AS sa ON fa.class_id = sa.class_id AND sa.student_id = ?"
                            " AND sa.academic_year_id = ? AND sa.is_active = 1"
                            " WHERE fm.academic_year_id = ? GROUP BY fm.id ORDER BY ft.name"),
                        {student, year, year});
            bench::scan(handle,
                        sql("SELECT fees_master_id, receipt_no, paid_amount, discount_amount, fine_amount"
                            " FROM fees_collections WHERE student_id = ? AND academic_year_id = ?"),
                        {student, year});
        });
        report(qPrintable(QStringLiteral("student's dues (%1 rows)").arg(rows)), storeMs, sqlMs, 10);
    }

    // The due-fees report of the current year for the whole school, and its total.
    const QString studentMastersSql =
        sql("SELECT s.id, s.first_name, s.last_name, c.name, sec.name, fm.id, fm.category_amounts, ft.name,"
            " ay.year_name, ay.id FROM students AS s"
            " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
            " JOIN classes AS c ON sa.class_id = c.id JOIN sections AS sec ON sa.section_id = sec.id"
            " JOIN fees_assignments AS fa ON sa.class_id = fa.class_id"
            " JOIN fees_master AS fm ON fa.fees_master_id = fm.id AND fm.academic_year_id = sa.academic_year_id"
            " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
            " JOIN academic_years AS ay ON fm.academic_year_id = ay.id WHERE ay.id = ?"
            " ORDER BY s.first_name, s.last_name, ft.name");
    // This lambda is reused as the lower bound for the report, the total and the dashboard, and it
    // is handed to both report timings.
    const auto dueSql = [&] {
        bench::scan(handle, studentMastersSql, {year});
        bench::scan(handle,
                    sql("SELECT student_id, fees_master_id, receipt_no, paid_amount, discount_amount, fine_amount"
                        " FROM fees_collections WHERE academic_year_id = ?"),
                    {year});
    };
    {
        qsizetype rows = 0;
        const double storeMs = medianMs([&] { rows = store.getDueFeesReportWithFilters(year).size(); });
        report(qPrintable(QStringLiteral("due-fees report, one year (%1 rows)").arg(rows)), storeMs, medianMs(dueSql),
               300);
        double total = 0;
        // A failed total shows as -1 in the label.
        const double totalMs = medianMs([&] { total = dueFeesTotal(db, year).valueOr(-1); });
        report(qPrintable(QStringLiteral("due-fees total (%1)").arg(total, 0, 'f', 2)), totalMs, medianMs(dueSql),
               300);
    }

    // The next receipt number.
    const QString highestReceiptSql =
        QStringLiteral("SELECT receipt_no FROM fees_collections ORDER BY length(%1) DESC, %1 DESC LIMIT 1")
            .arg(QString::fromLatin1(receipt_number::kNumberOrderKeySql));
    {
        QString next;
        const double storeMs = medianMs([&] { next = store.generateReceiptNumber(); });
        const double sqlMs = medianMs([&] { bench::scan(handle, highestReceiptSql); });
        report(qPrintable(QStringLiteral("receipt number (%1)").arg(next)), storeMs, sqlMs, 10);
    }

    // A receipt's rows in one BEGIN IMMEDIATE ... COMMIT, as plain SQL.
    const auto plainReceipt = [&](sqlite3* connection, const QString& number, const QList<CategoryPayment>& payments) {
        bench::exec(connection, sql("BEGIN IMMEDIATE"));
        for (const CategoryPayment& payment : payments) {
            bench::exec(connection,
                        sql("INSERT INTO fees_collections (student_id, fees_master_id, total_amount, paid_amount,"
                            " discount_amount, fine_amount, balance_amount, payment_date, receipt_no,"
                            " academic_year_id, created_at, updated_at)"
                            " VALUES (?, ?, 1000.0, 250.25, 0, 0, 749.75, ?, ?, ?, ?, ?)"),
                        {student, payment.feesMasterId, QStringLiteral("2025-01-20T09:00:00.000"),
                         receipt_number::stored(number, payment.categoryId), year,
                         QStringLiteral("2025-01-20T09:00:00.000"), QStringLiteral("2025-01-20T09:00:00.000")});
        }
        bench::exec(connection, sql("COMMIT"));
    };
    // One payment for each category id from 1 to categories, all with the same figures.
    const auto categoryPayments = [](int categories) {
        QList<CategoryPayment> payments;
        for (int category = 1; category <= categories; ++category)
            payments.append({category, 1, 1000.0, 0.0, 0.0, 250.25});
        return payments;
    };

    // Collecting a receipt of twelve categories.
    {
        // Pre-incremented: the five store runs write 9000001 to 9000005, and the SQL runs go on
        // from 9000006, so no two runs reuse a number.
        qint64 receipt = 9000000;
        const QList<CategoryPayment> payments = categoryPayments(12);
        const double storeMs = medianMs([&] {
            store.collectReceiptFees(receipt_number::format(++receipt), student, year, payments);
        });
        const double sqlMs = medianMs([&] { plainReceipt(handle, receipt_number::format(++receipt), payments); });
        report("collect a 12-category receipt", storeMs, sqlMs, 50);
    }

    // A receipt's commit as the payment dialog makes it: the next number, then its rows in one
    // transaction that is on the disk before the dialog reports it. The plain SQL does the same
    // on a connection of its own, told the durable setting itself.
    {
        const QList<CategoryPayment> payments = categoryPayments(3);
        // The store picks its own next number on every run.
        const double storeMs = medianMs([&] { store.collectNewReceipt(student, year, payments); });
        sqlite3* plain = nullptr;
        // The file is opened without the create flag, so it must already exist. qFatal ends the
        // program otherwise.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
        // EXTRA makes each commit sync to disk, matching a receipt that is on the disk before it
        // is reported.
        bench::exec(plain, sql("PRAGMA synchronous = EXTRA"));
        qint64 receipt = 9500000;
        const double sqlMs = medianMs([&] {
            // The highest number is read before the rows are written, as the store reads the next
            // number first.
            bench::scan(plain, highestReceiptSql);
            plainReceipt(plain, receipt_number::format(++receipt), payments);
        });
        sqlite3_close(plain);
        report("a receipt's commit (3 rows, on disk)", storeMs, sqlMs, 50);
    }

    // The day and month lists and the summary.
    const QString listSql =
        sql("SELECT fc.*, s.first_name, s.last_name, s.id, c.name, sec.name, ft.name, fm.category_amounts")
        + sql(kPaymentListFromSql) +
        sql(" WHERE fc.payment_date >= ? AND fc.payment_date < ? ORDER BY fc.payment_date DESC, fc.created_at DESC");
    {
        const StoredDateRange day = date_range::day(school.busyDay);
        qsizetype rows = 0;
        const double storeMs =
            medianMs([&] { rows = store.getDailyFeesCollection(std::nullopt, std::nullopt, school.busyDay, std::nullopt).size(); });
        const double sqlMs = medianMs([&] { bench::scan(handle, listSql, {day.from, day.until}); });
        report(qPrintable(QStringLiteral("daily list (%1 rows)").arg(rows)), storeMs, sqlMs, 50);
    }
    // The month containing the busiest day.
    const int month = school.busyDay.month();
    const int monthYear = school.busyDay.year();
    const StoredDateRange monthRange = date_range::month(monthYear, month);
    {
        // The monthly page's lines: the columns of readCollectionLines.
        const QString linesSql =
            sql("SELECT fc.id, fc.student_id, fc.fees_master_id, fc.academic_year_id, fc.receipt_no, fc.payment_date,"
                " fc.paid_amount, fc.discount_amount, fc.fine_amount, s.first_name, s.last_name, s.guardian_name,"
                " sa.class_id, c.name, sa.section_id, sec.name, ft.name, fm.category_amounts") +
            sql(kPaymentListFromSql) +
            sql(" WHERE fc.payment_date >= ? AND fc.payment_date < ?"
                " ORDER BY fc.payment_date DESC, fc.created_at DESC, fc.id DESC");
        qsizetype rows = 0;
        // A failed read gives an empty list, which shows as 0 rows.
        const double storeMs = medianMs([&] { rows = store.readCollectionLines({monthRange}).valueOr({}).size(); });
        const double sqlMs = medianMs([&] { bench::scan(handle, linesSql, {monthRange.from, monthRange.until}); });
        // The store reads the same payments as the SQL: it is held to the SQL's own time.
        report(qPrintable(QStringLiteral("monthly lines (%1 rows)").arg(rows)), storeMs, sqlMs, 1.2 * sqlMs);
    }
    {
        // The lower bound is three reads over the month: the totals, the totals by class and the
        // totals by fee type.
        const double storeMs = medianMs([&] { store.getMonthlyCollectionSummary(month, monthYear); });
        const double sqlMs = medianMs([&] {
            const QVariantList args{monthRange.from, monthRange.until};
            bench::scan(handle,
                        sql("SELECT COUNT(*), SUM(paid_amount), AVG(paid_amount) FROM fees_collections"
                            " WHERE payment_date >= ? AND payment_date < ?"),
                        args);
            bench::scan(handle,
                        sql("SELECT c.name, COUNT(*), SUM(fc.paid_amount) FROM fees_collections AS fc"
                            " JOIN students AS s ON fc.student_id = s.id"
                            " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
                            " JOIN classes AS c ON sa.class_id = c.id"
                            " WHERE fc.payment_date >= ? AND fc.payment_date < ? GROUP BY c.name"),
                        args);
            bench::scan(handle,
                        sql("SELECT ft.name, COUNT(*), SUM(fc.paid_amount) FROM fees_collections AS fc"
                            " JOIN fees_master AS fm ON fc.fees_master_id = fm.id"
                            " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
                            " WHERE fc.payment_date >= ? AND fc.payment_date < ? GROUP BY ft.name"),
                        args);
        });
        report("monthly summary", storeMs, sqlMs, 1.2 * sqlMs);
    }

    // The store's reload, which the payment dialog and every fee master save wait for; the
    // payment list is left to be read when a caller first uses it.
    {
        const double storeMs = medianMs([&] { store.refreshFeesData(); });
        const double sqlMs = medianMs([&] {
            bench::scan(handle, sql("SELECT id FROM academic_years WHERE is_active = 1"));
            bench::scan(handle, sql("SELECT * FROM fees_master WHERE academic_year_id = ? ORDER BY created_at DESC"),
                        {year});
            bench::scan(handle, sql("SELECT * FROM fees_types ORDER BY name ASC"));
            bench::scan(handle, sql("SELECT * FROM fees_categories ORDER BY name ASC"));
        });
        report("refreshFeesData", storeMs, sqlMs, 50);
    }

    // Making another year active, with the whole change hook that reloads the stores.
    {
        QTemporaryDir seamsDir;
        bench::BenchPaths paths(seamsDir.path());
        bench::NoFileDialogs fileDialogs;
        bench::NoDocumentOutput documents;
        AppServices services(db, clock, paths, fileDialogs, documents);
        services.academic.loadAcademicYears();
        QList<qint64> years;
        for (const AcademicYear& each : services.academic.academicYears())
            years.append(*each.id);
        qsizetype turn = 0;
        const double storeMs = medianMs([&] {
            // ++turn % size walks the years starting from the second. With three years it goes 1,
            // 2, 0, 1, 2, so every run changes the active year when there are at least two.
            services.academic.setActiveAcademicYear(years.at(++turn % years.size()));
            // The hook is queued behind the set-active answer; run it now, to its end.
            QCoreApplication::sendPostedEvents(&services.academic, QEvent::MetaCall);
        });
        // Every year is deactivated and one is activated, then the tables the hook reloads are
        // read: students, fee masters, types, categories, staff, expense categories and expenses.
        const double sqlMs = medianMs([&] {
            bench::exec(handle, sql("BEGIN IMMEDIATE"));
            bench::exec(handle, sql("UPDATE academic_years SET is_active = 0, updated_at = ?"),
                        {QStringLiteral("2025-01-20T09:00:00.000")});
            bench::exec(handle, sql("UPDATE academic_years SET is_active = 1, updated_at = ? WHERE id = ?"),
                        {QStringLiteral("2025-01-20T09:00:00.000"), year});
            bench::exec(handle, sql("COMMIT"));
            bench::scan(handle, sql("SELECT * FROM students ORDER BY created_at DESC, id DESC"));
            bench::scan(handle, sql("SELECT * FROM fees_master WHERE academic_year_id = ? ORDER BY created_at DESC"),
                        {year});
            bench::scan(handle, sql("SELECT * FROM fees_types ORDER BY name ASC"));
            bench::scan(handle, sql("SELECT * FROM fees_categories ORDER BY name ASC"));
            bench::scan(handle, sql("SELECT * FROM staff ORDER BY name ASC"));
            bench::scan(handle, sql("SELECT * FROM expense_categories ORDER BY name ASC"));
            bench::scan(handle, sql("SELECT * FROM expenses ORDER BY expense_date DESC"));
        });
        report("set another year active, whole hook", storeMs, sqlMs, 300);
        // The school goes on in its current year.
        services.academic.setActiveAcademicYear(year);
        QCoreApplication::sendPostedEvents(&services.academic, QEvent::MetaCall);
    }

    // The dashboard's figures for the current year, pending fees from the due-fees total.
    {
        // Pending fees come through the due-fees total, so the dashboard's lower bound includes
        // dueSql.
        DashboardProvider dashboard(db, clock, [&db](std::optional<qint64> yearId) { return dueFeesTotal(db, yearId); });
        const double storeMs = medianMs([&] { dashboard.loadDashboardData(year); });
        // The month of the frozen clock, matching the month the dashboard reads.
        const StoredDateRange thisMonth = date_range::month(clock.now().date().year(), clock.now().date().month());
        const double sqlMs = medianMs([&] {
            bench::scan(handle,
                        sql("SELECT COUNT(DISTINCT student_id) FROM student_admissions"
                            " WHERE academic_year_id = ? AND is_active = 1"),
                        {year});
            bench::scan(handle, sql("SELECT COUNT(*) FROM staff"));
            bench::scan(handle, sql("SELECT COUNT(*) FROM classes"));
            bench::scan(handle,
                        sql("SELECT SUM(paid_amount) FROM fees_collections WHERE payment_date >= ? AND payment_date < ?"),
                        {thisMonth.from, thisMonth.until});
            bench::scan(handle,
                        sql("SELECT SUM(amount) FROM expenses WHERE expense_date >= ? AND expense_date < ?"),
                        {thisMonth.from, thisMonth.until});
            dueSql();
        });
        report(qPrintable(QStringLiteral("loadDashboardData (pending %1)").arg(dashboard.pendingFees(), 0, 'f', 2)),
               storeMs, sqlMs, 150);
    }

    // The fee set-up pages and the collection history; the saves rewrite one master.
    std::printf("\n");
    // Each group prints after a blank line, using the same report format as the timings above.
    for (const bench::ScreenTiming& timing : bench::timeFeeSetupScreens(db, clock, school, medianMs))
        report(qPrintable(timing.operation), timing.screenMs, timing.sqlMs, timing.targetMs);

    // The expenses page and the expense categories page.
    std::printf("\n");
    for (const bench::ScreenTiming& timing : bench::timeExpenseScreens(db, clock, school, medianMs))
        report(qPrintable(timing.operation), timing.screenMs, timing.sqlMs, timing.targetMs);

    // The report pages of the sidebar.
    std::printf("\n");
    for (const bench::ScreenTiming& timing : bench::timeReportScreens(db, school, medianMs, dueSql))
        report(qPrintable(timing.operation), timing.screenMs, timing.sqlMs, timing.targetMs);

    // The reports page and its four tabs.
    std::printf("\n");
    for (const bench::ScreenTiming& timing : bench::timeReportTabs(db, school, medianMs, dueSql))
        report(qPrintable(timing.operation), timing.screenMs, timing.sqlMs, timing.targetMs);

    // The admission screens, last: they give every student a photo.
    std::printf("\n");
    // Runs after the report pages; the payroll, fee screens and writes come after it.
    for (const bench::ScreenTiming& timing : bench::timeAdmissionScreens(db, clock, school, medianMs))
        report(qPrintable(timing.operation), timing.screenMs, timing.sqlMs, timing.targetMs);

    // The staff and payroll screens on staff and payroll of their own.
    std::printf("\n");
    for (const bench::ScreenTiming& timing : bench::timePayrollScreens(db, clock, medianMs))
        report(qPrintable(timing.operation), timing.screenMs, timing.sqlMs, timing.targetMs);

    // The fee collection page, the payment dialog and the receipt.
    std::printf("\n");
    for (const bench::ScreenTiming& timing : bench::timeFeeScreens(db, clock, school, medianMs))
        report(qPrintable(timing.operation), timing.screenMs, timing.sqlMs, timing.targetMs);

    // Admitting, updating and deleting students, last: they change the school the others read.
    std::printf("\n");
    // Runs last of all, because it adds and deletes students that the earlier timings read.
    for (const bench::ScreenTiming& timing : bench::timeAdmissionWrites(db, clock, school))
        report(qPrintable(timing.operation), timing.screenMs, timing.sqlMs, timing.targetMs);
    // The exit code is 0 even when targets are missed.
    return 0;
}
