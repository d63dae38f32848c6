/*
 * Draws a card's name in bold, wrapped and centred in the widget. shownFont tries sizes from the
 * font's pixel size down toward the smallest allowed one, stopping at the first where the wrapped
 * lines fit the height uncut. paintEvent draws the lines that linesIn gives for that font. linesIn
 * leaves the wrapping to wrappedLines, capped at what the height holds and at maxLines.
 */
#include "shared/widgets/card_name_label.h"

#include "core/widgets/colors.h"
#include "shared/widgets/elided_label.h"

#include <QPainter>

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

void CardNameLabel::setSmallestPixelSize(int pixelSize)
{
    m_smallestPixelSize = pixelSize;
    updateGeometry();
    update();
}

QFont CardNameLabel::shownFont() const
{
    QFont shown = font();
    // No shrinking unless a smallest size below the base size is set.
    if (m_smallestPixelSize <= 0 || m_smallestPixelSize >= font().pixelSize())
        return shown;
    // Tries each size from the base down, stopping above the smallest: base 16 and smallest 12 try
    // 16, 15, 14 and 13. The first size whose lines need no ellipsis and fit the height wins;
    // otherwise the smallest is used, even if it still cuts.
    for (int size = font().pixelSize(); size > m_smallestPixelSize; --size) {
        shown.setPixelSize(size);
        bool cut = false;
        const auto lines = linesIn(shown, &cut);
        if (!cut && QFontMetrics(shown).lineSpacing() * lines.size() <= height())
            return shown;
    }
    shown.setPixelSize(m_smallestPixelSize);
    return shown;
}

QStringList CardNameLabel::shownLines() const
{
    return linesIn(shownFont());
}

QStringList CardNameLabel::linesIn(const QFont& font, bool* cut) const
{
    // At least one line even when the widget is shorter than a line, and never more than
    // m_maxLines.
    const int room = qBound(1, height() / qMax(1, QFontMetrics(font).lineSpacing()), m_maxLines);
    return wrappedLines(m_text, font, width(), room, cut);
}

QSize CardNameLabel::sizeHint() const
{
    // Wide enough for the whole name on one line at the base size, and as tall as one line at the
    // smallest size.
    return {QFontMetrics(font()).horizontalAdvance(m_text), minimumSizeHint().height()};
}

QSize CardNameLabel::minimumSizeHint() const
{
    QFont smallest = font();
    if (m_smallestPixelSize > 0 && m_smallestPixelSize < smallest.pixelSize())
        smallest.setPixelSize(m_smallestPixelSize);
    return {0, QFontMetrics(smallest).lineSpacing()};
}

void CardNameLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color);
    const QFont font = shownFont();
    painter.setFont(font);
    const QStringList lines = linesIn(font);
    const int spacing = QFontMetrics(font).lineSpacing();
    // Centres the block of lines; when even one line is taller than the widget, y goes negative
    // and the line overflows evenly above and below.
    int y = (height() - spacing * int(lines.size())) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRect(0, y, width(), spacing), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += spacing;
    }
}

}  // namespace tessivo
