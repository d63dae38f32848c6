/*
 * Stands in for the window operations. Each call is counted or logged in public fields that a test
 * reads and writes directly, and the test sets the maximized state, the position and whether a
 * system move succeeds.
 */
#pragma once

#include "core/platform/window_control.h"

#include <QList>
#include <QPoint>

namespace tessivo::test {

// Records what the title bar, the drag area and the edges ask of the window.
class FakeWindowControl final : public WindowControl {
public:
    void minimize() override { ++minimizeCalls; }
    bool isMaximized() const override { return maximized; }
    void maximize() override { ++maximizeCalls; }
    void restore() override { ++restoreCalls; }
    void close() override { ++closeCalls; }
    bool startSystemMove() override
    {
        ++systemMoveCalls;
        return systemMoveWorks;
    }
    // A system resize always reports success, and only the edges asked for are kept.
    bool startSystemResize(Qt::Edges edges) override
    {
        resizes.append(edges);
        return true;
    }
    QPoint position() const override { return windowPosition; }
    void moveTo(QPoint topLeft) override
    {
        windowPosition = topLeft;
        moves.append(topLeft);
    }

    bool maximized = false;
    bool systemMoveWorks = true;
    QPoint windowPosition{100, 100};
    int minimizeCalls = 0;
    int maximizeCalls = 0;
    int restoreCalls = 0;
    int closeCalls = 0;
    int systemMoveCalls = 0;
    QList<Qt::Edges> resizes;
    QList<QPoint> moves;
};

}  // namespace tessivo::test
