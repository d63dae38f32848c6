#pragma once

#include "core/utils/result.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The printed documents' layout: a column of text lines, label and amount pairs, equal
// columns, gaps, rules and boxes, placed once in points and painted the same on a PDF page
// and on a printer. Fonts carry pixel sizes, so that a size means points on every device
// (the painter is scaled to points), and name Liberation Sans with DejaVu Sans behind it
// for the characters Liberation lacks, such as the rupee sign.
namespace tessivo {

struct TextStyle {
    int sizePt = 12;
    bool bold = false;
    bool italic = false;
    QColor color = QColor(Qt::black);
    // Left, centred (Qt::AlignHCenter) or right within the line's box.
    Qt::Alignment align = Qt::AlignLeft;

    // A black style of `size` points.
    static TextStyle of(int size, bool bold = false, Qt::Alignment align = Qt::AlignLeft, bool italic = false)
    {
        return {size, bold, italic, QColor(Qt::black), align};
    }
};

struct BoxStyle {
    qreal paddingPt = 0;
    qreal borderPt = 0;
    QColor borderColor = QColor(Qt::black);
    qreal radiusPt = 0;
    // Invalid: no fill.
    QColor fill;
};

// The font of a text style on any device.
QFont documentFont(const TextStyle& style);

// The width a line needs to hold `text` unbroken. Wider than the font's advance where the
// last glyph reaches past it (the "k" of "Clerk"): a line as wide as the advance breaks it.
qreal lineWidthOf(const QString& text, const QFont& font);

// Where each of at most `parts` runs of rows begins, in order, so that the tallest run is as
// short as it can be: {0} for one part.
QList<qsizetype> balancedCuts(const QList<qreal>& heights, int parts);

// A page whose content is placed in points, top-left at (0, 0), with the one uniform scale
// that brings content taller than the page onto it.
class PlacedPage {
public:
    struct Item {
        enum class Kind { Text, Box, Rule } kind = Kind::Text;
        QRectF rect;     // in points, before the scale
        QString text;    // a text item is one line, already wrapped
        qreal baseline = 0;
        TextStyle textStyle;
        BoxStyle boxStyle;
        QColor ruleColor;
    };

    PlacedPage() = default;
    PlacedPage(qreal widthPt, qreal contentHeightPt, qreal scale, QList<Item> items);

    qreal widthPt() const { return m_width; }
    qreal contentHeightPt() const { return m_contentHeight; }
    // 1 when the content fits the height given to finish(), else below 1.
    qreal scale() const { return m_scale; }
    const QList<Item>& items() const { return m_items; }
    // The text lines top to bottom, as placed.
    QStringList lines() const;
    // The size its smallest text prints at, in points, the scale counted in; 0 without text.
    qreal smallestTextPt() const;

    // Paints into `pagePt` (points, as both devices give it: from the margin at (0, 0)),
    // scaled down uniformly where the content would not fit it, and centred across.
    void paint(QPainter& painter, const QRectF& pagePt) const;

private:
    qreal m_width = 0;
    qreal m_contentHeight = 0;
    qreal m_scale = 1;
    QList<Item> m_items;
};

// One row of a two-column table: its texts, their style (the right one right-aligned), the
// row's fill (invalid: none) and the inner space of its cells.
struct TableRow {
    QString left;
    QString right;
    TextStyle style;
    QColor fill;
    qreal paddingPt = 10;
};

// A column of a grid: its title, its share of the width, and how its cells align. A column
// without a share is as wide as its widest text (amounts are never cut short).
struct GridColumn {
    QString title;
    qreal share = 0;
    Qt::Alignment align = Qt::AlignLeft;
};

// Places blocks top to bottom in a column `widthPt` wide; boxes nest and narrow it.
class DocumentBuilder {
public:
    explicit DocumentBuilder(qreal widthPt);

    // Wrapped at word boundaries within the current box, each line aligned by the style.
    void text(const QString& text, const TextStyle& style);
    // `left` at the left edge, `right` at the right edge on the first line, each with the
    // width the other leaves. When both do not fit, the shorter keeps its line (up to half of
    // it) and the longer wraps beside it, a word broken only when it alone is wider.
    void pair(const QString& left, const QString& right, const TextStyle& style);
    // The same with a style for each side (a bold label beside a plain value).
    void pair(const QString& left, const TextStyle& leftStyle, const QString& right, const TextStyle& rightStyle);
    // One centred line on a box of its own, as wide as the text and `padXPt` on either side,
    // `padYPt` above and below.
    void band(const QString& text, const TextStyle& style, const BoxStyle& box, qreal padXPt, qreal padYPt);
    // A table of two columns across the box, each as wide as its widest text and the two
    // stretched together to the full width, with lines of `lineWidthPt` round it and between
    // all its cells.
    void table(const QList<TableRow>& rows, qreal lineWidthPt, const QColor& lineColor);
    // A compact table of a row per entry under a header row of the columns' titles, a text
    // too wide for its cell wrapped inside it, never cut. The rows run down `blocks` tables
    // side by side, the first ones in the left table, cut where the tables come out of
    // about equal height. `paddingPt` is the cells' inner space (up to 3 points at their sides
    // where the columns have room to spare).
    void grid(const QList<GridColumn>& columns, const QList<QStringList>& rows, const TextStyle& style,
              const TextStyle& headerStyle, int blocks, const QColor& lineColor, qreal paddingPt = 1.5);
    // Equal columns side by side, each wrapped in its own; the row is as tall as the tallest.
    void columns(const QStringList& cells, const TextStyle& style);
    void gap(qreal pt);
    // A line of `thicknessPt` across the box, centred in a band of `bandPt`.
    void rule(qreal thicknessPt, qreal bandPt, const QColor& color = QColor(Qt::black));
    void beginBox(const BoxStyle& style);
    void endBox();

    qreal heightPt() const { return m_y; }
    // Closes open boxes; the content is scaled to `heightPt` when taller.
    PlacedPage finish(qreal heightPt);

private:
    struct Frame {
        qsizetype boxItem;
        qreal top;
        qreal left;
        qreal right;
        qreal inset;
    };

    qreal left() const;
    qreal right() const;
    // Places the wrapped lines of `text` in [x, x + width] from `top`; gives their height.
    // Tight: lines follow at the font's height, without the layout's rounding up.
    qreal placeText(const QString& text, const TextStyle& style, qreal x, qreal width, qreal top, bool tight = false);

    qreal m_width;
    qreal m_y = 0;
    QList<Frame> m_frames;
    QList<PlacedPage::Item> m_items;
};

// An A4 portrait page with the same margin on all four sides, in points.
QPageLayout a4Portrait(qreal marginPt);

// The page as a one-page PDF document in `layout`, its fonts embedded.
Result<QByteArray> pdfBytes(const PlacedPage& page, const QPageLayout& layout);

}  // namespace tessivo
