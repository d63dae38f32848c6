/*
 * Checks the width classes of ResponsiveUtils and the ResponsiveWrapper widget that shows one
 * child page inset by a padding. Below 600 is mobile with 8 of padding. From 600 to 899 is tablet
 * with 16. From 900 to 1599 is neither flag with 24. From 1600 up is large desktop with 32. The
 * wrapper tests use real shown windows, so geometry after a change is awaited rather than read at
 * once.
 */
#include "core/utils/responsive_utils.h"

#include <QTest>

using namespace tessivo;

class TestResponsiveUtils : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widthClasses_data();
    void widthClasses();
    void wrapperShowsItsChildInsideThePadding_data();
    void wrapperShowsItsChildInsideThePadding();
    void wrapperSwapsItsChild();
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
    // 900 clears all three flags and takes the padding of 24 between tablet and large desktop.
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

void TestResponsiveUtils::wrapperShowsItsChildInsideThePadding_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("changedTo");
    QTest::newRow("tablet to desktop") << 16 << 24;
    QTest::newRow("desktop to large desktop") << 24 << 32;
    QTest::newRow("to mobile") << 24 << 8;
}

void TestResponsiveUtils::wrapperShowsItsChildInsideThePadding()
{
    QFETCH(int, padding);
    QFETCH(int, changedTo);
    auto* page = new QWidget;
    // The wrapper takes the page as its child and reparents it to itself, as checked below.
    ResponsiveWrapper wrapper(page, padding);
    wrapper.resize(900, 600);
    wrapper.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wrapper));

    QCOMPARE(page->parentWidget(), &wrapper);
    // The child fills the wrapper less the padding on every side: 900x600 with 16 gives QRect(16,
    // 16, 868, 568).
    QCOMPARE(page->geometry(), QRect(padding, padding, 900 - 2 * padding, 600 - 2 * padding));

    wrapper.setPadding(changedTo);
    QCOMPARE(wrapper.padding(), changedTo);
    // The new padding reaches the child only after a relayout, so the test polls for it.
    QTRY_COMPARE(page->geometry(), QRect(changedTo, changedTo, 900 - 2 * changedTo, 600 - 2 * changedTo));
}

// The home screen switches pages in place: the new page takes the whole inside, and the
// one shown before stays its owner's to delete.
void TestResponsiveUtils::wrapperSwapsItsChild()
{
    auto* first = new QWidget;
    ResponsiveWrapper wrapper(first, 16);
    wrapper.resize(800, 500);
    wrapper.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wrapper));

    auto* second = new QWidget;
    first->hide();
    wrapper.setChild(second);
    QCOMPARE(wrapper.child(), second);
    QTRY_COMPARE(second->geometry(), QRect(16, 16, 800 - 32, 500 - 32));
    QVERIFY(second->isVisible());
    // Not deleted by the swap.
    QCOMPARE(first->parentWidget(), &wrapper);
    // The old page is still parented to the wrapper, so deleting it here is the test's job and not
    // the wrapper's.
    delete first;
    // The layout holds nothing of the deleted page.
    wrapper.resize(700, 400);
    QTRY_COMPARE(second->geometry(), QRect(16, 16, 700 - 32, 400 - 32));

    wrapper.setChild(nullptr);
    QCOMPARE(wrapper.child(), nullptr);
}

// QTEST_MAIN, unlike the other util tests, because these tests make and show widgets and so need a
// QApplication.
QTEST_MAIN(TestResponsiveUtils)
#include "tst_responsive_utils.moc"
