#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;

namespace tessivo {
class CustomDropdown;
class DialogHost;
}  // namespace tessivo

namespace tessivo::test {

// Opens the drop-down's menu and chooses the entry at `index` as a user would (the
// keyboard in the open menu), so the field's user-choice path runs.
void chooseEntry(CustomDropdown* dropdown, int index);

// The texts of the drop-down's entries, in order.
QStringList entryTexts(const CustomDropdown* dropdown);

// A click on the top dialog's scrim, away from its panel.
void clickOutsideDialog(DialogHost& host);

// Closes the top dialog without an answer: "cancel" and "cross" click those buttons, "scrim"
// clicks outside it, "escape" presses Esc in `focused`.
void dismissDialog(DialogHost& host, const QString& how, QAbstractButton* cancel, QAbstractButton* cross,
                   QWidget* focused);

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
