/*
 * Builds the classes page by filling one NamedRecordKind with the page's wording, card grid shape
 * and class operations on the academic store, then handing it to the shared NamedRecordScreen
 * base. The screen itself adds only its object name.
 */
#include "modules/academic/screens/classes_screen.h"

#include "app/app_context.h"
#include "modules/academic/widgets/class_card.h"

namespace tessivo {

namespace {

// Gathers everything class-specific in one value: the texts for the bar, grid, dialog and
// messages; cards four to a row, twice as wide as tall, 16 pixels apart; and the AcademicProvider
// members that list, load, add, update, check use of and delete classes, bound to this store with
// ClassCard as the card type.
NamedRecordKind classKind(AcademicProvider& store)
{
    // deleteQuestion keeps a %1 QString::arg placeholder, and loadFailedMessage ends in a colon
    // and space so further text can follow it. maxNameLength is zero with no tooLongMessage,
    // unlike the sections page.
    return {.words = {.barTitle = QStringLiteral("Manage Classes"),
                      .grid = {.searchHint = QStringLiteral("Search classes..."),
                               .addText = QStringLiteral("Add Class"),
                               .emptyIcon = QStringLiteral("class"),
                               .emptyText = QStringLiteral("No classes found"),
                               .emptyAddText = QStringLiteral("Add First Class")},
                      .dialogName = QStringLiteral("classDialog"),
                      .addTitle = QStringLiteral("Add Class"),
                      .editTitle = QStringLiteral("Edit Class"),
                      .fieldLabel = QStringLiteral("Class Name"),
                      .requiredMessage = QStringLiteral("Class name is required"),
                      .blankMessage = QStringLiteral("Class name cannot be blank"),
                      .addedMessage = QStringLiteral("Class added successfully"),
                      .updatedMessage = QStringLiteral("Class updated successfully"),
                      .saveFailedMessage = QStringLiteral("Failed to save class"),
                      .deleteKind = QStringLiteral("Class"),
                      .deleteQuestion = QStringLiteral("Are you sure you want to delete %1?"),
                      .inUseMessage = QStringLiteral("Class is assigned to students/sections, so can't delete"),
                      .deletedMessage = QStringLiteral("Class deleted successfully"),
                      .deleteFailedMessage = QStringLiteral("Failed to delete class"),
                      .loadFailedMessage = QStringLiteral("Error loading classes: ")},
            .shape = {.columns = 4, .aspectRatio = 2.0, .spacing = 16},
            .maxNameLength = 0,
            .tooLongMessage = {},
            .operations = academicOperations<ClassModel, ClassCard>(
                store, &AcademicProvider::classes, &AcademicProvider::tryLoadClasses, &AcademicProvider::addClass,
                &AcademicProvider::updateClass, &AcademicProvider::checkClassUse, &AcademicProvider::tryDeleteClass)};
}

}  // namespace

// classKind runs in the initializer list, so the base is built with the complete kind and with
// context.academic as the store the operations call.
ClassesScreen::ClassesScreen(AppContext& context, QWidget* parent)
    : NamedRecordScreen(context, classKind(context.academic), parent)
{
    setObjectName(QStringLiteral("ClassesScreen"));
}

}  // namespace tessivo
