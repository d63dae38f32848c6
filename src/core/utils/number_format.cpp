/*
 * Formats numbers and rupee amounts as text with QString::number or a fixed English (India)
 * locale. rupees and compactCurrency build on the plain formatters, and texts that can be negative
 * pass through withoutNegativeZero.
 */
#include "core/utils/number_format.h"

#include <QLocale>

#include <cmath>

namespace tessivo::number_format {

namespace {

const QString kRupee = QStringLiteral("\u20B9");

// One decimal, rounding halves up: 1.25 thousand gives "1.3".
QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// What rounds to nothing carries no sign: -0.001 and -0.0 print as 0.00, never "-0.00".
QString withoutNegativeZero(QString text)
{
    if (!text.startsWith(QLatin1Char('-')))
        return text;
    // Any nonzero digit after the minus keeps it: "-0.00" loses the sign, "-0.01" keeps it.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c != QLatin1Char('0'))
            return text;
    }
    return text.mid(1);
}

}  // namespace

QString twoDecimals(double value)
{
    return withoutNegativeZero(QString::number(value, 'f', 2));
}

QString indianGrouped(double value, int decimals)
{
    static const QLocale india(QLocale::English, QLocale::India);
    return withoutNegativeZero(india.toString(value, 'f', decimals));
}

QString indianGroupedUpTo2(double value)
{
    QString text = indianGrouped(value, 2);
    // Without a point, chopping zeros would eat the whole part, as of "1,500".
    if (!text.contains(QLatin1Char('.')))
        return text;
    // "1,500.50" becomes "1,500.5"; "1,500.00" loses both zeros and then the point.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString indianTwoDecimalsBare(double value)
{
    QString text = indianGrouped(value, 2);
    const bool negative = text.startsWith(QLatin1Char('-'));
    // "-0.50" becomes "-.50": only the zero before the point goes.
    if (text.mid(negative ? 1 : 0).startsWith(QLatin1String("0.")))
        text.remove(negative ? 1 : 0, 1);
    return text;
}

QString rupees(double amount, RupeeStyle style)
{
    switch (style) {
    case RupeeStyle::TwoDecimals:
        return kRupee + twoDecimals(amount);
    case RupeeStyle::IndianWhole:
        return kRupee + indianGrouped(amount);
    case RupeeStyle::IndianUpTo2:
        return kRupee + indianGroupedUpTo2(amount);
    }
    return {};
}

QString compactCurrency(double amount)
{
    // Compared before rounding: 99,999.99 is below a lakh and shows "₹100.0K"; negative amounts
    // always take the whole-rupee form.
    if (amount >= 100000)
        return kRupee + oneDecimal(amount / 100000) + QLatin1Char('L');
    if (amount >= 1000)
        return kRupee + oneDecimal(amount / 1000) + QLatin1Char('K');
    return kRupee + withoutNegativeZero(QString::number(amount, 'f', 0));
}

QString compactCount(qint64 count)
{
    if (count < 1000)
        return QString::number(count);
    // There is no larger step: 2,345,000 gives "2345.0K".
    return oneDecimal(double(count) / 1000) + QLatin1Char('K');
}

QString shortestDouble(double value)
{
    // Non-finite values keep their text without ".0".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

}  // namespace tessivo::number_format
