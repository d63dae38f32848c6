#include "core/services/document_layout.h"

#include "core/platform/qt_pdf_bytes.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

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
        const qreal size = item.textStyle.sizePt * std::min<qreal>(m_scale, 1.0);
        smallest = smallest == 0 ? size : std::min(smallest, size);
    }
    return smallest;
}

void PlacedPage::paint(QPainter& painter, const QRectF& pagePt) const
{
    if (m_width <= 0)
        return;
    qreal scale = std::min<qreal>({m_scale, 1.0, pagePt.width() / m_width});
    if (m_contentHeight > 0)
        scale = std::min(scale, pagePt.height() / m_contentHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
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
    return m_frames.isEmpty() ? 0 : m_frames.last().left + m_frames.last().inset;
}

qreal DocumentBuilder::right() const
{
    return m_frames.isEmpty() ? m_width : m_frames.last().right - m_frames.last().inset;
}

qreal DocumentBuilder::placeText(const QString& text, const TextStyle& style, qreal x, qreal width, qreal top)
{
    const QFont font = documentFont(style);
    if (text.isEmpty())
        return QFontMetricsF(font).height();
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();

    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString piece = text.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && piece.back().isSpace())
            piece.chop(1);
        if (piece.isEmpty())
            continue;
        const qreal natural = std::min(line.naturalTextWidth(), width);
        qreal offset = 0;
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
    const qreal width = right() - left();
    TextStyle rightSide = rightStyle;
    rightSide.align = Qt::AlignRight;
    const qreal rightWidth =
        std::min(QFontMetricsF(documentFont(rightStyle)).horizontalAdvance(rightText), width / 2);
    constexpr qreal kSpace = 8;
    TextStyle leftSide = leftStyle;
    leftSide.align = Qt::AlignLeft;
    const qreal leftHeight = placeText(leftText, leftSide, left(), width - rightWidth - kSpace, m_y);
    const qreal rightHeight = placeText(rightText, rightSide, right() - rightWidth, rightWidth, m_y);
    m_y += std::max(leftHeight, rightHeight);
}

void DocumentBuilder::band(const QString& text, const TextStyle& style, const BoxStyle& box, qreal padXPt,
                           qreal padYPt)
{
    const qreal room = right() - left();
    const qreal width = std::min(QFontMetricsF(documentFont(style)).horizontalAdvance(text) + 2 * padXPt, room);
    PlacedPage::Item frame;
    frame.kind = PlacedPage::Item::Kind::Box;
    frame.boxStyle = box;
    // The box goes first so that it lies under its text.
    const qsizetype index = m_items.size();
    m_items.append(frame);
    TextStyle centred = style;
    centred.align = Qt::AlignHCenter;
    const qreal x = left() + (room - width) / 2;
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
        const QFontMetricsF metrics(documentFont(row.style));
        leftNatural = std::max(leftNatural, metrics.horizontalAdvance(row.left) + 2 * row.paddingPt);
        rightNatural = std::max(rightNatural, metrics.horizontalAdvance(row.right) + 2 * row.paddingPt);
    }
    const qreal x0 = left();
    const qreal width = right() - left();
    const qreal cells = std::max<qreal>(width - 3 * lineWidthPt, 1);
    const qreal natural = std::max<qreal>(leftNatural + rightNatural, 1);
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
        m_items.append(fill);
        TextStyle leftStyle = row.style;
        leftStyle.align = Qt::AlignLeft;
        TextStyle rightStyle = row.style;
        rightStyle.align = Qt::AlignRight;
        const qreal pad = row.paddingPt;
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
                           const TextStyle& headerStyle, int blocks, const QColor& lineColor)
{
    if (columns.isEmpty() || blocks < 1)
        return;
    constexpr qreal kPad = 1.5;
    constexpr qreal kLine = 0.5;
    constexpr qreal kBlockGap = 8;
    const qreal blockWidth = (right() - left() - kBlockGap * (blocks - 1)) / blocks;
    // A column without a share is as wide as its widest text, never cut; the others share the rest.
    QList<qreal> widths(columns.size(), 0);
    qreal shares = 0;
    qreal fixed = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).share > 0) {
            shares += columns.at(i).share;
            continue;
        }
        qreal widest = QFontMetricsF(documentFont(headerStyle)).horizontalAdvance(columns.at(i).title);
        const QFontMetricsF metrics(documentFont(style));
        for (const QStringList& row : rows)
            widest = std::max(widest, metrics.horizontalAdvance(row.value(i)));
        widths[i] = widest + 2 * kPad + 1;
        fixed += widths[i];
    }
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).share > 0)
            widths[i] = std::max<qreal>(blockWidth - fixed, 0) * columns.at(i).share / shares;
    }
    const qsizetype perBlock = (rows.size() + blocks - 1) / blocks;

    const auto rule = [&](const QRectF& rect) {
        PlacedPage::Item item;
        item.kind = PlacedPage::Item::Kind::Rule;
        item.rect = rect;
        item.ruleColor = lineColor;
        m_items.append(item);
    };
    // One line of cells from `top`; gives its height.
    const auto line = [&](qreal x0, qreal top, const QStringList& cells, const TextStyle& cellStyle) {
        const QFont font = documentFont(cellStyle);
        const QFontMetricsF metrics(font);
        qreal x = x0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const qreal width = widths.at(i);
            const qreal room = std::max<qreal>(width - 2 * kPad, 1);
            const QString text = metrics.elidedText(cells.value(i), Qt::ElideRight, room);
            const qreal natural = std::min(metrics.horizontalAdvance(text), room);
            const qreal offset = columns.at(i).align & Qt::AlignRight ? room - natural : 0;
            if (!text.isEmpty()) {
                PlacedPage::Item item;
                item.kind = PlacedPage::Item::Kind::Text;
                item.rect = QRectF(x + kPad + offset, top + kPad, natural, metrics.height());
                item.text = text;
                item.baseline = top + kPad + metrics.ascent();
                item.textStyle = cellStyle;
                item.textStyle.align = columns.at(i).align;
                m_items.append(item);
            }
            x += width;
        }
        return metrics.height() + 2 * kPad;
    };

    QStringList titles;
    for (const GridColumn& column : columns)
        titles << column.title;
    const qreal top = m_y;
    qreal bottom = top;
    for (int block = 0; block < blocks; ++block) {
        const qsizetype first = perBlock * block;
        if (block > 0 && first >= rows.size())
            break;
        const qreal x0 = left() + (blockWidth + kBlockGap) * block;
        qreal y = top;
        rule(QRectF(x0, y, blockWidth, kLine));
        y += kLine + line(x0, y + kLine, titles, headerStyle);
        rule(QRectF(x0, y, blockWidth, kLine));
        y += kLine;
        for (qsizetype index = first; index < std::min(rows.size(), first + perBlock); ++index)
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
    m_frames.append({m_items.size() - 1, m_y, left(), right(), style.borderPt + style.paddingPt});
    m_y += style.borderPt + style.paddingPt;
}

void DocumentBuilder::endBox()
{
    if (m_frames.isEmpty())
        return;
    const Frame frame = m_frames.takeLast();
    m_y += frame.inset;
    m_items[frame.boxItem].rect = QRectF(frame.left, frame.top, frame.right - frame.left, m_y - frame.top);
}

PlacedPage DocumentBuilder::finish(qreal heightPt)
{
    while (!m_frames.isEmpty())
        endBox();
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
    return paintedPdf([&page](QPainter& painter, const QRectF& pagePt) { page.paint(painter, pagePt); }, layout);
}

}  // namespace tessivo
