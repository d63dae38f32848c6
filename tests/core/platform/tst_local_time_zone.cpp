/*
 * Checks keepLocalTimeZoneLoaded in two cases. With TZ unset, it sets TZ to the system file
 * ":/etc/localtime" and leaves every local offset as it was. With TZ already set, even to an empty
 * value, it leaves TZ untouched. cleanup unsets TZ after each test and data row, so no zone
 * carries into the next.
 */
#include "core/platform/local_time_zone.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>

using namespace tessivo;

namespace {

// The local offsets of a winter and a summer noon, and of a time near a common change-over.
QList<int> localOffsets()
{
    QList<int> offsets;
    // A winter and a summer noon tell a zone with daylight saving from one without; the third time
    // catches a zone that reads the change-over differently.
    for (const QDateTime& local : {QDateTime(QDate(2024, 1, 15), QTime(12, 0)), QDateTime(QDate(2024, 7, 15), QTime(12, 0)),
                                   QDateTime(QDate(2024, 3, 31), QTime(4, 0))})
        offsets.append(local.offsetFromUtc());
    return offsets;
}

}  // namespace

class TestLocalTimeZone : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { qunsetenv("TZ"); }
    void unsetNamesTheSystemFile();
    void aZoneAlreadyChosenStays_data();
    void aZoneAlreadyChosenStays();
};

void TestLocalTimeZone::unsetNamesTheSystemFile()
{
    if (!QFileInfo::exists(QStringLiteral("/etc/localtime")))
        QSKIP("this machine has no /etc/localtime");
    qunsetenv("TZ");
    // Read before the call, so the comparison after it shows that naming the file moved no offset.
    const QList<int> before = localOffsets();
    keepLocalTimeZoneLoaded();
    QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    QCOMPARE(localOffsets(), before);
}

void TestLocalTimeZone::aZoneAlreadyChosenStays_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("empty, which is UTC") << QByteArray();
    QTest::newRow("a named zone") << QByteArray("Asia/Kolkata");
    QTest::newRow("a file of its own") << QByteArray(":/usr/share/zoneinfo/Europe/London");
}

void TestLocalTimeZone::aZoneAlreadyChosenStays()
{
    QFETCH(QByteArray, zone);
    qputenv("TZ", zone);
    keepLocalTimeZoneLoaded();
    // Both checks are needed: qgetenv gives an empty array for an unset TZ and for an empty one,
    // and the empty row must stay set.
    QVERIFY(qEnvironmentVariableIsSet("TZ"));
    QCOMPARE(qgetenv("TZ"), zone);
}

QTEST_GUILESS_MAIN(TestLocalTimeZone)
#include "tst_local_time_zone.moc"
