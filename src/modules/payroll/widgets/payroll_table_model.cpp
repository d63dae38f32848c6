/*
 * Turns payroll rows from the store into preformatted list records and serves them to a table
 * view, with a delegate that draws the status chip and each row's action icons. setMonthRows
 * converts a month's rows once. refilter copies all of them, or only those of one staff id, into
 * the shown list with a full model reset, and the totals and counts read only the shown list. The
 * model also keeps a set of payroll ids marked busy, reported through BusyRole; the delegate sets
 * it through setData when Mark as Paid is clicked. Busy rows have dimmed icons and ignore further
 * clicks. Painting, hit-testing, tooltips and the context menu all take their buttons from
 * actionsFor.
 */
#include "modules/payroll/widgets/payroll_table_model.h"

#include "core/utils/money.h"
#include "core/utils/number_format.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QApplication>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace tessivo {

namespace {

// Statuses are compared exactly, in lower case. The chip is green only for "paid", and only
// "pending" rows get Mark as Paid and Edit; any other status text is drawn in the warning colour
// and gets View and Print.
const QString kPaid = QStringLiteral("paid");
const QString kPending = QStringLiteral("pending");
constexpr int kChipRadius = 12;
// The chip's text padding, both sides together, and its distance from the cell's sides.
constexpr int kChipPadding = 16;
constexpr int kChipInset = 4;
const QColor kRowLine{0xFFEEEEEEu};

QString amountText(const Row& row, const QString& key)
{
    return number_format::rupees(row.value(key).toDouble(), number_format::RupeeStyle::TwoDecimals);
}

std::optional<qint64> optionalId(const Row& row, const QString& key)
{
    // A missing, null or non-numeric staff_id gives nothing, so that row never matches a staff
    // filter.
    const QVariant value = row.value(key);
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional<qint64>(id) : std::nullopt;
}

// paint and statusWidth both use this font, so the measured chip width is the drawn one.
QFont chipFont()
{
    QFont font;
    font.setPixelSize(10);
    font.setBold(true);
    return font;
}

QColor tinted(QColor colour, float alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

}  // namespace

// Formatting is done once per row here, not on each paint, and the net is also kept in whole paise
// so that totals are exact. A missing "id" reads as 0.
PayrollListRow payrollListRow(const Row& row)
{
    PayrollListRow shown;
    shown.row = row;
    shown.id = row.value(QStringLiteral("id")).toLongLong();
    shown.staffId = optionalId(row, QStringLiteral("staff_id"));
    shown.name = row.value(QStringLiteral("name")).toString();
    shown.position = row.value(QStringLiteral("position")).toString();
    shown.basic = amountText(row, QStringLiteral("basic_salary"));
    shown.allowances = amountText(row, QStringLiteral("allowances"));
    shown.deductions = amountText(row, QStringLiteral("deductions"));
    shown.net = amountText(row, QStringLiteral("net_salary"));
    shown.status = row.value(QStringLiteral("status")).toString();
    shown.netPaise = money::toPaise(row.value(QStringLiteral("net_salary")).toDouble());
    return shown;
}

// ---- model ----

PayrollTableModel::PayrollTableModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void PayrollTableModel::setMonthRows(const Rows& rows)
{
    QList<PayrollListRow> listed;
    listed.reserve(rows.size());
    for (const Row& row : rows)
        listed.append(payrollListRow(row));
    // Replaces every row, then resets the view through refilter. Busy marks are kept by payroll
    // id, so a row being paid stays busy across a reload.
    m_monthRows = std::move(listed);
    refilter();
}

void PayrollTableModel::setStaffFilter(std::optional<qint64> staffId)
{
    m_staffFilter = staffId;
    refilter();
}

void PayrollTableModel::refilter()
{
    beginResetModel();
    if (!m_staffFilter) {
        m_shown = m_monthRows;
    } else {
        m_shown.clear();
        // The comparison of two optionals matches only rows whose staff id is present and equal to
        // the filter's.
        std::copy_if(m_monthRows.cbegin(), m_monthRows.cend(), std::back_inserter(m_shown),
                     [&](const PayrollListRow& row) { return row.staffId == m_staffFilter; });
    }
    endResetModel();
}

double PayrollTableModel::totalNetSalary() const
{
    // Summing integer paise is exact; only the single conversion back to rupees uses a double, so
    // the total does not drift over many rows. It covers the shown rows only, so it follows the
    // staff filter.
    qint64 paise = 0;
    for (const PayrollListRow& row : m_shown)
        paise += row.netPaise;
    return money::fromPaise(paise);
}

int PayrollTableModel::paidCount() const
{
    // Counts shown rows only. A row whose status is neither of the two strings is in neither
    // count.
    return int(std::count_if(m_shown.cbegin(), m_shown.cend(), [](const PayrollListRow& r) { return r.status == kPaid; }));
}

int PayrollTableModel::pendingCount() const
{
    return int(
        std::count_if(m_shown.cbegin(), m_shown.cend(), [](const PayrollListRow& r) { return r.status == kPending; }));
}

void PayrollTableModel::setBusy(qint64 payrollId, bool busy)
{
    // Returns at once when the mark already matches, so repeated calls emit nothing. The set
    // changes even for an id that is not shown, in which case no signal goes out. Otherwise each
    // shown row with that id repaints just its actions cell for BusyRole.
    if (busy == m_busy.contains(payrollId))
        return;
    if (busy)
        m_busy.insert(payrollId);
    else
        m_busy.remove(payrollId);
    for (int r = 0; r < m_shown.size(); ++r) {
        if (m_shown.at(r).id == payrollId)
            Q_EMIT dataChanged(index(r, ActionsColumn), index(r, ActionsColumn), {BusyRole});
    }
}

int PayrollTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int PayrollTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PayrollTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const PayrollListRow& row = m_shown.at(index.row());
    switch (role) {
    // The actions column has no display text, and the status column shows the status in upper
    // case. The delegate paints both, which is also why they get no foreground colour.
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return row.name;
        case PositionColumn:
            return row.position;
        case BasicColumn:
            return row.basic;
        case AllowancesColumn:
            return row.allowances;
        case DeductionsColumn:
            return row.deductions;
        case NetColumn:
            return row.net;
        case StatusColumn:
            return row.status.toUpper();
        default:
            return {};
        }
    case Qt::ToolTipRole:  // the whole text, for a cell too narrow for it
        if (index.column() == NameColumn)
            return row.name;
        if (index.column() == PositionColumn)
            return row.position;
        return {};
    case Qt::FontRole:
        if (index.column() == NameColumn || index.column() == NetColumn) {
            QFont font;
            font.setPixelSize(13);
            font.setWeight(index.column() == NameColumn ? QFont::Medium : QFont::Bold);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        return index.column() == ActionsColumn || index.column() == StatusColumn ? QVariant()
                                                                                 : QVariant(colors::kTextDark);
    case RowRole:
        return row.row;
    case StatusRole:
        return row.status;
    case IdRole:
        return row.id;
    case BusyRole:
        // Read from the busy set by payroll id rather than stored in the row, so it survives
        // refilter.
        return m_busy.contains(row.id);
    default:
        return {};
    }
}

