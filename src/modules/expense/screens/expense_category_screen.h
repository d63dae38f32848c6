#pragma once

#include "core/models/expense_category.h"
#include "core/utils/use_answers.h"

#include <QWidget>

#include <optional>

namespace tessivo {

struct AppContext;
class AppBar;
class NamedRecordDialog;
class NamedRecordGrid;

// The page of the route "/expense-categories": the expense categories, four to a row, with a
// search, and their add, rename and delete. A category that an expense uses is locked: its
// card says so, and renaming and deleting it are refused. Whether a category is in use is
// asked once per category when the store notifies, and again by each edit and delete.
class ExpenseCategoryScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseCategoryScreen(AppContext& context, QWidget* parent = nullptr);

    AppBar* appBar() const { return m_appBar; }
    NamedRecordGrid* grid() const { return m_grid; }

    // Without a category the dialog opens to add one; with one, only when it is not in use.
    NamedRecordDialog* showCategoryDialog(const std::optional<ExpenseCategory>& category);
    void deleteCategory(const ExpenseCategory& category);

private:
    void scheduleRefresh();
    void refresh();
    void redraw();
    void save(NamedRecordDialog* dialog, const std::optional<ExpenseCategory>& edited, const QString& typed);

    AppContext& m_context;
    AppBar* m_appBar = nullptr;
    NamedRecordGrid* m_grid = nullptr;
    UseAnswers m_use;
    bool m_refreshPending = false;
};

}  // namespace tessivo
