#pragma once

class QAbstractButton;

namespace tessivo {

// Enter (and the keypad's Enter) presses a focused button as Space does: a clerk moving
// through a page with Tab can act without the mouse.
void pressOnEnter(QAbstractButton* button);

}  // namespace tessivo
