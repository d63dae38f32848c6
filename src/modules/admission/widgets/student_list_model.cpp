/*
 * Holds the admission list's student rows as entries that entryOf works out once: card texts,
 * photo path, lower-case search keys, class, section and gender. The delegate reads these entries
 * by role. setRows rebuilds only the stretch of rows that changed, unless most of the list
 * changed. StudentFilterProxy sits on top and accepts each row by comparing the entry's prepared
 * fields with the search text and filters it holds. It refilters only when one of those actually
 * changes.
 */
#include "modules/admission/widgets/student_list_model.h"

#include "core/services/photo_service.h"

#include <algorithm>

namespace tessivo {

namespace {

// A missing, NULL or non-numeric value gives no id, so the row never matches a set class or
// section filter.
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
    // NULL becomes an empty key, and no non-empty search text can be found inside an empty key.
    return value.isNull() ? QString() : value.toString().toLower();
}

}  // namespace

StudentListModel::StudentListModel(const PhotoService& photos, QObject* parent)
    : QAbstractListModel(parent), m_photos(photos)
{
}

StudentListEntry StudentListModel::entryOf(const Row& row) const
{
    StudentListEntry entry;
    entry.row = row;
    entry.texts = studentCardTexts(row);
    const QVariant photo = row.value(QStringLiteral("photo_path"));
    // Without photo_path, or when the service returns no path, photoFile stays empty.
    if (!photo.isNull())
        entry.photoFile = m_photos.getAbsolutePhotoPath(photo.toString()).value_or(QString());
    entry.searchKeys = {lowerText(row, QStringLiteral("first_name")), lowerText(row, QStringLiteral("last_name")),
                        lowerText(row, QStringLiteral("roll_no")), lowerText(row, QStringLiteral("mobile")),
                        lowerText(row, QStringLiteral("guardian_mobile"))};
    entry.classId = idOf(row, QStringLiteral("class_id"));
    entry.sectionId = idOf(row, QStringLiteral("section_id"));
    // The gender is kept as stored, not lower-cased, so the gender filter compares
    // case-sensitively.
    entry.gender = row.value(QStringLiteral("gender")).toString();
    return entry;
}

void StudentListModel::setRows(const Rows& rows)
{
    // A save or a deletion changes a row or two of the year: the rows before and after them
    // keep their entries, and the view and its filter hear only of the rows in between.
    const qsizetype oldCount = m_entries.size();
    const qsizetype newCount = rows.size();
    qsizetype head = 0;
    // head counts the leading rows that equal the held ones.
    while (head < oldCount && head < newCount && m_entries.at(head).row == rows.at(head))
        ++head;
    qsizetype tail = 0;
    // tail counts the trailing rows that are equal. It stops at head on either side, so the two
    // counts never overlap.
    while (tail < oldCount - head && tail < newCount - head &&
           m_entries.at(oldCount - 1 - tail).row == rows.at(newCount - 1 - tail))
        ++tail;
    // Example: 100 held rows and 101 new rows, with one row inserted at index 40. This gives head
    // 40, tail 60, oldMiddle 0 and newMiddle 1.
    const qsizetype oldMiddle = oldCount - head - tail;
    const qsizetype newMiddle = newCount - head - tail;

    // Another year or a first load: built anew.
    if (2 * std::max(oldMiddle, newMiddle) > std::max(oldCount, newCount)) {
        beginResetModel();
        m_entries.clear();
        m_entries.reserve(newCount);
        for (const Row& row : rows)
            m_entries.append(entryOf(row));
        endResetModel();
        return;
    }

    // The first min(oldMiddle, newMiddle) rows of the stretch are rebuilt in place and reported as
    // changed. The surplus is then inserted or removed right after them.
    const qsizetype replaced = std::min(oldMiddle, newMiddle);
    for (qsizetype i = head; i < head + replaced; ++i)
        m_entries[i] = entryOf(rows.at(i));
    if (replaced > 0)
        Q_EMIT dataChanged(index(int(head)), index(int(head + replaced - 1)));
    if (newMiddle > oldMiddle) {
        const qsizetype first = head + replaced;
        // The inserted rows take the indexes after the replaced ones and are built from the rows
        // at those same indexes, because all rows before head are unchanged.
        beginInsertRows({}, int(first), int(head + newMiddle - 1));
        for (qsizetype i = first; i < head + newMiddle; ++i)
            m_entries.insert(i, entryOf(rows.at(i)));
        endInsertRows();
    } else if (oldMiddle > newMiddle) {
        const qsizetype first = head + replaced;
        beginRemoveRows({}, int(first), int(head + oldMiddle - 1));
        // Removes the old rows left over past the replaced ones, which is the surplus of the old
        // stretch over the new.
        m_entries.remove(first, oldMiddle - newMiddle);
        endRemoveRows();
    }
}

int StudentListModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat list: only the invisible root has rows.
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
        // The texts go out wrapped as the registered StudentCardTexts type.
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
    // The text is trimmed and lower-cased to match the lower-case search keys. An unchanged text
    // skips the refilter.
    const QString search = text.trimmed().toLower();
    if (search == m_search)
        return;
    m_search = search;
    invalidateRowsFilter();
}

void StudentFilterProxy::setFilters(const StudentFilters& filters)
{
    // Uses the defaulted ==, so setting filters equal to the current ones does not refilter.
    if (filters == m_filters)
        return;
    m_filters = filters;
    invalidateRowsFilter();
}

bool StudentFilterProxy::accepts(const StudentListEntry& entry, const QString& search, const StudentFilters& filters)
{
    // The search must be a substring of at least one key. An empty search passes every row.
    if (!search.isEmpty() && std::none_of(entry.searchKeys.cbegin(), entry.searchKeys.cend(),
                                          [&](const QString& key) { return key.contains(search); }))
        return false;
    if (filters.classId && entry.classId != filters.classId)
        return false;
    if (filters.sectionId && entry.sectionId != filters.sectionId)
        return false;
    // A gender that is set but empty acts as no gender filter.
    if (filters.gender && !filters.gender->isEmpty() && entry.gender != *filters.gender)
        return false;
    return true;
}

bool StudentFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // Assumes the source model is a StudentListModel and that sourceRow indexes its entries
    // directly.
    const auto* model = static_cast<const StudentListModel*>(sourceModel());
    return accepts(model->entry(sourceRow), m_search, m_filters);
}

}  // namespace tessivo
