#include "core/utils/responsive_utils.h"

#include <QTest>

using namespace tessivo;

class TestResponsiveUtils : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widthClasses_data();
    void widthClasses();
};

void TestResponsiveUtils::widthClasses_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("mobile");
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<bool>("largeDesktop");
    QTest::addColumn<int>("padding");

    QTest::newRow("0") << 0 << true << false << false << 8;
    QTest::newRow("599") << 599 << true << false << false << 8;
    QTest::newRow("600") << 600 << false << true << false << 16;
    QTest::newRow("800") << 800 << false << true << false << 16;
    QTest::newRow("899") << 899 << false << true << false << 16;
    QTest::newRow("900") << 900 << false << false << false << 24;
    QTest::newRow("1599") << 1599 << false << false << false << 24;
    QTest::newRow("1600") << 1600 << false << false << true << 32;
    QTest::newRow("3840") << 3840 << false << false << true << 32;
}

void TestResponsiveUtils::widthClasses()
{
    QFETCH(int, width);
    QFETCH(bool, mobile);
    QFETCH(bool, tablet);
    QFETCH(bool, largeDesktop);
    QFETCH(int, padding);

    QCOMPARE(ResponsiveUtils::isMobile(width), mobile);
    QCOMPARE(ResponsiveUtils::isTablet(width), tablet);
    QCOMPARE(ResponsiveUtils::isLargeDesktop(width), largeDesktop);
    QCOMPARE(ResponsiveUtils::getResponsivePadding(width), padding);
}

QTEST_APPLESS_MAIN(TestResponsiveUtils)
#include "tst_responsive_utils.moc"
