#pragma once

#include "bench_shell.h"

#include <QList>

#include <functional>

namespace tessivo {
class Clock;
class DatabaseHelper;
}  // namespace tessivo

namespace tessivo::bench {

struct LargeSchool;

// The report pages of the sidebar on the large school's current year, the daily and monthly
// ones on its busiest day: the first paint, a class chosen in the drop-down, and the monthly
// page's workbook of the busiest month. `dueSql` reads what the due-fees report reads, in
// plain SQL. Needs a QApplication.
QList<ScreenTiming> timeReportScreens(DatabaseHelper& db, const LargeSchool& school, const Median& median,
                                      const std::function<void()>& dueSql);

// The reports page's four tabs on the same school and day: the page's first paint, each tab's
// load from its button, the due tab's class choice (no query) and the fee collection tab over
// the whole year. Needs a QApplication.
QList<ScreenTiming> timeReportTabs(DatabaseHelper& db, const LargeSchool& school, const Median& median,
                                   const std::function<void()>& dueSql);

}  // namespace tessivo::bench
