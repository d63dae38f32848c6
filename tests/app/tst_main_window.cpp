/*
 * Qt Test cases that drive the main window through a ShellFixture, whose FakeWindowControl records
 * minimise, maximise, restore, close, system-move calls, manual moves and resizes instead of
 * acting on a real window. Each test presses, moves, clicks or double-clicks on widgets found by
 * object name, then reads those counters and lists to see what the frameless window asked for. The
 * layout tests resize the window and compare widget offsets with sums of the 32-pixel title bar,
 * the content margin, the responsive padding and the sidebar width. The drop-down test replaces
 * the fixture with one whose database callback seeds a fee type.
 */
#include "app/my_app.h"
#include "app/plain_page.h"
#include "core/utils/responsive_utils.h"
#include "core/widgets/custom_title_bar.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/widgets/sidebar.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/message_bar.h"
#include "support/gui/report_tab_helpers.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// The drawn title bar, dragging and resizing the frameless window, and the home
// screen's layout by window width. The window operations go to a fake.
class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so the exact counts asserted below cover
    // only that row's own input.
    void init() { m_shell = std::make_unique<ShellFixture>(); }
    // Destroys the window and fake after each row, before the next init builds a new one.
    void cleanup() { m_shell.reset(); }

    void titleBarShape();
    void windowButtons_data();
    void windowButtons();
    void buttonHoverColours_data();
    void buttonHoverColours();
    void pressAndMoveDragsTheWindow_data();
    void pressAndMoveDragsTheWindow();
    void dragFollowsThePointerWhenTheSystemCannotMove();
    void controlsDoNotDrag_data();
    void controlsDoNotDrag();
    void doubleClickTogglesMaximised();
    void doubleClickOnAButtonDoesNotToggle();
    void pushedPageDoesNotDrag();
    void edgesResize_data();
    void edgesResize();
    void layoutByWidth_data();
    void layoutByWidth();
    void everyPageFitsInsideItsPadding_data();
    void everyPageFitsInsideItsPadding();
    void themeNamesTheColours();
    void dropDownValuesShowWholeWhereTheyFit_data();
    void dropDownValuesShowWholeWhereTheyFit();

private:
    // Searches the whole window tree for the first widget with that object name and yields null
    // when none exists; some tests guard with QVERIFY, others dereference at once.
    QWidget* named(const QString& name) const { return m_shell->window.findChild<QWidget*>(name); }
    // The platform's threshold: a press that moves less than this still counts as a click, not a
    // drag.
    int dragDistance() const { return QApplication::startDragDistance(); }

    std::unique_ptr<ShellFixture> m_shell;
};

// The bar is 32 high at the window's top-left and as wide as it; the buttons are each 32 wide, so
// they start at width-96, width-64 and width-32.
void TestMainWindow::titleBarShape()
{
    CustomTitleBar* bar = m_shell->home().titleBar();
    QCOMPARE(bar->height(), 32);
    QCOMPARE(bar->mapTo(&m_shell->window, QPoint()), QPoint(0, 0));
    QCOMPARE(bar->width(), m_shell->window.width());
    auto* brand = qobject_cast<QLabel*>(named(QStringLiteral("titleBarBrand")));
    QVERIFY(brand);
    QCOMPARE(brand->text(), QStringLiteral("Kestrova"));
    // The three buttons sit at the right end, close last.
    QWidget* close = named(QStringLiteral("closeButton"));
    QCOMPARE(close->size(), QSize(32, 32));
    QCOMPARE(close->mapTo(bar, QPoint()).x(), bar->width() - 32);
    QCOMPARE(named(QStringLiteral("maximizeButton"))->mapTo(bar, QPoint()).x(), bar->width() - 64);
    QCOMPARE(named(QStringLiteral("minimizeButton"))->mapTo(bar, QPoint()).x(), bar->width() - 96);
    QCOMPARE(m_shell->window.windowTitle(), QStringLiteral("Tessivo"));
}

