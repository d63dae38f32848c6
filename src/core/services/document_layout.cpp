/*
 * Lays printed documents out once in points and paints them on any device. DocumentBuilder keeps a
 * cursor m_y that each placing call moves down, and appends Text, Box and Rule items to one list.
 * Items are painted in list order, so a box or fill appended before its contents lies under them;
 * its rectangle is set once their height is known. beginBox pushes a frame that narrows left() and
 * right() until the matching endBox. finish closes open boxes and hands the items, height and
 * scale to a PlacedPage, which pdfBytes paints into a PDF.
 */
#include "core/services/document_layout.h"

#include "core/platform/qt_pdf_bytes.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <numeric>

namespace tessivo {

QFont documentFont(const TextStyle& style)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(style.sizePt);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    // Unhinted, so that the widths measured here are the widths every device draws.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

qreal lineWidthOf(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(std::numeric_limits<int>::max());
    layout.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0;
}

// cuts returns the starts of the runs under a limit, or an empty list when the rows need more than
// `parts` runs. For heights {10, 20, 30, 40} and two parts, the search starts between 40 and 100.
// At 70 it gets {0, 3}, and 55 needs three runs. It closes on 60 and returns {0, 3}, runs of 60
// and 40. It stops after 40 halvings or once the bounds are 0.01 apart.
QList<qsizetype> balancedCuts(const QList<qreal>& heights, int parts)
{
    // The smallest height every part can keep under, found by halving between the tallest row
    // and the whole; then each part takes rows until the next would pass it.
    const auto cuts = [&heights, parts](qreal limit) {
        QList<qsizetype> firsts{0};
        qreal filled = 0;
        for (qsizetype i = 0; i < heights.size(); ++i) {
            // A run that is still empty always takes its row, so no run is left empty even when
            // one row exceeds the limit.
            if (filled > 0 && filled + heights.at(i) > limit) {
                // One more run would pass the allowed count: the empty list tells the search this
                // limit is too low.
                if (firsts.size() == parts)
                    return QList<qsizetype>();
                firsts << i;
                filled = 0;
            }
            filled += heights.at(i);
        }
        return firsts;
    };
    if (parts <= 1 || heights.isEmpty())
        return {0};
    // No run can be shorter than the tallest row, and one run holding every row is as tall as the
    // sum.
    qreal low = *std::max_element(heights.cbegin(), heights.cend());
    qreal high = std::accumulate(heights.cbegin(), heights.cend(), qreal(0));
    QList<qsizetype> best = cuts(high);
    for (int step = 0; step < 40 && high - low > 0.01; ++step) {
        const qreal middle = (low + high) / 2;
        const QList<qsizetype> found = cuts(middle);
        if (found.isEmpty()) {
            low = middle;
        } else {
            best = found;
            high = middle;
        }
    }
    return best;
}

namespace {

// The widest of the texts' lines; 0 for none.
qreal widestLineOf(const QStringList& texts, const QFont& font)
{
    // Amounts repeat ("0.00"): each text is laid out once.
    QSet<QString> seen;
    qreal widest = 0;
    for (const QString& text : texts) {
        if (!seen.contains(text)) {
            seen.insert(text);
            widest = std::max(widest, lineWidthOf(text, font));
        }
    }
    return widest;
}

}  // namespace

// --- PlacedPage --------------------------------------------------------------------------------

PlacedPage::PlacedPage(qreal widthPt, qreal contentHeightPt, qreal scale, QList<Item> items)
    : m_width(widthPt), m_contentHeight(contentHeightPt), m_scale(scale), m_items(std::move(items))
{
}

QStringList PlacedPage::lines() const
{
    QStringList texts;
    for (const Item& item : m_items) {
        if (item.kind == Item::Kind::Text)
            texts << item.text;
    }
    return texts;
}

qreal PlacedPage::smallestTextPt() const
{
    qreal smallest = 0;
    for (const Item& item : m_items) {
        if (item.kind != Item::Kind::Text)
            continue;
        // Only a scale below 1 shrinks text, as paint never enlarges: a 12-point line at scale 0.8
        // prints at 9.6 points.
        const qreal size = item.textStyle.sizePt * std::min<qreal>(m_scale, 1.0);
        smallest = smallest == 0 ? size : std::min(smallest, size);
    }
    return smallest;
}

void PlacedPage::paint(QPainter& painter, const QRectF& pagePt) const
{
    // Without a width there is nothing to paint, and the division below never sees a zero.
    if (m_width <= 0)
        return;
    // The smallest of the stored scale, 1, and the scale that fits the width; with a content
    // height, also the scale that fits the height.
    qreal scale = std::min<qreal>({m_scale, 1.0, pagePt.width() / m_width});
    if (m_contentHeight > 0)
        scale = std::min(scale, pagePt.height() / m_contentHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Centred across and top-aligned: with pagePt 555 wide, m_width 555 and scale 0.9, the content
    // starts 27.75 points in.
    painter.translate(pagePt.left() + (pagePt.width() - m_width * scale) / 2, pagePt.top());
    painter.scale(scale, scale);
    for (const Item& item : m_items) {
        switch (item.kind) {
        case Item::Kind::Box: {
            const BoxStyle& box = item.boxStyle;
            painter.setPen(box.borderPt > 0 ? QPen(box.borderColor, box.borderPt) : QPen(Qt::NoPen));
            painter.setBrush(box.fill.isValid() ? QBrush(box.fill) : QBrush(Qt::NoBrush));
            // The stroke stays inside the box's rectangle.
            const qreal half = box.borderPt / 2;
            // A 1-point border pulls the frame in by 0.5 on each side.
            const QRectF frame = item.rect.adjusted(half, half, -half, -half);
            if (box.radiusPt > 0)
                painter.drawRoundedRect(frame, box.radiusPt, box.radiusPt);
            else
                painter.drawRect(frame);
            break;
        }
        case Item::Kind::Rule:
            painter.fillRect(item.rect, item.ruleColor);
            break;
        case Item::Kind::Text:
            painter.setFont(documentFont(item.textStyle));
            painter.setPen(item.textStyle.color);
            painter.drawText(QPointF(item.rect.left(), item.baseline), item.text);
            break;
        }
    }
    painter.restore();
}

// --- DocumentBuilder ---------------------------------------------------------------------------

DocumentBuilder::DocumentBuilder(qreal widthPt) : m_width(widthPt) {}

qreal DocumentBuilder::left() const
{
    // Inside the innermost open box, by its border and padding; without a box, the builder's full
    // width from 0.
    return m_frames.isEmpty() ? 0 : m_frames.last().left + m_frames.last().inset;
}

qreal DocumentBuilder::right() const
{
    return m_frames.isEmpty() ? m_width : m_frames.last().right - m_frames.last().inset;
}

qreal DocumentBuilder::placeText(const QString& text, const TextStyle& style, qreal x, qreal width, qreal top,
                                 bool tight)
{
    const QFont font = documentFont(style);
    const qreal fontHeight = QFontMetricsF(font).height();
    // An empty text places no item but still takes one line's height, so a blank address line
    // moves the cursor down.
    if (text.isEmpty())
        return fontHeight;
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks at spaces, and within a word only when that word alone is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least 1 point, so a zero or negative width from a crowded box still lays the text
        // out.
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition(QPointF(0, height));
        height += tight ? fontHeight : line.height();
    }
    layout.endLayout();

    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString piece = text.mid(line.textStart(), line.textLength());
        // A line's text keeps the space it broke at, which is dropped here. A line of spaces only
        // places no item, though its height was counted above.
        while (!piece.isEmpty() && piece.back().isSpace())
            piece.chop(1);
        if (piece.isEmpty())
            continue;
        // Capped at the width so the alignment offsets below never go negative for a line that
        // runs over.
        const qreal natural = std::min(line.naturalTextWidth(), width);
        qreal offset = 0;
        // For a width of 100 and a line of 40, right alignment starts it 60 points in and centring
        // 30.
        if (style.align & Qt::AlignRight)
            offset = width - natural;
        else if (style.align & Qt::AlignHCenter)
            offset = (width - natural) / 2;
        PlacedPage::Item item;
        item.kind = PlacedPage::Item::Kind::Text;
        item.rect = QRectF(x + offset, top + line.y(), natural, line.height());
        item.text = piece;
        item.baseline = top + line.y() + line.ascent();
        item.textStyle = style;
        m_items.append(item);
    }
    return height;
}

