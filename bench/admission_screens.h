#pragma once

#include "bench_shell.h"

#include <QList>

namespace tessivo {
class Clock;
class DatabaseHelper;
}  // namespace tessivo

namespace tessivo::bench {

struct LargeSchool;

// The admission list (first cards, a keystroke in the search, an applied filter, scrolling
// with photos) and the promotion page's "Load Students", on the large school's current
// year. Gives every student a photo file of its own first; needs a QApplication.
QList<ScreenTiming> timeAdmissionScreens(DatabaseHelper& db, const Clock& clock, const LargeSchool& school,
                                         const Median& median);

}  // namespace tessivo::bench
