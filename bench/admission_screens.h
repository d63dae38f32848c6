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

// The clerk's writes on the admission list, each from the click to the list shown again: a
// new admission saved through the form, a student updated through it, a student deleted
// from its card. Beside each, the plain SQL of the same write. Adds and deletes students, so
// it runs after every other timing of the school.
QList<ScreenTiming> timeAdmissionWrites(DatabaseHelper& db, const Clock& clock, const LargeSchool& school);

}  // namespace tessivo::bench
