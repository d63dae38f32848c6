/*
 * Lays items out in lines that wrap when the next item would cross the width. Each entry keeps its
 * item, a minimum width, whether it stretches and a cached measured width. invalidate() clears
 * those caches and the cached height. arrange() both measures, for heightForWidth, and places, for
 * setGeometry, and records each entry's line in m_lines, which lineCount and lineOf read. Items
 * are owned here and deleted by the destructor, except those handed back by takeAt.
 */
#include "modules/reports/widgets/wrapping_row.h"

#include <QWidget>

#include <algorithm>

namespace tessivo {

WrappingRow::WrappingRow(QWidget* parent, int spacing) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

WrappingRow::~WrappingRow()
{
    // Covers items from addWidget and addItem alike; an item returned by takeAt is no longer in
    // the list, so it is not deleted here.
    for (const Entry& entry : std::as_const(m_entries))
        delete entry.item;
}

void WrappingRow::addWidget(QWidget* widget, int minimumWidth, bool stretch)
{
    // addChildWidget makes the widget a child of the widget this layout manages.
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), minimumWidth, stretch});
    invalidate();
}

void WrappingRow::setMinimumWidthOf(QWidget* widget, int minimumWidth)
{
    for (Entry& entry : m_entries) {
        // Every entry holding the widget gets the new width; when none holds it nothing changes,
        // but the layout is still invalidated.
        if (entry.item->widget() == widget)
            entry.minimumWidth = minimumWidth;
    }
    invalidate();
}

void WrappingRow::addItem(QLayoutItem* item)
{
    // Items arriving through QLayout's generic path get no minimum width and share the spare
    // width.
    m_entries.append({item, 0, true});
    invalidate();
}

void WrappingRow::invalidate()
{
    for (const Entry& entry : std::as_const(m_entries))
        entry.width = -1;
    m_heightWidth = -1;
    QLayout::invalidate();
}

QLayoutItem* WrappingRow::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem* WrappingRow::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    QLayoutItem* item = m_entries.takeAt(index).item;
    invalidate();
    return item;
}

int WrappingRow::count() const
{
    return int(m_entries.size());
}

int WrappingRow::widthOf(const Entry& entry) const
{
    if (entry.width >= 0)
        return entry.width;
    // A stretching entry starts from its minimum because it can grow into spare width; a fixed
    // entry gets no share, so it takes its full size hint.
    int own = entry.stretch ? entry.item->minimumSize().width() : entry.item->sizeHint().width();
    // A minimum width set on the widget does not let it go below what it needs to show.
    if (const QWidget* widget = entry.item->widget(); widget && entry.stretch)
        own = std::max(own, widget->minimumSizeHint().width());
    // For example, a minimum of 200 over a measured 120 gives 200, and a minimum of 0 leaves 120.
    entry.width = std::max(entry.minimumWidth, own);
    return entry.width;
}

QSize WrappingRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const Entry& entry : m_entries) {
        if (entry.item->isEmpty())
            continue;
        // Spacing goes only between items, and empty (hidden) items add neither width nor a gap.
        width += (width > 0 ? spacing() : 0) + widthOf(entry);
        height = std::max(height, entry.item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize WrappingRow::minimumSize() const
{
    // An item's own minimum: the width given to an item only decides where lines break.
    int width = 0;
    for (const Entry& entry : m_entries) {
        if (!entry.item->isEmpty())
            width = std::max(width, entry.item->minimumSize().width());
    }
    // The height follows the width (heightForWidth): a row laid out one item to a line is no
    // floor for the page around it.
    const QMargins margins = contentsMargins();
    // Reports the single-line height from sizeHint.
    return {width + margins.left() + margins.right(), sizeHint().height()};
}

int WrappingRow::heightForWidth(int width) const
{
    // Cached per width; invalidate() sets m_heightWidth to -1, so the next call measures again.
    if (width != m_heightWidth) {
        // The zero height and `apply` false only measure, but this still rewrites m_lines for this
        // width.
        m_height = arrange(QRect(0, 0, width, 0), false);
        m_heightWidth = width;
    }
    return m_height;
}

void WrappingRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRow::lineCount() const
{
    int lines = 0;
    // Entries that were skipped hold -1 and add nothing; before any arrangement the answer is 0.
    for (int line : std::as_const(m_lines))
        lines = std::max(lines, line + 1);
    return lines;
}

int WrappingRow::lineOf(QWidget* widget) const
{
    // Also bounded by m_lines, which stays short until the first arrangement after an item is
    // added; a hidden or unknown widget gives -1.
    for (int i = 0; i < m_entries.size() && i < m_lines.size(); ++i) {
        if (m_entries.at(i).item->widget() == widget)
            return m_lines.at(i);
    }
    return -1;
}

int WrappingRow::arrange(const QRect& rect, bool apply) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    const int gap = spacing();
    // Every entry starts at -1, so items skipped as empty report no line.
    m_lines = QList<int>(m_entries.size(), -1);

    // The lines, each a run of entries that fits the width (at least one entry per line).
    QList<QList<int>> lines;
    int used = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).item->isEmpty())
            continue;
        const int width = widthOf(m_entries.at(i));
        if (lines.isEmpty() || (used > 0 && used + gap + width > area.width())) {
            lines.append(QList<int>());
            used = 0;
        }
        used += (used > 0 ? gap : 0) + width;
        lines.last().append(i);
        m_lines[i] = int(lines.size()) - 1;
    }

    int y = area.top();
    for (const QList<int>& line : std::as_const(lines)) {
        int natural = 0;
        int stretching = 0;
        for (int i : line) {
            natural += widthOf(m_entries.at(i));
            stretching += m_entries.at(i).stretch ? 1 : 0;
        }
        natural += gap * (int(line.size()) - 1);
        // A line that overflows, one item wider than the area, has no spare width; the clamp stops
        // the stretching items from shrinking.
        int spare = std::max(0, area.width() - natural);
        int x = area.left();
        int shared = 0;
        QList<QRect> placed;
        int height = 0;
        for (int i : line) {
            const Entry& entry = m_entries.at(i);
            int width = widthOf(entry);
            if (entry.stretch && stretching > 0) {
                // The last stretching item takes what rounding left over.
                const int share = ++shared == stretching ? spare : spare / (stretching - shared + 1);
                width += share;
                spare -= share;
            }
            // area.right() + 1 is the first x past the area, so an item reaching beyond it is cut
            // to the room left and never drawn outside.
            width = std::min(width, std::max(0, area.right() + 1 - x));
            // An item that wraps its own contents is as tall as its width makes it.
            const int itemHeight = entry.item->hasHeightForWidth() ? entry.item->heightForWidth(width)
                                                                   : entry.item->sizeHint().height();
            placed.append(QRect(x, 0, width, itemHeight));
            height = std::max(height, itemHeight);
            x += width + gap;
        }
        if (apply) {
            for (qsizetype k = 0; k < line.size(); ++k) {
                const QRect& at = placed.at(k);
                const int top = m_alignTop ? y : y + height - at.height();
                m_entries.at(line.at(k)).item->setGeometry(QRect(at.x(), top, at.width(), at.height()));
            }
        }
        y += height + gap;
    }
    // Takes off the gap added after the last line; an empty row keeps y at the top, so only the
    // margins remain.
    if (!lines.isEmpty())
        y -= gap;
    // The height used plus both vertical margins, which is what heightForWidth returns for the
    // same width.
    return y - area.top() + margins.top() + margins.bottom();
}

}  // namespace tessivo
