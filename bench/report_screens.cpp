/*
 * Times the fee report pages and the reports page's tabs on the large school, setting each timed
 * user action beside the plain-SQL time of the query it needs and a target in milliseconds. Both
 * entry points build a Shell on a clock fixed at the busiest day. They measure the bare SQL
 * through scan first, then open pages in the shell, wait for each page's queued first load through
 * its reportLoaded signal, and only then time clicks and drop-down choices with the given median.
 * timeReportTabs drives one ReportsMainScreen through tabs 0 to 3 in turn, so each setCurrentIndex
 * must come before that tab's loadedTab call.
 */
#include "report_screens.h"

#include "bench_shell.h"
#include "large_school.h"
#include "sql_scan.h"

#include "core/database/database_helper.h"
#include "core/platform/clock.h"
#include "core/utils/date_range.h"
#include "modules/reports/screens/daily_fee_report_screen.h"
#include "modules/reports/screens/daily_fee_report_screen_standalone.h"
#include "modules/reports/screens/due_fees_report_screen.h"
#include "modules/reports/screens/due_fees_report_screen_standalone.h"
#include "modules/reports/screens/fees_collection_report_screen.h"
#include "modules/reports/screens/monthly_fees_collection_report_screen.h"
#include "modules/reports/screens/monthly_fees_collection_report_screen_standalone.h"
#include "modules/reports/screens/reports_main_screen.h"
#include "shared/providers/fees_report_queries.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTabBar>
#include <QDir>
#include <QFile>

#include <memory>

