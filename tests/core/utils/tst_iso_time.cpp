/*
 * Checks `iso_time::parse` against the stored timestamp form and looser ISO variants, and checks
 * `iso_time::format` for its fixed millisecond layout. `parse` returns an optional that is empty
 * for refused text. Accepted text gives a local QDateTime, with a trailing Z read as UTC and
 * converted. `formatRoundTrip` shows that formatted text parses back to the same value.
 */
#include "core/utils/iso_time.h"

#include <QTest>
#include <QTimeZone>

using namespace tessivo;

class TestIsoTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void formatRoundTrip();
};

void TestIsoTime::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDateTime>("expected");

    const QDate d(2024, 6, 1);
    QTest::newRow("stored form") << "2024-06-01T09:05:07.123" << true << QDateTime(d, QTime(9, 5, 7, 123));
    QTest::newRow("date alone is midnight") << "2024-04-01" << true << QDateTime(QDate(2024, 4, 1), QTime(0, 0));
    QTest::newRow("blank for the T") << "2024-06-01 09:05:07" << true << QDateTime(d, QTime(9, 5, 7));
    // Fractions are cut to milliseconds, not rounded, so .123456 keeps 123.
    QTest::newRow("six-digit fraction") << "2024-06-01T09:05:07.123456" << true
                                        << QDateTime(d, QTime(9, 5, 7, 123));
    QTest::newRow("fraction cut, never rounded into the next day")
        << "2024-06-01T23:59:59.9996" << true << QDateTime(d, QTime(23, 59, 59, 999));
    // A one-digit fraction counts as tenths, so .5 is 500 ms.
    QTest::newRow("one-digit fraction") << "2024-06-01T09:05:07.5" << true << QDateTime(d, QTime(9, 5, 7, 500));
    QTest::newRow("minutes only") << "2024-06-01T09:05" << true << QDateTime(d, QTime(9, 5));
    // The expected value is built in UTC and then moved to local time, so the row holds in
    // whatever time zone the test runs.
    QTest::newRow("UTC designator turned local") << "2024-06-01T09:05:00Z" << true
                                                 << QDateTime(d, QTime(9, 5), QTimeZone::utc()).toLocalTime();
    // A comma is accepted in place of the dot before the fraction.
    QTest::newRow("stored form, comma") << "2024-06-01T09:05:07,123" << true << QDateTime(d, QTime(9, 5, 7, 123));
    QTest::newRow("seconds, blank for the T, zone") << "2024-06-01 09:05:07Z" << true
                                                   << QDateTime(d, QTime(9, 5, 7), QTimeZone::utc()).toLocalTime();
    // An impossible calendar date is refused rather than moved to a neighbouring valid date, in
    // both the short and the stored form.
    QTest::newRow("no such day") << "2024-02-30" << false << QDateTime();
    QTest::newRow("no such day, stored form") << "2024-02-30T10:00:00.000" << false << QDateTime();
    QTest::newRow("month 13") << "2024-13-01T10:00:00" << false << QDateTime();
    QTest::newRow("minute 60, stored form") << "2024-06-01T09:60:00.000" << false << QDateTime();
    QTest::newRow("a letter in the year") << "2O24-06-01" << false << QDateTime();
    // Every fraction character must be a digit, so a sign there refuses the text.
    QTest::newRow("a sign where a digit stands") << "2024-06-01T09:05:07.+23" << false << QDateTime();
    // Hour 24 is refused, not read as the next day's midnight.
    QTest::newRow("hour 24") << "2024-06-01T24:00:00" << false << QDateTime();
    QTest::newRow("empty") << "" << false << QDateTime();
    QTest::newRow("words") << "yesterday" << false << QDateTime();
}

void TestIsoTime::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QDateTime, expected);
    const auto parsed = iso_time::parse(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, expected);
}

void TestIsoTime::formatRoundTrip()
{
    // The 7 ms value checks that `format` pads milliseconds to three digits.
    const QDateTime value(QDate(2024, 12, 31), QTime(23, 59, 59, 7));
    QCOMPARE(iso_time::format(value), QStringLiteral("2024-12-31T23:59:59.007"));
    QCOMPARE(*iso_time::parse(iso_time::format(value)), value);
    // Midnight is still written with its full time part, so formatted text keeps the same shape
    // for any time of day.
    QCOMPARE(iso_time::format(QDateTime(QDate(2024, 4, 1), QTime(0, 0))), QStringLiteral("2024-04-01T00:00:00.000"));
}

QTEST_APPLESS_MAIN(TestIsoTime)
#include "tst_iso_time.moc"
