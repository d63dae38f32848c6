#pragma once

#include <QWidget>

namespace tessivo {
class CustomDropdown;
class DialogHost;
}  // namespace tessivo

namespace tessivo::test {

// Opens the drop-down's menu and chooses the entry at `index` as a user would (the
// keyboard in the open menu), so the field's user-choice path runs.
void chooseEntry(CustomDropdown* dropdown, int index);

// A click on the top dialog's scrim, away from its panel.
void clickOutsideDialog(DialogHost& host);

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
