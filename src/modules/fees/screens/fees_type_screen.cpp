/*
 * Shows the fee types through the shared named-record page. One kind description, built from the
 * fees store, gives that page all its words, its grid shape and its store operations; the screen
 * itself adds only its object name. The operations go to the store's fee type methods for listing,
 * loading, adding, updating, checking use and deleting, and they carry a message for a name that
 * already exists.
 */
#include "modules/fees/screens/fees_type_screen.h"

#include "app/app_context.h"
#include "modules/fees/widgets/fees_type_card.h"
#include "shared/providers/fees_provider.h"

namespace tessivo {

namespace {

// Built from the store it is given: that store and its fee type member functions go to
// uniqueNameOperations. The grid has four columns of cards twice as wide as high, spaced 16 apart.
// The update-refused words are left empty, so no separate refusal text is passed.
NamedRecordKind typeKind(FeesProvider& store)
{
    return {.words = {.barTitle = QStringLiteral("Fees Types"),
                      .grid = {.searchHint = QStringLiteral("Search fees types..."),
                               .addText = QStringLiteral("Add Fees Type"),
                               .emptyIcon = QStringLiteral("payment"),
                               .emptyText = QStringLiteral("No fees types found"),
                               .emptyAddText = QStringLiteral("Add First Fees Type")},
                      .dialogName = QStringLiteral("feesTypeDialog"),
                      .addTitle = QStringLiteral("Add Fees Type"),
                      .editTitle = QStringLiteral("Edit Fees Type"),
                      .fieldLabel = QStringLiteral("Fees Type Name"),
                      .requiredMessage = QStringLiteral("Fees type name is required"),
                      .blankMessage = QStringLiteral("Fees type name cannot be blank"),
                      .addedMessage = QStringLiteral("Fees type added successfully"),
                      .updatedMessage = QStringLiteral("Fees type updated successfully"),
                      .saveFailedMessage = QStringLiteral("Failed to save fees type"),
                      .deleteKind = QStringLiteral("Fees Type"),
                      .deleteQuestion = QStringLiteral("Are you sure you want to delete \"%1\"?"),
                      .inUseMessage = QStringLiteral("Fees Type is used in fees masters, so can't delete"),
                      .deletedMessage = QStringLiteral("Fees type deleted successfully"),
                      .deleteFailedMessage = QStringLiteral("Failed to delete fees type"),
                      .loadFailedMessage = QStringLiteral("Error loading fees types: ")},
            .shape = {.columns = 4, .aspectRatio = 2.0, .spacing = 16},
            .maxNameLength = 0,
            .tooLongMessage = {},
            .operations = uniqueNameOperations<FeesType, FeesTypeCard>(
                store, &FeesProvider::feesTypes, &FeesProvider::tryLoadFeesTypes, &FeesProvider::tryAddFeesType,
                &FeesProvider::tryUpdateFeesType, &FeesProvider::checkFeesTypeUsed, &FeesProvider::tryDeleteFeesType,
                {.duplicate = QStringLiteral("A fees type with this name already exists"),
                 .saveFailed = QStringLiteral("Failed to save fees type"),
                 .updateRefused = {}})};
}

}  // namespace

// typeKind runs in the base initializer, so context.fees must already exist when the base is
// built; the base takes the whole kind.
FeesTypeScreen::FeesTypeScreen(AppContext& context, QWidget* parent)
    : NamedRecordScreen(context, typeKind(context.fees), parent)
{
    setObjectName(QStringLiteral("FeesTypeScreen"));
}

}  // namespace tessivo
