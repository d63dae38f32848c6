/*
 * Reads the dashboard's eight figures from the database one statement at a time, with the pending
 * amount coming from the injected PendingFeesSource. loadDashboardData marks the load as running,
 * clears the load result and every per-figure read, and emits changed. It then runs each loader in
 * turn, clears the running flag and emits again. Each loader runs its read inside attempt and
 * hands the outcome to failed, which records it against the figures that read fills. A failed
 * figure is reset to 0, or to "Not Set" for the year name. refreshDashboard runs the same load
 * later, from the event loop.
 */
#include "shared/providers/dashboard_provider.h"

#include "core/utils/date_range.h"

#include "core/database/database_helper.h"
#include "core/platform/clock.h"
#include "core/utils/money.h"
#include "core/utils/number_format.h"
#include "shared/providers/store_failure.h"

#include <QTimer>

#include <algorithm>

namespace tessivo {

namespace {

// Shown both when no academic_years row matches and when the read of the name failed.
const QString kNotSet = QStringLiteral("Not Set");

}  // namespace

using store_failure::attempt;
using store_failure::fail;

DashboardProvider::DashboardProvider(DatabaseHelper& db, const Clock& clock, PendingFeesSource pendingFees,
                                     QObject* parent)
    : QObject(parent), m_db(db), m_clock(clock), m_pendingFeesSource(std::move(pendingFees))
{
}

void DashboardProvider::loadDashboardData(std::optional<qint64> academicYearId)
{
    m_loading = true;
    m_loadResult = Result<void>::ok();
    // Every figure starts as read again, so a failure recorded by an earlier load does not linger
    // over a figure this load reads successfully.
    m_reads.fill(Result<void>::ok());
    Q_EMIT changed();
    loadStudentCount(academicYearId);
    loadStaffCount();
    loadFeesData(academicYearId);
    loadExpensesData();
    loadClassesCount();
    loadAcademicYear(academicYearId);
    m_loading = false;
    Q_EMIT changed();
}

// m_loadResult takes only the first failure. Once it holds one it tests false, so later failures
// leave it alone. For example, if staff fails and then expenses fails, loadResult carries the
// staff text. One read can fill several figures, as the fee collection fills two.
bool DashboardProvider::failed(const Result<void>& read, std::initializer_list<Figure> figures)
{
    for (const Figure figure : figures)
        m_reads[std::size_t(figure)] = read;
    if (!read && m_loadResult)
        m_loadResult = read;
    return !read;
}

const Result<void>& DashboardProvider::readOf(Figure figure) const
{
    return m_reads[std::size_t(figure)];
}

void DashboardProvider::refreshDashboard(std::optional<qint64> academicYearId)
{
    // Wraps the fixed year in a YearSource that always answers it.
    refreshDashboard([academicYearId] { return academicYearId; });
}

void DashboardProvider::refreshDashboard(YearSource year)
{
    // With this as the timer's context, the call is dropped if the provider is destroyed first. An
    // empty YearSource loads with no year, which counts students with an active admission.
    QTimer::singleShot(0, this, [this, year = std::move(year)] { loadDashboardData(year ? year() : std::nullopt); });
}

QString DashboardProvider::formatCurrency(double amount)
{
    return number_format::compactCurrency(amount);
}

QString DashboardProvider::formatNumber(qint64 count)
{
    return number_format::compactCount(count);
}

// No row gives 0. The column is read by the name "count", so every statement passed here names its
// count that way.
qint64 DashboardProvider::count(const QString& sql, const QVariantList& args)
{
    const Rows rows = m_db.rawQuery(sql, args);
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("count")).toLongLong();
}

void DashboardProvider::loadStudentCount(std::optional<qint64> academicYearId)
{
    // DISTINCT counts a student with several admissions once.
    QString sql = QStringLiteral("SELECT COUNT(DISTINCT s.id) as count"
                                 " FROM students s"
                                 " INNER JOIN student_admissions sa ON s.id = sa.student_id");
    QVariantList args;
    if (academicYearId) {
        sql += QStringLiteral(" WHERE sa.academic_year_id = ?");
        args.append(*academicYearId);
    } else {
        sql += QStringLiteral(" WHERE sa.is_active = 1");
    }
    // Without the reset, a failed count would keep showing the previous load's number.
    if (failed(attempt(QStringLiteral("Error loading student count: "), [&] { m_totalStudents = count(sql, args); }),
               {Figure::TotalStudents}))
        m_totalStudents = 0;
}

void DashboardProvider::loadStaffCount()
{
    if (failed(attempt(QStringLiteral("Error loading staff count: "),
                       [&] { m_totalStaff = count(QStringLiteral("SELECT COUNT(*) as count FROM staff")); }),
               {Figure::TotalStaff}))
        m_totalStaff = 0;
}

