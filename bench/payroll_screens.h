#pragma once

#include "bench_shell.h"

#include <QList>

namespace tessivo {
class Clock;
class DatabaseHelper;
}  // namespace tessivo

namespace tessivo::bench {

// The staff page (first cards, a keystroke in the search) and the payroll list (the staff
// filter, a change of month) over 300 staff with photos of their own and five years of
// their monthly payroll (18,000 rows), which it writes first; needs a QApplication.
QList<ScreenTiming> timePayrollScreens(DatabaseHelper& db, const Clock& clock, const Median& median);

}  // namespace tessivo::bench
