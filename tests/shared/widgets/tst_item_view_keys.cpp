/*
 * Tests the keyboard handling of card lists prepared by card_face::setUpList and of tables wrapped
 * by ItemViewKeys::forRows. FakeCards gives each row a fixed 70-pixel item with known card and
 * menu-button rects, so the tests can compute positions and pixels. Page places the view between
 * two line edits so that Tab order can be observed. The cases check several things: each view is a
 * single Tab stop that makes an item current on entry, and navigation keys move that item and keep
 * it visible. Enter and the Menu key raise the delegate's or ItemViewKeys' signals, and the ring
 * is painted in focus_mark::kRing only while the view has focus. Keys at either end are consumed,
 * so an enclosing scroll area does not move.
 */
#include "shared/widgets/card_face.h"
#include "shared/widgets/card_list_delegate.h"
#include "shared/widgets/focus_mark.h"
#include "shared/widgets/item_view_keys.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace tessivo;

namespace {

// Cards 60 pixels high with a 10-pixel gap below and a menu button at the right end.
class FakeCards : public CardListDelegate {
public:
    using CardListDelegate::CardListDelegate;
    // The 70 is the 60-pixel card plus the 10-pixel gap that cardAt trims from the bottom.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, 70}; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        painter->fillRect(cardAt(option.rect), Qt::white);
    }
    // For an item QRect(0, 0, 400, 70) the card runs from x 2 to 397 and from y 0 to 59, so it is
    // 396 by 60.
    QRect cardAt(const QRect& item) const override { return item.adjusted(2, 0, -2, -10); }
    QRect menuButtonAt(const QRect& item) const override
    {
        // A 32-pixel square 10 pixels below the item's top; with item.right() at 399 it spans x
        // 359 to 390.
        return QRect(item.right() - 40, item.top() + 10, 32, 32);
    }
};

// A line edit, the view and another line edit, one under the other.
struct Page {
    QWidget window;
    QLineEdit* before = nullptr;
    QAbstractItemView* view = nullptr;
    QLineEdit* after = nullptr;

    // The view is parented after `before` is created and before `after` is created, which places
    // it between them in the default Tab chain; the window then owns all three.
    void build(QAbstractItemView* itemView)
    {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        view = itemView;
        view->setParent(&window);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(view);
        layout->addWidget(after);
        window.resize(400, 400);
        window.show();
        // Key clicks and focus changes in the cases need an active window; each case still waits
        // for activation before typing.
        QApplication::setActiveWindow(&window);
    }
};

// Rows read "card 0" up to "card rows-1", and the model is deleted with `parent`.
QStringListModel* numberedModel(int rows, QObject* parent)
{
    QStringList texts;
    for (int i = 0; i < rows; ++i)
        texts << QStringLiteral("card %1").arg(i);
    return new QStringListModel(texts, parent);
}

// Whether the ring's dark colour lies along the top edge of `rect` in the view's picture.
bool markedAt(QAbstractItemView* view, const QRect& rect)
{
    const QImage picture = view->viewport()->grab().toImage();
    // Samples one pixel, on the top edge at its horizontal centre, where a ring drawn around the
    // card would cross.
    const QPoint probe(rect.center().x(), rect.top());
    // Requires an exact colour match, so a blended or different shade at that pixel counts as
    // unmarked.
    return QColor(picture.pixel(probe)) == focus_mark::kRing;
}

}  // namespace

// The keyboard of the card lists and tables: one Tab stop in the page's order, the keys that
// move the current item, its mark, Enter and the Menu key.
class TestItemViewKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardListIsOneTabStop();
    void keysMoveTheCurrentCard_data();
    void keysMoveTheCurrentCard();
    void enterAndMenuKeyOnACard();
    void theCurrentCardIsMarkedWhileTheListHasFocus();
    void aRebuildKeepsThePosition();
    void tableIsOneTabStopMovedByRows();
    void keysAtTheEndsLeaveThePageAlone_data();
    void keysAtTheEndsLeaveThePageAlone();
};

