/*
 * Holds the students a promotion may move as a table of rows, with the ticked students kept as a
 * list of ids in tick order. setRows replaces both together, while setSelected, selectAll and
 * deselectAll change only the selection. Each of these emits dataChanged for the lines whose tint
 * and tick box must repaint, then selectionChanged. data works out the tint and check state from
 * whether the line's id is in that list, and a tick made in the view comes back through setData
 * into setSelected.
 */
#include "modules/admission/widgets/eligible_students_model.h"

#include "core/widgets/colors.h"
#include "modules/admission/widgets/student_card.h"

#include <QFont>

namespace tessivo {

EligibleStudentsModel::EligibleStudentsModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void EligibleStudentsModel::setRows(const Rows& rows)
{
    // The selection is cleared inside the reset brackets, so a view never pairs the new rows with
    // ticks left over from the old ones.
    beginResetModel();
    m_rows = rows;
    m_selected.clear();
    endResetModel();
    Q_EMIT selectionChanged();
}

qint64 EligibleStudentsModel::idAt(int row) const
{
    // The id is read from the row's "id" value, so a row without one reads as 0.
    return m_rows.at(row).value(QStringLiteral("id")).toLongLong();
}

void EligibleStudentsModel::setSelected(qint64 id, bool selected)
{
    // Asking for the state an id already has does nothing, so ticking id 7 twice leaves it in the
    // list once and sends no signal.
    if (selected == m_selected.contains(id))
        return;
    if (selected)
        m_selected.append(id);
    else
        m_selected.removeAll(id);
    // Every line is scanned because more than one line may carry the same id, and the whole width
    // repaints since the tint fills all columns.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (idAt(row) == id)
            Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
    }
    Q_EMIT selectionChanged();
}

void EligibleStudentsModel::selectAll()
{
    // Rebuilding from the rows makes the tick order the list order, and the contains check keeps a
    // repeated id to one entry.
    m_selected.clear();
    for (int row = 0; row < m_rows.size(); ++row) {
        if (!m_selected.contains(idAt(row)))
            m_selected.append(idAt(row));
    }
    selectionReplaced();
}

void EligibleStudentsModel::deselectAll()
{
    m_selected.clear();
    selectionReplaced();
}

void EligibleStudentsModel::selectionReplaced()
{
    // An empty table has no valid index range to report.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
    Q_EMIT selectionChanged();
}

int EligibleStudentsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EligibleStudentsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EligibleStudentsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    // Ticks are looked up by id, so a tint follows the student, not the row position.
    const bool selected = m_selected.contains(idAt(index.row()));
    if (role == Qt::BackgroundRole) {
        QColor tint = colors::kPrimary;
        tint.setAlphaF(0.1f);
        return selected ? QVariant(tint) : QVariant(QColor(Qt::white));
    }
    if (role == Qt::CheckStateRole && index.column() == CheckColumn)
        return selected ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return row.value(QStringLiteral("first_name")).toString() + QLatin1Char(' ') +
               row.value(QStringLiteral("last_name")).toString();
    case RollColumn:
        return student_row::text(row, QStringLiteral("roll_no"));
    case ClassSectionColumn:
        return row.value(QStringLiteral("class_name")).toString() + QLatin1Char('-') +
               row.value(QStringLiteral("section_name")).toString();
    case GuardianColumn:
        return student_row::text(row, QStringLiteral("guardian_name"));
    default:
        return {};
    }
}

bool EligibleStudentsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only a check-state edit on the tick column is taken; anything else returns false and the
    // view keeps its old value.
    if (!index.isValid() || index.column() != CheckColumn || role != Qt::CheckStateRole)
        return false;
    // Anything other than Qt::Checked, a partial state included, unticks the student.
    setSelected(idAt(index.row()), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags EligibleStudentsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    // No column gets Qt::ItemIsSelectable, so the ticks are the only selection this table has.
    if (index.column() == CheckColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant EligibleStudentsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Student Name");
    case RollColumn:
        return QStringLiteral("Roll No");
    case ClassSectionColumn:
        return QStringLiteral("Class-Section");
    case GuardianColumn:
        return QStringLiteral("Guardian");
    default:
        // The tick column has no header text.
        return QString();
    }
}

}  // namespace tessivo
