#pragma once

#include "bench_shell.h"

#include <QList>

namespace tessivo {
class Clock;
class DatabaseHelper;
}  // namespace tessivo

namespace tessivo::bench {

struct LargeSchool;

// The fee collection page (first paint with its first loads, a search), "Collect Fees" up to
// the shown payment dialog, a twelve-category payment collected in the dialog, and that
// payment's receipt with its PDF bytes, on the large school's current year. Adds one master
// of twelve categories for the busy student's class.
QList<ScreenTiming> timeFeeScreens(DatabaseHelper& db, const Clock& clock, const LargeSchool& school,
                                   const Median& median);

}  // namespace tessivo::bench
