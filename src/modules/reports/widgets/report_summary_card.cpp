/*
 * Builds one report total as a row of a tinted icon square beside a column holding the title over
 * the value. setFailure and setValue switch the card between a failed figure and a figure. They
 * share one failure label that is made on the first failure and afterwards only hidden or shown,
 * so failure() reads the label's visibility. minimumSizeHint adds up the margins, the icon, the
 * spacing and the wider of the two measured texts. Each text width stays cached until its label's
 * text or font changes.
 */
#include "modules/reports/widgets/report_summary_card.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/page_states.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tessivo {

// Takes the default Sizes: a 24 icon, a 14 title and an 18 value.
ReportSummaryCard::ReportSummaryCard(const QString& title, const QString& iconName, const QColor& color,
                                     QWidget* parent)
    : ReportSummaryCard(title, iconName, color, Sizes{}, parent)
{
}

ReportSummaryCard::ReportSummaryCard(const QString& title, const QString& iconName, const QColor& color, Sizes sizes,
                                     QWidget* parent)
    : QFrame(parent), m_color(color)
{
    setProperty("card", true);
    // Cards in a row share its width, and each keeps the height its hint gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(12);

    auto* icon = m_icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("summaryIcon"));
    icon->setPixmap(icons::pixmap(iconName, color, sizes.iconSize));
    icon->setAlignment(Qt::AlignCenter);
    // Leaves 8 pixels around the icon on each side; with the default 24 the square is 40 by 40.
    const int square = sizes.iconSize + 16;
    icon->setFixedSize(square, square);
    // The tint is the card's colour at a tenth of its opacity, passed to the style sheet as
    // QColor's integer channels.
    QColor tint = color;
    tint.setAlphaF(0.1f);
    icon->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, %4); border: none; border-radius: 8px;")
                            .arg(tint.red())
                            .arg(tint.green())
                            .arg(tint.blue())
                            .arg(tint.alpha()));
    layout->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("summaryTitle"));
    m_title->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px; border: none;").arg(colors::kGrey.name()).arg(sizes.titleSize));
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("summaryValue"));
    m_value->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: bold; border: none;")
                               .arg(color.name())
                               .arg(sizes.valueSize));
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The card's own minimum holds the whole texts; the labels follow the card's width.
    for (QLabel* label : {m_title, m_value})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_title);
    texts->addWidget(m_value);
    // Stretch 1 gives the text column all the width left beside the icon.
    layout->addLayout(texts, 1);
}

void ReportSummaryCard::setFailure(const QString& reason)
{
    m_value->setText(kFailedFigure);
    // itemAt(1) is the text column, because the icon was added to the card's layout first and the
    // texts second.
    if (!m_failure) {
        auto* texts = static_cast<QVBoxLayout*>(layout()->itemAt(1)->layout());
        m_failure = new ElidedLabel(reason, this);
        m_failure->setObjectName(QStringLiteral("summaryFailure"));
        // An Ignored width keeps a long reason from widening the card, as with the title and
        // value.
        m_failure->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_failure->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; border: none;").arg(colors::kFailure.name()));
        texts->addWidget(m_failure);
    } else {
        m_failure->setText(reason);
    }
    // Shown again, since setValue may have hidden it since the label was made.
    m_failure->show();
    setToolTip(reason);
    // The value's text changed, so the rows around the card must ask for its minimum again.
    updateGeometry();
}

QString ReportSummaryCard::failure() const
{
    return m_failure && !m_failure->isHidden() ? m_failure->text() : QString();
}

QString ReportSummaryCard::title() const
{
    return m_title->text();
}

QString ReportSummaryCard::value() const
{
    return m_value->text();
}

void ReportSummaryCard::setValue(const QString& value)
{
    m_value->setText(value);
    // The tooltip is cleared only when a failure was showing, because setFailure is what set it.
    if (m_failure && !m_failure->isHidden()) {
        m_failure->hide();
        setToolTip(QString());
    }
    updateGeometry();
}

QSize ReportSummaryCard::minimumSizeHint() const
{
    const QMargins margins = layout()->contentsMargins();
    // For example, margins of 12 and 12, the 40-wide icon, a spacing of 12 and a widest text of
    // 100 give 12 + 40 + 12 + 100 + 12 + 2 = 178.
    const int texts = std::max(m_titleWidth.of(m_title), m_valueWidth.of(m_value));
    const int width = margins.left() + m_icon->width() + layout()->spacing() + texts + margins.right() + 2;
    return {width, QFrame::minimumSizeHint().height()};
}

int ReportSummaryCard::MeasuredText::of(const QLabel* label)
{
    // A negative width means the text was never measured, so the first call always measures.
    if (width < 0 || label->text() != text || label->font() != font) {
        text = label->text();
        font = label->font();
        width = label->fontMetrics().horizontalAdvance(text);
    }
    return width;
}

}  // namespace tessivo
