/*
 * Draws one dashboard figure as a clickable card and holds the text it shows. The constructor ties
 * the button's clicked signal to the stored onTap callback and sets up focus, hover and a drop
 * shadow. setValue and setFailure switch the card between showing a figure and showing a failure
 * reason, and each repaints only when something changed. paintEvent derives every size from the
 * card's shorter side. It places the icon at the top left, the title and value at the foot, and
 * any failure reason in the room between them. The hover flag kept by enterEvent and leaveEvent
 * only chooses the tint.
 */
#include "modules/home/widgets/dashboard_card.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/focus_mark.h"
#include "shared/widgets/key_activation.h"
#include "shared/widgets/page_states.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tessivo {

namespace {

const QColor kMoreGrey{0xFF9E9E9Eu};
// Corner radius of the card, also passed to the focus mark through a property so the focus ring
// follows the same corners.
constexpr qreal kRadius = 12;

// Takes the colour by value, so the caller's colour keeps its own alpha; alpha runs from 0 to 1.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// The largest pixel size up to `largest` at which `text` fits into `width`.
QFont fitted(QFont font, const QString& text, int width, int largest, int smallest)
{
    // Steps down one pixel at a time and stops before reaching smallest. For example, largest 28
    // and smallest 12 tries sizes 28 down to 13.
    for (int size = largest; size > smallest; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return font;
    }
    // Nothing fitted, so the text is left at smallest and may still be wider than width;
    // paintEvent elides it in that case.
    font.setPixelSize(smallest);
    return font;
}

}  // namespace

DashboardCard::DashboardCard(const QString& title, const QString& iconName, const QColor& color,
                             std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), m_title(title), m_iconName(iconName), m_color(color), m_onTap(std::move(onTap))
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setProperty(focus_mark::kRadius, kRadius);
    pressOnEnter(this);
    setAttribute(Qt::WA_Hover, true);
    // The effect is handed to the card through setGraphicsEffect; a 12-pixel blur and a 2-pixel
    // downward offset give the raised look.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 36));
    setGraphicsEffect(shadow);
    // onTap may be empty, hence the check; activateCard reaches this same path through click().
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

void DashboardCard::setValue(const QString& value)
{
    // Returns early only when the same figure is already shown. If a failure is showing, even an
    // equal value goes through, so the reason, tooltip and description are cleared.
    if (m_value == value && m_failure.isEmpty())
        return;
    m_value = value;
    m_failure.clear();
    setToolTip(QString());
    setAccessibleDescription(QString());
    update();
}

void DashboardCard::setFailure(const QString& reason)
{
    // The same test from the other side: a repeated reason is ignored, but a new reason, or a card
    // that was showing a figure, repaints.
    if (m_value == kFailedFigure && m_failure == reason)
        return;
    // value() now reports kFailedFigure while failure() holds the reason.
    m_value = kFailedFigure;
    m_failure = reason;
    setToolTip(reason);
    setAccessibleDescription(reason);
    update();
}

QSize DashboardCard::sizeHint() const
{
    return {200, 200};
}

QSize DashboardCard::minimumSizeHint() const
{
    return {96, 96};
}

