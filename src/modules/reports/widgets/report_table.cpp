/*
 * Builds the report table from three parts: a table model that asks the page's cell function for
 * text only when a cell is shown, a header that draws bold titles on one or two lines, and a
 * delegate that paints each cell's fill, elided text or action icon, and the rule under it.
 * ReportTable ties them together. On every model reset it measures what each column needs into
 * m_needs. On every viewport resize it shares the viewport width among the columns through
 * shareColumnWidths and switches the header to the two-line height when a title wraps. A click on
 * the action column and Enter on a line both emit actionTriggered with the line's row. An overlay
 * widget is kept sized to the viewport.
 */
#include "modules/reports/widgets/report_table.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/item_view_keys.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace tessivo {

namespace {

// The thin line drawn along the bottom pixel row of every cell.
const QColor kRule{0xFFEEEEEEu};
constexpr int kActionIconSize = 22;
// The left and right inset of text in cells and titles; measureColumns adds it on both sides of
// every measured width, so measured text fits where it is drawn.
constexpr int kCellPadding = 6;
// Room for the rounding of a measured text.
constexpr int kSlack = 2;

// One font serves painting, line breaking and measuring the titles, so the measured title widths
// match what is drawn.
QFont titleFont()
{
    QFont font;
    font.setPixelSize(14);
    font.setBold(true);
    return font;
}

// Only the sides are trimmed; vertical centring comes from the alignment flags.
QRect textArea(const QRect& cell)
{
    return cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
}

const QColor kTitleFill{0xFFEEEEEEu};

// A title on at most `maxLines` lines of `width`, broken between its words; a line that does not
// fit (a word too long, or the rest of the title on the last line) ends in "…" (`cut` then set).
QStringList titleLines(const QString& title, int width, int maxLines, bool* cut = nullptr)
{
    const QFontMetrics metrics(titleFont());
    QStringList lines;
    // Greedy fill: a word joins the current line when the joined text fits `width`, else starts a
    // new line. The first word always starts a line, even when wider than `width`. For example,
    // with room for "Total Amount" only, "Total Amount Paid" becomes ["Total Amount", "Paid"].
    for (const QString& word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = lines.isEmpty() ? word : lines.last() + QLatin1Char(' ') + word;
        if (!lines.isEmpty() && metrics.horizontalAdvance(joined) <= width)
            lines.last() = joined;
        else
            lines.append(word);
    }
    // Lines beyond `maxLines` are folded back into the last one, so with one line allowed the
    // whole title returns to a single line. A `maxLines` of zero or less still keeps one line.
    while (lines.size() > std::max(1, maxLines)) {
        const QString last = lines.takeLast();
        lines.last() += QLatin1Char(' ') + last;
    }
    bool elided = false;
    // Every line is elided to `width`, including a folded last line or a single overlong word;
    // `cut` reports whether any line changed.
    for (QString& line : lines) {
        const QString shown = metrics.elidedText(line, Qt::ElideRight, width);
        elided = elided || shown != line;
        line = shown;
    }
    if (cut)
        *cut = elided;
    return lines;
}

// The titles, bold on a light grey strip, on as many lines as the strip is high; a title that
// must be cut ends in "…" and shows whole as its tooltip.
class ReportHeader : public QHeaderView {
public:
    explicit ReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    QStringList shownLines(int section, bool* cut = nullptr) const
    {
        // The strip's height decides the line count: at kWrappedHeaderHeight or more two lines,
        // else one. The width is the section less the padding on both sides, the same area
        // textArea gives paintSection.
        const int lines = height() >= ReportTable::kWrappedHeaderHeight ? 2 : 1;
        return titleLines(model()->headerData(section, Qt::Horizontal).toString(),
                          sectionSize(section) - 2 * kCellPadding, lines, cut);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        painter->save();
        painter->fillRect(rect, kTitleFill);
        painter->setFont(titleFont());
        painter->setPen(colors::kTextDark);
        // Only the horizontal part of the model's alignment is kept and vertical centring is
        // forced. The TextWordWrap flag from headerData is dropped, because the breaks come from
        // shownLines.
        const int alignment = model()->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        painter->drawText(textArea(rect), (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                          shownLines(section).join(QLatin1Char('\n')));
        painter->restore();
    }

    bool viewportEvent(QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QHeaderView::viewportEvent(event);
        auto* help = static_cast<QHelpEvent*>(event);
        // Outside any section logicalIndexAt gives -1, `cut` stays false, and the tip is hidden.
        const int section = logicalIndexAt(help->pos());
        bool cut = false;
        if (section >= 0)
            shownLines(section, &cut);
        // The event is always reported as handled; when the title shows whole, any tip already
        // shown is hidden and the event is marked ignored.
        if (cut) {
            QToolTip::showText(help->globalPos(), model()->headerData(section, Qt::Horizontal).toString(), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
};

// Draws a line's cells with the look of the report tables: the model's fill and text, the
// action icon centred, and the rule below.
class ReportCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        // The alternating fill comes from the model and is painted for every cell, the action cell
        // included.
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        const QVariant decoration = index.data(Qt::DecorationRole);
        // Only the action column returns a pixmap, so that cell gets its icon centred at its
        // device-independent size and no text.
        if (decoration.canConvert<QPixmap>()) {
            const QPixmap icon = decoration.value<QPixmap>();
            QRect target(QPoint(0, 0), icon.deviceIndependentSize().toSize());
            target.moveCenter(option.rect.center());
            painter->drawPixmap(target, icon);
        } else {
            painter->setFont(index.data(Qt::FontRole).value<QFont>());
            painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
            const QRect area = textArea(option.rect);
            // The text is elided to the padded width in the cell's own font, so a shared column
            // narrower than its text ends in "…".
            const QString text =
                painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, area.width());
            painter->drawText(area, int(index.data(Qt::TextAlignmentRole).toInt()), text);
        }
        if (option.state & QStyle::State_HasFocus) {
            QPen focus(colors::kPrimary);
            focus.setWidth(1);
            painter->setPen(focus);
            // The focus frame stops above the bottom pixel row, leaving that row to the rule drawn
            // next.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -2));
        }
        painter->setPen(kRule);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

    // The whole text of a cell only where the cell cuts it.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString tip = index.data(Qt::ToolTipRole).toString();
        const bool action = index.data(Qt::DecorationRole).canConvert<QPixmap>();
        const QString text = index.data(Qt::DisplayRole).toString();
        const QFontMetrics metrics(index.data(Qt::FontRole).value<QFont>());
        // A tip shows only when the model gives one and the cell is either the action icon or
        // holds text wider than its padded area, which is the case paint elided. A text cell that
        // fits shows no tip, even though its tooltip is its own text.
        if (!tip.isEmpty() && (action || metrics.horizontalAdvance(text) > textArea(option.rect).width())) {
            QToolTip::showText(event->globalPos(), tip, view);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
};

}  // namespace

ReportColumn ReportColumn::text(const QString& title, int widthRatio)
{
    ReportColumn column;
    column.title = title;
    column.widthRatio = widthRatio;
    return column;
}

// keepsWhole makes measureColumns take the widest text as the least width while the column still
// shares the remaining room.
ReportColumn ReportColumn::wholeText(const QString& title)
{
    ReportColumn column = text(title);
    column.keepsWhole = true;
    return column;
}

// Used both to paint and to measure a column's cells, so the measured widths match the drawn text.
QFont ReportColumn::font() const
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A content column: its width comes from its title and widest value, not from the shared room.
ReportColumn ReportColumn::figure(const QString& title, const QColor& color, bool bold)
{
    ReportColumn column;
    column.title = title;
    column.color = color;
    column.bold = bold;
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    column.fitsContent = true;
    return column;
}

ReportColumn ReportColumn::whole(const QString& title, int pixelSize)
{
    ReportColumn column;
    column.title = title;
    column.pixelSize = pixelSize;
    column.fitsContent = true;
    return column;
}

ReportTableModel::ReportTableModel(QList<ReportColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void ReportTableModel::setAction(const QString& iconName, const QString& toolTip, const QColor& color)
{
    // A reset is needed because setting or clearing the icon adds or removes a column; ReportTable
    // measures its columns again on the reset.
    beginResetModel();
    m_actionIcon = iconName;
    m_actionToolTip = toolTip;
    m_actionColor = color;
    endResetModel();
}

void ReportTableModel::setRows(int rowCount, CellText cell, QStringList widest)
{
    // The cell function is kept and called later from data; the reset makes ReportTable measure
    // the columns again.
    beginResetModel();
    m_rowCount = rowCount;
    m_cell = std::move(cell);
    m_widest = std::move(widest);
    endResetModel();
}

QString ReportTableModel::widestText(int column) const
{
    // A non-null text from the page wins for any column kind; an empty but non-null text still
    // counts as given.
    if (column < m_widest.size() && !m_widest.at(column).isNull())
        return m_widest.at(column);
    // Only a content column is measured over its cells: a shared column's cells are asked
    // only when shown.
    if (column < 0 || column >= m_columns.size() || !m_columns.at(column).fitsContent)
        return {};
    QString widest;
    // Every row is scanned, comparing character counts rather than pixel widths. For example,
    // "1,000" (5 characters) wins over "999" (3). With no rows, `widest` stays null, which
    // measureColumns reads as an unknown width.
    for (int row = 0; row < m_rowCount; ++row) {
        const QString text = cellText(row, column);
        if (text.size() > widest.size())
            widest = text;
    }
    return widest;
}

void ReportTableModel::clear()
{
    // With no rows and no cell function, cellText gives an empty string from then on.
    setRows(0, {});
}

QString ReportTableModel::cellText(int row, int column) const
{
    // A row or column outside the table, or no cell function, gives an empty string instead of
    // calling the function.
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columns.size() || !m_cell)
        return {};
    return m_cell(row, column);
}

int ReportTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int ReportTableModel::columnCount(const QModelIndex& parent) const
{
    // The action column, when present, comes after the report's columns.
    return parent.isValid() ? 0 : int(m_columns.size()) + (hasAction() ? 1 : 0);
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount)
        return {};
    // Rows 0, 2, ... (the first, third, ... lines) get the faint fill; the others are white.
    if (role == Qt::BackgroundRole)
        return index.row() % 2 == 0 ? kOddLineFill : QColor(Qt::white);
    // actionColumn is -1 without an action, so no index matches then.
    if (index.column() == actionColumn()) {
        if (role == Qt::DecorationRole)
            return icons::pixmap(m_actionIcon, m_actionColor, kActionIconSize);
        if (role == Qt::ToolTipRole)
            return m_actionToolTip;
        return {};
    }
    if (index.column() >= m_columns.size())
        return {};
    const ReportColumn& column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:  // the whole text of a cell too narrow for it
        return cellText(index.row(), index.column());
    case Qt::ForegroundRole:
        // An invalid column colour means the default dark text.
        return column.color.isValid() ? column.color : colors::kTextDark;
    case Qt::FontRole:
        return column.font();
    case Qt::TextAlignmentRole:
        return int(column.alignment);
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The action column counts here, so it has a header cell: untitled and centred.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return section < m_columns.size() ? m_columns.at(section).title : QString();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::TextWordWrap) |
               (section < m_columns.size() ? int(m_columns.at(section).alignment) : int(Qt::AlignCenter));
    return {};
}

ReportTable::ReportTable(ReportTableModel* model, QWidget* parent) : QTableView(parent), m_model(model)
{
    setObjectName(QStringLiteral("reportTable"));
    // The header is set before the model, so setModel gives ReportHeader the model as well.
    setHorizontalHeader(new ReportHeader(this));
    setModel(model);
    setItemDelegate(new ReportCellDelegate(this));
    setShowGrid(false);
    // Cells stay on one line; the delegate elides instead.
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sideways only when even the titles do not fit.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);

