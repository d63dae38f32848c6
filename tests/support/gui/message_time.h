#pragma once

#include "shared/widgets/message_bar.h"

#include <QCoreApplication>
#include <QTimer>

namespace tessivo::test {

// Lets the time of every message on the bar, and of those waiting their turn, pass at once:
// what a page tells only on the bar is gone afterwards, as it is for the user seconds later.
inline bool letMessagesPass(Messenger& messenger, int most = 50)
{
    for (int i = 0; i < most; ++i) {
        if (!messenger.isShowing() && messenger.queued().isEmpty())
            return true;
        for (QTimer* timer : messenger.findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
            if (timer->isActive())
                timer->start(0);
        }
        QCoreApplication::processEvents();
    }
    return !messenger.isShowing() && messenger.queued().isEmpty();
}

}  // namespace tessivo::test
