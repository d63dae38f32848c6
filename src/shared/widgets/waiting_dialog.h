#pragma once

#include <QPointer>
#include <QString>

namespace tessivo {

class DialogHost;
class DialogPanel;

// The dialog that stands while slow work runs: a spinner and a line of text on a panel that
// no click outside or Esc closes. It opens when the guard is made and closes when the guard
// goes (or on close()), so every way out of the work closes it.
class WaitingDialog {
public:
    WaitingDialog(DialogHost& host, const QString& text, const QString& panelName, const QString& textName);
    ~WaitingDialog();
    WaitingDialog(const WaitingDialog&) = delete;
    WaitingDialog& operator=(const WaitingDialog&) = delete;

    // Closes it now; nothing happens when it is closed already.
    void close();
    bool isOpen() const;
    DialogPanel* panel() const { return m_panel; }

private:
    QPointer<DialogHost> m_host;
    QPointer<DialogPanel> m_panel;
};

}  // namespace tessivo