    // One fixed height: the view never measures a line, whatever the number of lines.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Column widths are set only by applyWidths through resizeSection.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // The strip starts at the one-line height; applyWidths may raise it to kWrappedHeaderHeight.
    horizontalHeader()->setFixedHeight(kHeaderHeight);
    horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView { background: #EEEEEE; border: none; }"));
    setStyleSheet(QStringLiteral("QTableView { background: white; border: none; }"));

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.column() == m_model->actionColumn())
            Q_EMIT actionTriggered(index.row());
    });
    // One Tab stop moved by lines; Enter on the current line does what its action icon does.
    connect(ItemViewKeys::forRows(this), &ItemViewKeys::activated, this, [this](const QModelIndex& index) {
        // Enter acts on any column of the current line, but only when an action column exists.
        if (m_model->hasAction())
            Q_EMIT actionTriggered(index.row());
    });
    // Both setRows and setAction reset the model, so either one brings new widths.
    connect(model, &QAbstractItemModel::modelReset, this, &ReportTable::measureColumns);
    measureColumns();
}

bool ReportTable::viewportEvent(QEvent* event)
{
    // A new viewport width shares the widths out again and stretches the overlay to cover the
    // viewport.
    if (event->type() == QEvent::Resize) {
        applyWidths();
        placeOverlay();
    }
    return QTableView::viewportEvent(event);
}

