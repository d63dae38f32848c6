/*
 * Checks the month and year choices offered for a period, all worked out from a given today rather
 * than the clock. monthName gives an empty string outside 1 to 12. For the current year,
 * monthChoices lists only the months up to today's. yearChoices runs from the current year back to
 * 2024, or holds only the current year when that is before 2024. monthForYear pulls a month that
 * lies in the future back to the current month.
 */
#include "core/utils/period_choices.h"

#include <QTest>

using namespace tessivo;

class TestPeriodChoices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void monthName_data();
    void monthName();
    void choices_data();
    void choices();
    void monthForYear_data();
    void monthForYear();
};

void TestPeriodChoices::monthName_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 1 << "January";
    QTest::newRow("ninth") << 9 << "September";
    QTest::newRow("last") << 12 << "December";
    // Any month outside 1 to 12, zero or negative included, gives an empty name and not a wrapped
    // one.
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("thirteen") << 13 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestPeriodChoices::monthName()
{
    QFETCH(int, month);
    QFETCH(QString, name);
    QCOMPARE(period_choices::monthName(month), name);
}

void TestPeriodChoices::choices_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("year");
    QTest::addColumn<QList<int>>("months");
    QTest::addColumn<QList<int>>("years");

    const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("March 2025, this year") << QDate(2025, 3, 15) << 2025 << QList<int>{1, 2, 3}
                                           << QList<int>{2025, 2024};
    // A past year offers all twelve months.
    QTest::newRow("March 2025, last year") << QDate(2025, 3, 15) << 2024 << all << QList<int>{2025, 2024};
    QTest::newRow("January, this year") << QDate(2026, 1, 1) << 2026 << QList<int>{1}
                                        << QList<int>{2026, 2025, 2024};
    QTest::newRow("December, this year") << QDate(2026, 12, 31) << 2026 << all << QList<int>{2026, 2025, 2024};
    QTest::newRow("2024 itself") << QDate(2024, 6, 1) << 2024 << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{2024};
    // With today in 2023, the list still holds the current year rather than coming up empty.
    QTest::newRow("before 2024 keeps the current year") << QDate(2023, 6, 10) << 2023
                                                        << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{2023};
}

void TestPeriodChoices::choices()
{
    QFETCH(QDate, today);
    QFETCH(int, year);
    QFETCH(QList<int>, months);
    QFETCH(QList<int>, years);
    QCOMPARE(period_choices::monthChoices(year, today), months);
    QCOMPARE(period_choices::yearChoices(today), years);
}

void TestPeriodChoices::monthForYear_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("kept");
    // Today is 15 March 2025.
    QTest::newRow("December back to this year") << 12 << 2025 << 3;
    QTest::newRow("the current month stays") << 3 << 2025 << 3;
    QTest::newRow("an earlier month stays") << 1 << 2025 << 1;
    // For a past year no month lies ahead, so December is kept.
    QTest::newRow("another year keeps December") << 12 << 2024 << 12;
}

void TestPeriodChoices::monthForYear()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, kept);
    QCOMPARE(period_choices::monthForYear(month, year, QDate(2025, 3, 15)), kept);
}

QTEST_APPLESS_MAIN(TestPeriodChoices)
#include "tst_period_choices.moc"