bool PayrollTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only BusyRole is writable, and the call returns true even when the mark did not change.
    if (role != BusyRole || !index.isValid() || index.row() >= m_shown.size())
        return false;
    setBusy(m_shown.at(index.row()).id, value.toBool());
    return true;
}

QVariant PayrollTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::FontRole) {
        QFont font;
        font.setPixelSize(13);
        font.setBold(true);
        return font;
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList headers{QStringLiteral("Staff Name"), QStringLiteral("Position"),
                                     QStringLiteral("Basic Salary"), QStringLiteral("Allowances"),
                                     QStringLiteral("Deductions"), QStringLiteral("Net Salary"),
                                     QStringLiteral("Status"), QStringLiteral("Actions")};
    // Sections outside the list get no data, as do vertical headers above.
    return section >= 0 && section < headers.size() ? QVariant(headers.at(section)) : QVariant();
}

// ---- delegate ----

namespace {

// Indexed by the action's integer value, so this list, like the object names in rowMenu, must
// follow PayrollAction's order.
QString iconName(PayrollAction action)
{
    static const QStringList names{QStringLiteral("payment"), QStringLiteral("edit"), QStringLiteral("visibility"),
                                   QStringLiteral("print")};
    return names.at(int(action));
}

}  // namespace

PayrollRowDelegate::PayrollRowDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

