/*
 * Configures the shared named-record screen for fee categories. categoryKind supplies every text
 * of the page, its dialog and its messages, along with a one-column grid shape. categoryOperations
 * connects the fees store's load, add, update, use-check and delete members to the shared
 * unique-name operations. It then adds the category-specific rules: a refused rename is explained
 * when the category is in use, and editing is gated on the use check.
 */
#include "modules/fees/screens/fees_category_screen.h"

#include "app/app_context.h"
#include "modules/fees/widgets/fees_category_card.h"
#include "shared/providers/fees_provider.h"

namespace tessivo {

namespace {

NamedRecordOperations categoryOperations(FeesProvider& store, Messenger& messenger)
{
    // The store's members are passed as member pointers together with the store, so the shared
    // operations call them on this one store.
    NamedRecordOperations operations = uniqueNameOperations<FeesCategory, FeesCategoryCard>(
        store, &FeesProvider::feesCategories, &FeesProvider::tryLoadFeesCategories, &FeesProvider::tryAddFeesCategory,
        &FeesProvider::tryUpdateFeesCategory, &FeesProvider::checkFeesCategoryUsed, &FeesProvider::tryDeleteFeesCategory,
        {.duplicate = QStringLiteral("A fees category with this name already exists"),
         .saveFailed = QStringLiteral("Failed to save category"),
         // The store refuses to rename a category in use; ask again to tell that from a failure.
         .updateRefused = [&store](const NamedRecord& fields) {
             // Only a category with an id that the check reports as Used gets the in-use text. No
             // id, an unused category, or a check that itself fails all give the plain
             // save-failure text.
             return fields.id && store.checkFeesCategoryUsed(*fields.id) == UseCheck::Used
                        ? QStringLiteral("Cannot update category that is used in fees masters")
                        : QStringLiteral("Failed to save category");
         }});

    operations.cardsShowUse = true;

    // Editing is gated on the operations' own use check. One message is shown for a category in
    // use, and another when the check could not be made.
    operations.mayEdit =
        refuseEditInUse(operations.checkUse, messenger,
                        QStringLiteral("Fees Category \"%1\" is used in fees masters and cannot be edited"),
                        QStringLiteral("Error: could not check whether the category is in use"));
    // The update-refused text captures the store by reference, so the store has to outlive the
    // operations returned here.
    return operations;
}

NamedRecordKind categoryKind(FeesProvider& store, Messenger& messenger)
{
    // The load-failure text ends in a colon and a space, so an error can follow it directly.
    return {.words = {.barTitle = QStringLiteral("Fees Categories"),
                      .grid = {.searchHint = QStringLiteral("Search categories..."),
                               .addText = QStringLiteral("Add Category"),
                               .emptyIcon = QStringLiteral("category"),
                               .emptyText = QStringLiteral("No fees categories found"),
                               .emptyAddText = QStringLiteral("Add First Category")},
                      .dialogName = QStringLiteral("feesCategoryDialog"),
                      .addTitle = QStringLiteral("Add Fees Category"),
                      .editTitle = QStringLiteral("Edit Fees Category"),
                      .fieldLabel = QStringLiteral("Category Name"),
                      .requiredMessage = QStringLiteral("Category name is required"),
                      .blankMessage = QStringLiteral("Category name cannot be blank"),
                      .addedMessage = QStringLiteral("Category added successfully"),
                      .updatedMessage = QStringLiteral("Category updated successfully"),
                      .saveFailedMessage = QStringLiteral("Failed to save category"),
                      .deleteKind = QStringLiteral("Category"),
                      .deleteQuestion = QStringLiteral("Are you sure you want to delete \"%1\"?"),
                      .inUseMessage = QStringLiteral("Fees Category is used in fees masters, so can't delete"),
                      .deletedMessage = QStringLiteral("Category deleted successfully"),
                      .deleteFailedMessage = QStringLiteral("Failed to delete category"),
                      .loadFailedMessage = QStringLiteral("Error loading fees categories: ")},
            .shape = {.columns = 1, .aspectRatio = 0.0, .spacing = 16},
            .maxNameLength = 0,
            .tooLongMessage = {},
            .operations = categoryOperations(store, messenger)};
}

}  // namespace

// categoryKind runs before the base constructor, so the context's fees store and messenger must
// already be usable when the screen is built.
FeesCategoryScreen::FeesCategoryScreen(AppContext& context, QWidget* parent)
    : NamedRecordScreen(context, categoryKind(context.fees, context.messenger), parent)
{
    setObjectName(QStringLiteral("FeesCategoryScreen"));
}

}  // namespace tessivo
