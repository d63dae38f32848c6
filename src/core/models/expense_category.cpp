/*
 * Builds an ExpenseCategory from the shared fields of an expense_categories row.
 */
#include "core/models/expense_category.h"

namespace tessivo {

ExpenseCategory ExpenseCategory::fromMap(const Row& row)
{
    return {readFields(row)};
}

}  // namespace tessivo
