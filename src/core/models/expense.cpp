#include "core/models/expense.h"

#include "core/database/database_helper.h"
#include "core/models/record_fields.h"

#include <QStringList>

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

namespace {

// Whether both are the same text; a value of another kind is never the same.
bool sameText(const QVariant& a, const QVariant& b)
{
    return a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString &&
           *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
}

// The fields in columns() order; `value(index, name)` gives a column's value.
template <class Value>
Expense expenseFrom(const Value& value)
{
    Expense expense;
    expense.id = optionalInt(value(0, kId), kId);
    expense.title = requiredText(value(1, kTitle), kTitle);
    expense.description = optionalText(value(2, kDescription), kDescription);
    expense.amount = requiredNumber(value(3, kAmount), kAmount);
    expense.categoryId = requiredInt(value(4, kCategoryId), kCategoryId);
    // A stamp written as the one before it is read once: a new expense's three stamps are
    // usually one moment, and turning a local time into a date costs more than the rest of a row.
    const QVariant expenseDate = value(5, kExpenseDate);
    const QVariant createdAt = value(6, kCreatedAt);
    const QVariant updatedAt = value(7, kUpdatedAt);
    expense.expenseDate = requiredDate(expenseDate, kExpenseDate);
    expense.createdAt = sameText(createdAt, expenseDate) ? expense.expenseDate : requiredDate(createdAt, kCreatedAt);
    expense.updatedAt = sameText(updatedAt, createdAt) ? expense.createdAt : requiredDate(updatedAt, kUpdatedAt);
    expense.remarks = optionalText(value(8, kRemarks), kRemarks);
    expense.editLog = optionalText(value(9, kEditLog), kEditLog);
    return expense;
}

}  // namespace

Expense Expense::fromMap(const Row& row)
{
    return expenseFrom([&row](int, const QString& column) { return row.value(column); });
}

QString Expense::columns()
{
    return QStringList{kId,        kTitle,     kDescription, kAmount,  kCategoryId,
                       kExpenseDate, kCreatedAt, kUpdatedAt, kRemarks, kEditLog}
        .join(QStringLiteral(", "));
}

Expense Expense::fromCursor(const RowCursor& row)
{
    return expenseFrom([&row](int index, const QString&) { return row.value(index); });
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
