#pragma once

#include <QString>

class QWidget;

namespace tessivo {
class CustomDropdown;
}

namespace tessivo::test {

// The widget that has the keyboard focus, or the active window when none has.
QWidget* keyTarget();
// Presses Tab (Shift+Tab when `backwards`) until `control` (or the part of it that takes the
// focus) has the focus; false after `limit` presses without reaching it.
bool tabTo(QWidget* control, int limit = 120, bool backwards = false);
// Inside a group that is one Tab stop (the sidebar, a list of rows): presses Down, then Up,
// until `control` has the focus; false when neither way reaches it.
bool arrowTo(QWidget* control, int limit = 40);
// A key on the focused control.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types `text` into the focused control after selecting all it holds.
void typeOver(const QString& text);
// With a drop-down focused: opens its list with the keyboard, moves to the entry `text` and
// takes it with Enter. False when no entry reads so.
bool chooseByKeys(CustomDropdown* dropdown, const QString& text);
// In the open menu, moves down to the entry that reads `text` and takes it with Enter. False
// when no menu is open or none of its entries reads so.
bool takeMenuEntry(const QString& text);

}  // namespace tessivo::test
