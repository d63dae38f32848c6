#include "core/utils/date_range.h"

#include <QTest>

using namespace tessivo;

class TestDateRange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ranges_data();
    void ranges();
};

void TestDateRange::ranges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("until");
    QTest::newRow("a day") << "day" << 2024 << 6 << 30 << "2024-06-30T00:00:00.000" << "2024-07-01T00:00:00.000";
    QTest::newRow("last day of a year") << "day" << 2024 << 12 << 31 << "2024-12-31T00:00:00.000"
                                        << "2025-01-01T00:00:00.000";
    QTest::newRow("February of a leap year") << "month" << 2024 << 2 << 0 << "2024-02-01T00:00:00.000"
                                             << "2024-03-01T00:00:00.000";
    QTest::newRow("December") << "month" << 2024 << 12 << 0 << "2024-12-01T00:00:00.000"
                              << "2025-01-01T00:00:00.000";
}

void TestDateRange::ranges()
{
    QFETCH(QString, kind);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, from);
    QFETCH(QString, until);
    const StoredDateRange range =
        kind == QLatin1String("day") ? date_range::day(QDate(year, month, day)) : date_range::month(year, month);
    QCOMPARE(range.from, from);
    QCOMPARE(range.until, until);
    // Compared as stored text: the last half second of the range is inside, the next midnight is not.
    const QString lastMoment = QDate::fromString(until.left(10), Qt::ISODate).addDays(-1).toString(Qt::ISODate) +
                               QStringLiteral("T23:59:59.500");
    QVERIFY(lastMoment >= range.from && lastMoment < range.until);
}

QTEST_APPLESS_MAIN(TestDateRange)
#include "tst_date_range.moc"