void TestMainWindow::windowButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("maximized");
    // Expected call counts in the fake, in the order minimise, maximise, restore, close, matched
    // against the list built in windowButtons.
    QTest::addColumn<QList<int>>("calls");  // minimise, maximise, restore, close

    QTest::newRow("minimise") << "minimizeButton" << false << QList<int>{1, 0, 0, 0};
    QTest::newRow("maximise a normal window") << "maximizeButton" << false << QList<int>{0, 1, 0, 0};
    QTest::newRow("restore a maximised window") << "maximizeButton" << true << QList<int>{0, 0, 1, 0};
    QTest::newRow("close") << "closeButton" << false << QList<int>{0, 0, 0, 1};
}

void TestMainWindow::windowButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, maximized);
    QFETCH(QList<int>, calls);

    // Set before the click because the maximise button picks maximise or restore from the fake's
    // current state.
    m_shell->control.maximized = maximized;
    m_shell->click(named(button));
    const FakeWindowControl& control = m_shell->control;
    QCOMPARE((QList<int>{control.minimizeCalls, control.maximizeCalls, control.restoreCalls, control.closeCalls}),
             calls);
    // A click on a title-bar button must not also start a window move.
    QCOMPARE(control.systemMoveCalls, 0);
}

void TestMainWindow::buttonHoverColours_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QColor>("hovered");

    // Minimise and maximise hover to white at alpha 26, close to an opaque red.
    QTest::newRow("minimise") << "minimizeButton" << QColor(255, 255, 255, 26);
    QTest::newRow("maximise") << "maximizeButton" << QColor(255, 255, 255, 26);
    QTest::newRow("close") << "closeButton" << QColor(0xF4, 0x43, 0x36);
}

void TestMainWindow::buttonHoverColours()
{
    QFETCH(QString, button);
    QFETCH(QColor, hovered);

    QWidget* target = named(button);
    // Before any hover the button's background is fully transparent.
    QCOMPARE(target->property("backgroundColor").value<QColor>().alpha(), 0);
    QTest::mouseMove(m_shell->handle(), m_shell->inWindow(target, {}));
    // QTRY polls, since the hovered property changes only once the enter event has been processed.
    QTRY_VERIFY(target->property("hovered").toBool());
    QCOMPARE(target->property("backgroundColor").value<QColor>(), hovered);
    // Moving onto the current page leaves the button, which must drop back to transparent.
    QTest::mouseMove(m_shell->handle(), m_shell->inWindow(m_shell->home().currentPage(), {}));
    QTRY_VERIFY(!target->property("hovered").toBool());
    QCOMPARE(target->property("backgroundColor").value<QColor>().alpha(), 0);
}

void TestMainWindow::pressAndMoveDragsTheWindow_data()
{
    QTest::addColumn<QString>("spot");
    QTest::newRow("brand") << "titleBarBrand";
    QTest::newRow("empty title bar") << "titleBar";
    QTest::newRow("sidebar header") << "sidebarBrand";
    QTest::newRow("sidebar below its entries") << "sidebarList";
    QTest::newRow("main page title") << "dashboardTitle";
    QTest::newRow("between the dashboard cards") << "dashboardGrid";
}

void TestMainWindow::pressAndMoveDragsTheWindow()
{
    QFETCH(QString, spot);
    QWidget* target = named(spot);
    QVERIFY(target);
    // Empty parts: of the title bar between the brand and the buttons, of the sidebar
    // below its last entry.
    QPoint at;
    // Only these three spots get an explicit point; the rest keep a null QPoint, passed to the
    // fixture's press and moveBy as is.
    if (spot == QLatin1String("titleBar"))
        at = QPoint(target->width() / 2, 16);
    else if (spot == QLatin1String("sidebarList"))
        at = QPoint(target->width() / 2, target->height() - 20);
    else if (spot == QLatin1String("dashboardGrid"))
        at = QPoint(named(QStringLiteral("totalStudentsCard"))->geometry().right() + 8, 40);

    m_shell->press(target, at);
    // One pixel short of the drag distance: nothing is handed to the system yet.
    m_shell->moveBy(target, at, QPoint(dragDistance() - 1, 0));
    QCOMPARE(m_shell->control.systemMoveCalls, 0);  // still a click
    // Past the threshold the title bar asks the system to move exactly once.
    m_shell->moveBy(target, at, QPoint(dragDistance() + 5, 3));
    QCOMPARE(m_shell->control.systemMoveCalls, 1);
    // Later moves leave the drag to the system: no second call and no manual positions recorded.
    m_shell->moveBy(target, at, QPoint(dragDistance() + 40, 3));
    QCOMPARE(m_shell->control.systemMoveCalls, 1);  // the system has the move now
    QVERIFY(m_shell->control.moves.isEmpty());
    m_shell->release(target, at);
}