double DashboardProvider::currentMonthTotal(const QString& table, const QString& amountColumn,
                                            const QString& dateColumn)
{
    // Today comes from the injected Clock, so the month follows that clock.
    const QDate today = m_clock.now().date();
    // A range on the column can use its index, where strftime reads every row.
    const StoredDateRange month = date_range::month(today.year(), today.month());
    // SUM reads "1,000" as 1 and adds an infinity or 1e300 as any amount: a stored value that is
    // not money fails the figure instead, as does a sum too large to be held.
    const Rows rows = m_db.rawQuery(
        QStringLiteral("SELECT SUM(%2) AS total, MIN(CASE WHEN typeof(%2) IN ('text', 'blob')"
                       " OR %2 NOT BETWEEN ? AND ? THEN %2 END) AS odd"
                       " FROM %1 WHERE %3 >= ? AND %3 < ?")
            .arg(table, amountColumn, dateColumn),
        {-money::kLargestRupees, money::kLargestRupees, month.from, month.until});
    // The odd column is null unless some row's amount is text or blob, or lies outside
    // ±kLargestRupees.
    if (rows.isEmpty())
        return 0.0;
    // odd goes through storedNumber only for its check; the returned value is discarded.
    storedNumber(rows.first().value(QStringLiteral("odd")), amountColumn);
    // value_or(0.0) gives 0 whenever storedNumber returns no number.
    return storedNumber(rows.first().value(QStringLiteral("total")), amountColumn).value_or(0.0);
}

void DashboardProvider::loadFeesData(std::optional<qint64> academicYearId)
{
    // The two statements fail apart: a payment that cannot be summed says nothing of what is
    // still due, nor an unreadable fee master of what came in this month.
    const Result<void> collected = attempt(QStringLiteral("Error loading fees data: "), [&] {
        m_feesCollection = currentMonthTotal(QStringLiteral("fees_collections"), QStringLiteral("paid_amount"),
                                             QStringLiteral("payment_date"));
        // Monthly revenue is the same sum as this month's collection, so both figures succeed or
        // fail together.
        m_monthlyRevenue = m_feesCollection;
    });
    if (failed(collected, {Figure::FeesCollection, Figure::MonthlyRevenue})) {
        m_feesCollection = 0.0;
        m_monthlyRevenue = 0.0;
    }
    const Result<void> pending = attempt(QStringLiteral("Error loading fees data: "), [&] {
        const Result<double> due = m_pendingFeesSource(academicYearId);
        // fail rethrows the source's error inside attempt, so it reaches failed with the "Error
        // loading fees data: " prefix like a database error.
        if (!due)
            fail(due.error());
        // A negative amount due, such as -250, is shown as 0.
        m_pendingFees = std::max(0.0, due.value());
    });
    if (failed(pending, {Figure::PendingFees}))
        m_pendingFees = 0.0;
}

void DashboardProvider::loadExpensesData()
{
    const Result<void> read = attempt(QStringLiteral("Error loading expenses data: "), [&] {
        m_totalExpenses = currentMonthTotal(QStringLiteral("expenses"), QStringLiteral("amount"),
                                            QStringLiteral("expense_date"));
    });
    if (failed(read, {Figure::TotalExpenses}))
        m_totalExpenses = 0.0;
}

void DashboardProvider::loadClassesCount()
{
    if (failed(attempt(QStringLiteral("Error loading classes count: "),
                       [&] { m_totalClasses = count(QStringLiteral("SELECT COUNT(*) as count FROM classes")); }),
               {Figure::TotalClasses}))
        m_totalClasses = 0;
}

void DashboardProvider::loadAcademicYear(std::optional<qint64> academicYearId)
{
    const Result<void> read = attempt(QStringLiteral("Error loading academic year: "), [&] {
        // With a year, that year's name is read. Without one, the first row marked active is used,
        // and LIMIT 1 picks a single row if several are marked.
        const Rows rows =
            academicYearId
                ? m_db.rawQuery(QStringLiteral("SELECT year_name FROM academic_years WHERE id = ? LIMIT 1"),
                                {*academicYearId})
                : m_db.rawQuery(QStringLiteral("SELECT year_name FROM academic_years WHERE is_active = 1 LIMIT 1"));
        m_academicYearName = rows.isEmpty() ? kNotSet : rows.first().value(QStringLiteral("year_name")).toString();
    });
    if (failed(read, {Figure::AcademicYearName}))
        m_academicYearName = kNotSet;
}

}  // namespace tessivo
