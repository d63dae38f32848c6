#pragma once

#include "core/database/values.h"
#include "core/models/expense.h"
#include "core/models/expense_category.h"
#include "core/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <optional>

namespace tessivo {

class Clock;
class DatabaseHelper;

// The school's expenses and expense categories, and the filter of the expense page.
// Expenses are never deleted; a category that an expense uses is never renamed.
class ExpenseProvider : public QObject {
    Q_OBJECT

public:
    ExpenseProvider(DatabaseHelper& db, const Clock& clock, QObject* parent = nullptr);

    // In name order, character codes compared (capitals before small letters).
    const QList<ExpenseCategory>& expenseCategories() const { return m_categories; }
    // Latest expense date first as loaded; a new expense goes to the head until the next load.
    const QList<Expense>& expenses() const { return m_expenses; }
    bool isLoading() const { return m_loading; }
    const std::optional<QDateTime>& filterStartDate() const { return m_filterStart; }
    const std::optional<QDateTime>& filterEndDate() const { return m_filterEnd; }
    const std::optional<qint64>& filterCategoryId() const { return m_filterCategory; }

    // Each load's try... form answers the read's failure, so a page can tell it from an empty
    // list; the plain form answers nothing.
    void loadExpenseCategories();
    Result<void> tryLoadExpenseCategories();
    void loadExpenses();
    Result<void> tryLoadExpenses();
    void refreshDataForAcademicYear();

    // Both ends are whole calendar days, inclusive; none leaves that end open.
    void setDateFilter(std::optional<QDateTime> start, std::optional<QDateTime> end);
    void setCategoryFilter(std::optional<qint64> categoryId);
    QList<Expense> filteredExpenses() const;
    // Whether the day is on or after the first day and on or before the last, the filter's
    // ends taken by their days (dayOf), times of day ignored; an end that is none leaves that
    // side open. The one day test of the filter.
    static bool inDays(const QDate& day, const std::optional<QDate>& first, const std::optional<QDate>& last);
    static std::optional<QDate> dayOf(const std::optional<QDateTime>& date);
    double totalExpenses() const;

    // Every column of each expense and its category's name as category_name, latest date
    // first; an expense whose category row is gone is left out.
    Rows getExpensesWithCategoryDetails();

    // Done, or why not ("database is locked"); the boolean forms are written on them.
    Result<void> tryAddExpenseCategory(const ExpenseCategory& category);
    bool addExpenseCategory(const ExpenseCategory& category);
    // Refused while an expense uses the category (without a reason), and when that cannot be checked.
    Result<void> tryUpdateExpenseCategory(const ExpenseCategory& category);
    bool updateExpenseCategory(const ExpenseCategory& category);
    // Does not check use; callers ask checkCategoryUsedInExpenses first.
    Result<void> tryDeleteExpenseCategory(qint64 categoryId);
    bool deleteExpenseCategory(qint64 categoryId);
    // Whether an expense has the category, or Failed when the check could not run.
    UseCheck checkCategoryUsedInExpenses(qint64 categoryId);
    // True also when the check failed, so a failure never clears a category for deletion.
    bool isCategoryUsedInExpenses(qint64 categoryId);

    // Done, or why not ("database is locked").
    Result<void> tryAddExpense(const Expense& expense);
    bool addExpense(const Expense& expense);
    // Fails when no stored expense has the id.
    Result<void> tryUpdateExpense(const Expense& expense);
    bool updateExpense(const Expense& expense);

Q_SIGNALS:
    void changed();

private:
    bool passesFilters(const Expense& expense, const std::optional<QDate>& first, const std::optional<QDate>& last) const;
    qint64 countExpensesOfCategory(qint64 categoryId);

    DatabaseHelper& m_db;
    const Clock& m_clock;
    QList<ExpenseCategory> m_categories;
    QList<Expense> m_expenses;
    bool m_loading = false;
    std::optional<QDateTime> m_filterStart;
    std::optional<QDateTime> m_filterEnd;
    std::optional<qint64> m_filterCategory;
};

}  // namespace tessivo
