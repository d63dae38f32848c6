#include "shared/widgets/dialog_save.h"

#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"

#include <QPointer>

#include <exception>

namespace tessivo {

void runDialogSave(DialogHost& host, Messenger& messenger, QWidget* dialog, CustomButton* confirm,
                   const std::function<OperationResult()>& save, const QString& successText,
                   const QString& fallbackText)
{
    QPointer<QWidget> shown(dialog);
    QPointer<CustomButton> button(confirm);
    const auto stillShown = [&] { return shown && host.dialogs().contains(shown.data()); };
    button->setLoading(true);
    try {
        const OperationResult result = save();
        if (stillShown()) {
            if (result.isSuccess) {
                host.close(shown);
                messenger.show(successText, MessageKind::Success);
            } else {
                messenger.show(result.message.value_or(fallbackText), MessageKind::Failure);
            }
        }
    } catch (const std::exception& error) {
        if (stillShown())
            messenger.show(QStringLiteral("Error: ") + QString::fromUtf8(error.what()), MessageKind::Failure);
    }
    if (button)
        button->setLoading(false);
}

}  // namespace tessivo
