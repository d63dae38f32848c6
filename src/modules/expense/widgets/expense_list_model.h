#pragma once

#include "core/models/expense.h"
#include "core/models/expense_category.h"

#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>

#include <optional>

namespace tessivo {

// One card of the expenses page: the expense, its category's name, and what the search and
// the sort need of it, worked out once when the lists arrive.
struct ExpenseListEntry {
    Expense expense;
    QString categoryName;
    QDate day;
    QString titleKey;        // lower case
    QString descriptionKey;  // lower case; empty without a description
};

// The expenses with a loaded category, latest expense date first (expenses of one moment keep
// the store's order). An expense whose category is not loaded has no card.
class ExpenseListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { EntryRole = Qt::UserRole + 1 };

    explicit ExpenseListModel(QObject* parent = nullptr);

    void setExpenses(const QList<Expense>& expenses, const QList<ExpenseCategory>& categories);
    const ExpenseListEntry& entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<ExpenseListEntry> m_entries;
};

// The page's filters over the cards: the search text in the title or the description,
// ignoring case and not trimmed; the page's days; the store's category.
class ExpenseFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ExpenseFilterProxy(QObject* parent = nullptr);

    void setSearchText(const QString& text);
    void setDateRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);
    void setCategoryId(const std::optional<qint64>& categoryId);

    static bool accepts(const ExpenseListEntry& entry, const QString& searchKey, const std::optional<QDate>& firstDay,
                        const std::optional<QDate>& lastDay, const std::optional<qint64>& categoryId);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_searchKey;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    // Their days, worked out once for the rows.
    std::optional<QDate> m_firstDay;
    std::optional<QDate> m_lastDay;
    std::optional<qint64> m_categoryId;
};

}  // namespace tessivo

Q_DECLARE_METATYPE(const tessivo::ExpenseListEntry*)
