/*
 * Reads a dialog's lists through one callback, records the outcome in a LoadFailure, and keeps the
 * dialog in step with it: the line shows the failure text, the save button's action is withheld,
 * and drop-downs left with no valued entry are greyed until a read succeeds. The constructor wires
 * "Try again" to read() through loadsAgain, so a retry runs from the event loop under the busy
 * cursor, and not at all once the dialog is gone.
 */
#include "shared/widgets/dialog_lists.h"

#include "app/app_context.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/first_loads.h"

#include <QApplication>

#include <algorithm>

namespace tessivo {

DialogLists::DialogLists(QWidget* dialog, AppContext& context, Reads reads, std::function<void()> shown)
    : m_dialog(dialog), m_context(context), m_reads(std::move(reads)), m_shown(std::move(shown))
{
    m_failure.setRetry(loadsAgain(dialog, context, [this] { read(); }));
}

StandingFailure* DialogLists::makeLine()
{
    // Made once; read() calls it too, so the line exists even when the owner never asked for it.
    if (!m_line) {
        m_line = new StandingFailure(m_dialog);
        m_failure.setStandingLine(m_line);
    }
    return m_line;
}

void DialogLists::offerSave(CustomButton* button, std::function<void()> save)
{
    m_save = button;
    m_saveAction = std::move(save);
    refreshSave();
}

void DialogLists::read()
{
    LoadOutcome load;
    m_reads(load);
    m_failure.finish(load, m_context.messenger);
    makeLine();
    // Taken before setText, which may hide the line and move the focus off its "Try again"; only a
    // focus that was inside the line is sent on to m_focusAfter.
    const bool hadFocus = m_line->isAncestorOf(QApplication::focusWidget());
    m_line->setText(m_failure.shownText());
    refreshSave();
    if (m_shown)
        m_shown();
    greyUnreadLists();
    if (hadFocus && !m_failure && m_focusAfter)
        m_focusAfter->setFocus(Qt::OtherFocusReason);
}

void DialogLists::greyUnreadLists()
{
    for (const QPointer<CustomDropdown>& greyed : std::as_const(m_greyed)) {
        if (greyed)
            greyed->setEnabled(true);
    }
    m_greyed.clear();
    if (!m_failure)
        return;
    // A list that could not be read, with nothing held from before, offers nothing: an empty list
    // or "All ..." alone would read as a school without any.
    for (CustomDropdown* dropdown : m_dialog->findChildren<CustomDropdown*>()) {
        const QList<DropdownEntry>& entries = dropdown->items();
        const bool none = std::all_of(entries.cbegin(), entries.cend(),
                                      [](const DropdownEntry& entry) { return !entry.value.isValid(); });
        if (!none || !dropdown->isEnabled())
            continue;
        if (!entries.isEmpty())
            dropdown->setItems({});
        dropdown->setEnabled(false);
        m_greyed.append(dropdown);
    }
}

void DialogLists::refreshSave()
{
    if (m_save)
        m_save->setOnPressed(m_failure ? std::function<void()>() : m_saveAction);
}

}  // namespace tessivo