void DocumentBuilder::text(const QString& text, const TextStyle& style)
{
    m_y += placeText(text, style, left(), right() - left(), m_y);
}

void DocumentBuilder::pair(const QString& leftText, const QString& rightText, const TextStyle& style)
{
    pair(leftText, style, rightText, style);
}

void DocumentBuilder::pair(const QString& leftText, const TextStyle& leftStyle, const QString& rightText,
                           const TextStyle& rightStyle)
{
    constexpr qreal kSpace = 8;
    const qreal room = std::max<qreal>(right() - left() - kSpace, 0);
    const qreal leftNatural = lineWidthOf(leftText, documentFont(leftStyle));
    const qreal rightNatural = lineWidthOf(rightText, documentFont(rightStyle));
    // Each side takes what the other leaves of the line: a short label beside a long name
    // leaves the name the rest, not half. When the two do not fit, the side that needs
    // less keeps its one line (up to half the line) and the other wraps beside it.
    qreal rightWidth = rightNatural;
    // With room 200, a left of 60 and a right of 300, the left is shorter and keeps 60, and the
    // right wraps in 140. With a left of 300 and a right of 50, the right keeps 50 and the left
    // wraps in 150. When both fit, the left box takes all the rest and its left-aligned text
    // leaves the spare space between them.
    if (leftNatural + rightNatural > room) {
        rightWidth = rightNatural <= leftNatural ? std::min(rightNatural, room / 2)
                                                 : room - std::min(leftNatural, room / 2);
    }
    TextStyle rightSide = rightStyle;
    rightSide.align = Qt::AlignRight;
    TextStyle leftSide = leftStyle;
    leftSide.align = Qt::AlignLeft;
    const qreal leftHeight = placeText(leftText, leftSide, left(), room - rightWidth, m_y);
    // The right box ends at the right edge, and the 8 points of kSpace lie between the two boxes.
    const qreal rightHeight = placeText(rightText, rightSide, right() - rightWidth, rightWidth, m_y);
    m_y += std::max(leftHeight, rightHeight);
}

