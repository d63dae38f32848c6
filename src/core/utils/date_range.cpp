#include "core/utils/date_range.h"

#include "core/utils/iso_time.h"

namespace tessivo::date_range {

StoredDateRange days(const QDate& first, const QDate& last)
{
    return {iso_time::format(QDateTime(first, QTime(0, 0))),
            iso_time::format(QDateTime(last.addDays(1), QTime(0, 0)))};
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