void TestMainWindow::dragFollowsThePointerWhenTheSystemCannotMove()
{
    // With the system move failing, the window follows the pointer: each position is the start
    // (300, 200) plus the offset from the press point, so +(30, 10) gives (330, 210) and +(50,
    // -20) gives (350, 180).
    m_shell->control.systemMoveWorks = false;
    m_shell->control.windowPosition = QPoint(300, 200);
    QWidget* brand = named(QStringLiteral("titleBarBrand"));
    m_shell->press(brand);
    m_shell->moveBy(brand, {}, QPoint(30, 10));
    m_shell->moveBy(brand, {}, QPoint(50, -20));
    QTest::mouseRelease(m_shell->handle(), Qt::LeftButton, {}, m_shell->inWindow(brand, {}) + QPoint(50, -20));
    // One attempted system move, then the fallback; the release adds no third position.
    QCOMPARE(m_shell->control.systemMoveCalls, 1);
    QCOMPARE(m_shell->control.moves, (QList<QPoint>{{330, 210}, {350, 180}}));
}

void TestMainWindow::controlsDoNotDrag_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("close button") << "closeButton";
    // Sidebar entries are found by their index suffix; each must swallow a drag like a button
    // does.
    QTest::newRow("sidebar entry") << "sidebarItem_3";
    QTest::newRow("reports entry") << "sidebarItem_6";
}

void TestMainWindow::controlsDoNotDrag()
{
    QFETCH(QString, control);
    QWidget* target = named(control);
    QVERIFY(target);
    m_shell->press(target);
    // The move goes left, past the threshold by 20 pixels, so a drag would be clearly triggered if
    // allowed.
    m_shell->moveBy(target, {}, QPoint(-dragDistance() - 20, 0));
    m_shell->release(target, QPoint(1, 1));
    QCOMPARE(m_shell->control.systemMoveCalls, 0);
    QVERIFY(m_shell->control.moves.isEmpty());
}

// A double-click on the brand maximises a normal window; on the page title of a maximised one it
// restores; neither starts a move.
void TestMainWindow::doubleClickTogglesMaximised()
{
    QWidget* brand = named(QStringLiteral("titleBarBrand"));
    m_shell->doubleClick(brand);
    QCOMPARE(m_shell->control.maximizeCalls, 1);
    QCOMPARE(m_shell->control.restoreCalls, 0);

    m_shell->control.maximized = true;
    m_shell->doubleClick(named(QStringLiteral("dashboardTitle")));
    QCOMPARE(m_shell->control.maximizeCalls, 1);
    QCOMPARE(m_shell->control.restoreCalls, 1);
    QCOMPARE(m_shell->control.systemMoveCalls, 0);
}

// Double-clicks on controls act as clicks (minimise called, entry 2 selected) and never toggle the
// window size.
void TestMainWindow::doubleClickOnAButtonDoesNotToggle()
{
    m_shell->doubleClick(named(QStringLiteral("minimizeButton")));
    m_shell->doubleClick(named(QStringLiteral("sidebarItem_2")));
    QCOMPARE(m_shell->control.maximizeCalls, 0);
    QCOMPARE(m_shell->control.restoreCalls, 0);
    // At least one, since a double-click may deliver one or two clicks to the button.
    QVERIFY(m_shell->control.minimizeCalls >= 1);
    QCOMPARE(m_shell->home().selectedIndex(), 2);
}