void DocumentBuilder::band(const QString& text, const TextStyle& style, const BoxStyle& box, qreal padXPt,
                           qreal padYPt)
{
    const qreal room = right() - left();
    // The text's one-line width plus its padding, capped at the box's width: a 100-point text with
    // padXPt 20 gives 140.
    const qreal width = std::min(lineWidthOf(text, documentFont(style)) + 2 * padXPt, room);
    PlacedPage::Item frame;
    frame.kind = PlacedPage::Item::Kind::Box;
    frame.boxStyle = box;
    // The box goes first so that it lies under its text.
    const qsizetype index = m_items.size();
    m_items.append(frame);
    TextStyle centred = style;
    centred.align = Qt::AlignHCenter;
    const qreal x = left() + (room - width) / 2;
    // The text goes inside the padding; its height plus the padding above and below is the band's
    // height.
    const qreal height = placeText(text, centred, x + padXPt, width - 2 * padXPt, m_y + padYPt) + 2 * padYPt;
    m_items[index].rect = QRectF(x, m_y, width, height);
    m_y += height;
}

void DocumentBuilder::table(const QList<TableRow>& rows, qreal lineWidthPt, const QColor& lineColor)
{
    if (rows.isEmpty())
        return;
    qreal leftNatural = 0;
    qreal rightNatural = 0;
    for (const TableRow& row : rows) {
        const QFont font = documentFont(row.style);
        // A column's natural width is its widest text across all rows, plus that row's padding on
        // both sides.
        leftNatural = std::max(leftNatural, lineWidthOf(row.left, font) + 2 * row.paddingPt);
        rightNatural = std::max(rightNatural, lineWidthOf(row.right, font) + 2 * row.paddingPt);
    }
    const qreal x0 = left();
    const qreal width = right() - left();
    // Three upright lines (left, middle, right) take their widths off the row; at least 1 point is
    // left for cells.
    const qreal cells = std::max<qreal>(width - 3 * lineWidthPt, 1);
    const qreal natural = std::max<qreal>(leftNatural + rightNatural, 1);
    // The cells share what is left in proportion to the natural widths, growing or shrinking
    // together: 500 points of cells with natural widths 150 and 100 give columns of 300 and 200.
    const qreal leftWidth = cells * leftNatural / natural;
    const qreal rightWidth = cells - leftWidth;
    const qreal split = x0 + lineWidthPt + leftWidth;

    const auto line = [&](const QRectF& rect) {
        PlacedPage::Item item;
        item.kind = PlacedPage::Item::Kind::Rule;
        item.rect = rect;
        item.ruleColor = lineColor;
        m_items.append(item);
    };
    const qreal top = m_y;
    line(QRectF(x0, m_y, width, lineWidthPt));
    m_y += lineWidthPt;
    for (const TableRow& row : rows) {
        PlacedPage::Item fill;
        fill.kind = PlacedPage::Item::Kind::Box;
        fill.boxStyle.fill = row.fill;
        const qsizetype index = m_items.size();
        // The fill goes first so it lies under the texts; its rectangle is set between the outer
        // lines once both cells are measured.
        m_items.append(fill);
        TextStyle leftStyle = row.style;
        leftStyle.align = Qt::AlignLeft;
        TextStyle rightStyle = row.style;
        rightStyle.align = Qt::AlignRight;
        const qreal pad = row.paddingPt;
        // The row is as tall as its taller cell; each cell keeps its padding on all sides and at
        // least 1 point of width.
        const qreal inner = std::max(
            placeText(row.left, leftStyle, x0 + lineWidthPt + pad, std::max<qreal>(leftWidth - 2 * pad, 1), m_y + pad),
            placeText(row.right, rightStyle, split + lineWidthPt + pad, std::max<qreal>(rightWidth - 2 * pad, 1),
                      m_y + pad));
        const qreal height = inner + 2 * pad;
        m_items[index].rect = QRectF(x0 + lineWidthPt, m_y, width - 2 * lineWidthPt, height);
        m_y += height;
        line(QRectF(x0, m_y, width, lineWidthPt));
        m_y += lineWidthPt;
    }
    // The upright lines last, over the rows' fills.
    for (const qreal x : {x0, split, x0 + width - lineWidthPt})
        line(QRectF(x, top, lineWidthPt, m_y - top));
}

