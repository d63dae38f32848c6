/*
 * Opens a spinner-and-text panel on the host in the constructor and closes it in the destructor or
 * in close(). Host and panel are both QPointers, so closing after either was destroyed does
 * nothing. m_panel is cleared after the first close, so a second close is a no-op.
 */
#include "shared/widgets/waiting_dialog.h"

#include "core/widgets/colors.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dialog_panel.h"
#include "shared/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tessivo {

WaitingDialog::WaitingDialog(DialogHost& host, const QString& text, const QString& panelName, const QString& textName)
    : m_host(&host), m_panel(new DialogPanel)
{
    m_panel->setObjectName(panelName);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 8);
    row->setSpacing(12);
    row->addWidget(new ProgressSpinner(20, 2, colors::kPrimary, m_panel));
    auto* label = new QLabel(text, m_panel);
    label->setObjectName(textName);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(
        QStringLiteral("background: transparent; color: %1; font-size: 14px;").arg(colors::kTextDark.name()));
    row->addWidget(label, 1);
    m_panel->bodyLayout()->addLayout(row);
    host.open(m_panel, false);
}

WaitingDialog::~WaitingDialog()
{
    close();
}

void WaitingDialog::close()
{
    // Closed by name rather than as the top dialog: nothing else may be taken for it.
    if (m_host && m_panel)
        m_host->close(m_panel);
    m_panel = nullptr;
}

bool WaitingDialog::isOpen() const
{
    // The host's dialog list is checked too, since the host may have closed the panel without this
    // guard.
    return m_host && m_panel && m_host->dialogs().contains(m_panel.data());
}

}  // namespace tessivo
