#pragma once

#include "shared/widgets/page_states.h"

#include <QList>
#include <QPointer>

#include <functional>

class QWidget;

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomDropdown;

// The stores' lists a dialog shows (its drop-downs' entries, its rows), read through their
// Result forms as the dialog is made, inside the opening's one wait (DialogHost::open holds the
// action until the event loop next runs). While a read failed, its failure stands on the
// dialog's line with "Try again" and the save is off, so nothing is saved from a list that
// could not be read. The owner places the line below its fields, so that none of them moves
// when the line comes or goes.
class DialogLists {
public:
    // Reads every list the dialog shows into `load`.
    using Reads = std::function<void(LoadOutcome& load)>;

    // `shown` fills the dialog from the stores after every read, failed or not.
    DialogLists(QWidget* dialog, AppContext& context, Reads reads, std::function<void()> shown);

    // Makes the line, hidden until a read fails, as a child of the dialog, where the owner places
    // it: made then, it comes in the Tab order where it shows.
    StandingFailure* makeLine();
    StandingFailure* line() const { return m_line; }
    // What `button` runs while every list was read; while a read failed it offers nothing.
    void offerSave(CustomButton* button, std::function<void()> save);
    // Where the keyboard goes when "Try again" has read everything and its line has gone.
    void focusAfterRead(QWidget* widget) { m_focusAfter = widget; }

    // Reads the lists and shows the outcome; a failure goes on the red bar once.
    void read();
    // Whether the last read failed: the dialog saves nothing then.
    explicit operator bool() const { return bool(m_failure); }
    const LoadFailure& failure() const { return m_failure; }

private:
    void refreshSave();
    void greyUnreadLists();

    QWidget* m_dialog = nullptr;
    AppContext& m_context;
    Reads m_reads;
    std::function<void()> m_shown;
    LoadFailure m_failure;
    StandingFailure* m_line = nullptr;
    QPointer<CustomButton> m_save;
    std::function<void()> m_saveAction;
    QPointer<QWidget> m_focusAfter;
    // The drop-downs greyed while their list could not be read, given back after a read.
    QList<QPointer<CustomDropdown>> m_greyed;
};

}  // namespace tessivo