void DocumentBuilder::grid(const QList<GridColumn>& columns, const QList<QStringList>& rows, const TextStyle& style,
                           const TextStyle& headerStyle, int blocks, const QColor& lineColor, qreal paddingPt)
{
    // Nothing is placed for no columns or fewer than one block, and the cursor stays where it was.
    if (columns.isEmpty() || blocks < 1)
        return;
    constexpr qreal kLine = 0.5;
    constexpr qreal kBlockGap = 8;
    // A little room over a measured width, so that no rounding breaks a text that fits.
    constexpr qreal kSlack = 1;
    // The tables side by side share the width left after the gaps: 555 points in two blocks gives
    // 273.5 each.
    const qreal blockWidth = (right() - left() - kBlockGap * (blocks - 1)) / blocks;
    const QFont font = documentFont(style);
    const QFont headerFont = documentFont(headerStyle);
    QStringList titles;
    for (const GridColumn& column : columns)
        titles << column.title;

    // The widest line of a column's texts, and (for a column that wraps) its widest word.
    const auto widest = [&](qsizetype column, bool byWord) {
        QStringList texts;
        // row.value gives an empty text for a row shorter than the columns, so missing cells
        // measure as empty.
        for (const QStringList& row : rows) {
            if (byWord)
                texts << row.value(column).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            else
                texts << row.value(column);
        }
        const QStringList title = byWord ? titles.at(column).split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                         : QStringList{titles.at(column)};
        return std::max(widestLineOf(title, headerFont), widestLineOf(texts, font)) + 2 * paddingPt + kSlack;
    };

    // A column without a share is as wide as its widest text, never cut. The others share the
    // rest: each its widest text when all fit; else each its widest word, and what is left goes
    // to them in their order, each up to its widest text, so that the first (a fee type) keeps
    // its names on one line and only what still does not fit wraps. A word breaks only when
    // it alone is wider than its cell.
    QList<qreal> widths(columns.size(), 0);
    QList<qsizetype> wrapping;
    qreal fixed = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).share > 0) {
            wrapping << i;
        } else {
            widths[i] = widest(i, false);
            fixed += widths[i];
        }
    }
    // What the sharing columns may take: 0 when the fixed columns fill the block, which are never
    // narrowed to fit.
    const qreal room = std::max<qreal>(blockWidth - fixed, 0);
    qreal shares = 0;
    qreal natural = 0;
    for (const qsizetype i : wrapping) {
        widths[i] = widest(i, false);
        natural += widths[i];
        shares += columns.at(i).share;
    }
    // Where all fit with room to spare, the cells' sides first take up to 3 points of it, so
    // that amounts side by side stay apart however small the padding of dense rows.
    qreal sidePadding = paddingPt;
    if (natural <= room) {
        // With paddingPt 1.5, room 300, natural 200 and four columns, extra is min(1.5, 12.5) =
        // 1.5 and each column grows by 3. The 88 points still spare go to the sharing columns by
        // share, so the widths still add up to the block's width.
        const qreal extra = std::min(std::max<qreal>(3 - paddingPt, 0), (room - natural) / qreal(2 * columns.size()));
        sidePadding += extra;
        for (qreal& width : widths)
            width += 2 * extra;
        const qreal spare = room - natural - 2 * extra * qreal(columns.size());
        for (const qsizetype i : wrapping)
            widths[i] += spare * columns.at(i).share / shares;
    } else {
        QList<qreal> words(columns.size(), 0);
        qreal least = 0;
        for (const qsizetype i : wrapping) {
            words[i] = widest(i, true);
            least += words[i];
        }
        qreal left = std::max<qreal>(room - least, 0);
        for (const qsizetype i : wrapping) {
            // Not even the widest words fit, so each column gets room in proportion to its widest
            // word and words will break.
            if (least > room) {
                widths[i] = room * words[i] / std::max<qreal>(least, 1);
                continue;
            }
            // For room 200, widest texts 150 and 120 and widest words 60 and 50, 90 is left over
            // the words. The first column takes all 90 to reach 150, and the second stays at 50.
            const qreal more = std::min(widths[i] - words[i], left);
            widths[i] = words[i] + more;
            left -= more;
        }
    }

    // One line of cells from `top`, every cell's text wrapped in it; gives its height.
    const auto line = [&](qreal x0, qreal top, const QStringList& cells, const TextStyle& cellStyle) {
        qreal height = 0;
        qreal x = x0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            TextStyle aligned = cellStyle;
            aligned.align = columns.at(i).align;
            const qreal room = std::max<qreal>(widths.at(i) - 2 * sidePadding, 1);
            height = std::max(height, placeText(cells.value(i), aligned, x + sidePadding, room, top + paddingPt, true));
            x += widths.at(i);
        }
        return height + 2 * paddingPt;
    };
    const auto rule = [&](const QRectF& rect) {
        PlacedPage::Item item;
        item.kind = PlacedPage::Item::Kind::Rule;
        item.rect = rect;
        item.ruleColor = lineColor;
        m_items.append(item);
    };

    // Side by side, each row is measured first, so that the tables can be cut at equal heights.
    QList<qsizetype> firsts{0};
    if (blocks > 1) {
        // line() appends items while it measures; resize drops them again and keeps only the
        // heights.
        const qsizetype placed = m_items.size();
        QList<qreal> heights;
        heights.reserve(rows.size());
        // Measured at top 0 and the left edge, since a row's height does not depend on where it
        // stands.
        for (const QStringList& row : rows)
            heights << line(left(), 0, row, style);
        m_items.resize(placed);
        firsts = balancedCuts(heights, blocks);
    }

    const qreal top = m_y;
    qreal bottom = top;
    for (qsizetype block = 0; block < firsts.size(); ++block) {
        const qsizetype first = firsts.at(block);
        const qsizetype end = block + 1 < firsts.size() ? firsts.at(block + 1) : rows.size();
        // A later run without rows draws no table; the first always draws, so a grid without rows
        // still shows its header.
        if (block > 0 && first >= end)
            break;
        const qreal x0 = left() + (blockWidth + kBlockGap) * qreal(block);
        qreal y = top;
        rule(QRectF(x0, y, blockWidth, kLine));
        // Each table repeats the titles' header row between rules above and below it.
        y += kLine + line(x0, y + kLine, titles, headerStyle);
        rule(QRectF(x0, y, blockWidth, kLine));
        y += kLine;
        for (qsizetype index = first; index < end; ++index)
            y += line(x0, y, rows.at(index), style);
        rule(QRectF(x0, y, blockWidth, kLine));
        y += kLine;
        bottom = std::max(bottom, y);
    }
    m_y = bottom;
}

