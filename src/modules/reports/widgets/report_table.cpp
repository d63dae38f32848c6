#include "modules/reports/widgets/report_table.h"

#include "shared/widgets/colors.h"
#include "shared/widgets/icons.h"
#include "shared/widgets/item_view_keys.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <numeric>

namespace tessivo {

namespace {

const QColor kRule{0xFFEEEEEEu};
constexpr int kActionIconSize = 22;
constexpr int kCellPadding = 8;

// Draws a line's cells with the look of the report tables: the model's fill and text, the
// action icon centred, and the rule below.
class ReportCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        const QVariant decoration = index.data(Qt::DecorationRole);
        if (decoration.canConvert<QPixmap>()) {
            const QPixmap icon = decoration.value<QPixmap>();
            QRect target(QPoint(0, 0), icon.deviceIndependentSize().toSize());
            target.moveCenter(option.rect.center());
            painter->drawPixmap(target, icon);
        } else {
            painter->setFont(index.data(Qt::FontRole).value<QFont>());
            painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
            const QRect area = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
            const QString text =
                painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, area.width());
            painter->drawText(area, int(index.data(Qt::TextAlignmentRole).toInt()), text);
        }
        if (option.state & QStyle::State_HasFocus) {
            QPen focus(colors::kPrimary);
            focus.setWidth(1);
            painter->setPen(focus);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -2));
        }
        painter->setPen(kRule);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

}  // namespace

ReportTableModel::ReportTableModel(QList<ReportColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void ReportTableModel::setAction(const QString& iconName, const QString& toolTip, const QColor& color)
{
    beginResetModel();
    m_actionIcon = iconName;
    m_actionToolTip = toolTip;
    m_actionColor = color;
    endResetModel();
}

void ReportTableModel::setRows(int rowCount, CellText cell)
{
    beginResetModel();
    m_rowCount = rowCount;
    m_cell = std::move(cell);
    endResetModel();
}

void ReportTableModel::clear()
{
    setRows(0, {});
}

QString ReportTableModel::cellText(int row, int column) const
{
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
    return parent.isValid() ? 0 : int(m_columns.size()) + (hasAction() ? 1 : 0);
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount)
        return {};
    if (role == Qt::BackgroundRole)
        return index.row() % 2 == 0 ? kOddLineFill : QColor(Qt::white);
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
        return column.color.isValid() ? column.color : colors::kTextDark;
    case Qt::FontRole: {
        QFont font;
        font.setPixelSize(column.pixelSize);
        font.setBold(column.bold);
        return font;
    }
    case Qt::TextAlignmentRole:
        return int(column.alignment);
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return section < m_columns.size() ? m_columns.at(section).title : QString();
    if (role == Qt::TextAlignmentRole)
        return section < m_columns.size() ? int(m_columns.at(section).alignment) : int(Qt::AlignCenter);
    return {};
}

ReportTable::ReportTable(ReportTableModel* model, QWidget* parent) : QTableView(parent), m_model(model)
{
    setObjectName(QStringLiteral("reportTable"));
    setModel(model);
    setItemDelegate(new ReportCellDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);

    // One fixed height: the view never measures a line, whatever the number of lines.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setFixedHeight(44);
    horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView { background: #EEEEEE; border: none; }"
        "QHeaderView::section { background: #EEEEEE; color: #212121; font-weight: bold; font-size: 14px;"
        " border: none; padding-left: 8px; padding-right: 8px; }"));
    setStyleSheet(QStringLiteral("QTableView { background: white; border: none; }"));

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.column() == m_model->actionColumn())
            Q_EMIT actionTriggered(index.row());
    });
    // One Tab stop moved by lines; Enter on the current line does what its action icon does.
    connect(ItemViewKeys::forRows(this), &ItemViewKeys::activated, this, [this](const QModelIndex& index) {
        if (m_model->hasAction())
            Q_EMIT actionTriggered(index.row());
    });
    connect(model, &QAbstractItemModel::modelReset, this, &ReportTable::applyWidths);
    applyWidths();
}

void ReportTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyWidths();
}

void ReportTable::applyWidths()
{
    const QList<ReportColumn>& columns = m_model->columns();
    if (columns.isEmpty())
        return;
    const int action = m_model->hasAction() ? ReportTableModel::kActionWidth : 0;
    const int available = std::max(0, viewport()->width() - action);
    const int total = std::accumulate(columns.begin(), columns.end(), 0,
                                      [](int sum, const ReportColumn& column) { return sum + column.widthRatio; });
    int used = 0;
    for (int i = 0; i < columns.size(); ++i) {
        // The last column takes what rounding left, so the columns fill the width exactly.
        const int width = i + 1 == columns.size() ? available - used : available * columns.at(i).widthRatio / total;
        horizontalHeader()->resizeSection(i, width);
        used += width;
    }
    if (action > 0)
        horizontalHeader()->resizeSection(int(columns.size()), action);
}

}  // namespace tessivo
