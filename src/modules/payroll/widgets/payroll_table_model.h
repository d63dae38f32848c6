#pragma once

#include "core/database/values.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QStyledItemDelegate>

class QMenu;

#include <optional>

namespace tessivo {

// One payroll row of the list as the store read it, with what the table shows of it.
struct PayrollListRow {
    Row row;
    qint64 id = 0;
    std::optional<qint64> staffId;  // the staff row's id
    QString name;
    QString position;
    QString basic;       // "₹25000.00"
    QString allowances;
    QString deductions;
    QString net;
    QString status;      // as stored: "paid", "pending", ...
    qint64 netPaise = 0;
};

PayrollListRow payrollListRow(const Row& row);

// The month's payroll rows by value and those of them the staff filter keeps, which the
// table and the summary show. The filter acts on the rows held; it reads nothing.
class PayrollTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        PositionColumn,
        BasicColumn,
        AllowancesColumn,
        DeductionsColumn,
        NetColumn,
        StatusColumn,
        ActionsColumn,
        ColumnCount
    };
    enum Role { RowRole = Qt::UserRole + 1, StatusRole, IdRole, BusyRole };

    explicit PayrollTableModel(QObject* parent = nullptr);

    void setMonthRows(const Rows& rows);
    void setStaffFilter(std::optional<qint64> staffId);
    std::optional<qint64> staffFilter() const { return m_staffFilter; }
    const QList<PayrollListRow>& monthRows() const { return m_monthRows; }
    const QList<PayrollListRow>& shownRows() const { return m_shown; }

    // The summary of the shown rows.
    double totalNetSalary() const;
    int paidCount() const;
    int pendingCount() const;

    // A payroll being marked as paid: its buttons take no click until it is done.
    void setBusy(qint64 payrollId, bool busy);
    bool isBusy(qint64 payrollId) const { return m_busy.contains(payrollId); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void refilter();

    QList<PayrollListRow> m_monthRows;
    QList<PayrollListRow> m_shown;
    std::optional<qint64> m_staffFilter;
    QSet<qint64> m_busy;
};

// What a row's action buttons do.
enum class PayrollAction { MarkPaid, Edit, View, Print };

// Paints the status chip and the row's icon buttons ("Mark as Paid" and "Edit Payroll" only
// while pending, "View Details" and "Print Payroll" always) and tells of a click on one
// through actionTriggered. A click on "Mark as Paid" marks the row busy at once, so a second
// click before the work has run does nothing.
class PayrollRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kButtonSize = 32;
    static constexpr int kIconSize = 16;
    static constexpr int kRowHeight = 48;

    explicit PayrollRowDelegate(QObject* parent = nullptr);

    // The buttons a row of that status offers, left to right.
    static QList<PayrollAction> actionsFor(const QString& status);
    // The width a status cell needs to show its chip whole.
    static int statusWidth(const QString& status);
    static QString toolTip(PayrollAction action);
    // Where each button of a row lies inside its actions cell.
    static QRect buttonRect(const QRect& cell, int position);
    static std::optional<PayrollAction> actionAt(const QRect& cell, const QString& status, const QPoint& point);
    // The row's buttons as a menu for the keyboard (Enter or the Menu key on the row): one entry
    // per button, in the same order, each carrying its PayrollAction as data; none while the
    // row is busy. Null for a row with no actions.
    static QMenu* rowMenu(const QModelIndex& index, QWidget* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    void actionTriggered(qint64 payrollId, tessivo::PayrollAction action);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

}  // namespace tessivo

Q_DECLARE_METATYPE(tessivo::PayrollAction)
