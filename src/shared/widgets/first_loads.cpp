#include "shared/widgets/first_loads.h"

#include "app/app_context.h"

#include <QTimer>

namespace tessivo {

void runFirstLoads(QObject* page, AppContext& context, std::function<void()> loads)
{
    QTimer::singleShot(0, page, [hold = context.holdAction(), loads = std::move(loads)]() mutable {
        loads();
        // The action ends when the loop next runs: after the redraws the loads' notices queued.
        hold.release();
    });
}

}  // namespace tessivo
