#include "core/models/expense.h"

#include "core/models/record_fields.h"

namespace tessivo {

namespace {

const QString kId = QStringLiteral("id");
const QString kTitle = QStringLiteral("title");
const QString kDescription = QStringLiteral("description");
const QString kAmount = QStringLiteral("amount");
const QString kCategoryId = QStringLiteral("category_id");
const QString kExpenseDate = QStringLiteral("expense_date");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");
const QString kRemarks = QStringLiteral("remarks");
const QString kEditLog = QStringLiteral("edit_log");

}  // namespace

using namespace record_fields;

Expense Expense::fromMap(const Row& row)
{
    Expense expense;
    expense.id = optionalInt(row, kId);
    expense.title = requiredText(row, kTitle);
    expense.description = optionalText(row, kDescription);
    expense.amount = requiredNumber(row, kAmount);
    expense.categoryId = requiredInt(row, kCategoryId);
    expense.expenseDate = requiredDate(row, kExpenseDate);
    expense.createdAt = requiredDate(row, kCreatedAt);
    expense.updatedAt = requiredDate(row, kUpdatedAt);
    expense.remarks = optionalText(row, kRemarks);
    expense.editLog = optionalText(row, kEditLog);
    return expense;
}

Values Expense::toMap() const
{
    return {{kId, value(id)},
            {kTitle, title},
            {kDescription, value(description)},
            {kAmount, amount},
            {kCategoryId, categoryId},
            {kExpenseDate, dateValue(expenseDate)},
            {kCreatedAt, dateValue(createdAt)},
            {kUpdatedAt, dateValue(updatedAt)},
            {kRemarks, value(remarks)},
            {kEditLog, value(editLog)}};
}

}  // namespace tessivo
