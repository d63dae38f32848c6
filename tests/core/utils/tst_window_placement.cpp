/*
 * Checks where a 1200x800 window first opens. It is centred in the work area of the screen under
 * the pointer, or of the screen at the primary index when the pointer is on no screen. An empty
 * work area counts as the whole screen, and a work area smaller than the window takes the whole
 * window. Worked numbers: on 1920x1080, x = (1920 - 1200) / 2 = 360 and y = (1080 - 800) / 2 =
 * 140.
 */
#include "core/utils/window_placement.h"

#include <QTest>

using namespace tessivo;

class TestWindowPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placement_data();
    void placement();
};

void TestWindowPlacement::placement_data()
{
    QTest::addColumn<QList<ScreenArea>>("screens");
    QTest::addColumn<int>("primary");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("expected");

    const ScreenArea full{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)};
    const ScreenArea second{QRect(1920, 0, 2560, 1440), QRect(1920, 0, 2560, 1440)};
    QTest::newRow("one screen") << QList<ScreenArea>{full} << 0 << QPoint(10, 10) << QRect(360, 140, 1200, 800);
    QTest::newRow("pointer on the second screen")
        << QList<ScreenArea>{full, second} << 0 << QPoint(2000, 500) << QRect(1920 + 680, 320, 1200, 800);
    QTest::newRow("pointer outside every screen: the primary")
        << QList<ScreenArea>{full, second} << 1 << QPoint(-50, -50) << QRect(1920 + 680, 320, 1200, 800);
    QTest::newRow("work area with a panel at the top")
        << QList<ScreenArea>{{QRect(0, 0, 1920, 1080), QRect(0, 40, 1920, 1040)}} << 0 << QPoint(5, 5)
        << QRect(360, 160, 1200, 800);
    QTest::newRow("no work area given: the whole screen")
        << QList<ScreenArea>{{QRect(0, 0, 1600, 900), QRect()}} << 0 << QPoint(5, 5) << QRect(200, 50, 1200, 800);
    QTest::newRow("work area smaller than the window: stays inside")
        << QList<ScreenArea>{{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 728)}} << 0 << QPoint(5, 5)
        << QRect(0, 0, 1024, 728);
}

void TestWindowPlacement::placement()
{
    QFETCH(QList<ScreenArea>, screens);
    QFETCH(int, primary);
    QFETCH(QPoint, pointer);
    QFETCH(QRect, expected);
    QCOMPARE(initialWindowGeometry(QSize(1200, 800), screens, primary, pointer), expected);
}

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