void TestItemViewKeys::cardListIsOneTabStop()
{
    Page page;
    auto* list = new QListView;
    list->setModel(numberedModel(200, list));
    list->setItemDelegate(new FakeCards(list));
    card_face::setUpList(list);
    page.build(list);
    QVERIFY(QTest::qWaitForWindowActive(&page.window));

    page.before->setFocus();
    QTest::keyClick(page.before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), list);
    // Coming in by the keyboard makes the first card current.
    QCOMPARE(list->currentIndex().row(), 0);
    // Down moves to row 1 inside the list, and Tab then leaves the list entirely instead of
    // stepping to another card.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page.after);
    QTest::keyClick(page.after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), list);
    // Back on the card it left.
    QCOMPARE(list->currentIndex().row(), 1);
    // Shift+Tab from inside the list also leaves it in one step, back to the edit before it.
    QTest::keyClick(list, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), page.before);
}

void TestItemViewKeys::keysMoveTheCurrentCard_data()
{
    QTest::addColumn<QList<int>>("keys");
    // A row of -1 only requires the current row to end past 2, because the size of a page step
    // depends on the viewport's height.
    QTest::addColumn<int>("row");
    QTest::newRow("down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2;
    QTest::newRow("up at the top stays") << QList<int>{Qt::Key_Up} << 0;
    // With 200 rows, End lands on 199 and Up from there on 198.
    QTest::newRow("end") << QList<int>{Qt::Key_End} << 199;
    QTest::newRow("end then home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    QTest::newRow("end then up") << QList<int>{Qt::Key_End, Qt::Key_Up} << 198;
    QTest::newRow("page down goes more than one") << QList<int>{Qt::Key_PageDown} << -1;
}

void TestItemViewKeys::keysMoveTheCurrentCard()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, row);
    Page page;
    auto* list = new QListView;
    list->setModel(numberedModel(200, list));
    list->setItemDelegate(new FakeCards(list));
    card_face::setUpList(list);
    page.build(list);
    QVERIFY(QTest::qWaitForWindowActive(&page.window));
    // Focus comes in with TabFocusReason, as on keyboard entry, so row 0 is current before the
    // keys are sent; every expected row counts from there.
    list->setFocus(Qt::TabFocusReason);
    for (const int key : keys)
        QTest::keyClick(list, Qt::Key(key));
    if (row >= 0)
        QCOMPARE(list->currentIndex().row(), row);
    else
        QVERIFY2(list->currentIndex().row() > 2, qPrintable(QString::number(list->currentIndex().row())));
    // The current card is in view.
    QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
}