namespace tessivo::bench {

namespace {

// The pages open on the busiest day of the current year.
class BusyDayClock final : public Clock {
public:
    // The time is pinned at 17:00, so every now() answers the same moment and the day and month
    // ranges the pages derive from it never move between runs.
    explicit BusyDayClock(const QDate& day) : m_now(day, QTime(17, 0)) {}
    QDateTime now() const override { return m_now; }

private:
    QDateTime m_now;
};

// The save dialog answered with one path, as a user who confirms replacing it each time.
class OnePathDialogs final : public FileDialogs {
public:
    explicit OnePathDialogs(QString path) : m_path(std::move(path)) {}
    // Opening an image and picking a folder answer nothing, as a cancelled dialog would; only
    // saving answers.
    std::optional<QString> openImageFile(const QStringList&) override { return std::nullopt; }
    std::optional<QString> pickFolder(const QString&) override { return std::nullopt; }
    // The filter arguments are ignored, so every export in the timing loop writes over the same
    // file.
    std::optional<QString> saveFile(const QString&, const QString&, const QStringList&) override { return m_path; }

private:
    QString m_path;
};

// Runs the page's first load (queued for after the first frame) and paints it.
void firstPaint(StandaloneReportPage* page)
{
    // The connection is made before the loop spins, so a load finished during the first
    // processEvents call is not missed; it is dropped before returning because the lambda refers
    // to this stack flag.
    bool loaded = false;
    const QMetaObject::Connection connection =
        QObject::connect(page, &StandaloneReportPage::reportLoaded, page, [&loaded] { loaded = true; });
    while (!loaded)
        QApplication::processEvents();
    QObject::disconnect(connection);
    // repaint paints at once rather than scheduling it, so the paint's cost falls inside any
    // timing around this call.
    page->repaint();
}

// Waits for a tab's first load, queued for after its first frame.
template <class Tab>
Tab* loadedTab(ReportsMainScreen* page)
{
    // The current tab page must already be a Tab; the callers select the matching tab index before
    // calling.
    auto* tab = qobject_cast<Tab*>(page->currentTabPage());
    bool loaded = false;
    const QMetaObject::Connection connection = QObject::connect(tab, &Tab::reportLoaded, tab, [&loaded] { loaded = true; });
    while (!loaded)
        QApplication::processEvents();
    QObject::disconnect(connection);
    tab->repaint();
    return tab;
}

// The load a tab's button runs, painted.
template <class Tab>
double timeButtonLoad(Tab* tab, const char* buttonName, const Median& median)
{
    // The button is found by object name once, outside the timed body, so each run costs only the
    // click and the repaint.
    auto* button = tab->template findChild<CustomButton*>(QString::fromLatin1(buttonName));
    return median([&] {
        button->click();
        tab->repaint();
    });
}

// The SQL of the lines' columns (readCollectionLines).
const QString kLinesSql = QStringLiteral(
    "SELECT fc.id, fc.student_id, fc.fees_master_id, fc.academic_year_id, fc.receipt_no, fc.payment_date,"
    " fc.paid_amount, fc.discount_amount, fc.fine_amount, s.first_name, s.last_name, s.guardian_name,"
    " sa.class_id, c.name, sa.section_id, sec.name, ft.name, fm.category_amounts"
    " FROM fees_collections AS fc JOIN students AS s ON fc.student_id = s.id"
    " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
    " JOIN classes AS c ON sa.class_id = c.id JOIN sections AS sec ON sa.section_id = sec.id"
    " JOIN fees_master AS fm ON fc.fees_master_id = fm.id JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
    " WHERE fc.payment_date >= ? AND fc.payment_date < ? AND fm.academic_year_id = ?%1"
    " ORDER BY fc.payment_date DESC, fc.created_at DESC, fc.id DESC");

// What the monthly tab reads for its lines and its whole-month summary at once
// (readCollectionReport): every master, every active admission, and the month's payments
// newest first, joined in memory.
void scanMonthReport(sqlite3* handle, const StoredDateRange& month)
{
    // The masters and the active admissions are read whole, whatever the month; only the payments
    // query is narrowed by the month's bounds.
    scan(handle,
         QStringLiteral("SELECT fm.id, fm.fees_type_id, ft.name, fm.category_amounts, fm.academic_year_id"
                        " FROM fees_master AS fm JOIN fees_types AS ft ON fm.fees_type_id = ft.id"),
         {});
    // The LEFT JOIN keeps an admission whose section is missing, and the last column marks whether
    // the section was found.
    scan(handle,
         QStringLiteral("SELECT s.id, s.first_name, s.last_name, s.guardian_name, sa.class_id, c.name, sa.section_id,"
                        " sec.name, sec.id IS NOT NULL FROM students AS s"
                        " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
                        " JOIN classes AS c ON sa.class_id = c.id LEFT JOIN sections AS sec ON sa.section_id = sec.id"
                        " ORDER BY s.id, sa.class_id, sa.section_id"),
         {});
    // Unlike kLinesSql, the payments are not filtered by academic year here; the join happens in
    // memory.
    scan(handle,
         QStringLiteral("SELECT fc.id, fc.student_id, fc.fees_master_id, fc.academic_year_id, fc.receipt_no,"
                        " fc.payment_date, fc.paid_amount, fc.discount_amount, fc.fine_amount FROM fees_collections AS fc"
                        " WHERE fc.payment_date >= ? AND fc.payment_date < ?"
                        " ORDER BY fc.payment_date DESC, fc.created_at DESC, fc.id DESC"),
         {month.from, month.until});
}

// Each timed run builds a fresh page, waits for its first load and paint, and destroys it at the
// end of the lambda, so every run is a cold open; the line count in the label comes from the last
// run.
template <class Page>
ScreenTiming timeFirstPaint(Shell& shell, const QString& name, double sqlMs, double targetMs, const Median& median)
{
    int lines = 0;
    const double ms = median([&] {
        auto page = std::make_unique<Page>(*shell.context);
        shell.place(page.get());
        firstPaint(page.get());
        lines = page->tableModel()->rowCount();
    });
    return {QStringLiteral("%1: first paint (%2 lines)").arg(name).arg(lines), ms, sqlMs, targetMs};
}

// The classes in the drop-down's order, each chosen in turn and repainted; the median choice.
ScreenTiming timeClassChoice(StandaloneReportPage* page, const QString& name, double sqlMs, double targetMs,
                             const Median& median)
{
    auto* classes = page->findChild<CustomDropdown*>(QStringLiteral("classFilter"));
    // Starts at 1 to skip the drop-down's first entry, which the page is put back to after the
    // timing.
    int next = 1;
    const double ms = median([&] {
        chooseEntry(classes, classes->items().at(next).text);
        page->repaint();
        // Cycles the index over 1 to size - 1: with four entries it goes 1, 2, 3, then 3 % 3 + 1 =
        // 1 again.
        next = next % (int(classes->items().size()) - 1) + 1;
    });
    // Leaves the page unfiltered once the timing is done.
    chooseEntry(classes, QStringLiteral("All Classes"));
    return {QStringLiteral("%1: a class chosen").arg(name), ms, sqlMs, targetMs};
}

}  // namespace

QList<ScreenTiming> timeReportScreens(DatabaseHelper& db, const LargeSchool& school, const Median& median,
                                      const std::function<void()>& dueSql)
{
    QList<ScreenTiming> timings;
    const BusyDayClock clock(school.busyDay);
    Shell shell(db, clock);
    sqlite3* handle = db.database();
    const QVariant year = school.currentYearId;
    const StoredDateRange day = date_range::day(school.busyDay);
    const StoredDateRange month = date_range::month(school.busyDay.year(), school.busyDay.month());
    // An empty %1 leaves kLinesSql with three parameters: the range's start, its end and the year.
    const double daySqlMs = median([&] { scan(handle, kLinesSql.arg(QString()), {day.from, day.until, year}); });
    const double monthSqlMs = median([&] { scan(handle, kLinesSql.arg(QString()), {month.from, month.until, year}); });
    // The same classes in the same turn as the drop-down's choices.
    shell.services.academic.loadClasses();
    QList<qint64> classIds;
    for (const auto& record : shell.services.academic.classes())
        classIds.append(record.id.value_or(0));
    const auto classSqlMs = [&](const StoredDateRange& range) {
        // The index is local to each call, so the day and the month timings both start at the
        // first class; the extra class_id condition adds a fourth parameter.
        int next = 0;
        return median([&] {
            scan(handle, kLinesSql.arg(QStringLiteral(" AND sa.class_id = ?")),
                 {range.from, range.until, year, classIds.at(next)});
            next = (next + 1) % int(classIds.size());
        });
    };
    const double dayClassSqlMs = classSqlMs(day);
    const double monthClassSqlMs = classSqlMs(month);

    // The due page: the whole year's dues, then narrowed by class (each choice a new query).
    const double dueSqlMs = median(dueSql);
    timings.append(
        timeFirstPaint<DueFeesReportScreenStandalone>(shell, QStringLiteral("due fees page"), dueSqlMs, 150, median));
    {
        auto page = std::make_unique<DueFeesReportScreenStandalone>(*shell.context);
        shell.place(page.get());
        firstPaint(page.get());
        timings.append(timeClassChoice(page.get(), QStringLiteral("due fees page"), dueSqlMs, 100, median));
    }

    timings.append(timeFirstPaint<DailyFeeReportScreenStandalone>(shell, QStringLiteral("daily page"), daySqlMs, 60, median));
    {
        auto page = std::make_unique<DailyFeeReportScreenStandalone>(*shell.context);
        shell.place(page.get());
        firstPaint(page.get());
        timings.append(timeClassChoice(page.get(), QStringLiteral("daily page"), dayClassSqlMs, 50 + 30, median));
    }

    timings.append(timeFirstPaint<MonthlyFeesCollectionReportScreenStandalone>(shell, QStringLiteral("monthly page"),
                                                                              monthSqlMs, 150, median));
    {
        auto page = std::make_unique<MonthlyFeesCollectionReportScreenStandalone>(*shell.context);
        shell.place(page.get());
        firstPaint(page.get());
        timings.append(timeClassChoice(page.get(), QStringLiteral("monthly page"), monthClassSqlMs, 50 + 30, median));
    }

    // The busiest month's workbook, built, encoded and placed, from "Export to Excel".
    {
        const QString path = QDir(shell.paths.documentsDir()).filePath(QStringLiteral("monthly.xlsx"));
        OnePathDialogs dialogs(path);
        AppContext& c = *shell.context;
        // Copies every reference of the shell's context except the file dialogs, which become the
        // one-path dialogs; holdAction takes its default.
        AppContext context{c.clock,    c.paths,    c.navigator, c.dialogs,  c.messenger,  dialogs,
                           c.photos,   c.backup,   c.pdf,      c.students,  c.academic, c.fees,       c.payroll,
                           c.expenses, c.schoolInfo, c.dashboard};
        auto page = std::make_unique<MonthlyFeesCollectionReportScreenStandalone>(context);
        shell.place(page.get());
        firstPaint(page.get());
        auto* button = page->findChild<CustomButton*>(QStringLiteral("exportExcelButton"));
        // Each run only clicks Export; nothing is awaited, and the workbook of the previous run is
        // replaced.
        const double ms = median([&] { button->click(); });
        // The line count and the file size are read after the last run, the size in whole KB by
        // integer division.
        timings.append({QStringLiteral("monthly page: export (%1 lines, %2 KB)")
                            .arg(page->tableModel()->rowCount())
                            .arg(QFile(path).size() / 1024),
                        ms, 0, 1000});
    }
    return timings;
}

QList<ScreenTiming> timeReportTabs(DatabaseHelper& db, const LargeSchool& school, const Median& median,
                                   const std::function<void()>& dueSql)
{
    QList<ScreenTiming> timings;
    const BusyDayClock clock(school.busyDay);
    Shell shell(db, clock);
    sqlite3* handle = db.database();
    const QVariant year = school.currentYearId;
    const StoredDateRange day = date_range::day(school.busyDay);
    const StoredDateRange month = date_range::month(school.busyDay.year(), school.busyDay.month());
    const double dueSqlMs = median(dueSql);
    const double daySqlMs = median([&] { scan(handle, kLinesSql.arg(QString()), {day.from, day.until, year}); });
    const double monthSqlMs = median([&] { scan(handle, kLinesSql.arg(QString()), {month.from, month.until, year}); });

    // The page opens on the due tab, whose first load reads the year's dues.
    int dueLines = 0;
    // Each run builds and destroys a whole ReportsMainScreen; the due line count comes from the
    // last run.
    const double openMs = median([&] {
        auto page = std::make_unique<ReportsMainScreen>(*shell.context);
        shell.place(page.get());
        dueLines = int(loadedTab<DueFeesReportScreen>(page.get())->entries().size());
    });
    timings.append({QStringLiteral("reports page: first paint (due tab, %1 lines)").arg(dueLines), openMs, dueSqlMs, 150});

    // This one page is kept for the rest of the function, its tabs visited in order.
    auto page = std::make_unique<ReportsMainScreen>(*shell.context);
    shell.place(page.get());
    auto* due = loadedTab<DueFeesReportScreen>(page.get());
    timings.append({QStringLiteral("due tab: Apply Filters"), timeButtonLoad(due, "applyFiltersButton", median),
                    dueSqlMs, 150});
    // A class choice narrows the loaded lines in memory: no query to set beside it.
    {
        auto* classes = due->findChild<CustomDropdown*>(QStringLiteral("classFilter"));
        int next = 1;
        const double ms = median([&] {
            chooseEntry(classes, classes->items().at(next).text);
            due->repaint();
            // The same cycle over entries 1 to size - 1 as in timeClassChoice.
            next = next % (int(classes->items().size()) - 1) + 1;
        });
        // Zero SQL time, since the choice runs no query.
        timings.append({QStringLiteral("due tab: a class chosen"), ms, 0, 30});
    }

    // Selecting the tab queues its first load; loadedTab waits for it, so the button timing never
    // overlaps that load.
    page->tabBar()->setCurrentIndex(1);
    auto* daily = loadedTab<DailyFeeReportScreen>(page.get());
    const double dailyMs = timeButtonLoad(daily, "applyFiltersButton", median);
    timings.append({QStringLiteral("daily tab: Apply Filters (%1 lines)").arg(daily->lines().size()), dailyMs,
                    daySqlMs, 50});

    page->tabBar()->setCurrentIndex(2);
    auto* monthly = loadedTab<MonthlyFeesCollectionReportScreen>(page.get());
    const double monthlyMs = timeButtonLoad(monthly, "applyFiltersButton", median);
    // The monthly tab is set beside the three queries of scanMonthReport, not beside kLinesSql.
    const double monthReportSqlMs = median([&] { scanMonthReport(handle, month); });
    timings.append({QStringLiteral("monthly tab: Apply Filters (%1 lines)").arg(monthly->lines().size()), monthlyMs,
                    monthReportSqlMs, 50});

    page->tabBar()->setCurrentIndex(3);
    auto* collection = loadedTab<FeesCollectionReportScreen>(page.get());
    const double monthMs = timeButtonLoad(collection, "generateReportButton", median);
    timings.append({QStringLiteral("fee collection tab: the month (%1 lines)").arg(collection->lines().size()),
                    monthMs, monthSqlMs, 50});

    // From the first day of the year, chosen in the start date's picker as a user does.
    QDate yearStart;
    shell.services.academic.loadAcademicYears();
    // If no year matches the current id, yearStart stays an invalid QDate.
    for (const auto& record : shell.services.academic.academicYears()) {
        if (record.id == school.currentYearId)
            yearStart = record.startDate.date();
    }
    auto* startField = collection->findChild<CustomTextField*>(QStringLiteral("startDateField"));
    startField->lineEdit()->setFocus();
    // Return in the focused start field opens the date picker, which the dialog host then holds as
    // its current dialog.
    typeKey(startField->lineEdit(), Qt::Key_Return, QStringLiteral("\r"));
    auto* picker = qobject_cast<DatePickerDialog*>(shell.dialogs->currentDialog());
    picker->calendar()->setSelectedDate(yearStart);
    picker->okButton()->click();
    // Lets the chosen date reach the field before startDate is read.
    QApplication::processEvents();
    // The SQL range is taken from the dates the tab actually holds after the picker, not from
    // yearStart.
    const StoredDateRange wholeYear = date_range::days(collection->startDate(), collection->endDate());
    const double yearSqlMs =
        median([&] { scan(handle, kLinesSql.arg(QString()), {wholeYear.from, wholeYear.until, year}); });
    const double yearMs = timeButtonLoad(collection, "generateReportButton", median);
    timings.append({QStringLiteral("fee collection tab: from %1 (%2 lines)")
                        .arg(collection->startDate().toString(Qt::ISODate))
                        .arg(collection->lines().size()),
                    yearMs, yearSqlMs, 1000});
    return timings;
}

}  // namespace tessivo::bench
