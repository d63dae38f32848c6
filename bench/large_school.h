#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace tessivo {
class DatabaseHelper;
}

namespace tessivo::bench {

// The shape of the generated school, for the timings to pick their arguments from.
struct LargeSchool {
    int students = 0;
    int admissions = 0;
    int masters = 0;
    int payments = 0;
    qint64 currentYearId = 0;
    qint64 busyStudentId = 0;  // a student with payments in every category of the current year
    QDate busyDay;             // a day of the current year with many payments
    QDateTime now;             // after the last payment
};

// Fills a new database with 3,000 students over five academic years, 15 classes, 12 monthly
// and 3 exam categories, 16 masters a year and about half a million payments of one to four
// parts each. The same seed gives the same school on every run.
LargeSchool generateLargeSchool(DatabaseHelper& db, quint64 seed);

}  // namespace tessivo::bench