void TestItemViewKeys::enterAndMenuKeyOnACard()
{
    Page page;
    auto* list = new QListView;
    list->setModel(numberedModel(20, list));
    auto* cards = new FakeCards(list);
    list->setItemDelegate(cards);
    card_face::setUpList(list);
    page.build(list);
    QVERIFY(QTest::qWaitForWindowActive(&page.window));
    list->setFocus(Qt::TabFocusReason);
    // Makes row 1 current, so every signal below should name row 1.
    QTest::keyClick(list, Qt::Key_Down);

    QSignalSpy menus(cards, &CardListDelegate::menuRequested);
    // A card whose click does nothing opens its menu on Enter.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.at(0).at(0).toModelIndex().row(), 1);
    // The menu opens at the card's menu button.
    const QRect button = cards->menuButtonAt(list->visualRect(list->model()->index(1, 0)));
    // The point passed with the signal is the button's bottom-left corner mapped from viewport to
    // global coordinates, so the menu hangs below the button.
    QCOMPARE(menus.at(0).at(1).toPoint(), list->viewport()->mapToGlobal(button.bottomLeft()));
    QTest::keyClick(list, Qt::Key_Menu);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    // The Menu key and Shift+F10 each request the menu too, bringing the count to three.
    QCOMPARE(menus.size(), 3);

    // With a click of its own, Enter does that.
    QSignalSpy activations(cards, &CardListDelegate::cardActivated);
    // The only change since the Return above is the spy connected to cardActivated, and that is
    // what makes Keypad Enter activate row 1 here without another menu request.
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(activations.size(), 1);
    QCOMPARE(activations.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(menus.size(), 3);
}

void TestItemViewKeys::theCurrentCardIsMarkedWhileTheListHasFocus()
{
    Page page;
    auto* list = new QListView;
    list->setModel(numberedModel(20, list));
    auto* cards = new FakeCards(list);
    list->setItemDelegate(cards);
    card_face::setUpList(list);
    page.build(list);
    QVERIFY(QTest::qWaitForWindowActive(&page.window));
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    // Card rects rather than whole item rects are used, so the probe lands on the card's top edge
    // and not in the gap.
    const QRect second = cards->cardAt(list->visualRect(list->model()->index(1, 0)));
    const QRect first = cards->cardAt(list->visualRect(list->model()->index(0, 0)));
    QVERIFY(markedAt(list, second));
    // Only the current card carries the ring; row 0, current on entry, loses it once Down moves
    // on.
    QVERIFY(!markedAt(list, first));
    page.after->setFocus(Qt::TabFocusReason);
    // Row 1 stays current, but the ring disappears as soon as another widget has the focus.
    QVERIFY(!markedAt(list, second));
}

void TestItemViewKeys::aRebuildKeepsThePosition()
{
    Page page;
    auto* list = new QListView;
    auto* model = numberedModel(20, list);
    list->setModel(model);
    list->setItemDelegate(new FakeCards(list));
    card_face::setUpList(list);
    page.build(list);
    QVERIFY(QTest::qWaitForWindowActive(&page.window));
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentIndex().row(), 19);
    // Fewer rows than before: the last one.
    model->setStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Row 19 no longer exists, so the current row becomes 2, the new last row.
    QCOMPARE(list->currentIndex().row(), 2);
    QTest::keyClick(list, Qt::Key_Up);
    // Keys keep working from that row.
    QCOMPARE(list->currentIndex().row(), 1);
}

void TestItemViewKeys::tableIsOneTabStopMovedByRows()
{
    Page page;
    auto* table = new QTableView;
    auto* model = new QStandardItemModel(300, 8, table);
    table->setModel(model);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // No other setup is done on the table; the returned object carries the activation and menu
    // signals and computes the mark rect.
    ItemViewKeys* keys = ItemViewKeys::forRows(table);
    page.build(table);
    QVERIFY(QTest::qWaitForWindowActive(&page.window));

    page.before->setFocus();
    QTest::keyClick(page.before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), table);
    QCOMPARE(table->currentIndex().row(), 0);
    // No cell by cell: the arrows sideways keep the row and the cell.
    QTest::keyClick(table, Qt::Key_Right);
    QCOMPARE(table->currentIndex(), model->index(0, 0));
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentIndex().row(), 2);
    QTest::keyClick(table, Qt::Key_End);
    // With 300 rows, End reaches 299, and the next check confirms that the table scrolled it into
    // view.
    QCOMPARE(table->currentIndex().row(), 299);
    QVERIFY(table->viewport()->rect().intersects(table->visualRect(table->currentIndex())));
    QTest::keyClick(table, Qt::Key_Home);
    QCOMPARE(table->currentIndex().row(), 0);
    QTest::keyClick(table, Qt::Key_Down);

    QSignalSpy activations(keys, &ItemViewKeys::activated);
    QSignalSpy menus(keys, &ItemViewKeys::menuRequested);
    // Return, and then the Menu key, each emit a signal naming row 1, the current row.
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(activations.size(), 1);
    QCOMPARE(activations.at(0).at(0).toModelIndex().row(), 1);
    QTest::keyClick(table, Qt::Key_Menu);
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.at(0).at(0).toModelIndex().row(), 1);

    // The whole row is marked.
    const QRect row = keys->markRect(table->currentIndex());
    // The mark spans the viewport's full width, not just the current cell.
    QCOMPARE(row.width(), table->viewport()->width());
    const QImage picture = table->viewport()->grab().toImage();
    // Probes the top edge near the right end rather than at the current cell, to show the ring
    // runs across the row.
    QCOMPARE(QColor(picture.pixel(row.right() - 40, row.top())), focus_mark::kRing);

    // Tab and Shift+Tab leave, both ways.
    QTest::keyClick(table, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page.after);
    QTest::keyClick(page.after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), page.before);
}

