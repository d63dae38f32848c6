#pragma once

#include "core/models/expense_category.h"
#include "shared/widgets/named_record_screen.h"

#include <optional>

namespace tessivo {

// The page of the route "/expense-categories": the expense categories, four to a row, with a
// search, and their add, rename and delete. A category that an expense uses is locked: its
// card says so, and renaming and deleting it are refused. Whether a category is in use is
// asked once per category when the store notifies, and again by each edit and delete.
class ExpenseCategoryScreen : public NamedRecordScreen {
    Q_OBJECT
public:
    explicit ExpenseCategoryScreen(AppContext& context, QWidget* parent = nullptr);


    // Without a category the dialog opens to add one; with one, only when it is not in use.
    NamedRecordDialog* showCategoryDialog(const std::optional<ExpenseCategory>& category);
    void deleteCategory(const ExpenseCategory& category);
};

}  // namespace tessivo
