/*
 * Runs one dialog save synchronously and reports its outcome on the message bar; saveOutcomeOf
 * turns the academic store's OperationResult into the Result<void> that a save returns.
 */
#include "shared/widgets/dialog_save.h"

#include "shared/providers/academic_provider.h"

#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"

#include <QPointer>

#include <exception>

namespace tessivo {

void runDialogSave(DialogHost& host, Messenger& messenger, QWidget* dialog, CustomButton* confirm,
                   const std::function<Result<void>()>& save, const QString& successText,
                   const QString& fallbackText)
{
    // Guarded pointers, since the save may close or delete the dialog or its button; outcomes show
    // only while the dialog is alive and still in the host's stack.
    QPointer<QWidget> shown(dialog);
    QPointer<CustomButton> button(confirm);
    const auto stillShown = [&] { return shown && host.dialogs().contains(shown.data()); };
    button->setLoading(true);
    try {
        const Result<void> result = save();
        if (stillShown()) {
            if (result) {
                host.close(shown);
                messenger.show(successText, MessageKind::Success);
            } else {
                messenger.show(result.error().isEmpty() ? fallbackText : result.error(), MessageKind::Failure);
            }
        }
    } catch (const std::exception& error) {
        if (stillShown())
            messenger.show(QStringLiteral("Error: ") + QString::fromUtf8(error.what()), MessageKind::Failure);
    }
    if (button)
        button->setLoading(false);
}

Result<void> saveOutcomeOf(const OperationResult& answer)
{
    // A failure without a message gives an empty error, for which runDialogSave shows
    // fallbackText.
    return answer.isSuccess ? Result<void>::ok() : Result<void>::failure(answer.message.value_or(QString()));
}

}  // namespace tessivo