void DocumentBuilder::columns(const QStringList& cells, const TextStyle& style)
{
    if (cells.isEmpty())
        return;
    const qreal width = (right() - left()) / qreal(cells.size());
    qreal height = 0;
    for (qsizetype i = 0; i < cells.size(); ++i)
        height = std::max(height, placeText(cells.at(i), style, left() + width * qreal(i), width, m_y));
    m_y += height;
}

void DocumentBuilder::gap(qreal pt)
{
    m_y += pt;
}

void DocumentBuilder::rule(qreal thicknessPt, qreal bandPt, const QColor& color)
{
    PlacedPage::Item item;
    item.kind = PlacedPage::Item::Kind::Rule;
    // Centred in the band: a 2-point line in a 10-point band starts 4 points below the cursor.
    item.rect = QRectF(left(), m_y + (bandPt - thicknessPt) / 2, right() - left(), thicknessPt);
    item.ruleColor = color;
    m_items.append(item);
    m_y += bandPt;
}

void DocumentBuilder::beginBox(const BoxStyle& style)
{
    PlacedPage::Item item;
    item.kind = PlacedPage::Item::Kind::Box;
    item.boxStyle = style;
    m_items.append(item);
    // The frame records the box's item, its top, the outer edges in force now and the inset that
    // narrows left() and right() until endBox.
    m_frames.append({m_items.size() - 1, m_y, left(), right(), style.borderPt + style.paddingPt});
    m_y += style.borderPt + style.paddingPt;
}

