#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

namespace tessivo {

class WindowControl;

// One of the title bar's three window buttons: 32 x 32, a white icon of 14 pixels,
// tinted while the pointer is over it.
class WindowControlButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool hovered READ isHovered)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor)
public:
    WindowControlButton(const QString& iconName, bool isClose, QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    // Red for the close button under the pointer, translucent white for the others,
    // transparent otherwise.
    QColor backgroundColor() const;
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_iconName;
    bool m_isClose;
    bool m_hovered = false;
};

// The blue bar the program draws in place of the system's: the brand on the left
// (a spot for dragging the window, since it claims no click), then minimise,
// maximise/restore and close.
class CustomTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultHeight = 32;

    CustomTitleBar(WindowControl& control, const QString& title, int height = kDefaultHeight,
                   QWidget* parent = nullptr);

private:
    WindowControl& m_control;
};

}  // namespace tessivo