void TestMainWindow::pushedPageDoesNotDrag()
{
    // A plain pushed page: its text claims no spot, so only the page itself keeps the drag off.
    m_shell->navigator.push(new PlainPage(QStringLiteral("pushedPage"), QStringLiteral("Pushed"),
                                          QStringLiteral("Text"), m_shell->navigator));
    // The page is shown after the push settles, hence the QTRY below.
    QWidget* page = m_shell->topPage();
    QTRY_VERIFY(page->isVisible());
    auto* text = page->findChild<QWidget*>(QStringLiteral("plainPageText"));
    auto* title = page->findChild<QWidget*>(QStringLiteral("appBarTitle"));
    // Each spot gets a press, a drag past the threshold, a release and a double-click; none may
    // move or maximise the window.
    for (QWidget* spot : {text, title}) {
        QVERIFY(spot);
        m_shell->press(spot);
        m_shell->moveBy(spot, {}, QPoint(dragDistance() + 20, 5));
        m_shell->release(spot);
        m_shell->doubleClick(spot);
    }
    QCOMPARE(m_shell->control.systemMoveCalls, 0);
    QVERIFY(m_shell->control.moves.isEmpty());
    QCOMPARE(m_shell->control.maximizeCalls, 0);
}

void TestMainWindow::edgesResize_data()
{
    // Resolved at the start of edgesResize against the window size: with a width of 1000, x = -2
    // becomes 998.
    QTest::addColumn<QPoint>("at");  // negative coordinates count from the right and bottom
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<int>("edges");

    QTest::newRow("right") << QPoint(-2, 400) << false << int(Qt::RightEdge);
    QTest::newRow("left") << QPoint(0, 400) << false << int(Qt::LeftEdge);
    QTest::newRow("bottom") << QPoint(600, -1) << false << int(Qt::BottomEdge);
    // The top edge wins over the title bar's drag for a point one pixel down.
    QTest::newRow("top, over the title bar") << QPoint(600, 1) << false << int(Qt::TopEdge);
    QTest::newRow("bottom-left corner") << QPoint(2, -2) << false << int(Qt::LeftEdge | Qt::BottomEdge);
    QTest::newRow("top-right corner") << QPoint(-1, 0) << false << int(Qt::RightEdge | Qt::TopEdge);
    // x = 6 lies outside the resize zone, while x = 2 in the corner row lies inside it.
    QTest::newRow("inside") << QPoint(6, 400) << false << 0;
    // A maximised window offers no resize at its edges.
    QTest::newRow("maximised") << QPoint(-2, 400) << true << 0;
}

