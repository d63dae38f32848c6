#include "support/gui/message_time.h"

#include "shared/widgets/message_bar.h"

#include <QTest>
#include <QTimer>

namespace tessivo::test {

bool endShownMessage(Messenger& messenger)
{
    // The bar's own clock: its one timer, started at nought, ends the message on the next turn.
    auto* timer = messenger.findChild<QTimer*>();
    if (!timer || !timer->isActive() || !messenger.isShowing())
        return false;
    const qsizetype waiting = messenger.queued().size();
    timer->start(0);
    return QTest::qWaitFor([&] { return !timer->isActive() || messenger.queued().size() < waiting; });
}

bool letMessagesPass(Messenger& messenger)
{
    for (int shown = 0; shown < 100 && endShownMessage(messenger); ++shown) {
    }
    return !messenger.isShowing() && messenger.queued().isEmpty();
}

}  // namespace tessivo::test
