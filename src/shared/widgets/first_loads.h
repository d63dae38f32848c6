#pragma once

#include <functional>

class QObject;

namespace tessivo {

struct AppContext;

// Runs a page's first loads from the event loop, once the page has been made, and makes them
// one action of the user together with what the page reads as it is made and what the loads'
// notices redraw in the turns that follow: another program's lock is waited for once, not
// once per turn. Called before the page's first read. Nothing runs once `page` is gone.
void runFirstLoads(QObject* page, AppContext& context, std::function<void()> loads);

}  // namespace tessivo
