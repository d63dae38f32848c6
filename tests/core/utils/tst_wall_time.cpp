/*
 * Checks wall_time against iso_time as the reference, for reading and for writing. fromStoredText
 * must accept exactly the texts iso_time::parse accepts and give the same moment through
 * toDateTime. A QDateTime taken in through either entry point must write back as the text
 * iso_time::format gives and convert back to itself.
 */
#include "core/utils/iso_time.h"
#include "core/utils/wall_time.h"

#include <QTest>

using namespace tessivo;

class TestWallTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAsIsoTimeDoes_data();
    void readsAsIsoTimeDoes();
    void writesAsIsoTimeDoes_data();
    void writesAsIsoTimeDoes();
};

void TestWallTime::readsAsIsoTimeDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("stored form") << "2024-06-15T10:30:05.250";
    QTest::newRow("last moment of a leap day") << "2024-02-29T23:59:59.999";
    QTest::newRow("a date alone") << "2024-06-15";
    // A blank in place of T and a six-digit fraction are among the forms read, so both readers
    // must agree on them.
    QTest::newRow("blank for T and six-digit fraction") << "2024-06-15 10:30:05.123456";
    QTest::newRow("before 1970") << "1969-12-31T23:00:00.000";
    QTest::newRow("no such day") << "2023-02-29T10:00:00.000";
    QTest::newRow("no such hour") << "2024-06-15T24:00:00.000";
    QTest::newRow("not a date") << "someday";
}

void TestWallTime::readsAsIsoTimeDoes()
{
    QFETCH(QString, text);
    const std::optional<QDateTime> expected = iso_time::parse(text);
    const std::optional<qint64> read = wall_time::fromStoredText(text.toStdString());
    // Both must refuse the same texts, such as 29 February 2023 or hour 24.
    QCOMPARE(read.has_value(), expected.has_value());
    if (read)
        QCOMPARE(wall_time::toDateTime(*read), *expected);
}

void TestWallTime::writesAsIsoTimeDoes_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::newRow("morning") << QDateTime(QDate(2024, 6, 5), QTime(9, 3, 7, 45));
    QTest::newRow("last moment of a year") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999));
    // A time before 1970 must round-trip like any other.
    QTest::newRow("before 1970") << QDateTime(QDate(1969, 7, 20), QTime(20, 17));
}

void TestWallTime::writesAsIsoTimeDoes()
{
    QFETCH(QDateTime, time);
    const qint64 wall = wall_time::fromDateTime(time);
    QCOMPARE(wall, wall_time::fromDateAndTime(time.date(), time.time()));
    QCOMPARE(wall_time::toStoredText(wall), iso_time::format(time));
    QCOMPARE(wall_time::toDateTime(wall), time);
}

QTEST_APPLESS_MAIN(TestWallTime)
#include "tst_wall_time.moc"
