#pragma once

#include <functional>

class QWidget;

namespace tessivo {

// Runs `work` once from the event loop after `widget` is first painted: loads that take a
// while then wait behind a window that already shows its face rather than behind a black one.
// Nothing runs once the widget is gone, nor while it is never painted.
void afterFirstPaint(QWidget* widget, std::function<void()> work);

}  // namespace tessivo
