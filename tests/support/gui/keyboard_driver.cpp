/*
 * Drives focus and keys the way a keyboard user would, sending QTest key clicks to whatever
 * keyTarget() picks. tabTo and arrowTo repeat Tab or arrow presses until holdsFocus sees the
 * control reached. chooseByKeys opens a combo's list with F4 and walks it, and takeMenuEntry walks
 * the open menu with Down. Because every key goes through keyTarget, a test can press keys without
 * naming a widget.
 */
#include "support/gui/keyboard_driver.h"

#include "shared/widgets/custom_dropdown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>

namespace tessivo::test {

QWidget* keyTarget()
{
    // The offscreen platform may hand a menu's window the activation after the menu has
    // closed; a user's window manager gives it back to the main window.
    QWidget* active = QApplication::activeWindow();
    // When no visible window is active, the first visible top-level widget that is neither a popup
    // nor a tooltip is made active, so the keys have somewhere to go.
    if (!active || !active->isVisible()) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && !(top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)) {
                QApplication::setActiveWindow(top);
                break;
            }
        }
    }
    // An open menu has the keys.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* focused = QApplication::focusWidget())
        return focused;
    return QApplication::activeWindow();
}

namespace {

bool holdsFocus(QWidget* control)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !control)
        return false;
    if (focused == control)
        return true;
    // A control made of parts: its focus proxy, or a part inside it.
    for (QWidget* proxy = control->focusProxy(); proxy; proxy = proxy->focusProxy()) {
        if (proxy == focused)
            return true;
        // A widget that is its own focus proxy would loop forever, so the walk stops there.
        if (proxy->focusProxy() == proxy)
            break;
    }
    // Focus on a part inside the control counts only when the control itself takes no focus.
    return control->isAncestorOf(focused) && control->focusPolicy() == Qt::NoFocus;
}

}  // namespace

bool tabTo(QWidget* control, int limit, bool backwards)
{
    // Each of the limit + 1 passes checks before it presses, and one last check follows, so a
    // control that already has the focus gets no key.
    for (int i = 0; i <= limit; ++i) {
        if (holdsFocus(control))
            return true;
        QTest::keyClick(keyTarget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return holdsFocus(control);
}

bool arrowTo(QWidget* control, int limit)
{
    // Down is tried first. If Down stops without reaching the control, Up walks back from wherever
    // Down stopped.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        for (int i = 0; i < limit && !holdsFocus(control); ++i) {
            QWidget* before = QApplication::focusWidget();
            QTest::keyClick(keyTarget(), key);
            // The end of the group: the keys stay on its last entry.
            if (QApplication::focusWidget() == before)
                break;
        }
    }
    return holdsFocus(control);
}

void press(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyTarget(), Qt::Key(key), modifiers);
}

void typeOver(const QString& text)
{
    QTest::keySequence(keyTarget(), QKeySequence::SelectAll);
    QTest::keyClick(keyTarget(), Qt::Key_Delete);
    QTest::keyClicks(keyTarget(), text);
}

bool chooseByKeys(CustomDropdown* dropdown, const QString& text)
{
    QComboBox* combo = dropdown->comboBox();
    int target = -1;
    // When several entries share the text, the last one wins.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text)
            target = i;
    }
    if (target < 0)
        return false;
    QTest::keyClick(keyTarget(), Qt::Key_F4);
    if (!combo->view()->isVisible())
        return false;
    QAbstractItemView* list = combo->view();
    // Home puts the list on row 0, so target Down presses land on index target; for example,
    // target 2 takes two Downs.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return combo->currentIndex() == target;
}

bool takeMenuEntry(const QString& text)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    // Down is pressed at most once more than the menu has actions. Each press is checked against
    // the text, and the first match is taken with Return.
    for (int i = 0; i < menu->actions().size() + 1; ++i) {
        QTest::keyClick(menu, Qt::Key_Down);
        if (menu->activeAction() && menu->activeAction()->text() == text) {
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        }
    }
    return false;
}

}  // namespace tessivo::test
