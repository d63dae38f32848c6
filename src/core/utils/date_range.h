#pragma once

#include <QDate>
#include <QString>

namespace tessivo {

// A half-open range of stored date texts: from the first day up to, not including, the day
// after the last. The bounds are bare day texts ("2024-06-01"), not midnights: compared as
// text, a date stored alone or with a blank for the T ("2024-06-01 08:00") sorts before
// "2024-06-01T00:00:00.000" yet belongs to that day. A time of 23:59:59.500 on the last day
// is inside, the next day in any stored form is not.
struct StoredDateRange {
    QString from;   // inclusive: stored >= from
    QString until;  // exclusive: stored < until
};

namespace date_range {

StoredDateRange days(const QDate& first, const QDate& last);
StoredDateRange day(const QDate& date);
StoredDateRange month(int year, int month);

}  // namespace date_range
}  // namespace tessivo
