#pragma once

#include "bench_shell.h"

#include <QList>

namespace tessivo {
class Clock;
class DatabaseHelper;
}  // namespace tessivo

namespace tessivo::bench {

struct LargeSchool;

// The fee set-up pages (fee masters, categories, types: first paint; a master saved and a
// class assignment made, each to its rebuilt page) and the fee collection history (first
// paint of the current year, a day filter, a class filter), each beside its plain SQL.
// Needs a QApplication; the writes change the school's masters, so it runs after the store
// timings.
QList<ScreenTiming> timeFeeSetupScreens(DatabaseHelper& db, const Clock& clock, const LargeSchool& school,
                                        const Median& median);

}  // namespace tessivo::bench
