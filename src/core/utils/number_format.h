#pragma once

#include <QString>
#include <QtGlobal>

// The program's number and money texts. Each is built with QString::number or a fixed
// English locale, never printf (which rounds halves to even) nor the system locale.
namespace tessivo::number_format {

// Two decimals, no digit grouping: 1600 gives "1600.00".
QString twoDecimals(double value);

// Indian digit grouping (12,34,567) with the given number of decimals.
QString indianGrouped(double value, int decimals = 0);
// Indian grouping with up to two decimals and no trailing zeros: 1500 gives "1,500",
// 1234567.5 gives "12,34,567.5".
QString indianGroupedUpTo2(double value);

// Indian grouping with exactly two decimals and no sign of currency, the integer part left
// out when it is zero: ".00", ".50", "24,166.67", "-5,000.00".
QString indianTwoDecimalsBare(double value);

// How a rupee amount is written after its "₹".
enum class RupeeStyle {
    TwoDecimals,        // "₹12500.00": no grouping
    IndianWhole,        // "₹1,26,956": whole rupees, Indian groups
    IndianUpTo2,        // "₹1,500", "₹12,34,567.5": Indian groups, no trailing zeros
};

// "₹" and the amount in `style`; a minus stays after the sign ("₹-50.00"), and what rounds to
// nothing has none.
QString rupees(double amount, RupeeStyle style);

// A dashboard amount: "₹2.5L" from one lakh on, "₹1.5K" from a thousand on, else the
// whole rupees ("₹999").
QString compactCurrency(double amount);

// A dashboard count: the plain digits below a thousand, else thousands with one decimal ("1.5K").
QString compactCount(qint64 count);

// The shortest text that reads back as the same double, with ".0" for a whole number
// ("1500.0", "0.1").
QString shortestDouble(double value);

}  // namespace tessivo::number_format