void DocumentBuilder::endBox()
{
    if (m_frames.isEmpty())
        return;
    const Frame frame = m_frames.takeLast();
    // The bottom border and padding close the box, whose rectangle runs from its top to here
    // between the recorded outer edges.
    m_y += frame.inset;
    m_items[frame.boxItem].rect = QRectF(frame.left, frame.top, frame.right - frame.left, m_y - frame.top);
}

PlacedPage DocumentBuilder::finish(qreal heightPt)
{
    while (!m_frames.isEmpty())
        endBox();
    // Scaled only when the content is taller than heightPt: 900 points of content on 800 give
    // 800/900, about 0.889.
    const qreal scale = m_y > heightPt && m_y > 0 ? heightPt / m_y : 1.0;
    return PlacedPage(m_width, m_y, scale, std::move(m_items));
}

// --- Pages -------------------------------------------------------------------------------------

QPageLayout a4Portrait(qreal marginPt)
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(marginPt, marginPt, marginPt, marginPt), QPageLayout::Point);
}

Result<QByteArray> pdfBytes(const PlacedPage& page, const QPageLayout& layout)
{
    // paintedPdf calls back with a painter and the page rectangle, into which the page paints
    // itself.
    return paintedPdf([&page](QPainter& painter, const QRectF& pagePt) { page.paint(painter, pagePt); }, layout);
}

}  // namespace tessivo
