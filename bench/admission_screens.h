#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace tessivo {
class Clock;
class DatabaseHelper;
}  // namespace tessivo

namespace tessivo::bench {

struct LargeSchool;

// One timed step of a screen beside the plain SQL that reads the same rows.
struct ScreenTiming {
    QString operation;
    double screenMs = 0;
    double sqlMs = 0;
    double targetMs = 0;
};

using Median = std::function<double(const std::function<void()>& work)>;

// The admission list (first cards, a keystroke in the search, an applied filter, scrolling
// with photos) and the promotion page's "Load Students", on the large school's current
// year. Gives every student a photo file of its own first; needs a QApplication.
QList<ScreenTiming> timeAdmissionScreens(DatabaseHelper& db, const Clock& clock, const LargeSchool& school,
                                         const Median& median);

}  // namespace tessivo::bench
