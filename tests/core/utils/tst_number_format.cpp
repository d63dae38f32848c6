/*
 * Checks the text forms of numbers and rupee amounts: fixed decimals, Indian grouping, trimmed
 * decimals, a bare form that leaves out a zero integer part, compact K/L currency, compact counts,
 * and the shortest round-trip form of a double. Each format gets a name in a data table, and
 * formats() maps that name to its call. Rounding is half away from zero throughout. A result that
 * rounds to nothing never carries a minus sign.
 */
#include "core/utils/number_format.h"

#include <QTest>

using namespace tessivo;
using number_format::RupeeStyle;

// QTest columns need a registered metatype, so the enum can only be a column with this.
Q_DECLARE_METATYPE(tessivo::number_format::RupeeStyle)

class TestNumberFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formats_data();
    void formats();
    void rupees_data();
    void rupees();
    void counts_data();
    void counts();
};

void TestNumberFormat::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Fixed decimals round halves up (1.25 and 0.125 are exact in binary); printf would give 1.2 and 0.12.
    QTest::newRow("two decimals of a whole amount") << "two" << 1600.0 << "1600.00";
    QTest::newRow("two decimals, no grouping") << "two" << 1234567.5 << "1234567.50";
    QTest::newRow("two decimals round a half up") << "two" << 0.125 << "0.13";
    // A sum of amounts that should cancel (0.70 + 0.10 - 0.80) is -1.1e-16: what rounds to nothing has no sign.
    QTest::newRow("two decimals of a sum that cancels") << "two" << (0.70 + 0.10 - 0.80) << "0.00";
    // Negative zero must print without its sign.
    QTest::newRow("two decimals of negative zero") << "two" << -0.0 << "0.00";
    // -0.004 rounds to zero at two decimals, so the minus is dropped along with the digits.
    QTest::newRow("two decimals of a small minus that rounds away") << "two" << -0.004 << "0.00";
    QTest::newRow("two decimals keep the minus of a paisa") << "two" << -0.01 << "-0.01";
    QTest::newRow("Indian grouping of a sum that cancels") << "indian2" << (0.70 + 0.10 - 0.80) << "0.00";
    QTest::newRow("Indian whole rupees of a small minus") << "indian" << -0.4 << "0";
    QTest::newRow("Indian whole rupees keep a minus") << "indian" << -1500.0 << "-1,500";
    QTest::newRow("up to two decimals of a sum that cancels") << "indianUpTo2" << (0.70 + 0.10 - 0.80) << "0";
    QTest::newRow("currency of a small minus") << "currency" << -0.4 << "\u20B9" "0";
    QTest::newRow("Indian grouping of lakhs") << "indian" << 1234567.0 << "12,34,567";
    QTest::newRow("Indian grouping below a lakh") << "indian" << 99999.0 << "99,999";
    // Indian groups take the last three digits, then pairs: 123456789 splits as 12|34|56|789.
    QTest::newRow("Indian grouping of crores") << "indian" << 123456789.0 << "12,34,56,789";
    QTest::newRow("Indian grouping with decimals") << "indian2" << 1234567.5 << "12,34,567.50";
    QTest::newRow("Indian grouping of a small amount") << "indian" << 999.0 << "999";
    QTest::newRow("up to two decimals of a whole amount") << "indianUpTo2" << 1500.0 << "1,500";
    QTest::newRow("up to two decimals drop a trailing zero") << "indianUpTo2" << 1234567.5 << "12,34,567.5";
    QTest::newRow("up to two decimals below one") << "indianUpTo2" << 0.5 << "0.5";
    QTest::newRow("up to two decimals keep both") << "indianUpTo2" << 1234.05 << "1,234.05";
    QTest::newRow("up to two decimals round a half up") << "indianUpTo2" << 0.125 << "0.13";
    // 99.999 rounds to 100.00, and both trailing zeros then go, leaving a whole number with no
    // point.
    QTest::newRow("up to two decimals of what rounds to whole") << "indianUpTo2" << 99.999 << "100";
    QTest::newRow("up to two decimals of ten digits") << "indianUpTo2" << 9999999999.99 << "9,99,99,99,999.99";
    QTest::newRow("up to two decimals of zero") << "indianUpTo2" << 0.0 << "0";
    QTest::newRow("bare two decimals of zero leave the integer out") << "bare" << 0.0 << ".00";
    QTest::newRow("bare two decimals of half a rupee") << "bare" << 0.5 << ".50";
    // 25000 - 25000/30 is 24166.666..., which rounds to .67 and gets an Indian group like any
    // other amount.
    QTest::newRow("bare two decimals of a thirtieth") << "bare" << (25000.0 - 25000.0 / 30) << "24,166.67";
    QTest::newRow("bare two decimals keep the minus") << "bare" << -5000.0 << "-5,000.00";
    // The zero integer part is left out after the minus as well, giving "-.25".
    QTest::newRow("bare two decimals of a small minus") << "bare" << -0.25 << "-.25";
    QTest::newRow("bare two decimals of what rounds to nothing") << "bare" << -0.001 << ".00";
    QTest::newRow("bare two decimals group lakhs") << "bare" << 125000.0 << "1,25,000.00";
    QTest::newRow("currency zero") << "currency" << 0.0 << "\u20B9" "0";
    QTest::newRow("currency below a thousand rounds to rupees") << "currency" << 999.4 << "\u20B9" "999";
    // From a thousand up, the amount is divided by 1000 and shown with one decimal.
    QTest::newRow("currency a thousand") << "currency" << 1000.0 << "\u20B9" "1.0K";
    // 1250 / 1000 is 1.25, exact in binary, and it rounds half up to 1.3.
    QTest::newRow("currency rounds a half up") << "currency" << 1250.0 << "\u20B9" "1.3K";
    // 99999 stays in K because the unit is chosen on the value before rounding, even though 99.999
    // then shows as 100.0.
    QTest::newRow("currency just below a lakh stays in K") << "currency" << 99999.0 << "\u20B9" "100.0K";
    // From a lakh (100000) up, the amount is divided by 100000 and marked L.
    QTest::newRow("currency a lakh") << "currency" << 100000.0 << "\u20B9" "1.0L";
    QTest::newRow("currency two and a half lakhs") << "currency" << 250000.0 << "\u20B9" "2.5L";
    QTest::newRow("shortest of a whole number keeps .0") << "shortest" << 1500.0 << "1500.0";
    QTest::newRow("shortest of a fraction") << "shortest" << 0.1 << "0.1";
    QTest::newRow("shortest of a large whole number has no exponent") << "shortest" << 1500000.0 << "1500000.0";
    // The shortest form is the one that reads back to the same double, so the binary error of 0.1
    // + 0.2 shows.
    QTest::newRow("shortest of a sum that is not exact") << "shortest" << (0.1 + 0.2) << "0.30000000000000004";
    QTest::newRow("shortest of zero") << "shortest" << 0.0 << "0.0";
}

