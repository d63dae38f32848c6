/*
 * A clickable card for one report tab: an icon tile, an "ACTIVE" badge, a title cut to the card's
 * width and a two-line subtitle the card paints itself. The constructor lays out the tile, badge
 * and title and keeps room below the title; setActive switches the badge, the title colour and the
 * shadow through applyState. Each resize re-elides the title, and paintEvent draws the rounded
 * face, its gradient, the border of the active card and the subtitle lines inside subtitleRect.
 * The width hint is 200, the minimum 96, and the height comes from the layout.
 */
#include "modules/reports/widgets/quick_report_card.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/focus_mark.h"
#include "shared/widgets/key_activation.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tessivo {

namespace {

constexpr int kPadding = 12;
constexpr int kIconBox = 32;
constexpr int kIconSize = 18;
constexpr int kSubtitlePixels = 10;
// Both the room kept under the title and the cap on wrapped subtitle lines.
constexpr int kSubtitleLines = 2;
constexpr qreal kRadius = 8;

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QFont subtitleFont(QFont font)
{
    font.setPixelSize(kSubtitlePixels);
    return font;
}

}  // namespace

QuickReportCard::QuickReportCard(const QString& title, const QString& subtitle, const QString& iconName,
                                 const QColor& color, QWidget* parent)
    : QAbstractButton(parent), m_title(title), m_subtitle(subtitle), m_color(color)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setProperty(focus_mark::kRadius, kRadius);
    // Inside the active card's coloured border.
    setProperty(focus_mark::kInset, 3);
    pressOnEnter(this);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    m_iconBox = new QLabel(this);
    m_iconBox->setFixedSize(kIconBox, kIconBox);
    m_iconBox->setAlignment(Qt::AlignCenter);
    m_iconBox->setPixmap(icons::pixmap(iconName, color, kIconSize));
    // The tile is the card colour at 20 % alpha; HexArgb keeps that alpha in the style sheet.
    m_iconBox->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(withAlpha(color, 0.2).name(QColor::HexArgb)));
    top->addWidget(m_iconBox);
    top->addStretch(1);
    m_badge = new QLabel(QStringLiteral("ACTIVE"), this);
    m_badge->setObjectName(QStringLiteral("activeBadge"));
    QFont badgeFont = font();
    badgeFont.setPixelSize(10);
    badgeFont.setBold(true);
    m_badge->setFont(badgeFont);
    m_badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_badge->setStyleSheet(
        QStringLiteral("color: white; background: %1; border-radius: 4px; padding: 2px 6px;").arg(color.name()));
    top->addWidget(m_badge, 0, Qt::AlignTop);
    layout->addLayout(top);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("quickCardTitle"));
    // Ignored so a long title never widens the card; elideTitle fits it to whatever width the
    // layout gives.
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_titleLabel);
    // The subtitle is drawn by the card into the room kept here, so it can end in an ellipsis.
    layout->addSpacing(QFontMetrics(subtitleFont(font())).lineSpacing() * kSubtitleLines - layout->spacing() + 4);

    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(m_shadow);
    // Runs last because it touches the badge, title label and shadow made above.
    applyState();
}

void QuickReportCard::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    applyState();
}

void QuickReportCard::applyState()
{
    m_badge->setVisible(m_active);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: bold; background: transparent;")
                                    .arg((m_active ? m_color : colors::kTextDark).name()));
    // Elevation 8 when active, 2 otherwise.
    m_shadow->setBlurRadius(m_active ? 16 : 4);
    m_shadow->setOffset(0, m_active ? 4 : 1);
    // The face and border are painted, not styled, so they need a repaint.
    update();
}

void QuickReportCard::elideTitle()
{
    // Elides from the full m_title each time, so a wider card shows text a narrower one cut.
    m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideRight, m_titleLabel->width()));
}

QRect QuickReportCard::subtitleRect() const
{
    const QRect title = m_titleLabel->geometry();
    // bottom() is inclusive, hence the + 1 before the 4-pixel gap.
    const int top = title.bottom() + 1 + 4;
    // Runs down to the bottom padding of the card.
    return QRect(title.left(), top, title.width(), height() - kPadding - top);
}

QStringList QuickReportCard::subtitleLines() const
{
    // qMax(1, ...) keeps the width positive before the layout has sized the title.
    return wrappedLines(m_subtitle, subtitleFont(font()), qMax(1, subtitleRect().width()), kSubtitleLines);
}

QSize QuickReportCard::sizeHint() const
{
    return {200, minimumSizeHint().height()};
}

QSize QuickReportCard::minimumSizeHint() const
{
    return {96, layout()->minimumSize().height()};
}

void QuickReportCard::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    elideTitle();
}

void QuickReportCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the 2-pixel pen centred on the outline, an inset of 1 keeps the active border's outer
    // edge on the widget's edge.
    const qreal inset = m_active ? 1.0 : 0.5;
    const QRectF body = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath outline;
    outline.addRoundedRect(body, kRadius, kRadius);
    // White goes under the translucent gradient so the face does not show the parent through it.
    painter.fillPath(outline, Qt::white);
    QLinearGradient face(body.topLeft(), body.bottomRight());
    face.setColorAt(0, withAlpha(m_color, m_active ? 0.2 : 0.1));
    face.setColorAt(1, withAlpha(m_color, m_active ? 0.1 : 0.05));
    painter.fillPath(outline, face);
    if (m_active) {
        painter.setPen(QPen(m_color, 2));
        painter.drawPath(outline);
    }

    QColor grey = colors::kGrey;
    if (m_active)
        grey = withAlpha(grey, 0.8);
    painter.setPen(grey);
    const QFont font = subtitleFont(this->font());
    painter.setFont(font);
    const int spacing = QFontMetrics(font).lineSpacing();
    QRect line = subtitleRect();
    line.setHeight(spacing);
    // Each line gets its own row one line spacing high, centred vertically in it.
    for (const QString& text : subtitleLines()) {
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
        line.translate(0, spacing);
    }
}

}  // namespace tessivo