void TestMainWindow::edgesResize()
{
    QFETCH(QPoint, at);
    QFETCH(bool, maximized);
    QFETCH(int, edges);

    m_shell->control.maximized = maximized;
    const QSize size = m_shell->window.size();
    const QPoint point(at.x() < 0 ? size.width() + at.x() : at.x(), at.y() < 0 ? size.height() + at.y() : at.y());
    // Pressed through the window handle in window coordinates, not on any child widget.
    QTest::mousePress(m_shell->handle(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(m_shell->handle(), Qt::LeftButton, {}, point);
    if (edges == 0) {
        QVERIFY(m_shell->control.resizes.isEmpty());
    } else {
        QCOMPARE(m_shell->control.resizes, QList<Qt::Edges>{Qt::Edges(edges)});
        // The press was the resize's: no control below it saw a click.
        QCOMPARE(m_shell->control.closeCalls, 0);
    }
}

void TestMainWindow::layoutByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("sidebar");
    QTest::addColumn<QPoint>("pageOffset");

    // The page sits after the sidebar, the content margin and the responsive padding,
    // and below the 32-pixel title bar.
    QTest::newRow("850") << 850 << 200 << QPoint(200 + 8 + 16, 32 + 8 + 16);
    QTest::newRow("1023") << 1023 << 200 << QPoint(200 + 8 + 24, 32 + 8 + 24);
    QTest::newRow("1024") << 1024 << 220 << QPoint(220 + 16 + 24, 32 + 16 + 24);
    QTest::newRow("1600") << 1600 << 220 << QPoint(220 + 16 + 32, 32 + 16 + 32);
}

void TestMainWindow::layoutByWidth()
{
    QFETCH(int, width);
    QFETCH(int, sidebar);
    QFETCH(QPoint, pageOffset);

    m_shell->resizeWindow(width);
    QWidget* bar = m_shell->home().sidebar();
    // QTRY because the layout reacts to the resize only after queued events run.
    QTRY_COMPARE(bar->width(), sidebar);
    QCOMPARE(bar->mapTo(&m_shell->window, QPoint()), QPoint(0, 32));
    QWidget* page = m_shell->home().currentPage();
    QTRY_COMPARE(page->mapTo(&m_shell->window, QPoint()), pageOffset);
    // pageOffset.x() minus the sidebar is margin plus padding, taken again on the right: at 850,
    // 850 - 224 - 24 = 602.
    QCOMPARE(page->width(), width - pageOffset.x() - (pageOffset.x() - sidebar));
    // The padding is the wrapper's, the page its child.
    auto* wrapper = qobject_cast<ResponsiveWrapper*>(page->parentWidget());
    QVERIFY(wrapper);
    QCOMPARE(wrapper->child(), page);
    // The wrapper's padding must be the one ResponsiveUtils gives for this width.
    QCOMPARE(wrapper->padding(), ResponsiveUtils::getResponsivePadding(width));
}

void TestMainWindow::everyPageFitsInsideItsPadding_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("index");
    for (const QSize window : {QSize(1200, 800), QSize(800, 600)}) {
        // Home page indices passed to selectPage, including three at 60 to 62.
        for (const int index : {0, 1, 2, 3, 4, 5, 6, 7, 60, 61, 62}) {
            const QString name = QStringLiteral("%1x%2 page %3").arg(window.width()).arg(window.height()).arg(index);
            QTest::newRow(qPrintable(name)) << window << index;
        }
    }
}

// Each page, shown through the wrapper at the sizes a school's office uses, takes the
// whole inside of its padding and no more: nothing of it lies past the window's edges, nor in
// the message bar's band at its foot.
void TestMainWindow::everyPageFitsInsideItsPadding()
{
    QFETCH(QSize, window);
    QFETCH(int, index);
    m_shell->home().selectPage(index);
    m_shell->resizeWindow(window.width(), window.height());
    QApplication::processEvents();

    QWidget* page = m_shell->home().currentPage();
    QVERIFY(page);
    QCOMPARE(m_shell->window.size(), window);
    // The margin switches from 8 to 16 at the home screen's compact threshold.
    const int margin = window.width() < HomeScreen::kCompactBelow ? 8 : 16;
    const int padding = ResponsiveUtils::getResponsivePadding(window.width());
    const int left = m_shell->home().sidebar()->width() + margin + padding;
    const int top = 32 + margin + padding;
    // Above the band the message bar comes into at the window's foot.
    const int band = m_shell->messenger->footBand();
    QVERIFY(band >= 48);
    // The bottom reserves whichever is larger, margin plus padding or the message bar's band: with
    // margin 8 and padding 16 the band of 48 wins, so at 600 high and top 56 the page gets 496.
    const QRect inside(left, top, window.width() - left - margin - padding,
                       window.height() - top - qMax(margin + padding, band));
    QTRY_COMPARE(QRect(page->mapTo(&m_shell->window, QPoint()), page->size()), inside);
}

void TestMainWindow::themeNamesTheColours()
{
    const QString sheet = MyApp::themeStyleSheet();
    QVERIFY(sheet.contains(QStringLiteral("#2196f3")));
    QVERIFY(sheet.contains(QStringLiteral("#263238")));
    QVERIFY2(!sheet.contains(QLatin1Char('@')), qPrintable(sheet));
    QCOMPARE(QApplication::font().family(), QStringLiteral("Roboto"));
}