void TestNumberFormat::formats()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QString actual;
    // Any name not matched below falls through to shortestDouble, including "shortest".
    if (format == QLatin1String("two"))
        actual = number_format::twoDecimals(value);
    else if (format == QLatin1String("indian"))
        actual = number_format::indianGrouped(value);
    else if (format == QLatin1String("indian2"))
        actual = number_format::indianGrouped(value, 2);
    else if (format == QLatin1String("indianUpTo2"))
        actual = number_format::indianGroupedUpTo2(value);
    else if (format == QLatin1String("bare"))
        actual = number_format::indianTwoDecimalsBare(value);
    else if (format == QLatin1String("currency"))
        actual = number_format::compactCurrency(value);
    else
        actual = number_format::shortestDouble(value);
    QCOMPARE(actual, expected);
}

void TestNumberFormat::rupees_data()
{
    QTest::addColumn<RupeeStyle>("style");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");

    // Two decimals, no grouping: the fee and payroll pages, the sidebar reports.
    QTest::newRow("two decimals of a whole amount") << RupeeStyle::TwoDecimals << 12500.0 << "\u20B9" "12500.00";
    QTest::newRow("two decimals are never grouped") << RupeeStyle::TwoDecimals << 1234567.5 << "\u20B9" "1234567.50";
    QTest::newRow("two decimals round a half up") << RupeeStyle::TwoDecimals << 0.125 << "\u20B9" "0.13";
    // The rupee sign comes first and the minus follows it.
    QTest::newRow("two decimals put a minus after the sign") << RupeeStyle::TwoDecimals << -50.0 << "\u20B9" "-50.00";
    QTest::newRow("two decimals of a sum that cancels")
        << RupeeStyle::TwoDecimals << (0.70 + 0.10 - 0.80) << "\u20B9" "0.00";
    // The reports' money text: whole rupees, halves away from zero, Indian groups.
    QTest::newRow("money zero") << RupeeStyle::IndianWhole << 0.0 << "\u20B9" "0";
    QTest::newRow("money rounds down below a half") << RupeeStyle::IndianWhole << 12.4 << "\u20B9" "12";
    // Rounding happens before grouping, so 999.5 becomes 1000 and gains a comma.
    QTest::newRow("money half up into a new group") << RupeeStyle::IndianWhole << 999.5 << "\u20B9" "1,000";
    // 2.5 goes to 3, not to the even 2: halves round away from zero, not to even.
    QTest::newRow("money half of an even number goes up") << RupeeStyle::IndianWhole << 2.5 << "\u20B9" "3";
    QTest::newRow("money of a lakh and more") << RupeeStyle::IndianWhole << 126956.0 << "\u20B9" "1,26,956";
    QTest::newRow("money ten lakh") << RupeeStyle::IndianWhole << 1000000.0 << "\u20B9" "10,00,000";
    // 9999999999.99 rounds to 10000000000 whole rupees, which splits as 10|00|00|00|000.
    QTest::newRow("money the largest amount a field takes")
        << RupeeStyle::IndianWhole << 9999999999.99 << "\u20B9" "10,00,00,00,000";
    QTest::newRow("money puts a minus after the sign") << RupeeStyle::IndianWhole << -1500.0 << "\u20B9" "-1,500";
    QTest::newRow("money of a small minus has none") << RupeeStyle::IndianWhole << -0.4 << "\u20B9" "0";
    // Up to two decimals with Indian groups: the expense cards.
    QTest::newRow("up to two decimals of a whole amount") << RupeeStyle::IndianUpTo2 << 1500.0 << "\u20B9" "1,500";
    QTest::newRow("up to two decimals drop a trailing zero")
        << RupeeStyle::IndianUpTo2 << 1234567.5 << "\u20B9" "12,34,567.5";
    QTest::newRow("up to two decimals keep both") << RupeeStyle::IndianUpTo2 << 1234.05 << "\u20B9" "1,234.05";
    QTest::newRow("up to two decimals of zero") << RupeeStyle::IndianUpTo2 << 0.0 << "\u20B9" "0";
    QTest::newRow("up to two decimals put a minus after the sign")
        << RupeeStyle::IndianUpTo2 << -2.5 << "\u20B9" "-2.5";
}

void TestNumberFormat::rupees()
{
    QFETCH(RupeeStyle, style);
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(number_format::rupees(amount, style), expected);
}

void TestNumberFormat::counts_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("below a thousand") << qint64(999) << "999";
    QTest::newRow("a thousand") << qint64(1000) << "1.0K";
    QTest::newRow("a thousand and a half") << qint64(1500) << "1.5K";
    // Counts stay in K however large they are; 150000 gives 150.0K where currency would give 1.5L.
    QTest::newRow("no lakh form for counts") << qint64(150000) << "150.0K";
}

void TestNumberFormat::counts()
{
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    QCOMPARE(number_format::compactCount(count), expected);
}

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "tst_number_format.moc"
