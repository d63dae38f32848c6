/*
 * Qt Test suite that drives the card grid and the card column by key clicks in a shown, active
 * window and checks where the focus lands. Each test builds its own window: showGrid makes a
 * NamedRecordGrid whose cards log edits and deletes into m_edited and m_deleted, while the column
 * test builds plain frames whose tool buttons log into a local list. init clears both logs before
 * each test and cleanup destroys the window after it, so no widget or log carries into the next
 * test. Open menus are found through the application's active popup, so each check reads whatever
 * menu is open at that moment.
 */
#include "shared/widgets/card_column.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/named_record_card.h"
#include "shared/widgets/named_record_grid.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace tessivo;

namespace {

// The smallest record setRecords is given here; only its name is read, to title and name each
// card.
struct Named {
    QString name;
};

QList<Named> records(int count)
{
    // Builds count records named "Record 0" upward; for count 3 they are Record 0, Record 1 and
    // Record 2, and zero gives an empty list.
    QList<Named> list;
    for (int i = 0; i < count; ++i)
        list.append({QStringLiteral("Record %1").arg(i)});
    return list;
}

QMenu* openMenu()
{
    // Null when no popup is open or the popup is not a QMenu; the tests use null to tell that the
    // menu has closed.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// A card with two buttons of its own and nothing on a click, as a year's card is.
QWidget* buttonsCard(int index, QStringList& pressed)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card_%1").arg(index));
    card->setFixedHeight(80);
    auto* row = new QHBoxLayout(card);
    for (const QString& name : {QStringLiteral("Edit"), QStringLiteral("Delete")}) {
        auto* button = new QToolButton(card);
        // The buttons get no text, only a tooltip; the menu entries checked later read "Edit" and
        // "Delete", the same strings.
        button->setObjectName(name.toLower() + QStringLiteral("Button"));
        button->setToolTip(name);
        QObject::connect(button, &QToolButton::clicked, card,
                         [&pressed, name, index] { pressed << QStringLiteral("%1 %2").arg(name).arg(index); });
        row->addWidget(button);
    }
    return card;
}

}  // namespace

// The keyboard of the grids and columns of card widgets: one Tab stop, the arrows across and
// down, Enter as a click, the Menu key for the card's menu, and the focus kept over a rebuild.
class TestCardGroupKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void gridIsOneTabStop();
    void arrowsMoveThroughTheGrid_data();
    void arrowsMoveThroughTheGrid();
    void enterClicksAndMenuKeyOpensTheMenu();
    void menuFirstBuiltByTheMenuKeyKeepsTheLock();
    void aRebuildKeepsTheFocusOnItsPosition();
    void cardButtonsAreReachedThroughTheMenu();

private:
    void showGrid(int count);
    // QList::value gives null for an index past the last card.
    QWidget* card(int index) const { return m_grid->cards().value(index); }

    // Owns the grid and every card through Qt parenting; replacing it in showGrid or resetting it
    // in cleanup deletes them all.
    std::unique_ptr<QWidget> m_window;
    // Not owning; it points into m_window and is set anew by each showGrid.
    NamedRecordGrid* m_grid = nullptr;
    // Names of the cards whose edit callback ran, in order; m_deleted does the same for delete.
    QStringList m_edited;
    QStringList m_deleted;
};

void TestCardGroupKeys::init()
{
    m_edited.clear();
    m_deleted.clear();
}

void TestCardGroupKeys::cleanup()
{
    m_window.reset();
}

void TestCardGroupKeys::showGrid(int count)
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_grid = new NamedRecordGrid({QStringLiteral("Search..."), QStringLiteral("Add"), QStringLiteral("class"),
                                  QStringLiteral("None"), QStringLiteral("Add First")},
                                 {3, 1.5, 16}, m_window.get());
    layout->addWidget(m_grid);
    // Each card takes the record's name as its object name, and its callbacks capture that name by
    // value, so they stay valid after the record list is gone.
    m_grid->setRecords<Named>(records(count), [this](const Named& record) {
        auto* recordCard = new NamedRecordCard(record.name);
        recordCard->setObjectName(record.name);
        recordCard->setOnEdit([this, name = record.name] { m_edited << name; });
        recordCard->setOnDelete([this, name = record.name] { m_deleted << name; });
        return static_cast<QWidget*>(recordCard);
    });
    m_window->resize(700, 400);
    m_window->show();
    // The window must be active before any key click, or the focus would not follow the keys.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestCardGroupKeys::gridIsOneTabStop()
{
    showGrid(10);
    QWidget* add = m_grid->addButton();
    // Tab from the add button enters the grid at card 0.
    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), card(0));
    QTest::keyClick(card(0), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), card(1));
    // Tab leaves the grid (round to the search field), Shift+Tab comes back to the card it left.
    QTest::keyClick(card(1), Qt::Key_Tab);
    // After Tab from card 1 the focus is neither a card nor a tool button, so Tab does not walk
    // through the other cards or their buttons.
    QVERIFY(!m_grid->cards().contains(QApplication::focusWidget()));
    QVERIFY(!qobject_cast<QToolButton*>(QApplication::focusWidget()));
    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Tab);
    // Coming back by Tab lands on card 1, the card last current, not on card 0.
    QCOMPARE(QApplication::focusWidget(), card(1));
    QTest::keyClick(card(1), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget());
    // Shift+Tab leaves the grid backward instead of stepping to card 0.
    QVERIFY(!m_grid->cards().contains(QApplication::focusWidget()));
}

