/*
 * Builds the sections page by filling one NamedRecordKind with the page's wording, a six-column
 * square card grid, a ten-character name limit and the section operations on the academic store,
 * then handing it to the shared NamedRecordScreen base. The screen itself adds only its object
 * name.
 */
#include "modules/academic/screens/sections_screen.h"

#include "app/app_context.h"
#include "modules/academic/widgets/section_card.h"

namespace tessivo {

namespace {

// Gathers everything section-specific in one value: the texts for the bar, grid, dialog and
// messages; square cards six to a row, 16 pixels apart; the name limit; and the AcademicProvider
// members that list, load, add, update, check use of and delete sections, bound to this store with
// SectionCard as the card type.
NamedRecordKind sectionKind(AcademicProvider& store)
{
    // deleteQuestion keeps a %1 QString::arg placeholder for the section's name. tooLongMessage
    // spells out the number ten on its own, so changing kMaxNameLength also needs this text
    // changed to match.
    return {.words = {.barTitle = QStringLiteral("Manage Sections"),
                      .grid = {.searchHint = QStringLiteral("Search sections..."),
                               .addText = QStringLiteral("Add Section"),
                               .emptyIcon = QStringLiteral("grid_view"),
                               .emptyText = QStringLiteral("No sections found"),
                               .emptyAddText = QStringLiteral("Add First Section")},
                      .dialogName = QStringLiteral("sectionDialog"),
                      .addTitle = QStringLiteral("Add Section"),
                      .editTitle = QStringLiteral("Edit Section"),
                      .fieldLabel = QStringLiteral("Section Name"),
                      .requiredMessage = QStringLiteral("Section name is required"),
                      .blankMessage = QStringLiteral("Section name cannot be blank"),
                      .addedMessage = QStringLiteral("Section added successfully"),
                      .updatedMessage = QStringLiteral("Section updated successfully"),
                      .saveFailedMessage = QStringLiteral("Failed to save section"),
                      .deleteKind = QStringLiteral("Section"),
                      .deleteQuestion = QStringLiteral("Are you sure you want to delete section %1?"),
                      .inUseMessage = QStringLiteral("Section is assigned to students, so can't delete"),
                      .deletedMessage = QStringLiteral("Section deleted successfully"),
                      .deleteFailedMessage = QStringLiteral("Failed to delete section"),
                      .loadFailedMessage = QStringLiteral("Error loading sections: ")},
            .shape = {.columns = 6, .aspectRatio = 1.0, .spacing = 16},
            // The field takes any length; the limit is checked on save.
            .maxNameLength = SectionsScreen::kMaxNameLength,
            .tooLongMessage = QStringLiteral("Section name should be maximum 10 characters"),
            .operations = academicOperations<Section, SectionCard>(
                store, &AcademicProvider::sections, &AcademicProvider::tryLoadSections, &AcademicProvider::addSection,
                &AcademicProvider::updateSection, &AcademicProvider::checkSectionUse, &AcademicProvider::tryDeleteSection)};
}

}  // namespace

// sectionKind runs in the initializer list, so the base is built with the complete kind and with
// context.academic as the store the operations call.
SectionsScreen::SectionsScreen(AppContext& context, QWidget* parent)
    : NamedRecordScreen(context, sectionKind(context.academic), parent)
{
    setObjectName(QStringLiteral("SectionsScreen"));
}

}  // namespace tessivo
