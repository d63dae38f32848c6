/*
 * Keeps the staff page's members as a flat list model and filters them through a search proxy.
 * setStaff works out each member's card texts, absolute photo file and lower-cased name, code and
 * position keys once, when a list arrives. The proxy then only compares its lower-cased query
 * against those keys. It reads entries straight from its source by casting it, so its source model
 * must be a StaffListModel.
 */
#include "modules/payroll/widgets/staff_list_model.h"

#include "core/services/photo_service.h"

namespace tessivo {

StaffListModel::StaffListModel(const PhotoService& photos, QObject* parent)
    : QAbstractListModel(parent), m_photos(photos)
{
}

void StaffListModel::setStaff(const QList<Staff>& staff)
{
    // The whole list is replaced inside one model reset, so attached views drop every row and
    // index before the entries change.
    beginResetModel();
    m_entries.clear();
    m_entries.reserve(staff.size());
    for (const Staff& member : staff) {
        StaffListEntry entry;
        entry.staff = member;
        entry.texts = staffCardTexts(member);
        // A member with no photo path or an empty one keeps an empty photoFile, and so does a path
        // the photo service returns nothing for, through value_or.
        if (member.photoPath && !member.photoPath->isEmpty())
            entry.photoFile = m_photos.getAbsolutePhotoPath(member.photoPath).value_or(QString());
        entry.nameKey = member.name.toLower();
        entry.codeKey = member.staffId.toLower();
        entry.positionKey = member.position.toLower();
        m_entries.append(std::move(entry));
    }
    endResetModel();
}

int StaffListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows, so any valid parent has none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant StaffListModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end answer an empty value instead of reaching at().
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const StaffListEntry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.texts.name;
    case StaffCardDelegate::TextsRole:
        return QVariant::fromValue(entry.texts);
    case StaffCardDelegate::PhotoFileRole:
        return entry.photoFile;
    default:
        return {};
    }
}

StaffSearchProxy::StaffSearchProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
}

void StaffSearchProxy::setQuery(const QString& text)
{
    // Lowering first makes "Ram" and "ram" the same query, so the second call returns without
    // refiltering.
    const QString query = text.toLower();
    if (query == m_query)
        return;
    m_query = query;
    invalidateRowsFilter();
}

const Staff& StaffSearchProxy::staffAt(int row) const
{
    // The row is mapped back to the source row before the entry is read, because proxy rows skip
    // the members the query filters out.
    const auto* model = static_cast<const StaffListModel*>(sourceModel());
    return model->entry(mapToSource(index(row, 0)).row()).staff;
}

bool StaffSearchProxy::matches(const StaffListEntry& entry, const QString& query)
{
    return query.isEmpty() || entry.nameKey.contains(query) || entry.codeKey.contains(query) ||
           entry.positionKey.contains(query);
}

bool StaffSearchProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const auto* model = static_cast<const StaffListModel*>(sourceModel());
    return matches(model->entry(sourceRow), m_query);
}

}  // namespace tessivo
