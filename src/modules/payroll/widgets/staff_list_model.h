#pragma once

#include "core/models/staff.h"
#include "modules/payroll/widgets/staff_card.h"

#include <QAbstractListModel>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>

namespace tessivo {

class PhotoService;

// One staff member of the staff page with what the card and the search need, worked out
// once when the list arrives.
struct StaffListEntry {
    Staff staff;
    StaffCardTexts texts;
    QString photoFile;  // absolute; empty without a photo
    QString nameKey;      // lower case
    QString codeKey;
    QString positionKey;
};

// The staff members by value, in the store's order (by name).
class StaffListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit StaffListModel(const PhotoService& photos, QObject* parent = nullptr);

    void setStaff(const QList<Staff>& staff);
    const StaffListEntry& entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const PhotoService& m_photos;
    QList<StaffListEntry> m_entries;
};

// The search of the staff page: the query, lower-cased but not trimmed, must occur in the
// name, the staff code or the position; the e-mail is not searched. An empty query keeps all.
class StaffSearchProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit StaffSearchProxy(QObject* parent = nullptr);

    void setQuery(const QString& text);
    QString query() const { return m_query; }
    // The staff member of a row of this proxy.
    const Staff& staffAt(int row) const;

    static bool matches(const StaffListEntry& entry, const QString& query);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_query;
};

}  // namespace tessivo
