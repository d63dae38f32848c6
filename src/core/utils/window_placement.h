#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tessivo {

struct ScreenArea {
    QRect geometry;   // the whole screen
    QRect workArea;   // the part not taken by panels; empty when the system gives none
};

// Where the main window opens: centred in the work area of the screen under the pointer
// (the primary screen when the pointer is on none). A work area smaller than the window
// shrinks it so that it stays inside the work area.
QRect initialWindowGeometry(QSize windowSize, const QList<ScreenArea>& screens, int primaryIndex,
                            QPoint pointer);

}  // namespace tessivo
