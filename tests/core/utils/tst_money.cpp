/*
 * Checks how a rupee amount held in a double becomes whole paise in a qint64, one data row at a
 * time. Each row goes through three calls that must agree. paiseOf gives an empty optional for an
 * amount it cannot hold. allHeld reports on a list of amounts. toPaise throws AmountOutOfRange
 * instead.
 */
#include "core/utils/money.h"

#include <QTest>

#include <limits>

using namespace tessivo;

class TestMoney : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paise_data();
    void paise();
};

void TestMoney::paise_data()
{
    QTest::addColumn<double>("rupees");
    QTest::addColumn<bool>("held");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("whole rupees") << 1500.0 << true << qint64(150000);
    // 0.125 is exact in binary, so the result of 12.5 paise shows the rounding rule and not a
    // binary error.
    QTest::newRow("a half paisa rounds away from zero") << 0.125 << true << qint64(13);
    QTest::newRow("a negative half paisa rounds away from zero") << -0.125 << true << qint64(-13);
    // The sum is a tiny negative rather than zero, and it must give 0 paise, not -0 or -1.
    QTest::newRow("a sum that cancels is nothing") << (0.70 + 0.10 - 0.80) << true << qint64(0);
    QTest::newRow("the largest amount a field takes") << 9999999999.99 << true << qint64(999999999999);
    QTest::newRow("far beyond a field, still held") << 9.0e13 << true << qint64(9000000000000000);
    // 90071992547409.92 rupees is 2^53 paise, the point past which a double no longer holds every
    // integer exactly.
    QTest::newRow("the largest held, every paisa exact") << 90071992547409.92 << true << qint64(9007199254740992);
    QTest::newRow("the largest held, negative") << -90071992547409.92 << true << qint64(-9007199254740992);
    QTest::newRow("just beyond the largest") << 90071992547409.94 << false << qint64(0);
    QTest::newRow("twenty digits pasted") << 12345678901234567890.0 << false << qint64(0);
    // 9.0e16 rupees is 9e18 paise. That fits in 64 bits, but a double that large cannot tell
    // neighbouring paise apart, so it is refused.
    QTest::newRow("within 64 bits, no paisa exact") << 9.0e16 << false << qint64(0);
    QTest::newRow("negative beyond") << -9.3e16 << false << qint64(0);
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << qint64(0);
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false << qint64(0);
}

void TestMoney::paise()
{
    QFETCH(double, rupees);
    QFETCH(bool, held);
    QFETCH(qint64, expected);
    QCOMPARE(money::paiseOf(rupees).has_value(), held);
    // A list whose other amount is always held makes allHeld report on this row's amount alone.
    QCOMPARE(money::allHeld({1.0, rupees}), held);
    if (held) {
        QCOMPARE(*money::paiseOf(rupees), expected);
        QCOMPARE(money::toPaise(rupees), expected);
    } else {
        QVERIFY_THROWS_EXCEPTION(money::AmountOutOfRange, money::toPaise(rupees));
    }
}

QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
