/*
 * Builds the card for one section and paints its background. The constructor stacks three rows: a
 * round badge and the base class's "more" button, the name, and a green "Section" chip. paintEvent
 * draws the card's own ground under those children. The helpers below turn the shared palette
 * colours into translucent style-sheet values.
 */
#include "modules/academic/widgets/section_card.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/card_name_label.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// The name in large bold type, made smaller only as far as a narrow card needs, and cut
// with an ellipsis where even the smallest size is too wide.
constexpr int kLargestNameSize = 28;
constexpr int kSmallestNameSize = 12;

// The colour is taken by value, so only the returned copy gets the new alpha and the caller's
// palette constant stays as it is.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Style sheets take alpha as a fraction from 0 to 1, not 0 to 255, so alphaF is written rather
// than alpha.
QString rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

}  // namespace

SectionCard::SectionCard(const Section& section, QWidget* parent) : NamedRecordCard(section.name, parent)
{
    // Sections without an id all get the suffix 0, so unsaved sections share the name
    // "sectionCard_0".
    setObjectName(QStringLiteral("sectionCard_%1").arg(section.id.value_or(0)));
    editAction()->setIcon(icons::icon(QStringLiteral("edit"), colors::kPrimary, 20));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 12);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    auto* badge = new QLabel(this);
    badge->setFixedSize(32, 32);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(icons::pixmap(QStringLiteral("grid_view"), colors::kPrimary, 18));
    // A 16px radius on a 32px square badge turns it into a circle behind the 18px icon.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;").arg(rgba(withAlpha(colors::kPrimary, 0.15))));
    top->addWidget(badge);
    top->addStretch(1);
    moreButton()->setFixedSize(28, 28);
    // Turning auto-raise off lets the style sheet's resting background show. The three alphas 13,
    // 26 and 20% give a faint grey at rest, a darker grey on hover and a primary tint on focus.
    moreButton()->setAutoRaise(false);
    moreButton()->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 6px; }"
                                               "QToolButton:hover { background: %2; }"
                                               "QToolButton:focus { background: %3; }")
                                    .arg(rgba(QColor(0, 0, 0, 13)), rgba(QColor(0, 0, 0, 26)),
                                         rgba(withAlpha(colors::kPrimary, 0.2))));
    top->addWidget(moreButton());
    layout->addLayout(top);

    // Stretch factor 1 gives the name all height the badge row and chip leave over, so the name
    // sits in the middle of the card.
    auto* name = new CardNameLabel(section.name, kLargestNameSize, 1, this);
    name->setSmallestPixelSize(kSmallestNameSize);
    layout->addWidget(name, 1);

    auto* label = new QLabel(QStringLiteral("Section"), this);
    label->setObjectName(QStringLiteral("sectionLabel"));
    label->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 8px;"
                                        " padding: 2px 8px; font-size: 11px; font-weight: 500;")
                             .arg(colors::kSuccess.name(), rgba(withAlpha(colors::kSuccess, 0.1)),
                                  rgba(withAlpha(colors::kSuccess, 0.5))));
    layout->addWidget(label, 0, Qt::AlignHCenter);
}

// Paints in two passes. First an opaque white rounded box with a grey border, then, with no pen, a
// diagonal primary-colour gradient on top. The gradient runs from 10% at the top left to 5% at the
// bottom right, so the tint always sits on white and not on whatever is behind the card.
void SectionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel puts the 1px border on pixel centres, so it is drawn crisp and is
    // not clipped at the widget's edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(0xFFE0E0E0u), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, kRadius, kRadius);
    QLinearGradient ground(box.topLeft(), box.bottomRight());
    ground.setColorAt(0, withAlpha(colors::kPrimary, 0.10));
    ground.setColorAt(1, withAlpha(colors::kPrimary, 0.05));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(box, kRadius, kRadius);
}

}  // namespace tessivo
