#include "shared/widgets/card_name_label.h"

#include "shared/widgets/colors.h"

#include <QPainter>
#include <QTextLayout>

namespace tessivo {

CardNameLabel::CardNameLabel(const QString& text, int pixelSize, int maxLines, QWidget* parent)
    : QWidget(parent), m_text(text), m_maxLines(qMax(1, maxLines)), m_color(colors::kTextDark)
{
    setObjectName(QStringLiteral("cardName"));
    QFont font = this->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    setFont(font);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
}

QStringList CardNameLabel::shownLines() const
{
    const QFontMetrics metrics(font());
    const int room = qBound(1, height() / qMax(1, metrics.lineSpacing()), m_maxLines);
    QTextLayout layout(m_text, font());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        if (int(lines.size()) == room - 1) {
            // The last line that fits takes the rest of the name, cut to the width.
            lines.append(metrics.elidedText(m_text.mid(line.textStart()), Qt::ElideRight, width()));
            break;
        }
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QSize CardNameLabel::sizeHint() const
{
    return {QFontMetrics(font()).horizontalAdvance(m_text), minimumSizeHint().height()};
}

QSize CardNameLabel::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).lineSpacing()};
}

void CardNameLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color);
    const QStringList lines = shownLines();
    const int spacing = QFontMetrics(font()).lineSpacing();
    int y = (height() - spacing * int(lines.size())) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRect(0, y, width(), spacing), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += spacing;
    }
}

}  // namespace tessivo
