#pragma once

#include "core/database/values.h"
#include "modules/admission/widgets/student_card.h"

#include <QAbstractListModel>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>

#include <optional>

namespace tessivo {

class PhotoService;

// One student row of the admission list with what the card and the search need of it,
// worked out once when the rows arrive.
struct StudentListEntry {
    Row row;
    StudentCardTexts texts;
    QString photoFile;  // absolute; empty without a photo
    QStringList searchKeys;  // lower case: first name, last name, roll, mobile, guardian's mobile
    std::optional<qint64> classId;
    std::optional<qint64> sectionId;
    QString gender;
};

// The class, section and gender filters of the admission list; each applies when set.
struct StudentFilters {
    std::optional<qint64> classId;
    std::optional<qint64> sectionId;
    std::optional<QString> gender;

    int count() const { return int(classId.has_value()) + int(sectionId.has_value()) + int(gender.has_value()); }
    bool any() const { return count() > 0; }
    bool operator==(const StudentFilters&) const = default;
};

// The rows of the admission list, in the order the store gives them (newest student first).
class StudentListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit StudentListModel(const PhotoService& photos, QObject* parent = nullptr);

    // Keeps the entries of the rows that came back unchanged.
    void setRows(const Rows& rows);
    const StudentListEntry& entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    StudentListEntry entryOf(const Row& row) const;

    const PhotoService& m_photos;
    QList<StudentListEntry> m_entries;
};

// Applies the search text and the filters in memory. The search text, lower-cased and
// trimmed, must occur in one of the first name, last name, roll number, mobile or
// guardian's mobile by itself; the gender must match exactly.
class StudentFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit StudentFilterProxy(QObject* parent = nullptr);

    void setSearchText(const QString& text);
    void setFilters(const StudentFilters& filters);
    const StudentFilters& filters() const { return m_filters; }

    static bool accepts(const StudentListEntry& entry, const QString& search, const StudentFilters& filters);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_search;
    StudentFilters m_filters;
};

}  // namespace tessivo
