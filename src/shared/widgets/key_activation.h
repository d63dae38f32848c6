#pragma once

class QAbstractButton;
class QApplication;

namespace tessivo {

// Enter (and the keypad's Enter) presses a focused button as Space does: a clerk moving
// through a page with Tab can act without the mouse.
void pressOnEnter(QAbstractButton* button);

// The same for every push and tool button of the application, those made later included
// (icon buttons on rows and cards as much as captioned ones). Tick boxes and radio buttons
// keep Space alone: Enter on them submits their dialog.
void pressButtonsOnEnter(QApplication& application);

}  // namespace tessivo
