#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tessivo {

// Width classes of the window and the content padding that goes with them. Every
// operation takes the window's current logical width.
class ResponsiveUtils {
public:
    static bool isMobile(int width) { return width < 600; }
    static bool isTablet(int width) { return width >= 600 && width < 900; }
    static bool isLargeDesktop(int width) { return width >= 1600; }
    // The same padding on all four sides of the content area.
    static int getResponsivePadding(int width);
};

// Shows its child inside the same padding on all four sides; the home screen puts the
// chosen page in one and sets the padding by the window's width.
class ResponsiveWrapper : public QWidget {
    Q_OBJECT
public:
    explicit ResponsiveWrapper(QWidget* child = nullptr, int padding = 0, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // Shows `child` in place of the one shown so far, which leaves the layout but is
    // not deleted: its owner decides when it goes.
    void setChild(QWidget* child);

    int padding() const { return m_padding; }
    void setPadding(int padding);

private:
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_child;
    int m_padding = 0;
};

}  // namespace tessivo
