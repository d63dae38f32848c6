#pragma once

#include <functional>

class QObject;

namespace tessivo {

// Runs `work` once from the event loop, however often it is asked for before then: a store's
// load notifies several times in a row, and one rebuild after the burst is enough. `pending`
// is the asker's own flag (a member of `context`); nothing runs once `context` is gone.
void runOnceQueued(QObject* context, bool& pending, std::function<void()> work);

}  // namespace tessivo
