#pragma once

#include <QImage>
#include <QMap>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QImage;

namespace tessivo {
class CustomDropdown;
class CustomTextField;
class DialogHost;
}  // namespace tessivo

namespace tessivo::test {

// Opens the drop-down's menu and chooses the entry at `index` as a user would (the
// keyboard in the open menu), so the field's user-choice path runs.
void chooseEntry(CustomDropdown* dropdown, int index);

// The texts of the drop-down's entries, in order.
QStringList entryTexts(const CustomDropdown* dropdown);

// What a text field's editor (one line or several) holds: its text, the cursor's position and
// the selected text.
struct EditorState {
    QString text;
    int cursor = 0;
    QString selected;
};
EditorState editorState(const CustomTextField* field);

// Where each control the user points at in a dialog stands: its fields in `form` (its scrolling
// form, so that a scroll does not count), the dialog and its captioned buttons in the window (so
// that a dialog that grows or moves does). A failure's "Try again" is left out: it comes and goes
// with its line.
using Places = QMap<QString, QRect>;
Places controlPlaces(QWidget* dialog, QWidget* form, bool inWindow = false);
// Adds one more control under `name`, placed as controlPlaces places them.
void notePlace(Places& places, QWidget* form, QWidget* widget, const QString& name, bool inWindow = false);
// Empty when every control of `before` stands in `after` as it did; else which moved, and where.
QString movedControls(const Places& before, const Places& after);

// A click on the top dialog's scrim, away from its panel.
void clickOutsideDialog(DialogHost& host);

// Closes the top dialog without an answer: "cancel" and "cross" click those buttons, "scrim"
// clicks outside it, "escape" presses Esc in `focused`.
void dismissDialog(DialogHost& host, const QString& how, QAbstractButton* cancel, QAbstractButton* cross,
                   QWidget* focused);

// Where the focus ring is painted on `widget` (a list's viewport): the bounds of its ring-coloured
// pixels, or a null rectangle; `whole` tells whether each of its four sides runs along at least
// half the length of that side, so that none is hidden.
QRect paintedFocusRing(QWidget* widget, bool* whole);

// The focus ring laid over `control`, read from two pictures of it, without and with the focus:
// the pixels in the ring's colour that the plain picture does not have there.
struct PaintedRing {
    int pixels = 0;
    // The weakest contrast of those pixels against the plain picture beneath them.
    double weakestContrast = 21.0;
    // The labels inside `control` (by their text) whose texts the ring runs through.
    QStringList labelsCrossed;
};
PaintedRing paintedRingOver(QWidget* control, const QImage& plain, const QImage& focused);

// The strongest contrast between two pictures of one control at one pixel: its focus mark must
// stand out by 3:1 somewhere, not merely differ. 21 for pictures of different sizes.
double strongestContrast(const QImage& a, const QImage& b);

// The text `widget` shows in place of `full` when it cuts it: the shortest start of `full` with
// an ellipsis that, given to the widget through `show`, paints the same picture as `full` does;
// an empty text when no such start does (the text shows whole, or is cut some other way).
// `full` is given back to the widget at the end.
QString shownCutText(QWidget* widget, const QString& full, const std::function<void(const QString&)>& show);

// The top dialog as the given class, or null.
template <class T>
T* openDialog(const DialogHost& host);

}  // namespace tessivo::test

#include "shared/widgets/dialog_host.h"

template <class T>
T* tessivo::test::openDialog(const DialogHost& host)
{
    return qobject_cast<T*>(host.currentDialog());
}
