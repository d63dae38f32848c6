#pragma once

#include "bench_shell.h"

#include <QList>

namespace tessivo {
class Clock;
class DatabaseHelper;
}  // namespace tessivo

namespace tessivo::bench {

struct LargeSchool;

// The expenses page (first cards, a keystroke in the search, a date pick, a category change)
// and the expense categories page, over 20,000 expenses of the five years before the clock's
// now, seeded here. Needs a QApplication.
QList<ScreenTiming> timeExpenseScreens(DatabaseHelper& db, const Clock& clock, const LargeSchool& school,
                                       const Median& median);

}  // namespace tessivo::bench
