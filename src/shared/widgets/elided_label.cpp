/*
 * Lays text out into at most a set number of lines with QTextLayout, the last one elided, and
 * ElidedLabel draws those lines itself in place of QLabel's painting. Its size hints ask for the
 * whole text on one line, while heightForWidth counts the lines at the width given; resize, font
 * and style changes work out again whether the text is cut and set the tooltip to match.
 */
#include "shared/widgets/elided_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace tessivo {

QStringList wrappedLines(const QString& text, const QFont& font, int width, int maxLines, bool* cut)
{
    const QFontMetrics metrics(font);
    // Zero or a negative maxLines still gives one line.
    const int room = qMax(1, maxLines);
    if (cut)
        *cut = false;
    // A line break of the text starts a new line; the last line shows the rest in one.
    QString flat = text;
    // QTextLayout breaks at QChar::LineSeparator, not at '\n'.
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // On reaching the last allowed line, for example the second with maxLines 2, this line is
        // given all the rest of the text, its line breaks turned to spaces.
        if (int(lines.size()) == room - 1) {
            // The last line that fits takes the rest of the text, cut to the width.
            const QString rest = flat.mid(line.textStart()).replace(QChar::LineSeparator, QLatin1Char(' '));
            const QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
            if (cut)
                *cut = shown != rest;
            lines.append(shown);
            break;
        }
        lines.append(flat.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // A text that ends in a line break leaves no empty line below it.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent, int maxLines)
    : QLabel(text, parent), m_maxLines(qMax(1, maxLines))
{
    setTextFormat(Qt::PlainText);
}

bool ElidedLabel::hasHeightForWidth() const
{
    // Asked of the widget, not of its size policy, which QLabel resets to its own word wrap.
    return m_maxLines > 1;
}

QStringList ElidedLabel::linesAt(int width, bool* cut) const
{
    // Polished first so a style sheet's font is in place before the lines are measured.
    ensurePolished();
    return wrappedLines(text(), font(), qMax(1, width), m_maxLines, cut);
}

QStringList ElidedLabel::shownLines() const
{
    return linesAt(contentsRect().width());
}

QSize ElidedLabel::sizeHint() const
{
    ensurePolished();
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(text()), fontMetrics().height()) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for a letter and the ellipsis at least.
    const QSize whole = sizeHint();
    const QMargins margins = contentsMargins();
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("W\u2026")) + margins.left() + margins.right();
    return {qMin(whole.width(), least), whole.height()};
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int lines = int(linesAt(width - margins.left() - margins.right()).size());
    // For example two lines at line spacing 17 and leading 1, with no margins, give 2 * 17 - 1 =
    // 33; an empty text still takes one line.
    return qMax(1, lines) * fontMetrics().lineSpacing() - fontMetrics().leading() + margins.top() + margins.bottom();
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect room = contentsRect();
    const QStringList lines = shownLines();
    const int spacing = fontMetrics().lineSpacing();
    // The block's height by the same formula as heightForWidth, used to place it for centre or
    // bottom alignment.
    const int height = int(lines.size()) * spacing - fontMetrics().leading();
    const Qt::Alignment align = alignment();
    int y = room.top();
    if (align & Qt::AlignVCenter)
        y += (room.height() - height) / 2;
    else if (align & Qt::AlignBottom)
        y = room.bottom() + 1 - height;
    for (const QString& line : lines) {
        // Each line sits in a row one font height tall, aligned across as the label is.
        style()->drawItemText(&painter, QRect(room.left(), y, room.width(), fontMetrics().height()),
                              int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, palette(), isEnabled(), line,
                              foregroundRole());
        y += spacing;
    }
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showWholeTextWhenCut();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        showWholeTextWhenCut();
}

void ElidedLabel::showWholeTextWhenCut()
{
    bool cut = false;
    linesAt(contentsRect().width(), &cut);
    // The tooltip is cleared whenever the whole text fits.
    setToolTip(cut ? text() : QString());
}

}  // namespace tessivo
