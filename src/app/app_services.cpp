#include "app/app_services.h"

#include "shared/providers/fees_report_queries.h"

namespace tessivo {

AppServices::AppServices(DatabaseHelper& db, const Clock& clock, const AppPaths& paths, FileDialogs& fileDialogs,
                         DocumentOutput& documents)
    : students(db, clock),
      academic(db, clock),
      fees(db, clock),
      payroll(db, clock),
      expenses(db, clock),
      schoolInfo(db, clock),
      // Throws on a failure, so that the dashboard's console line keeps the parser's text.
      dashboard(db, clock,
                [&db](std::optional<qint64> yearId) { return Result<double>::ok(readDueFeesTotal(db, yearId)); }),
      photos(paths, clock, fileDialogs),
      backup(db, clock),
      pdf(clock, documents)
{
    academic.setOnActiveYearChanged([this] { onActiveYearChanged(); });
}

void AppServices::onActiveYearChanged()
{
    students.refreshDataForAcademicYear();
    fees.refreshDataForAcademicYear();
    payroll.refreshDataForAcademicYear();
    expenses.refreshDataForAcademicYear();
    const std::optional<AcademicYear>& year = academic.activeAcademicYear();
    if (!year)
        return;
    expenses.setDateFilter(year->startDate, year->endDate);
    // The year is read again when the load runs: another change may come before it.
    dashboard.refreshDashboard([this] { return academic.activeAcademicYearId(); });
}

}  // namespace tessivo
