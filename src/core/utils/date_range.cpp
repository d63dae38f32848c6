/*
 * Builds half-open ranges of ISO day texts: month(y, 2) runs from y's first of February up to, not
 * including, its first of March.
 */
#include "core/utils/date_range.h"


namespace tessivo::date_range {

StoredDateRange days(const QDate& first, const QDate& last)
{
    return {first.toString(Qt::ISODate), last.addDays(1).toString(Qt::ISODate)};
}

StoredDateRange day(const QDate& date)
{
    return days(date, date);
}

StoredDateRange month(int year, int monthNumber)
{
    const QDate first(year, monthNumber, 1);
    return days(first, first.addMonths(1).addDays(-1));
}

}  // namespace tessivo::date_range
