/*
 * Keeps the expense categories and expenses as in-memory lists. They are loaded from the database
 * and kept in step by each add, update and delete. The page's category and day-range filter is
 * stored here too. Each try... write runs inside attempt and emits changed only when it succeeded;
 * its boolean form reduces that result to isOk. Category rows go through the shared NamedTable
 * kCategories, while expenses use direct statements. The filters are only stored when set;
 * filteredExpenses and totalExpenses apply them to the loaded list on every call, and both go
 * through passesFilters so the list and its total always agree.
 */
#include "shared/providers/expense_provider.h"

#include "core/database/database_helper.h"
#include "core/utils/money.h"
#include "shared/providers/named_table.h"
#include "shared/providers/record_list.h"
#include "shared/providers/store_failure.h"

namespace tessivo {

namespace {

// Every category read, insert, update and removal goes through this one NamedTable.
const NamedTable<ExpenseCategory> kCategories{QStringLiteral("expense_categories"), QStringLiteral("expense category"),
                                              QStringLiteral("category")};
const QString kExpenses = QStringLiteral("expenses");
// The where clause of an expense update, bound to the expense's id.
const QString kById = QStringLiteral("id = ?");

}  // namespace

using store_failure::attempt;
using store_failure::fail;
using store_failure::warn;

ExpenseProvider::ExpenseProvider(DatabaseHelper& db, const Clock& clock, QObject* parent)
    : QObject(parent), m_db(db), m_clock(clock)
{
}

void ExpenseProvider::loadExpenseCategories()
{
    tryLoadExpenseCategories();
}

Result<void> ExpenseProvider::tryLoadExpenseCategories()
{
    // The list is replaced only when the read completes, so a failure keeps the previous
    // categories and emits nothing.
    const Result<void> loaded =
        attempt(QStringLiteral("Error loading expense categories: "), [&] { m_categories = kCategories.read(m_db); });
    if (loaded)
        Q_EMIT changed();
    return loaded;
}

void ExpenseProvider::loadExpenses()
{
    tryLoadExpenses();
}

Result<void> ExpenseProvider::tryLoadExpenses()
{
    // Listeners hear changed both before and after the read, so a page can show the busy state.
    // They hear it even when the read failed.
    m_loading = true;
    Q_EMIT changed();
    const Result<void> loaded = attempt(QStringLiteral("Error loading expenses: "), [&] {
        // The rows are built in a local list and moved in at the end, so a failure partway through
        // leaves m_expenses as it was.
        QList<Expense> expenses;
        m_db.forEachRow(QStringLiteral("SELECT %1 FROM expenses ORDER BY expense_date DESC").arg(Expense::columns()), {},
                        [&expenses](const RowCursor& row) { expenses.append(Expense::fromCursor(row)); });
        m_expenses = std::move(expenses);
    });
    m_loading = false;
    Q_EMIT changed();
    return loaded;
}

// Reloads both lists in full; listeners hear changed from each load and once more at the end.
void ExpenseProvider::refreshDataForAcademicYear()
{
    loadExpenseCategories();
    loadExpenses();
    Q_EMIT changed();
}

void ExpenseProvider::setDateFilter(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    m_filterStart = std::move(start);
    m_filterEnd = std::move(end);
    // Nothing is recomputed here; the filtered list and total are worked out again when next asked
    // for.
    Q_EMIT changed();
}

void ExpenseProvider::setCategoryFilter(std::optional<qint64> categoryId)
{
    m_filterCategory = categoryId;
    Q_EMIT changed();
}

bool ExpenseProvider::inDays(const QDate& day, const std::optional<QDate>& first, const std::optional<QDate>& last)
{
    // Whole local calendar days: an expense at 18:30 on the last day is inside.
    if (first && day < *first)
        return false;
    if (last && day > *last)
        return false;
    return true;
}

std::optional<QDate> ExpenseProvider::dayOf(const std::optional<QDateTime>& date)
{
    // Drops the time of day, so an end of 31 March at 00:00 still takes in all of 31 March.
    return date ? std::optional<QDate>(date->date()) : std::nullopt;
}

bool ExpenseProvider::passesFilters(const Expense& expense, const std::optional<QDate>& first,
                                    const std::optional<QDate>& last) const
{
    // A set category filter keeps only expenses with exactly that category id.
    if (m_filterCategory && expense.categoryId != *m_filterCategory)
        return false;
    return inDays(expense.expenseDate.date(), first, last);
}

QList<Expense> ExpenseProvider::filteredExpenses() const
{
    // The filter's days are worked out once per call, not once per expense.
    const std::optional<QDate> first = dayOf(m_filterStart);
    const std::optional<QDate> last = dayOf(m_filterEnd);
    QList<Expense> kept;
    for (const Expense& expense : m_expenses) {
        if (passesFilters(expense, first, last))
            kept.append(expense);
    }
    return kept;
}

double ExpenseProvider::totalExpenses() const
{
    // Summed in place: a copy of every kept expense cost more than the sum itself.
    const std::optional<QDate> first = dayOf(m_filterStart);
    const std::optional<QDate> last = dayOf(m_filterEnd);
    money::MoneyTotal total;
    for (const Expense& expense : m_expenses) {
        if (passesFilters(expense, first, last))
            total.addShown(expense.amount);
    }
    return total.shownRupees();
}

Rows ExpenseProvider::getExpensesWithCategoryDetails()
{
    Rows rows;
    // The result of attempt is dropped, so a failed read or check answers an empty list, the same
    // as having no expenses.
    attempt(QStringLiteral("Error getting expenses with category details: "), [&] {
        Rows read = m_db.rawQuery(QStringLiteral("SELECT e.*, ec.name as category_name"
                                                 " FROM expenses e"
                                                 " INNER JOIN expense_categories ec ON e.category_id = ec.id"
                                                 " ORDER BY e.expense_date DESC"));
        // A screen would read an amount stored as "1,000" as 0.
        requireNumbers(read, {QStringLiteral("amount")});
        // The rows are handed out only after every amount has passed the number check.
        rows = std::move(read);
    });
    return rows;
}

Result<void> ExpenseProvider::tryAddExpenseCategory(const ExpenseCategory& category)
{
    const Result<void> added = attempt(QStringLiteral("Error adding expense category: "), [&] {
        kCategories.insert(m_db, m_categories, category);
    });
    if (added)
        Q_EMIT changed();
    return added;
}

bool ExpenseProvider::addExpenseCategory(const ExpenseCategory& category)
{
    return tryAddExpenseCategory(category).isOk();
}

Result<void> ExpenseProvider::tryUpdateExpenseCategory(const ExpenseCategory& category)
{
    const Result<bool> updated = attempt(QStringLiteral("Error updating expense category: "), [&] {
        // A category with, say, 3 expenses counts 3, so the lambda answers false and no update
        // runs.
        if (countExpensesOfCategory(kCategories.idOf(category)) > 0)
            return false;
        kCategories.update(m_db, m_categories, category);
        return true;
    });
    // A failed count or update passes on its own error text.
    if (!updated)
        return Result<void>::failure(updated.error());
    if (!updated.value()) {
        warn(QStringLiteral("Cannot update expense category: Category is in use"));
        // The refusal of a category in use is a failure with empty text; only the warning log says
        // why.
        return Result<void>::failure(QString());
    }
    Q_EMIT changed();
    return Result<void>::ok();
}

bool ExpenseProvider::updateExpenseCategory(const ExpenseCategory& category)
{
    return tryUpdateExpenseCategory(category).isOk();
}

Result<void> ExpenseProvider::tryDeleteExpenseCategory(qint64 categoryId)
{
    const Result<void> deleted = attempt(QStringLiteral("Error deleting expense category: "), [&] {
        // Removes the category without any use check.
        kCategories.remove(m_db, m_categories, categoryId);
    });
    if (deleted)
        Q_EMIT changed();
    return deleted;
}

bool ExpenseProvider::deleteExpenseCategory(qint64 categoryId)
{
    return tryDeleteExpenseCategory(categoryId).isOk();
}

qint64 ExpenseProvider::countExpensesOfCategory(qint64 categoryId)
{
    return countUses(m_db, QStringLiteral("SELECT COUNT(*) as count FROM expenses WHERE category_id = ?"), categoryId);
}

UseCheck ExpenseProvider::checkCategoryUsedInExpenses(qint64 categoryId)
{
    // useCheckOf turns the attempt's Result<bool> into Used, Unused or Failed.
    return useCheckOf(attempt(QStringLiteral("Error checking category usage: "),
                              [&] { return countExpensesOfCategory(categoryId) > 0; }));
}

bool ExpenseProvider::isCategoryUsedInExpenses(qint64 categoryId)
{
    return checkCategoryUsedInExpenses(categoryId) != UseCheck::Unused;
}

Result<void> ExpenseProvider::tryAddExpense(const Expense& expense)
{
    const Result<void> added = attempt(QStringLiteral("Error adding expense: "), [&] {
        Expense stored = expense;
        // The copy takes the new row id and goes to the head of the list, whatever its date, until
        // the next load re-sorts by date.
        stored.id = m_db.insert(kExpenses, expense.toMap());
        m_expenses.prepend(stored);
    });
    if (added)
        Q_EMIT changed();
    return added;
}

bool ExpenseProvider::addExpense(const Expense& expense)
{
    return tryAddExpense(expense).isOk();
}

Result<void> ExpenseProvider::tryUpdateExpense(const Expense& expense)
{
    const Result<void> updated = attempt(QStringLiteral("Error updating expense: "), [&] {
        // An expense with no id fails before any statement runs.
        if (!expense.id)
            fail(QStringLiteral("the expense has no id"));
        // Zero rows changed means no stored expense had that id; the in-memory list is left
        // untouched.
        if (m_db.update(kExpenses, expense.toMap(), kById, {*expense.id}) == 0)
            fail(QStringLiteral("no expense with id %1").arg(*expense.id));
        // The in-memory list is changed only after the database update succeeded.
        record_list::replace(m_expenses, expense);
    });
    if (updated)
        Q_EMIT changed();
    return updated;
}

bool ExpenseProvider::updateExpense(const Expense& expense)
{
    return tryUpdateExpense(expense).isOk();
}

}  // namespace tessivo