void TestItemViewKeys::keysAtTheEndsLeaveThePageAlone_data()
{
    QTest::addColumn<bool>("cards");
    QTest::addColumn<bool>("atFirst");
    QTest::addColumn<int>("key");
    // Five rows for each kind of view, ten in all; Left and Right add two more rows for cards
    // only.
    for (const bool cards : {false, true}) {
        const char* items = cards ? "cards" : "rows";
        QTest::addRow("%s: page up on the first", items) << cards << true << int(Qt::Key_PageUp);
        QTest::addRow("%s: up on the first", items) << cards << true << int(Qt::Key_Up);
        QTest::addRow("%s: page down on the last", items) << cards << false << int(Qt::Key_PageDown);
        QTest::addRow("%s: down on the last", items) << cards << false << int(Qt::Key_Down);
        QTest::addRow("%s: home on the first", items) << cards << true << int(Qt::Key_Home);
    }
    QTest::newRow("cards: left on the first") << true << true << int(Qt::Key_Left);
    QTest::newRow("cards: right on the last") << true << false << int(Qt::Key_Right);
}

// A list or table inside a scrolling page, its current item at one end: a key that cannot move
// it further is the list's all the same, so the page does not scroll the item out of view.
void TestItemViewKeys::keysAtTheEndsLeaveThePageAlone()
{
    QFETCH(bool, cards);
    QFETCH(bool, atFirst);
    QFETCH(int, key);
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // 500 pixels of space above and below the view make the content taller than the 400-pixel
    // window, so the outer scroll area can scroll.
    column->addSpacing(500);
    QAbstractItemView* view = nullptr;
    if (cards) {
        auto* list = new QListView(content);
        list->setModel(numberedModel(30, list));
        list->setItemDelegate(new FakeCards(list));
        card_face::setUpList(list);
        view = list;
    } else {
        auto* table = new QTableView(content);
        table->setModel(new QStandardItemModel(30, 3, table));
        ItemViewKeys::forRows(table);
        view = table;
    }
    // At 250 pixels the view shows only about three and a half 70-pixel cards out of 30, so it has
    // to scroll its own items as well.
    view->setFixedHeight(250);
    column->addWidget(view);
    column->addSpacing(500);
    scroll->setWidget(content);
    window.resize(400, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    view->setFocus(Qt::TabFocusReason);
    // Home or End first moves the current item to the end under test, which brings both the view
    // and the page to it.
    QTest::keyClick(view, atFirst ? Qt::Key_Home : Qt::Key_End);
    const int row = view->currentIndex().row();
    QCOMPARE(row, atFirst ? 0 : 29);
    // True when the current item lies wholly inside the view's viewport and, once mapped into the
    // scroll area's viewport, wholly inside that as well.
    const auto inPage = [&] {
        const QRect item = view->visualRect(view->currentIndex());
        const QRect shown(view->viewport()->mapTo(scroll->viewport(), item.topLeft()), item.size());
        return view->viewport()->rect().contains(item) && scroll->viewport()->rect().contains(shown);
    };
    QVERIFY(inPage());
    const int scrolled = scroll->verticalScrollBar()->value();
    // The key cannot move the item, and the checks below require that it also leaves the page's
    // scroll position unchanged, as it would not if the key were passed on to the scroll area.
    QTest::keyClick(view, Qt::Key(key));
    QCOMPARE(view->currentIndex().row(), row);
    QCOMPARE(scroll->verticalScrollBar()->value(), scrolled);
    QVERIFY(inPage());

    // Scrolled away by the wheel, the page brings the item back at the next key.
    scroll->verticalScrollBar()->setValue(atFirst ? scroll->verticalScrollBar()->maximum() : 0);
    QVERIFY(!inPage());
    // The key still cannot move the item, but the page scrolls back so the item is shown again.
    QTest::keyClick(view, Qt::Key(key));
    QCOMPARE(view->currentIndex().row(), row);
    QVERIFY(inPage());
}

QTEST_MAIN(TestItemViewKeys)
#include "tst_item_view_keys.moc"
