#pragma once

#include "core/models/named_record.h"

namespace tessivo {

// What an expense is for, such as salary or utilities (a row of expense_categories).
struct ExpenseCategory : NamedRecord {
    static ExpenseCategory fromMap(const Row& row);
};

}  // namespace tessivo