void DashboardCard::enterEvent(QEnterEvent* event)
{
    // Read by paintEvent to pick the lighter tint; a pressed card takes the stronger tint instead.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DashboardCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DashboardCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Inset by half a pixel so the antialiased rounded edge lands inside the widget.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(body, kRadius, kRadius);
    painter.fillPath(outline, Qt::white);
    // A tint of the card's colour stands in for the touch ripple.
    if (isDown())
        painter.fillPath(outline, withAlpha(m_color, 0.12));
    else if (m_hovered)
        painter.fillPath(outline, withAlpha(m_color, 0.05));

    // Paddings and sizes follow the card, which is a square of the grid's column width.
    const int side = std::min(width(), height());
    // Worked example: a 200-pixel card gives padding 20 and an icon box of 40. A 96-pixel card
    // gives padding 12 (9 raised to the minimum) and an icon box of 32 (19 raised).
    const int padding = std::clamp(side / 10, 12, 20);
    const int iconBox = std::clamp(side / 5, 32, 48);
    const QRect content = rect().adjusted(padding, padding, -padding, -padding);

    const QRectF iconRect(content.left(), content.top(), iconBox, iconBox);
    QPainterPath iconFill;
    iconFill.addRoundedRect(iconRect, 8, 8);
    painter.fillPath(iconFill, withAlpha(m_color, 0.1));
    // The glyph is three fifths of the box, for example 24 in a 40 box, and is centred by
    // subtracting half of it from the box centre.
    const int glyph = iconBox * 3 / 5;
    painter.drawPixmap(QPointF(iconRect.center().x() - glyph / 2.0, iconRect.center().y() - glyph / 2.0),
                       icons::pixmap(m_iconName, m_color, glyph));

    const int more = 20;
    // right() is inclusive, hence the +1 so the 20-pixel glyph ends flush with the content edge;
    // it is centred on the icon box's height.
    painter.drawPixmap(content.right() - more + 1, content.top() + (iconBox - more) / 2,
                       icons::pixmap(QStringLiteral("more_vert"), kMoreGrey, more));

    // Title and value stand at the foot of the card, the value shrinking to fit its width.
    QFont valueFont = font();
    valueFont.setWeight(QFont::Bold);
    // The starting size is side/7 clamped to 18..28, for example 28 for a 200 card. It shrinks to
    // no less than 12 until the value fits the content width.
    valueFont = fitted(valueFont, m_value, content.width(), std::clamp(side / 7, 18, 28), 12);
    const int valueHeight = QFontMetrics(valueFont).height();
    QFont titleFont = font();
    titleFont.setPixelSize(side < 160 ? 13 : 14);
    const QFontMetrics titleMetrics(titleFont);
    const int titleHeight = titleMetrics.height();

    // bottom() is inclusive, so +1 gives the real bottom edge; the value sits on it and the title
    // sits 4 pixels above the value.
    const QRect valueRect(content.left(), content.bottom() + 1 - valueHeight, content.width(), valueHeight);
    const QRect titleRect(content.left(), valueRect.top() - 4 - titleHeight, content.width(), titleHeight);
    // Why the figure failed, in the room between the icon and the title, as many lines as fit.
    const QRect reasonRect(content.left(), int(iconRect.bottom()) + 6, content.width(),
                           titleRect.top() - 4 - (int(iconRect.bottom()) + 6));
    // On a small card the room can be zero or negative. The reason is then not drawn and only the
    // tooltip carries it.
    if (!m_failure.isEmpty() && reasonRect.height() > 0) {
        QFont reasonFont = font();
        reasonFont.setPixelSize(side < 160 ? 11 : 12);
        const QFontMetrics reasonMetrics(reasonFont);
        // At least one line is allowed, even when the room is shorter than one line spacing.
        const int lines = std::max(1, reasonRect.height() / reasonMetrics.lineSpacing());
        painter.setFont(reasonFont);
        painter.setPen(colors::kFailure);
        QString shown = m_failure;
        // Cut at the last line that fits: the whole reason stays in the tooltip.
        if (reasonMetrics.boundingRect(reasonRect, Qt::TextWordWrap, shown).height() > reasonRect.height()) {
            // Chops one character at a time until the text plus an ellipsis wraps into the allowed
            // lines; it stops at one character, so the text never empties.
            while (shown.size() > 1 &&
                   reasonMetrics.boundingRect(reasonRect, Qt::TextWordWrap, shown + QStringLiteral("\u2026")).height() >
                       lines * reasonMetrics.lineSpacing())
                shown.chop(1);
            shown += QStringLiteral("\u2026");
        }
        // Bottom alignment keeps the reason next to the title when it needs fewer lines than the
        // room holds.
        painter.drawText(reasonRect, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, shown);
    }
    painter.setFont(titleFont);
    painter.setPen(colors::kGrey);
    // The title is elided rather than shrunk; only the value goes through fitted.
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_title, Qt::ElideRight, titleRect.width()));
    painter.setFont(valueFont);
    painter.setPen(m_color);
    // Eliding here covers a value that is still too wide at 12 pixels.
    painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(valueFont).elidedText(m_value, Qt::ElideRight, valueRect.width()));
}

}  // namespace tessivo
