/*
 * Checks that date_range gives a single day or a calendar month as a pair of ISO date strings,
 * where `from` is inclusive and `until` is the exclusive next day. `ranges` also proves the bounds
 * hold when timestamps are compared to them as plain text.
 */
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
    QTest::newRow("a day") << "day" << 2024 << 6 << 30 << "2024-06-30" << "2024-07-01";
    QTest::newRow("last day of a year") << "day" << 2024 << 12 << 31 << "2024-12-31" << "2025-01-01";
    // Month rows pass 0 for day because only year and month are used. February 2024 has 29 days,
    // so `until` is March 1.
    QTest::newRow("February of a leap year") << "month" << 2024 << 2 << 0 << "2024-02-01" << "2024-03-01";
    QTest::newRow("December") << "month" << 2024 << 12 << 0 << "2024-12-01" << "2025-01-01";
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
    // Compared as stored text, every stored form of the first and last day is inside and every
    // form of the day after is out.
    const QString lastDay = QDate::fromString(until, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    // Text comparison works because any longer string that starts with a date sorts after the bare
    // date. Times on the `from` day and on the last day stay inside, and every form of the `until`
    // day falls outside.
    for (const QString& inside : {from, from + QStringLiteral(" 08:00:00"), from + QStringLiteral("T00:00:00.000"),
                                  lastDay, lastDay + QStringLiteral(" 23:59"), lastDay + QStringLiteral("T23:59:59.500"),
                                  lastDay + QStringLiteral("T23:59:59.999999")})
        QVERIFY2(inside >= range.from && inside < range.until, qPrintable(inside));
    for (const QString& outside : {until, until + QStringLiteral(" 00:00:00"), until + QStringLiteral("T00:00:00.000")})
        QVERIFY2(!(outside >= range.from && outside < range.until), qPrintable(outside));
}

QTEST_APPLESS_MAIN(TestDateRange)
#include "tst_date_range.moc"
