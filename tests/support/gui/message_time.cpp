#include "support/gui/message_time.h"

#include "shared/widgets/message_bar.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace tessivo::test {

bool letMessagesPass(Messenger& messenger)
{
    // The bar's one timer ends the message shown; started at nought it ends it on the next turn.
    auto* timer = messenger.findChild<QTimer*>();
    if (!timer)
        return false;
    for (int guard = 0; guard < 100 && messenger.isShowing(); ++guard) {
        timer->start(0);
        QCoreApplication::processEvents();
    }
    return !messenger.isShowing() && messenger.queued().isEmpty();
}

}  // namespace tessivo::test