QList<PayrollAction> PayrollRowDelegate::actionsFor(const QString& status)
{
    // This order is the left-to-right order of the buttons, shared by paint, actionAt and rowMenu.
    if (status == kPending)
        return {PayrollAction::MarkPaid, PayrollAction::Edit, PayrollAction::View, PayrollAction::Print};
    return {PayrollAction::View, PayrollAction::Print};
}

int PayrollRowDelegate::statusWidth(const QString& status)
{
    // The chip's own width as paint measures it, plus the inset on each side of the cell.
    return QFontMetrics(chipFont()).horizontalAdvance(status.toUpper()) + kChipPadding + 2 * kChipInset;
}

QString PayrollRowDelegate::toolTip(PayrollAction action)
{
    switch (action) {
    case PayrollAction::MarkPaid:
        return QStringLiteral("Mark as Paid");
    case PayrollAction::Edit:
        return QStringLiteral("Edit Payroll");
    case PayrollAction::View:
        return QStringLiteral("View Details");
    case PayrollAction::Print:
        return QStringLiteral("Print Payroll");
    }
    return {};
}

QMenu* PayrollRowDelegate::rowMenu(const QModelIndex& index, QWidget* parent)
{
    // No menu for an invalid index or a busy row. Otherwise a new menu is parented to parent, and
    // each entry's data holds its PayrollAction for the caller to read back.
    if (!index.isValid() || index.data(PayrollTableModel::BusyRole).toBool())
        return nullptr;
    const QList<PayrollAction> actions = actionsFor(index.data(PayrollTableModel::StatusRole).toString());
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("payrollRowMenu"));
    static const QStringList names{QStringLiteral("markPaidAction"), QStringLiteral("editAction"),
                                   QStringLiteral("viewDetailsAction"), QStringLiteral("printAction")};
    for (const PayrollAction action : actions) {
        const QColor colour = action == PayrollAction::MarkPaid ? colors::kSuccess : colors::kPrimary;
        QAction* entry = menu->addAction(icons::icon(iconName(action), colour, 16), toolTip(action));
        entry->setObjectName(names.at(int(action)));
        entry->setData(QVariant::fromValue(action));
    }
    return menu;
}

QRect PayrollRowDelegate::buttonRect(const QRect& cell, int position)
{
    // Buttons start 4 pixels from the cell's left edge, each kButtonSize wide with 4 pixels
    // between them, so button 2 starts at cell.left() + 4 + 2 x (kButtonSize + 4). Vertically each
    // one is centred and then moved one pixel down, as the status chip is.
    return QRect(cell.left() + 4 + position * (kButtonSize + 4), cell.center().y() - kButtonSize / 2 + 1, kButtonSize,
                 kButtonSize);
}

std::optional<PayrollAction> PayrollRowDelegate::actionAt(const QRect& cell, const QString& status, const QPoint& point)
{
    // Hit-tests the same rectangles paint draws. A point in a gap or past the last button gives
    // nothing.
    const QList<PayrollAction> actions = actionsFor(status);
    for (int i = 0; i < actions.size(); ++i) {
        if (buttonRect(cell, i).contains(point))
            return actions.at(i);
    }
    return std::nullopt;
}

QSize PayrollRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Every row gets the fixed kRowHeight, whatever height the content asks for.
    size.setHeight(kRowHeight);
    return size;
}

void PayrollRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A thin line under every cell, the drawn ones too, parts the rows.
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), kRowLine);
    if (index.column() != PayrollTableModel::StatusColumn && index.column() != PayrollTableModel::ActionsColumn) {
        QStyleOptionViewItem shown = option;
        shown.textElideMode = Qt::ElideRight;
        // The text area stops one pixel short so that it does not paint over the row line just
        // drawn.
        shown.rect.adjust(0, 0, 0, -1);
        QStyledItemDelegate::paint(painter, shown, index);
        return;
    }
    const QString status = index.data(PayrollTableModel::StatusRole).toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.column() == PayrollTableModel::StatusColumn) {
        const QColor colour = status == kPaid ? colors::kSuccess : colors::kWarning;
        const QFont font = chipFont();
        const QFontMetrics metrics(font);
        const QString text = status.toUpper();
        const QSize chip(metrics.horizontalAdvance(text) + kChipPadding, metrics.height() + 8);
        // The chip never grows wider than the cell less its insets; in a narrower cell the text
        // inside it is elided.
        const QRect box(option.rect.left() + kChipInset, option.rect.center().y() - chip.height() / 2 + 1,
                        qMin(chip.width(), option.rect.width() - 2 * kChipInset), chip.height());
        painter->setPen(Qt::NoPen);
        painter->setBrush(tinted(colour, 0.1f));
        painter->drawRoundedRect(box, kChipRadius, kChipRadius);
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(box, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, box.width() - 8));
    } else {
        // Busy rows still draw all their buttons, only at 35% opacity; editorEvent is what refuses
        // their clicks.
        const bool busy = index.data(PayrollTableModel::BusyRole).toBool();
        const QList<PayrollAction> actions = actionsFor(status);
        for (int i = 0; i < actions.size(); ++i) {
            const PayrollAction action = actions.at(i);
            QColor colour = action == PayrollAction::MarkPaid ? colors::kSuccess : colors::kPrimary;
            if (busy)
                colour = tinted(colour, 0.35f);
            const QRect button = buttonRect(option.rect, i);
            painter->drawPixmap(button.left() + (kButtonSize - kIconSize) / 2, button.top() + (kButtonSize - kIconSize) / 2,
                                icons::pixmap(iconName(action), colour, kIconSize));
        }
    }
    painter->restore();
}

bool PayrollRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // Over the actions cell a tooltip appears only above a button. Between buttons the tip is
    // hidden and the event is still reported as handled, so no default tooltip shows.
    if (event->type() == QEvent::ToolTip && index.column() == PayrollTableModel::ActionsColumn) {
        const auto action = actionAt(option.rect, index.data(PayrollTableModel::StatusRole).toString(), event->pos());
        if (action) {
            QToolTip::showText(event->globalPos(), toolTip(*action), view);
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::ToolTip && index.data(Qt::ToolTipRole).isValid()) {
        // The whole text only where the cell cuts it.
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        const QStyle* style = view ? view->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &shown, view);
        // A name or position wider than the text rectangle, less the focus margin on each side,
        // gets its tooltip; one that fits gets none.
        if (QFontMetrics(shown.font).horizontalAdvance(shown.text) > text.width() - 2 * margin) {
            QToolTip::showText(event->globalPos(), index.data(Qt::ToolTipRole).toString(), view);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool PayrollRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Only left-button releases in the actions cell are handled here; other events and every other
    // column keep the default behaviour.
    if (event->type() != QEvent::MouseButtonRelease || index.column() != PayrollTableModel::ActionsColumn)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const auto action = actionAt(option.rect, index.data(PayrollTableModel::StatusRole).toString(),
                                 mouse->position().toPoint());
    if (!action)
        return false;
    // On a busy row a click on a button is consumed and nothing is emitted.
    if (index.data(PayrollTableModel::BusyRole).toBool())
        return true;
    // Mark as Paid marks the row busy before the signal goes out, so further clicks land in the
    // busy check above until the mark is cleared. Other actions leave the row clickable.
    if (*action == PayrollAction::MarkPaid)
        model->setData(index, true, PayrollTableModel::BusyRole);
    // The signal carries the payroll id, not the row number, so it still names the right payroll
    // if the model is refiltered while the action runs.
    Q_EMIT actionTriggered(index.data(PayrollTableModel::IdRole).toLongLong(), *action);
    return true;
}

}  // namespace tessivo