void TestMainWindow::dropDownValuesShowWholeWhereTheyFit_data()
{
    // Values of 100 and up select the reports page (home index 6) and then tab page - 100.
    QTest::addColumn<int>("page");  // a home page, or 100 + a tab of the reports page
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QSize>("window");
    for (const QSize window : {QSize(1200, 800), QSize(800, 600)}) {
        const QByteArray size = QByteArray::number(window.width()) + 'x' + QByteArray::number(window.height());
        QTest::newRow("expenses, all categories, " + size) << 5 << "categoryFilter" << "All Categories" << window;
        QTest::newRow("daily tab, a fee type, " + size) << 101 << "feeTypeFilter" << "Transport Fee" << window;
        QTest::newRow("due tab, a fee type, " + size) << 100 << "feeTypeFilter" << "Transport Fee" << window;
        QTest::newRow("daily tab, a long fee type, " + size)
            << 101 << "feeTypeFilter" << "Transport Fee for the Far Villages and Hostel" << window;
    }
}

// A drop-down's value is cut only where it does not fit: wherever the field has room for the
// text beside its outline's padding and the arrow, it shows whole; else it ends in "...".
void TestMainWindow::dropDownValuesShowWholeWhereTheyFit()
{
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QSize, window);
    // The fixture from init is destroyed before the seeded one is built.
    m_shell.reset();
    m_shell = std::make_unique<ShellFixture>([&](DatabaseHelper& db) {
        // Only report tabs need the fee type in the database so their filter lists it.
        if (page >= 100)
            db.execute(QStringLiteral("INSERT INTO fees_types (name, created_at, updated_at) VALUES (?, ?, ?)"),
                       {value, QStringLiteral("2024-06-01T00:00:00.000"), QStringLiteral("2024-06-01T00:00:00.000")});
    });
    m_shell->resizeWindow(window.width(), window.height());
    m_shell->home().selectPage(page < 100 ? page : 6);
    QWidget* onScreen = m_shell->home().currentPage();
    if (page >= 100) {
        // 100 selects the first tab (due), 101 the second (daily).
        tabs::reportsPage(*m_shell)->tabBar()->setCurrentIndex(page - 100);
        onScreen = tabs::reportsPage(*m_shell)->currentTabPage();
    }
    auto* dropdown = onScreen->findChild<CustomDropdown*>(field);
    QVERIFY(dropdown);
    // QTRY waits for the entries to load before looking the value up.
    QTRY_VERIFY(entryTexts(dropdown).contains(value));
    // Selects by the stored value of the entry whose text matches.
    dropdown->setValue(dropdown->items().at(entryTexts(dropdown).indexOf(value)).value);
    // Flushes pending layout requests so the combo has its final width before it is measured.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();

    QComboBox* combo = dropdown->comboBox();
    const int index = combo->currentIndex();
    QCOMPARE(combo->itemText(index), value);
    // The outline's padding at the left; at the right the arrow, its inset and a gap.
    const int room = combo->width() - 16 - 42;
    const int needed = combo->fontMetrics().horizontalAdvance(value);
    const QString shown =
        shownCutText(combo, value, [combo, index](const QString& text) { combo->setItemText(index, text); });
    const QString sizes = QStringLiteral("%1 px wide in %2 px of room").arg(needed).arg(room);
    if (needed <= room) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown + QStringLiteral(": ") + sizes));
    } else {
        QVERIFY2(!shown.isEmpty(), qPrintable(QStringLiteral("cut without an ellipsis: ") + sizes));
        // Cut as late as the room allows, not well before the arrow.
        QVERIFY2(combo->fontMetrics().horizontalAdvance(shown) > room - 24, qPrintable(shown + QStringLiteral(": ") + sizes));
    }
    // The short names of a school fit at both sizes.
    if (value.size() < 20)
        QVERIFY2(needed <= room, qPrintable(sizes));
}

// Generates main, which creates the application object and runs every private slot above with its
// data rows.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
