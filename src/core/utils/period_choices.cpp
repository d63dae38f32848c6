/*
 * Lists months and years for period pickers relative to a given today, so the current year never
 * offers a month after today's.
 */
#include "core/utils/period_choices.h"

#include <QLocale>

#include <algorithm>

namespace tessivo::period_choices {

namespace {
constexpr int kFirstYear = 2024;
}

QString monthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QLocale(QLocale::English, QLocale::UnitedStates).standaloneMonthName(month, QLocale::LongFormat);
}

QList<int> monthChoices(int year, QDate today)
{
    const int last = year == today.year() ? today.month() : 12;
    QList<int> months;
    for (int m = 1; m <= last; ++m)
        months.append(m);
    return months;
}

QList<int> yearChoices(QDate today)
{
    QList<int> years;
    // The lower bound is the earlier of 2024 and today's year, so a clock before 2024 still yields
    // one year.
    for (int y = today.year(); y >= std::min(kFirstYear, today.year()); --y)
        years.append(y);
    return years;
}

int monthForYear(int month, int year, QDate today)
{
    if (year == today.year() && month > today.month())
        return today.month();
    return month;
}

}  // namespace tessivo::period_choices
