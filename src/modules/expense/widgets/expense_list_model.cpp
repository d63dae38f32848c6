/*
 * Turns the provider's expenses and categories into card entries and filters them for the page.
 * setExpenses maps category ids to names, orders the expenses newest first by day and then time,
 * and drops any whose category is not named. It stores each one with its day and lower-cased
 * search texts, all inside one model reset. ExpenseFilterProxy keeps a lower-cased search text, a
 * day range and a category; each setter re-filters only on a change. filterAcceptsRow hands the
 * source row's entry to accepts, so the source model must be an ExpenseListModel.
 */
#include "modules/expense/widgets/expense_list_model.h"

#include "shared/providers/expense_provider.h"

#include <QHash>

#include <algorithm>

namespace tessivo {

namespace {

// The text lower-cased as QString::toLower does it. Plain ASCII, where that changes A to Z
// alone, is done here: the full case tables cost more than the rest of a card's entry.
QString searchKey(const QString& text)
{
    const qsizetype size = text.size();
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    QString lowered(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(lowered.data());
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        seen |= c;
        // c - 'A' is unsigned, so anything below 'A' wraps to a large value and only A to Z land
        // under 26: 'G' (0x47) gives 6 and becomes 'g', while '@' (0x40) wraps and stays.
        out[i] = char16_t(c + (char16_t(c - u'A') < 26 ? 32 : 0));
    }
    // seen ORs every unit, so a single unit of 0x80 or more fails the test: "Café" is lowered by
    // toLower, "Taxi" by the loop.
    return seen < 0x80 ? lowered : text.toLower();
}

}  // namespace

ExpenseListModel::ExpenseListModel(QObject* parent) : QAbstractListModel(parent)
{
}

void ExpenseListModel::setExpenses(const QList<Expense>& expenses, const QList<ExpenseCategory>& categories)
{
    // Categories without an id are left out; of two with the same id, the later name wins.
    QHash<qint64, QString> names;
    names.reserve(categories.size());
    for (const ExpenseCategory& category : categories) {
        if (category.id)
            names.insert(*category.id, category.name);
    }

    struct Keyed {
        qint64 day;
        int msecs;
        qsizetype index;
    };
    QList<Keyed> order;
    order.reserve(expenses.size());
    for (qsizetype i = 0; i < expenses.size(); ++i) {
        const QDateTime& date = expenses.at(i).expenseDate;
        // Day and time apart: comparing local QDateTimes converts each one on every comparison.
        order.append({date.date().toJulianDay(), date.time().msecsSinceStartOfDay(), i});
    }
    // Newest first; stable, so expenses at the same day and time keep the provider's order.
    std::stable_sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
        return a.day != b.day ? a.day > b.day : a.msecs > b.msecs;
    });

    beginResetModel();
    m_entries.clear();
    m_entries.reserve(order.size());
    for (const Keyed& keyed : std::as_const(order)) {
        const Expense& expense = expenses.at(keyed.index);
        const auto name = names.constFind(expense.categoryId);
        // An expense whose category is not among the named ones has no card.
        if (name == names.constEnd())
            continue;
        ExpenseListEntry entry;
        entry.expense = expense;
        entry.categoryName = *name;
        entry.day = QDate::fromJulianDay(keyed.day);
        entry.titleKey = searchKey(expense.title);
        if (expense.description)
            entry.descriptionKey = searchKey(*expense.description);
        m_entries.append(std::move(entry));
    }
    endResetModel();
}

int ExpenseListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ExpenseListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const ExpenseListEntry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.expense.title;
    case EntryRole:
        // The entry lives as long as the model is not reset; painting reads it at once.
        return QVariant::fromValue(&entry);
    default:
        return {};
    }
}

ExpenseFilterProxy::ExpenseFilterProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
}

void ExpenseFilterProxy::setSearchText(const QString& text)
{
    // Lowered in full but not trimmed, so " taxi" finds only texts holding a space before taxi.
    const QString key = text.toLower();
    if (key == m_searchKey)
        return;
    m_searchKey = key;
    invalidateRowsFilter();
}

void ExpenseFilterProxy::setDateRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end)
{
    // Unchanged bounds skip the re-filter; new ones are also kept as ExpenseProvider::dayOf gives
    // them, which accepts compares with each entry's day.
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    m_firstDay = ExpenseProvider::dayOf(start);
    m_lastDay = ExpenseProvider::dayOf(end);
    invalidateRowsFilter();
}

void ExpenseFilterProxy::setCategoryId(const std::optional<qint64>& categoryId)
{
    if (categoryId == m_categoryId)
        return;
    m_categoryId = categoryId;
    invalidateRowsFilter();
}

bool ExpenseFilterProxy::accepts(const ExpenseListEntry& entry, const QString& searchKey,
                                 const std::optional<QDate>& firstDay, const std::optional<QDate>& lastDay,
                                 const std::optional<qint64>& categoryId)
{
    // An empty search passes; otherwise the text must lie inside the title or the description, and
    // an expense without a description has an empty key there.
    if (!searchKey.isEmpty() && !entry.titleKey.contains(searchKey) && !entry.descriptionKey.contains(searchKey))
        return false;
    if (!ExpenseProvider::inDays(entry.day, firstDay, lastDay))
        return false;
    // With no category chosen, every category passes.
    return !categoryId || entry.expense.categoryId == *categoryId;
}

bool ExpenseFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const auto* model = static_cast<const ExpenseListModel*>(sourceModel());
    return accepts(model->entry(sourceRow), m_searchKey, m_firstDay, m_lastDay, m_categoryId);
}

}  // namespace tessivo
