/*
 * Shows academic years as cards under a heading of a title and three buttons, in a stack that
 * switches among a progress indicator, an empty state and the card list. The store's changed
 * signal redraws the whole list, while loadYears runs at the first load and records a failed load
 * in m_loadFailure, which keeps earlier years on screen but inert. Cards call back into the screen
 * to activate, edit or delete a year, and each of these refuses to act while the years are only
 * held. The heading is re-laid in one of three arrangements as the width changes.
 */
#include "modules/academic/screens/academic_year_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/widgets/colors.h"
#include "modules/academic/widgets/academic_year_card.h"
#include "modules/academic/widgets/academic_year_dialog.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/store_failure.h"
#include "shared/widgets/card_column.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "shared/widgets/record_deletion.h"

#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

namespace {
// The gap between heading cells and between cards in the list.
constexpr int kGap = 12;
}

AcademicYearScreen::AcademicYearScreen(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("AcademicYearScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);

    m_title = new QLabel(QStringLiteral("Academic Management"), this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setStyleSheet(QStringLiteral("color: %1; font-size: 24px; font-weight: bold;").arg(colors::kTextDark.name()));
    m_add = new CustomButton(QStringLiteral("Add Academic Year"), [this] { showAcademicYearDialog(std::nullopt); }, this);
    m_add->setObjectName(QStringLiteral("addYearButton"));
    m_add->setIconName(QStringLiteral("add"));
    m_classes = new CustomButton(QStringLiteral("Manage Classes"), [this] { navigateToClasses(); }, this);
    m_classes->setObjectName(QStringLiteral("manageClassesButton"));
    m_classes->setOutlined(true);
    m_classes->setIconName(QStringLiteral("class"));
    m_sections = new CustomButton(QStringLiteral("Manage Sections"), [this] { navigateToSections(); }, this);
    m_sections->setObjectName(QStringLiteral("manageSectionsButton"));
    m_sections->setOutlined(true);
    m_sections->setIconName(QStringLiteral("grid_view"));
    m_heading = new QGridLayout;
    m_heading->setHorizontalSpacing(kGap);
    m_heading->setVerticalSpacing(kGap);
    layout->addLayout(m_heading);
    // Arranged now for the present width, before any resize event arrives.
    arrangeHeading(width());

    m_stack = new QStackedWidget(this);
    m_progress = createProgressIndicator(m_stack);
    m_empty = new EmptyState(QStringLiteral("calendar_today"), QStringLiteral("No academic years found"),
                             QStringLiteral("Add First Academic Year"), m_stack);
    m_empty->button()->setObjectName(QStringLiteral("addFirstYearButton"));
    m_empty->button()->setOnPressed([this] { showAcademicYearDialog(std::nullopt); });
    m_list = new CardColumn(kGap, m_stack);
    m_list->setObjectName(QStringLiteral("yearScroll"));
    m_stack->addWidget(m_progress);
    m_stack->addWidget(m_empty);
    // The three pages of the stack; redraw picks which one shows.
    m_stack->addWidget(m_list);
    auto* standing = new StandingFailure(this);
    m_loadFailure.setStandingLine(standing);
    layout->addWidget(standing);
    layout->addWidget(m_stack, 1);

    // Connected before the first load, so store notices raised by the load redraw the page; the
    // direct redraw shows the present state at once.
    connect(&m_context.academic, &AcademicProvider::changed, this, &AcademicYearScreen::redraw);
    runFirstLoads(this, m_context, [this] { loadYears(); }, m_loadFailure);
    redraw();
}

void AcademicYearScreen::loadYears()
{
    LoadOutcome load;
    load.read(QStringLiteral("Error loading academic years: "), m_context.academic.tryLoadAcademicYears());
    // Read before finish updates the failure: a load that succeeds after a failure must still
    // redraw to take the failure off the page.
    const bool failedBefore = bool(m_loadFailure);
    m_loadFailure.finish(load, m_context.messenger);
    // The store's notices drew the list already; only a failure, or its end, changes what stands.
    if (m_loadFailure || failedBefore)
        redraw();
}

AcademicYearCard* AcademicYearScreen::cardOf(qint64 id) const
{
    for (AcademicYearCard* card : m_cards) {
        // Matches object names of the form yearCard_<id>; this is a linear search that gives null
        // when no card has the name.
        if (card->objectName() == QStringLiteral("yearCard_%1").arg(id))
            return card;
    }
    return nullptr;
}

bool AcademicYearScreen::isEmptyStateShown() const
{
    return m_stack->currentWidget() == m_empty;
}

void AcademicYearScreen::redraw()
{
    // The old cards go in the same step as the new ones come, so the card that had the focus
    // (its "Set as Active" or its edit) hands it to the new card in its place.
    m_cards.clear();
    // Loading outranks a failure and a failure outranks an empty store; cards are built only after
    // these, and each earlier branch empties the list so no stale card stays.
    const AcademicProvider& store = m_context.academic;
    if (store.isLoading()) {
        m_list->setCards({});
        m_stack->setCurrentWidget(m_progress);
        return;
    }
    // Years held from an earlier read stay under a failed load, with the failure said over them.
    if (showLoadFailure(m_stack, m_loadFailure, !store.academicYears().isEmpty())) {
        m_list->setCards({});
        return;
    }
    if (store.academicYears().isEmpty()) {
        m_list->setCards({});
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // Years held from an earlier read are shown, but nothing on them acts until they are read again.
    const bool held = m_loadFailure.holdsRecords();
    for (const AcademicYear& year : store.academicYears()) {
        auto* card = new AcademicYearCard(year, m_list->canvas());
        card->setHeld(held);
        // A year without an id gets no activate handler.
        if (year.id) {
            const qint64 id = *year.id;
            card->setOnSetActive([this, id] { setActiveAcademicYear(id); });
        }
        // The year is copied into the handlers, so each one acts on the record its card shows.
        card->setOnEdit([this, year] { showAcademicYearDialog(year); });
        card->setOnDelete([this, year] { deleteAcademicYear(year); });
        m_cards.append(card);
    }
    m_list->setCards({m_cards.cbegin(), m_cards.cend()});
    m_stack->setCurrentWidget(m_list);
}

// Gives null when refused; a new year (no value) is still allowed while records are held.
AcademicYearDialog* AcademicYearScreen::showAcademicYearDialog(const std::optional<AcademicYear>& year)
{
    // A year held from an earlier read would be written back as it was read then.
    if (year && m_loadFailure.holdsRecords())
        return nullptr;
    return AcademicYearDialog::open(m_context, year);
}

void AcademicYearScreen::setActiveAcademicYear(qint64 id)
{
    if (m_loadFailure.holdsRecords())
        return;
    // No question asked; the store marks the year, notifies and starts the change hook.
    const Result<void> activated = m_context.academic.trySetActiveAcademicYear(id);
    if (activated)
        m_context.messenger.show(QStringLiteral("Academic year activated successfully"), MessageKind::Success);
    else
        m_context.messenger.show(store_failure::withReason(QStringLiteral("Failed to activate academic year"),
                                                           activated.error()),
                                 MessageKind::Failure);
}

void AcademicYearScreen::deleteAcademicYear(const AcademicYear& year)
{
    if (m_loadFailure.holdsRecords())
        return;
    // An active year is refused with a message before any question is asked.
    if (year.isActive) {
        m_context.messenger.show(QStringLiteral("Cannot delete active academic year"), MessageKind::Failure);
        return;
    }
    // A year that was never stored has nothing to delete, so nothing is shown.
    if (!year.id)
        return;
    const qint64 id = *year.id;
    AcademicProvider& store = m_context.academic;
    // Passes the dialog texts, a use check and the deletion; the lambdas hold the store by
    // reference and the id by copy, so they stay valid after this returns for as long as the
    // context lives.
    confirmAndDelete(m_context.dialogs, m_context.messenger, this,
                     {QStringLiteral("Academic Year"),
                      QStringLiteral("Are you sure you want to delete %1?").arg(year.yearName),
                      QStringLiteral("Academic Year is assigned to students/fees, so can't delete"),
                      QStringLiteral("Academic year deleted successfully"),
                      QStringLiteral("Failed to delete academic year")},
                     [&store, id] { return store.checkAcademicYearUse(id); },
                     [&store, id] { return store.tryDeleteAcademicYear(id); });
}

void AcademicYearScreen::navigateToClasses()
{
    m_context.navigator.pushNamed(QStringLiteral("/classes"));
}

void AcademicYearScreen::navigateToSections()
{
    m_context.navigator.pushNamed(QStringLiteral("/sections"));
}

void AcademicYearScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Re-arranges for the new width on every resize; arrangeHeading returns early when the
    // arrangement is unchanged.
    arrangeHeading(event->size().width());
}

// Example: a title 300 wide and buttons 150, 160 and 170 wide give buttonsWidth 504; a width of
// 828 or more is one row, 504 to 827 puts the buttons in their own row, and below 504 the add
// button sits above the others.
void AcademicYearScreen::arrangeHeading(int width)
{
    // One row when everything fits; else the buttons under the title, in one row or,
    // narrower still, the add button above the two others.
    const int buttonsWidth = m_add->sizeHint().width() + m_classes->sizeHint().width() +
                             m_sections->sizeHint().width() + 2 * kGap;
    const bool oneRow = width >= m_title->sizeHint().width() + 2 * kGap + buttonsWidth;
    const bool buttonsInOneRow = width >= buttonsWidth;
    const int mode = oneRow ? 0 : (buttonsInOneRow ? 1 : 2);
    // With the same arrangement as before the grid is left alone, so resizing within one mode
    // costs nothing.
    if (mode == m_headingMode)
        return;
    m_headingMode = mode;
    for (QWidget* widget : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_add),
                            static_cast<QWidget*>(m_classes), static_cast<QWidget*>(m_sections)})
        m_heading->removeWidget(widget);
    // Stretches from the last arrangement are reset over the five columns the one-row form uses,
    // so an old stretch cannot push cells aside.
    for (int column = 0; column < 5; ++column)
        m_heading->setColumnStretch(column, 0);
    if (oneRow) {
        m_heading->addWidget(m_title, 0, 0);
        m_heading->setColumnStretch(1, 1);
        m_heading->addWidget(m_add, 0, 2);
        m_heading->addWidget(m_classes, 0, 3);
        m_heading->addWidget(m_sections, 0, 4);
    } else if (buttonsInOneRow) {
        m_heading->addWidget(m_title, 0, 0, 1, 4);
        m_heading->addWidget(m_add, 1, 0);
        m_heading->addWidget(m_classes, 1, 1);
        m_heading->addWidget(m_sections, 1, 2);
        m_heading->setColumnStretch(3, 1);
    } else {
        m_heading->addWidget(m_title, 0, 0, 1, 3);
        // Spanning both button columns while aligned left keeps the add button at its own width.
        m_heading->addWidget(m_add, 1, 0, 1, 2, Qt::AlignLeft);
        m_heading->addWidget(m_classes, 2, 0);
        m_heading->addWidget(m_sections, 2, 1);
        m_heading->setColumnStretch(2, 1);
    }
}

}  // namespace tessivo
