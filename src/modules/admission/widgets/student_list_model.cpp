#include "modules/admission/widgets/student_list_model.h"

#include "core/services/photo_service.h"

namespace tessivo {

namespace {

std::optional<qint64> idOf(const Row& row, const QString& key)
{
    const QVariant value = row.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QString lowerText(const Row& row, const QString& key)
{
    const QVariant value = row.value(key);
    return value.isNull() ? QString() : value.toString().toLower();
}

}  // namespace

StudentListModel::StudentListModel(const PhotoService& photos, QObject* parent)
    : QAbstractListModel(parent), m_photos(photos)
{
}

void StudentListModel::setRows(const Rows& rows)
{
    beginResetModel();
    m_entries.clear();
    m_entries.reserve(rows.size());
    for (const Row& row : rows) {
        StudentListEntry entry;
        entry.row = row;
        entry.texts = studentCardTexts(row);
        const QVariant photo = row.value(QStringLiteral("photo_path"));
        if (!photo.isNull())
            entry.photoFile = m_photos.getAbsolutePhotoPath(photo.toString()).value_or(QString());
        entry.searchKeys = {lowerText(row, QStringLiteral("first_name")), lowerText(row, QStringLiteral("last_name")),
                            lowerText(row, QStringLiteral("roll_no")), lowerText(row, QStringLiteral("mobile")),
                            lowerText(row, QStringLiteral("guardian_mobile"))};
        entry.classId = idOf(row, QStringLiteral("class_id"));
        entry.sectionId = idOf(row, QStringLiteral("section_id"));
        entry.gender = row.value(QStringLiteral("gender")).toString();
        m_entries.append(std::move(entry));
    }
    endResetModel();
}

int StudentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant StudentListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const StudentListEntry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.texts.name;
    case StudentCardDelegate::TextsRole:
        return QVariant::fromValue(entry.texts);
    case StudentCardDelegate::PhotoFileRole:
        return entry.photoFile;
    case StudentCardDelegate::RowRole:
        return entry.row;
    default:
        return {};
    }
}

StudentFilterProxy::StudentFilterProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
}

void StudentFilterProxy::setSearchText(const QString& text)
{
    const QString search = text.trimmed().toLower();
    if (search == m_search)
        return;
    m_search = search;
    invalidateRowsFilter();
}

void StudentFilterProxy::setFilters(const StudentFilters& filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    invalidateRowsFilter();
}

bool StudentFilterProxy::accepts(const StudentListEntry& entry, const QString& search, const StudentFilters& filters)
{
    if (!search.isEmpty() && std::none_of(entry.searchKeys.cbegin(), entry.searchKeys.cend(),
                                          [&](const QString& key) { return key.contains(search); }))
        return false;
    if (filters.classId && entry.classId != filters.classId)
        return false;
    if (filters.sectionId && entry.sectionId != filters.sectionId)
        return false;
    if (filters.gender && !filters.gender->isEmpty() && entry.gender != *filters.gender)
        return false;
    return true;
}

bool StudentFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const auto* model = static_cast<const StudentListModel*>(sourceModel());
    return accepts(model->entry(sourceRow), m_search, m_filters);
}

}  // namespace tessivo
