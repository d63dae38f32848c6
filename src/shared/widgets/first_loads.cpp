/*
 * Defers a page's loads to the next event-loop turn under an ActionHold taken at the call, so what
 * the page reads as it is made and the loads share one action; loadsAgain wraps the same loads for
 * "Try again".
 */
#include "shared/widgets/first_loads.h"

#include "app/app_context.h"
#include "shared/widgets/busy_cursor.h"
#include "shared/widgets/page_states.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace tessivo {

void runFirstLoads(QObject* page, AppContext& context, std::function<void()> loads)
{
    // The hold moves into the lambda; with page as context, the timer never fires once the page is
    // gone.
    QTimer::singleShot(0, page, [hold = context.holdAction(), loads = std::move(loads)]() mutable {
        loads();
        // The action ends when the loop next runs: after the redraws the loads' notices queued.
        hold.release();
    });
}

void runFirstLoads(QObject* page, AppContext& context, std::function<void()> loads, LoadFailure& failure)
{
    failure.setRetry(loadsAgain(page, context, loads));
    runFirstLoads(page, context, std::move(loads));
}

void holdUntilNextTurn(ActionHold hold)
{
    if (!hold.isHeld())
        return;
    QTimer::singleShot(0, qApp, [hold = std::move(hold)]() mutable { hold.release(); });
}

std::function<void()> loadsAgain(QObject* page, AppContext& context, std::function<void()> loads)
{
    return [page = QPointer<QObject>(page), &context, loads = std::move(loads)] {
        if (!page)
            return;
        runFirstLoads(page, context, [loads] {
            const BusyCursor busy;
            loads();
        });
    };
}

}  // namespace tessivo
