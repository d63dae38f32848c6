#pragma once

#include <QDate>
#include <QString>

namespace tessivo {

// A half-open range of stored date texts: from the first day's 00:00:00.000 up to, not
// including, the day after the last. Compared as text against stored dates, so a time
// of 23:59:59.500 on the last day is inside.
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