void ReportTable::setOverlay(QWidget* overlay)
{
    // An overlay that is replaced is only hidden; it is not deleted.
    if (m_overlay == overlay)
        return;
    if (m_overlay)
        m_overlay->hide();
    m_overlay = overlay;
    if (m_overlay) {
        // Moving the overlay onto the viewport keeps the titles, which sit outside the viewport,
        // uncovered.
        if (m_overlay->parentWidget() != viewport())
            m_overlay->setParent(viewport());
        placeOverlay();
        m_overlay->show();
    }
}

void ReportTable::placeOverlay()
{
    if (m_overlay)
        m_overlay->setGeometry(viewport()->rect());
}

void ReportTable::measureColumns()
{
    const QList<ReportColumn>& columns = m_model->columns();
    const QFontMetrics titles(titleFont());
    m_needs.clear();
    for (int i = 0; i < columns.size(); ++i) {
        const ReportColumn& column = columns.at(i);
        // A title may wrap between its words, so its least width is its widest word.
        int word = 0;
        for (const QString& part : column.title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            word = std::max(word, titles.horizontalAdvance(part));
        // For example, a widest title word of 60 pixels gives 60 + 2×6 + 2 = 74.
        const int title = word + 2 * kCellPadding + kSlack;
        // The whole title on one line, stored as titleLine next to the least width.
        const int line = titles.horizontalAdvance(column.title) + 2 * kCellPadding + kSlack;
        const QString widest = m_model->widestText(i);
        // An unknown widest text counts as -1 and so never wins the max below.
        const int content = widest.isNull()
                                ? -1
                                : QFontMetrics(column.font()).horizontalAdvance(widest) + 2 * kCellPadding + kSlack;
        ColumnNeed need;
        // Content and class columns must fit both their widest title word and their widest text;
        // other shared columns only their widest title word. For example, with title 74 and
        // content 90, the least width is 90.
        need.minimum = column.fitsContent || column.keepsWhole ? std::max(title, content) : title;
        // -1 stands for no known wish: content columns, and shared columns whose widest text is
        // unknown. For example, a "Student" column with title 70 and a widest name of 150 wants
        // 150.
        need.wanted = column.fitsContent || content < 0 ? -1 : std::max(title, content);
        need.ratio = column.widthRatio;
        need.fitsContent = column.fitsContent;
        need.keepsWhole = column.keepsWhole;
        need.titleLine = line;
        m_needs.append(need);
    }
    applyWidths();
}

void ReportTable::applyWidths()
{
    const QList<ReportColumn>& columns = m_model->columns();
    // With no columns, or needs measured for a different column list, nothing is sized.
    if (columns.isEmpty() || m_needs.size() != columns.size())
        return;
    // The action column's fixed width is taken off the viewport width before sharing.
    const QList<int> widths = shareColumnWidths(
        m_needs, viewport()->width() - (m_model->hasAction() ? ReportTableModel::kActionWidth : 0));
    bool wraps = false;
    for (int i = 0; i < columns.size(); ++i) {
        horizontalHeader()->resizeSection(i, widths.at(i));
        wraps = wraps || titleWraps(m_needs.at(i), widths.at(i));
    }
    if (m_model->hasAction())
        horizontalHeader()->resizeSection(int(columns.size()), ReportTableModel::kActionWidth);
    // Titles wrapped to make room take a second line; the least height grows with them, so the
    // least lines still show.
    const int header = wraps ? kWrappedHeaderHeight : kHeaderHeight;
    // Only on a change is the strip's height fixed again; setMinimumLines then recomputes the
    // table's least height with the new strip height.
    if (horizontalHeader()->height() != header) {
        horizontalHeader()->setFixedHeight(header);
        setMinimumLines(m_minimumLines);
    }
}

QStringList ReportTable::shownTitle(int column) const
{
    // The horizontal header is always the ReportHeader the constructor set, so the cast holds.
    return static_cast<const ReportHeader*>(horizontalHeader())->shownLines(column);
}

void ReportTable::setMinimumLines(int lines)
{
    m_minimumLines = lines;
    // For example, 5 lines under a one-line strip need 30 + 5×26 + 2 = 162 pixels; zero lines
    // removes the minimum.
    setMinimumHeight(lines > 0 ? horizontalHeader()->height() + lines * kRowHeight + 2 : 0);
}

}  // namespace tessivo
