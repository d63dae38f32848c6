/*
 * Builds a figure tile from three labels placed in one grid layout. The constructor creates and
 * styles the icon, label and value once. setCompact only moves those same widgets between two
 * arrangements: a centred single-column stack, or the icon spanning two rows beside the label and
 * the value. It can therefore be called again whenever the page switches between a tall and a
 * short window.
 */
#include "modules/expense/widgets/summary_tile.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"

#include <QLabel>
#include <QGridLayout>

namespace tessivo {

SummaryTile::SummaryTile(const QString& label, const QString& iconName, const QColor& color, QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);
    // The parts keep their size, centred in the tile.
    m_layout->setAlignment(Qt::AlignCenter);

    auto* icon = new QLabel(this);
    m_icon = icon;
    icon->setObjectName(QStringLiteral("tileIcon"));
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(icons::pixmap(iconName, color, 24));
    // The square's tint is the tile colour at one tenth opacity, built from its red, green and
    // blue components so the icon keeps the full colour.
    icon->setStyleSheet(QStringLiteral("QLabel#tileIcon { background: rgba(%1, %2, %3, 0.1); border-radius: 8px; }")
                            .arg(color.red())
                            .arg(color.green())
                            .arg(color.blue()));

    m_label = new QLabel(label, this);
    m_label->setObjectName(QStringLiteral("tileLabel"));

    m_label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colors::kGrey.name()));

    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("tileValue"));
    // Plain text, so a value that contains markup characters is shown exactly as set.
    m_value->setTextFormat(Qt::PlainText);
    m_value->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: bold;").arg(color.name()));
    // The stacked arrangement comes first, and it needs all three labels to exist already, since
    // every call places all of them.
    setCompact(false);
}

void SummaryTile::setCompact(bool compact)
{
    // Taking every part out of the grid first lets each call start from an empty layout, whichever
    // arrangement was there before. The widgets themselves stay owned by the tile.
    for (QWidget* part : {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_value)})
        m_layout->removeWidget(part);
    if (compact) {
        // In compact form the icon spans both rows of column 0, with the label on the bottom of
        // row 0 and the value on the top of row 1, so the two texts meet in the middle.
        m_layout->addWidget(m_icon, 0, 0, 2, 1, Qt::AlignVCenter);
        m_layout->addWidget(m_label, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
        m_layout->addWidget(m_value, 1, 1, Qt::AlignLeft | Qt::AlignTop);
        m_layout->setHorizontalSpacing(8);
    } else {
        // The stacked form uses one column of three rows, each part centred horizontally.
        m_layout->addWidget(m_icon, 0, 0, Qt::AlignHCenter);
        m_layout->addWidget(m_label, 1, 0, Qt::AlignHCenter);
        m_layout->addWidget(m_value, 2, 0, Qt::AlignHCenter);
    }
}

QString SummaryTile::label() const
{
    return m_label->text();
}

QString SummaryTile::value() const
{
    return m_value->text();
}

void SummaryTile::setValue(const QString& value)
{
    m_value->setText(value);
}

}  // namespace tessivo
