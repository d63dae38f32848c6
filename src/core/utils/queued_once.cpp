#include "core/utils/queued_once.h"

#include <QTimer>

namespace tessivo {

// Coalesces repeated requests into one zero-delay timer call; pending clears before work runs, so
// work may ask again.
void runOnceQueued(QObject* context, bool& pending, std::function<void()> work)
{
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(0, context, [&pending, work = std::move(work)] {
        pending = false;
        work();
    });
}

}  // namespace tessivo