void TestCardGroupKeys::arrowsMoveThroughTheGrid_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("card");
    // Ten cards, three to a row.
    QTest::newRow("right") << QList<int>{Qt::Key_Right} << 1;
    QTest::newRow("down one row") << QList<int>{Qt::Key_Down} << 3;
    // Traced: Down takes 0 to 3, Down takes 3 to 6, Left takes 6 to 5.
    QTest::newRow("down, down, left") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Left} << 5;
    QTest::newRow("left at the start stays") << QList<int>{Qt::Key_Left} << 0;
    QTest::newRow("up at the top stays") << QList<int>{Qt::Key_Right, Qt::Key_Up} << 1;
    // End lands on 9, alone on the fourth row, and Down from there finds no row below.
    QTest::newRow("down below the last row stays") << QList<int>{Qt::Key_End, Qt::Key_Down} << 9;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << 9;
    QTest::newRow("end then home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    // -1 leaves the exact card open: Right lands on 1, and Page Down must reach a card in that
    // same column further down, 4 or 7 with ten cards.
    QTest::newRow("page down keeps the column") << QList<int>{Qt::Key_Right, Qt::Key_PageDown} << -1;
}

void TestCardGroupKeys::arrowsMoveThroughTheGrid()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, card);
    showGrid(10);
    this->card(0)->setFocus(Qt::TabFocusReason);
    // Each key goes to the widget focused after the previous key, so the chain follows the moving
    // current card.
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QWidget* focused = QApplication::focusWidget();
    // indexOf gives -1 when the focus is not on a card, which fails either check.
    const int at = m_grid->cards().indexOf(focused);
    if (card >= 0) {
        QCOMPARE(at, card);
    } else {
        QVERIFY2(at > 1 && at % 3 == 1, qPrintable(QString::number(at)));
    }
    // Only the current card takes Tab.
    for (QWidget* other : m_grid->cards())
        QCOMPARE(bool(other->focusPolicy() & Qt::TabFocus), other == focused);
    // In view.
    QWidget* viewport = focused->parentWidget()->parentWidget();
    // The card's rectangle, mapped into its grandparent, must overlap that widget's rectangle, so
    // the current card is at least partly visible.
    QVERIFY(viewport->rect().intersects(QRect(focused->mapTo(viewport, QPoint(0, 0)), focused->size())));
}

void TestCardGroupKeys::enterClicksAndMenuKeyOpensTheMenu()
{
    showGrid(4);
    card(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card(0), Qt::Key_Right);
    QTest::keyClick(card(1), Qt::Key_Return);
    // Return on the current card runs its edit callback once.
    QCOMPARE(m_edited, QStringList{"Record 1"});

    // The Menu key and Shift+F10 are each checked in turn on the same card.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        QTest::keyClick(card(1), key, modifiers);
        QMenu* menu = openMenu();
        QVERIFY(menu);
        QCOMPARE(menu, static_cast<NamedRecordCard*>(card(1))->menu());
        // At the card.
        const QRect shown(card(1)->mapToGlobal(QPoint(0, 0)), card(1)->size());
        // The menu's top-left corner must fall within 8 pixels of the card's rectangle on screen.
        QVERIFY(shown.adjusted(-8, -8, 8, 8).contains(menu->geometry().topLeft()));
        // Esc closes it; the card has the focus again.
        QTest::keyClick(menu, Qt::Key_Escape);
        // QTRY_VERIFY retries until the menu has gone, as closing runs through the event loop.
        QTRY_VERIFY(!openMenu());
        QCOMPARE(QApplication::focusWidget(), card(1));
    }
    // The menu's entries from the keyboard: it opens on its first, one step down is the second.
    QTest::keyClick(card(1), Qt::Key_Menu);
    // The menu opens with the edit entry active; Down then Return picks delete, logged as "Record
    // 1".
    QCOMPARE(openMenu()->activeAction(), static_cast<NamedRecordCard*>(card(1))->editAction());
    QTest::keyClick(openMenu(), Qt::Key_Down);
    QTest::keyClick(openMenu(), Qt::Key_Return);
    QCOMPARE(m_deleted, QStringList{"Record 1"});
}

