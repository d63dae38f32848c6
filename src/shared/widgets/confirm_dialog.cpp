#include "shared/widgets/confirm_dialog.h"

#include "core/widgets/colors.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/elided_label.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>
#include <memory>

namespace tessivo {

namespace {
constexpr int kWidth = 400;
const QColor kMessageColor{0xFF616161u};
}  // namespace

ConfirmDialog::ConfirmDialog(const QString& title, const QString& message, const QString& confirmText,
                             QWidget* parent, const QColor& confirmColor)
    : DialogPanel(title, parent)
{
    setObjectName(QStringLiteral("confirmDialog"));
    setFixedWidth(kWidth);

    // Wrapped over as many lines as it takes, a word longer than a line (a long name) broken
    // where the line ends: the whole question shows, never cut at the panel's edge.
    m_message = new ElidedLabel(message, this, std::numeric_limits<int>::max());
    m_message->setObjectName(QStringLiteral("dialogMessage"));
    m_message->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-size: 14px;").arg(kMessageColor.name()));
    bodyLayout()->addWidget(m_message);

    m_cancel = textButton(QStringLiteral("Cancel"), colors::kPrimary, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_confirm = textButton(confirmText, confirmColor.isValid() ? confirmColor : colors::kFailure, this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    addAction(m_cancel);
    addAction(m_confirm);
}

ConfirmDialog* ConfirmDialog::ask(DialogHost& host, const QString& title, const QString& message,
                                  const QString& confirmText, std::function<void(bool)> onAnswer,
                                  const QColor& confirmColor)
{
    auto* dialog = new ConfirmDialog(title, message, confirmText, nullptr, confirmColor);
    QPointer<DialogHost> owner(&host);
    // One answer at most, even if a second click slips in before the dialog is gone.
    auto answered = std::make_shared<bool>(false);
    const auto finish = [dialog, owner, answered, onAnswer](bool answer) {
        if (*answered)
            return;
        *answered = true;
        if (owner)
            owner->close(dialog);
        if (onAnswer)
            onAnswer(answer);
    };
    connect(dialog->m_cancel, &QPushButton::clicked, dialog, [finish] { finish(false); });
    connect(dialog->m_confirm, &QPushButton::clicked, dialog, [finish] { finish(true); });
    host.open(dialog, true);
    return dialog;
}

ConfirmDialog* ConfirmDialog::askDelete(DialogHost& host, const QString& kind, const QString& message,
                                        std::function<void(bool)> onAnswer)
{
    return ask(host, QStringLiteral("Delete ") + kind, message, QStringLiteral("Delete"), std::move(onAnswer));
}

}  // namespace tessivo
