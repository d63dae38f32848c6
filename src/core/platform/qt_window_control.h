/*
 * Binds WindowControl to one top-level widget held through QPointer, so each call made after the
 * widget is deleted finds it null.
 */
#pragma once

#include "core/platform/window_control.h"

#include <QPointer>
#include <QWidget>

namespace tessivo {

// The window operations on a real top-level widget.
class QtWindowControl final : public WindowControl {
public:
    explicit QtWindowControl(QWidget* window) : m_window(window) {}

    void minimize() override;
    bool isMaximized() const override;
    void maximize() override;
    void restore() override;
    void close() override;
    bool startSystemMove() override;
    bool startSystemResize(Qt::Edges edges) override;
    QPoint position() const override;
    void moveTo(QPoint topLeft) override;

private:
    // Not owned; the widget's own parent or owner deletes it.
    QPointer<QWidget> m_window;
};

}  // namespace tessivo
