/*
 * Picks a screen for the main window and centres a size-limited rectangle in the usable area of
 * that screen.
 */
#include "core/utils/window_placement.h"

#include <algorithm>

namespace tessivo {

QRect initialWindowGeometry(QSize windowSize, const QList<ScreenArea>& screens, int primaryIndex,
                            QPoint pointer)
{
    if (screens.isEmpty())
        return QRect(QPoint(0, 0), windowSize);

    int chosen = -1;
    for (int i = 0; i < screens.size(); ++i) {
        if (screens.at(i).geometry.contains(pointer)) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0)
        chosen = (primaryIndex >= 0 && primaryIndex < screens.size()) ? primaryIndex : 0;

    const ScreenArea& screen = screens.at(chosen);
    const QRect area = screen.workArea.isEmpty() ? screen.geometry : screen.workArea;
    const QSize size(std::min(windowSize.width(), area.width()), std::min(windowSize.height(), area.height()));
    // Example: an 800 x 600 window on a 1920 x 1040 work area at (0, 0) lands at (560, 220).
    const QPoint topLeft(area.x() + (area.width() - size.width()) / 2,
                         area.y() + (area.height() - size.height()) / 2);
    return QRect(topLeft, size);
}

}  // namespace tessivo
