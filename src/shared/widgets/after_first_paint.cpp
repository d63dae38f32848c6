/*
 * Installs a one-shot event filter on the widget that, at its first Paint event, removes itself,
 * queues the work on the event loop and deletes itself later; the filter is a child of the widget,
 * so it goes with it.
 */
#include "shared/widgets/after_first_paint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tessivo {

namespace {

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* widget, std::function<void()> work) : QObject(widget), m_work(std::move(work)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            // Guards against a second Paint reaching the filter before deleteLater takes effect,
            // when the work has already been moved out.
            m_done = true;
            watched->removeEventFilter(this);
            // Queued: the frame is finished and shown first.
            QTimer::singleShot(0, parent(), std::move(m_work));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_work;
    bool m_done = false;
};

}  // namespace

void afterFirstPaint(QWidget* widget, std::function<void()> work)
{
    widget->installEventFilter(new FirstPaintWatch(widget, std::move(work)));
}

}  // namespace tessivo
