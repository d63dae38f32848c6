#pragma once

#include <QMargins>
#include <QWidget>

class QLabel;
class QToolButton;
class QHBoxLayout;

namespace tessivo {

// The bar at the top of every page opened above the home page: flat blue, 56 high,
// white title and icons, an optional back arrow, room for actions on the right.
// The back arrow is in the Tab order; while its page shows, Alt+Left and the mouse's
// Back button press it, so they leave the page exactly as the arrow does. Esc does not.
class AppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit AppBar(const QString& title, bool showBack = true, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QToolButton* backButton() const { return m_back; }
    // Adds a widget (an icon button, a chip) at the right end.
    void addAction(QWidget* action);
    // A white icon button of the bar's size for an action.
    QToolButton* addIconAction(const QString& iconName, const QString& toolTip);

Q_SIGNALS:
    void backRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* m_layout;
    QToolButton* m_back = nullptr;
    QLabel* m_title;
};

// The margins of the body below a page's bar. It has none at its foot: the message bar's band
// under every pushed page already keeps the page off the window's edge.
inline QMargins pageBodyMargins()
{
    return {16, 16, 16, 0};
}

}  // namespace tessivo
