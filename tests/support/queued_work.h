#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>

namespace tessivo::test {

// Runs the event loop until the work queued "for when the loop next runs" has been done,
// and the work that queues in turn, `depth` rounds deep. Work queued that way runs in
// order, so a marker queued after it runs after it. False if it did not come to an end.
inline bool runQueuedWork(int depth = 2)
{
    bool done = false;
    std::function<void(int)> mark = [&](int left) {
        if (left == 0)
            done = true;
        else
            QTimer::singleShot(0, qApp, [&mark, left] { mark(left - 1); });
    };
    mark(depth);
    const QDeadlineTimer deadline(5000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done;
}

}  // namespace tessivo::test
