/*
 * Configures the generic NamedRecordScreen for expense categories. categoryKind supplies the
 * page's words, grid shape and name rules. categoryOperations binds the generic load, add, update,
 * use check and delete to the matching ExpenseProvider methods and sets how use is checked. The
 * lambdas capture the store and the messenger by reference, so both must outlive the screen. The
 * two public methods pass a category into the generic dialog and delete flows.
 */
#include "modules/expense/screens/expense_category_screen.h"

#include "app/app_context.h"
#include "modules/expense/widgets/expense_category_card.h"
#include "shared/providers/expense_provider.h"

namespace tessivo {

namespace {

// The same words serve the fee categories page; the failed check's reason follows them.
const QString kCheckFailed = QStringLiteral("Error: could not check whether the category is in use");
// This text is shared by updateRefused and the kind's saveFailedMessage, so a refused update that
// is not caused by use reads like any failed save.
const QString kSaveFailed = QStringLiteral("Failed to save category");

NamedRecordOperations categoryOperations(ExpenseProvider& store, Messenger& messenger)
{
    // The member pointers fill the generic roles in this order: list, load, add, update, use check
    // and delete.
    NamedRecordOperations operations = uniqueNameOperations<ExpenseCategory, ExpenseCategoryCard>(
        store, &ExpenseProvider::expenseCategories, &ExpenseProvider::tryLoadExpenseCategories,
        &ExpenseProvider::tryAddExpenseCategory, &ExpenseProvider::tryUpdateExpenseCategory,
        &ExpenseProvider::checkCategoryUsedInExpenses, &ExpenseProvider::tryDeleteExpenseCategory,
        {.duplicate = QStringLiteral("A category with this name already exists"),
         .saveFailed = kSaveFailed,
         // The store refuses to rename a category in use; ask again to tell that from a failure.
         .updateRefused = [&store](const NamedRecord& fields) {
             // A record without an id falls back to the plain save failure. So does a check that
             // answers anything but Used, including a check that fails.
             return fields.id && store.checkCategoryUsedInExpenses(*fields.id) == UseCheck::Used
                        ? QStringLiteral("Cannot update category that is used in expenses")
                        : kSaveFailed;
         }});
    // The store's live loading state is read on every call.
    operations.isLoading = [&store] { return store.isLoading(); };
    operations.cardsShowUse = true;
    // A failed question shows the card as free; editing and deleting ask again and refuse.
    operations.failedCheckLocksCard = false;
    // A load notifies more than once; one round of questions after the burst is enough.
    operations.askAfterBurst = true;
    // An edit of a category in use is refused with the named message. When the check itself fails,
    // kCheckFailed is shown instead.
    operations.mayEdit = refuseEditInUse(
        operations.checkUse, messenger,
        QStringLiteral("Expense Category \"%1\" is used in expenses and cannot be edited"), kCheckFailed);
    operations.checkBeforeConfirm = true;
    return operations;
}

NamedRecordKind categoryKind(ExpenseProvider& store, Messenger& messenger)
{
    return {.words = {.barTitle = QStringLiteral("Expense Categories"),
                      .grid = {.searchHint = QStringLiteral("Search categories..."),
                               .addText = QStringLiteral("Add Category"),
                               .emptyIcon = QStringLiteral("category"),
                               .emptyText = QStringLiteral("No categories found"),
                               .emptyAddText = QStringLiteral("Add First Category")},
                      .dialogName = QStringLiteral("expenseCategoryDialog"),
                      .addTitle = QStringLiteral("Add Expense Category"),
                      .editTitle = QStringLiteral("Edit Expense Category"),
                      .fieldLabel = QStringLiteral("Category Name"),
                      .requiredMessage = QStringLiteral("Category name is required"),
                      .blankMessage = QStringLiteral("Category name cannot be blank"),
                      .addedMessage = QStringLiteral("Category added successfully"),
                      .updatedMessage = QStringLiteral("Category updated successfully"),
                      .saveFailedMessage = kSaveFailed,
                      .deleteKind = QStringLiteral("Category"),
                      .deleteQuestion = QStringLiteral("Are you sure you want to delete \"%1\"?"),
                      .inUseMessage = QStringLiteral("Expense Category \"%1\" is used in expenses, so can't delete"),
                      .deletedMessage = QStringLiteral("Category deleted successfully"),
                      .deleteFailedMessage = QStringLiteral("Failed to delete category"),
                      .loadFailedMessage = QStringLiteral("Error loading expense categories: ")},
            .shape = {.columns = 4, .aspectRatio = 2.0, .spacing = 16},
            .maxNameLength = 0,
            .tooLongMessage = {},
            .checkNameAfterFirstPress = true,
            .operations = categoryOperations(store, messenger)};
}

}  // namespace

ExpenseCategoryScreen::ExpenseCategoryScreen(AppContext& context, QWidget* parent)
    : NamedRecordScreen(context, categoryKind(context.expenses, context.messenger), parent)
{
    setObjectName(QStringLiteral("ExpenseCategoryScreen"));
}

NamedRecordDialog* ExpenseCategoryScreen::showCategoryDialog(const std::optional<ExpenseCategory>& category)
{
    // An ExpenseCategory is converted to NamedRecord here. Without a category, the add dialog
    // opens.
    return showDialog(category ? std::optional<NamedRecord>(*category) : std::nullopt);
}

void ExpenseCategoryScreen::deleteCategory(const ExpenseCategory& category)
{
    // Goes through the generic delete flow, which checks use before asking for confirmation
    // because checkBeforeConfirm is set.
    deleteRecord(category);
}

}  // namespace tessivo
