/*
 * Builds a frameless window's title bar: an icon and the title on the left, a stretch, then three
 * painted buttons that pass their clicks to the WindowControl the bar was given. Each button
 * paints its own hover fill under a cached white icon and tracks hover through enter and leave
 * events. The control is held by reference, so it must outlive the bar and its click handlers.
 */
#include "core/widgets/custom_title_bar.h"

#include "core/platform/window_control.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tessivo {

namespace {
constexpr int kButtonIconSize = 14;
const QColor kHoverWhite{255, 255, 255, 26};  // white at 10 %
}  // namespace

WindowControlButton::WindowControlButton(const QString& iconName, bool isClose, QWidget* parent)
    : QAbstractButton(parent), m_iconName(iconName), m_isClose(isClose)
{
    // Fixed to the 32 x 32 hint, so the layout never stretches the buttons.
    setFixedSize(sizeHint());
    // No focus, so clicking a window button leaves keyboard focus where it was in the content.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
}

QColor WindowControlButton::backgroundColor() const
{
    if (!m_hovered)
        return Qt::transparent;
    return m_isClose ? colors::kFailureAlt : kHoverWhite;
}

void WindowControlButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    const QPixmap glyph = icons::pixmap(m_iconName, Qt::white, kButtonIconSize);
    const QSize glyphSize = glyph.deviceIndependentSize().toSize();
    // The glyph's logical size is centred, so on a high-density screen the larger pixmap still
    // lands in the middle: a 14-pixel glyph sits 9 pixels into the 32-pixel button.
    painter.drawPixmap(QRect(QPoint(), glyphSize).translated(rect().center() - QRect(QPoint(), glyphSize).center()),
                       glyph);
}

void WindowControlButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    // The fill depends on m_hovered, so the button repaints whenever the flag changes.
    update();
    QAbstractButton::enterEvent(event);
}

void WindowControlButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

CustomTitleBar::CustomTitleBar(WindowControl& control, const QString& title, int height, QWidget* parent)
    : QWidget(parent), m_control(control)
{
    setObjectName(QStringLiteral("titleBar"));
    // Lets a style sheet paint the background of this plain QWidget, which it finds by object
    // name.
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedHeight(height);

    auto* layout = new QHBoxLayout(this);
    // There is no right margin, so the close button touches the window's right edge.
    layout->setContentsMargins(12, 0, 0, 0);
    layout->setSpacing(0);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("titleBarIcon"));
    logo->setPixmap(icons::pixmap(QStringLiteral("school"), Qt::white, 16));
    auto* brand = new QLabel(title, this);
    brand->setObjectName(QStringLiteral("titleBarBrand"));
    layout->addWidget(logo);
    layout->addSpacing(8);
    layout->addWidget(brand);
    layout->addStretch(1);

    auto* minimize = new WindowControlButton(QStringLiteral("minimize"), false, this);
    minimize->setObjectName(QStringLiteral("minimizeButton"));
    minimize->setToolTip(QStringLiteral("Minimize"));
    connect(minimize, &QAbstractButton::clicked, this, [this] { m_control.minimize(); });

    // The same square in both states: the bar does not track the window's state.
    auto* maximize = new WindowControlButton(QStringLiteral("crop_square"), false, this);
    maximize->setObjectName(QStringLiteral("maximizeButton"));
    maximize->setToolTip(QStringLiteral("Maximize"));
    connect(maximize, &QAbstractButton::clicked, this, [this] { m_control.toggleMaximized(); });

    auto* close = new WindowControlButton(QStringLiteral("close"), true, this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setToolTip(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, [this] { m_control.close(); });

    layout->addWidget(minimize);
    layout->addWidget(maximize);
    layout->addWidget(close);

    // A soft shadow of alpha 40, one pixel below the bar, sets it apart from the page.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);
}

}  // namespace tessivo