void TestCardGroupKeys::menuFirstBuiltByTheMenuKeyKeepsTheLock()
{
    // The card's menu is made when first opened: a card locked before then opens it with
    // both entries greyed, and choosing them does nothing.
    showGrid(2);
    auto* locked = static_cast<NamedRecordCard*>(card(1));
    // Locked before any key has opened the menu.
    locked->setInUse(true);
    card(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card(0), Qt::Key_Right);
    QTest::keyClick(card(1), Qt::Key_Menu);
    QMenu* menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu, locked->menu());
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        entries << action->text();
        // Every entry is present but disabled.
        QVERIFY(!action->isEnabled());
    }
    QCOMPARE(entries, (QStringList{"Edit", "Delete"}));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!openMenu());
    // Down and Return on the disabled entries ran neither callback.
    QVERIFY(m_edited.isEmpty());
    QVERIFY(m_deleted.isEmpty());

    // Unlocked, the same menu offers both again.
    locked->setInUse(false);
    QTest::keyClick(card(1), Qt::Key_Menu);
    QVERIFY(openMenu());
    // Unlocking enables the actions of the menu already built.
    QVERIFY(locked->editAction()->isEnabled());
    QVERIFY(locked->deleteAction()->isEnabled());
    QTest::keyClick(openMenu(), Qt::Key_Down);
    QTest::keyClick(openMenu(), Qt::Key_Return);
    QCOMPARE(m_deleted, QStringList{"Record 1"});
}

void TestCardGroupKeys::aRebuildKeepsTheFocusOnItsPosition()
{
    showGrid(6);
    card(0)->setFocus(Qt::TabFocusReason);
    // End moves the focus from card 0 to card 5, the last of six.
    QTest::keyClick(card(0), Qt::Key_End);
    QCOMPARE(QApplication::focusWidget(), card(5));
    QWidget* old = card(5);
    m_grid->setRecords<Named>(records(6), [](const Named& record) {
        return static_cast<QWidget*>(new NamedRecordCard(record.name));
    });
    // The rebuild made new widgets, yet the focus moved to the new card at the same index.
    QVERIFY(card(5) != old);
    QCOMPARE(QApplication::focusWidget(), card(5));
    // Fewer cards: the last one.
    m_grid->setRecords<Named>(records(2), [](const Named& record) {
        return static_cast<QWidget*>(new NamedRecordCard(record.name));
    });
    // With two cards index 5 no longer exists, so the focus goes to the last card, index 1.
    QCOMPARE(QApplication::focusWidget(), card(1));
    // A rebuild while the focus is elsewhere takes nothing.
    m_grid->searchField()->setFocus(Qt::TabFocusReason);
    QWidget* search = QApplication::focusWidget();
    m_grid->setRecords<Named>(records(3), [](const Named& record) {
        return static_cast<QWidget*>(new NamedRecordCard(record.name));
    });
    // The search field keeps the focus; the rebuild does not pull it into the grid.
    QCOMPARE(QApplication::focusWidget(), search);
}

void TestCardGroupKeys::cardButtonsAreReachedThroughTheMenu()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* column = new CardColumn(8, &window);
    layout->addWidget(column);
    QStringList pressed;
    // Three cards, each logging into pressed, which must outlive any click.
    column->setCards({buttonsCard(0, pressed), buttonsCard(1, pressed), buttonsCard(2, pressed)});
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Cards are found by object name among the canvas's children.
    QWidget* first = column->canvas()->findChild<QWidget*>(QStringLiteral("card_0"));
    first->setFocus(Qt::TabFocusReason);
    // Down moves the focus from card 0 to card 1.
    QTest::keyClick(first, Qt::Key_Down);
    QWidget* second = column->canvas()->findChild<QWidget*>(QStringLiteral("card_1"));
    QCOMPARE(QApplication::focusWidget(), second);
    // The card's buttons are no Tab stops.
    for (QToolButton* button : second->findChildren<QToolButton*>())
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    // Enter on a card whose click does nothing: the menu of its buttons.
    QTest::keyClick(second, Qt::Key_Return);
    QMenu* menu = openMenu();
    QVERIFY(menu);
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << action->text();
    QCOMPARE(entries, (QStringList{"Edit", "Delete"}));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    // Down then Return picks Delete, which clicks card 1's Delete button; QTRY_COMPARE waits, as
    // the press may come later through the event loop.
    QTRY_COMPARE(pressed, QStringList{"Delete 1"});
    // The window's own focus: the offscreen platform may still hand the closed menu's window
    // the activation for a moment.
    QCOMPARE(second->window()->focusWidget(), second);
}

// Creates the application and runs each private slot in turn, with init before and cleanup after
// each one.
QTEST_MAIN(TestCardGroupKeys)
#include "tst_card_group_keys.moc"
