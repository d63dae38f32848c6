#include "shared/widgets/record_deletion.h"

#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/message_bar.h"

#include <QPointer>

namespace tessivo {

void confirmAndDelete(DialogHost& dialogs, Messenger& messenger, QObject* page, const DeletionTexts& texts,
                      std::function<UseCheck()> checkUse, std::function<bool()> remove)
{
    QPointer<QObject> alive(page);
    QPointer<Messenger> bar(&messenger);
    ConfirmDialog::askDelete(dialogs, texts.kind, texts.question,
                             [alive, bar, texts, checkUse, remove](bool confirmed) {
                                 if (!confirmed || !alive)
                                     return;
                                 const auto tell = [&](const QString& text, MessageKind kind) {
                                     if (alive && bar)
                                         bar->show(text, kind);
                                 };
                                 switch (checkUse()) {
                                 case UseCheck::Used:
                                     tell(texts.inUse, MessageKind::Failure);
                                     return;
                                 case UseCheck::Failed:
                                     tell(texts.failed, MessageKind::Failure);
                                     return;
                                 case UseCheck::Unused:
                                     break;
                                 }
                                 const bool deleted = remove();
                                 tell(deleted ? texts.deleted : texts.failed,
                                      deleted ? MessageKind::Success : MessageKind::Failure);
                             });
}

}  // namespace tessivo
