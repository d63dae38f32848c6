/*
 * Reports an export through a BusyCursor held while busy, a success message shown for 3000 ms, and
 * a FailureAlt message passed no duration.
 */
#include "shared/widgets/export_feedback.h"

#include "shared/widgets/message_bar.h"

#include <QWidget>

namespace tessivo {

namespace {
constexpr int kSuccessMs = 3000;
}

void MessageBarExportFeedback::setBusy(bool busy)
{
    if (busy)
        m_busy.emplace();
    else
        m_busy.reset();
}

void MessageBarExportFeedback::succeeded(const QString& text)
{
    m_messenger.show(text, MessageKind::Success, kSuccessMs);
}

void MessageBarExportFeedback::failed(const QString& text)
{
    m_messenger.show(text, MessageKind::FailureAlt);
}

}  // namespace tessivo
