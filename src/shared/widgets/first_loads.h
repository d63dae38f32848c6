#pragma once

#include "core/database/action_hold.h"

#include <functional>

class QObject;

namespace tessivo {

struct AppContext;
class LoadFailure;

// Runs a page's first loads from the event loop, once the page has been made, and makes them
// one action of the user together with what the page reads as it is made and what the loads'
// notices redraw in the turns that follow: another program's lock is waited for once, not
// once per turn. Called before the page's first read. Nothing runs once `page` is gone.
void runFirstLoads(QObject* page, AppContext& context, std::function<void()> loads);

// The same, and the "Try again" of `failure`'s display runs the loads once more (loadsAgain).
void runFirstLoads(QObject* page, AppContext& context, std::function<void()> loads, LoadFailure& failure);

// What a failure's "Try again" runs: the page's loads and checks as its first loads ran them
// (one action, one lock wait), under the busy cursor.
std::function<void()> loadsAgain(QObject* page, AppContext& context, std::function<void()> loads);

// Keeps `hold` until the event loop next runs, after the work queued by now: a page pushed or a
// dialog opened makes what it read as it was made, its first loads and the redraws they queue
// one action, whichever way it was opened.
void holdUntilNextTurn(ActionHold hold);

}  // namespace tessivo
