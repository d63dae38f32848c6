#pragma once

#include "core/database/action_hold.h"
#include "shared/widgets/focus_conventions.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tessivo {

// Modal dialogs inside the window: each open dialog is a panel centred on a dim scrim
// (objectName "dialogScrim", the panel's parent) that covers the host widget. Dialogs
// answer through callbacks of their own; nothing here runs a nested event loop.
// A click on the scrim or Esc closes a dismissible dialog without an answer. Dialogs
// stack: the newest is on top and takes the keyboard until it closes. Panels keep clear of
// the band a bar at the host's foot takes (the message bar), so it never covers their buttons.
class DialogHost : public QObject {
    Q_OBJECT
public:
    explicit DialogHost(QWidget* host, QObject* parent = nullptr);
    ~DialogHost() override;

    // Shows the panel over the host; the panel belongs to the host from now on and is
    // deleted (later) when it closes.
    void open(QWidget* panel, bool dismissible = true);
    // Closes an open dialog; nothing happens for a panel that is not open.
    void close(QWidget* panel);

    // The bar that lies over the host's foot, above every dialog: each panel keeps clear of
    // the band it takes when shown at its least height, whether it shows now or not, and
    // moves up only when a message wraps to more lines than that band holds.
    void keepClearOf(QWidget* footBar);
    // Keeps an open panel clear of the foot bar `height` high from now on, shown or not: a panel
    // whose own failures come on the bar in more lines than one keeps still while they show.
    void keepClearOfBar(QWidget* panel, int height);
    // What an opening holds: what the dialog read as it was made and what it reads in the turn
    // of the event loop after wait for another program's lock once (see ActionHold).
    void holdOpeningsWith(std::function<ActionHold()> hold) { m_hold = std::move(hold); }

    QWidget* host() const { return m_host; }
    // The top dialog, or null when none is open.
    QWidget* currentDialog() const;
    QList<QWidget*> dialogs() const;
    bool isDismissible(QWidget* panel) const;

Q_SIGNALS:
    void dialogOpened(QWidget* panel);
    // After an answer or a dismissal alike.
    void dialogClosed(QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> scrim;
        QPointer<QWidget> panel;
        FocusReturn focusBefore;
        bool dismissible = true;
    };

    void dismissTop();
    void keepFocusInside(QWidget* now);
    int indexOf(const QWidget* panel) const;
    void removeAt(int index);

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_footBar;
    QList<Entry> m_stack;
    std::function<ActionHold()> m_hold;
};

}  // namespace tessivo
