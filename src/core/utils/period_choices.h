#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The month and year choices of the payroll and monthly report pages: years from the current
// one down to 2024, and in the current year no month after the current one.
namespace tessivo::period_choices {

// "January" to "December" in English; empty outside 1 to 12.
QString monthName(int month);
// 1 up to today's month in today's year, all twelve in any other year.
QList<int> monthChoices(int year, QDate today);
// Today's year down to 2024, newest first; today's year alone when it is before 2024.
QList<int> yearChoices(QDate today);
// The month kept when `year` is chosen: a month after today's in today's year becomes today's.
int monthForYear(int month, int year, QDate today);

}  // namespace tessivo::period_choices
