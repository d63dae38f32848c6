/*
 * Asks the user to confirm a deletion, then checks whether the record is in use, deletes it only
 * when it is unused and tells the outcome on the message bar. deletionRefusal turns the use check
 * into the bar text that stops a deletion, or into none when the deletion may go ahead.
 */
#include "shared/widgets/record_deletion.h"

#include "shared/providers/store_failure.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/message_bar.h"

#include <QPointer>

namespace tessivo {

std::optional<QString> deletionRefusal(UseCheck answer, const DeletionTexts& texts)
{
    switch (answer.answer()) {
    case UseCheck::Used:
        return texts.inUse;
    case UseCheck::Failed:
        // The check's own error is joined to the failed text, so the bar says why the check
        // failed.
        return store_failure::withReason(texts.failed, answer.error());
    case UseCheck::Unused:
        break;
    }
    return std::nullopt;
}

void confirmAndDelete(DialogHost& dialogs, Messenger& messenger, QObject* page, const DeletionTexts& texts,
                      std::function<UseCheck()> checkUse, std::function<Result<void>()> remove)
{
    // The QPointers let the answer's callback tell whether the page or the bar was destroyed
    // before it ran.
    QPointer<QObject> alive(page);
    QPointer<Messenger> bar(&messenger);
    ConfirmDialog::askDelete(dialogs, texts.kind, texts.question,
                             [alive, bar, texts, checkUse, remove](bool confirmed) {
                                 // A cancelled dialog or a destroyed page ends here, before
                                 // checkUse runs.
                                 if (!confirmed || !alive)
                                     return;
                                 const auto tell = [&](const QString& text, MessageKind kind) {
                                     if (alive && bar)
                                         bar->show(text, kind);
                                 };
                                 // The use check runs only after confirmation, so it reflects the
                                 // records at the moment of deletion.
                                 if (const std::optional<QString> refusal = deletionRefusal(checkUse(), texts)) {
                                     tell(*refusal, MessageKind::Failure);
                                     return;
                                 }
                                 const Result<void> deleted = remove();
                                 if (deleted)
                                     tell(texts.deleted, MessageKind::Success);
                                 else
                                     tell(store_failure::withReason(texts.failed, deleted.error()), MessageKind::Failure);
                             });
}

}  // namespace tessivo
