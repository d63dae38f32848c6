/*
 * Lets the clerk move ticked students from a class and section of the active academic year into a
 * class and section of a later year. Each of the five dropdowns writes its field of m_choice
 * through choose. refresh is called after every change of state and recomputes the buttons'
 * actions, the counts, the warning and which page of m_area shows, from m_choice, the eligible
 * model and the two load failures. Load Students reads the active year's rows and keeps those in
 * the source class and section; the ticks in EligibleStudentsModel feed promoteStudents, which
 * asks for confirmation before runPromotion calls the store and, on success, resets the page. The
 * static validationMessage drives both the warning and whether Promote is offered.
 */
#include "modules/admission/screens/student_promotion_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "modules/admission/widgets/eligible_students_model.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/store_failure.h"
#include "shared/providers/student_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/dropdown_entries.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/form_controls.h"
#include "shared/widgets/item_view_keys.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/notice_box.h"
#include "shared/widgets/page_states.h"
#include "shared/widgets/white_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tessivo {

namespace {

// Also returned when the chosen target year cannot be found in the year list; see
// validationMessage.
const QString kFutureYearsOnly = QStringLiteral("Students can only be promoted to future academic years.");
// Fixed width of the tick column; EligibleTable shares the rest of the viewport out among the
// other columns.
constexpr int kCheckColumnWidth = 40;
constexpr int kMinimumListHeight = 280;

// Each entry's value is the year's stored id, which is what choose reads back into
// toAcademicYearId, and its label is the year's name.
QList<DropdownEntry> yearEntries(const QList<AcademicYear>& years)
{
    return dropdownEntries(years, storedIdValue<AcademicYear>, [](const AcademicYear& year) { return year.yearName; });
}

// The student name takes twice the width of each of the other columns.
class EligibleTable : public QTableView {
public:
    using QTableView::QTableView;

protected:
    // The width left after the tick column is split into fifths. For a 540 px viewport, share is
    // (540 - 40) / 5 = 100, so the name gets 200, roll 100 and class-section 100. qMax keeps a
    // viewport narrower than 40 px from giving negative widths.
    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        const int share = qMax(0, viewport()->width() - kCheckColumnWidth) / 5;
        setColumnWidth(EligibleStudentsModel::CheckColumn, kCheckColumnWidth);
        setColumnWidth(EligibleStudentsModel::NameColumn, 2 * share);
        setColumnWidth(EligibleStudentsModel::RollColumn, share);
        setColumnWidth(EligibleStudentsModel::ClassSectionColumn, share);
    }
};

// The table's style sheet draws each cell's bottom line and with it no background of the
// model's own, so the light blue of a ticked row is laid down here, under the cell.
class RowTintDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The model's brush is filled under the cell before the default painting, so the style sheet's
    // item rule draws over it; a cell whose role gives no brush is left unfilled.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>())
            painter->fillRect(option.rect, background.value<QBrush>());
        QStyledItemDelegate::paint(painter, option, index);
    }
};

}  // namespace

// The checks run in order and the first hit wins. With every id unset, the class-and-section pair
// matches and the first message comes back. With no active year and no target year chosen, both
// year ids are nullopt, so they compare equal and the same-year message comes back. refresh
// therefore shows the warning only once all targets are set.
QString StudentPromotionScreen::validationMessage(const PromotionChoice& choice,
                                                  const std::optional<AcademicYear>& activeYear,
                                                  const QList<AcademicYear>& years)
{
    if (choice.toClassId == choice.fromClassId && choice.toSectionId == choice.fromSectionId)
        return QStringLiteral("Students cannot be promoted to the same class and section.");
    const std::optional<qint64> activeId = activeYear ? activeYear->id : std::nullopt;
    if (activeId == choice.toAcademicYearId)
        return QStringLiteral("Students cannot be promoted to the same academic year.");
    // Without a target year or an active year there is no start date to compare, so the choice
    // passes here.
    if (!choice.toAcademicYearId || !activeYear)
        return {};
    const auto found = std::find_if(years.cbegin(), years.cend(),
                                    [&](const AcademicYear& year) { return year.id == choice.toAcademicYearId; });
    // A target id missing from the list falls back to the active year, whose start date equals
    // itself, so the choice is refused as not in the future.
    const AcademicYear& target = found != years.cend() ? *found : *activeYear;
    // An equal start date is refused too: only a strictly later start passes.
    if (target.startDate <= activeYear->startDate)
        return kFutureYearsOnly;
    return {};
}

// Builds the bar, the scrolling body and the model, connects the store's changes to
// refreshChoiceItems, and defers loadData to runFirstLoads with m_choicesFailure. The dropdowns
// are filled at once from what the store already holds.
StudentPromotionScreen::StudentPromotionScreen(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("StudentPromotionScreen"));
    setProperty("fullPage", true);
    setAttribute(Qt::WA_StyledBackground, true);
    m_eligible = new EligibleStudentsModel(this);
    // Ticking or unticking goes through refresh, which updates the selected count, the warning and
    // whether Promote has an action.
    connect(m_eligible, &EligibleStudentsModel::selectionChanged, this, &StudentPromotionScreen::refresh);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new AppBar(QStringLiteral("Student Promotion"), true, this);
    // Back pops the page; nothing chosen on it is kept anywhere else.
    connect(bar, &AppBar::backRequested, this, [this] { m_context.navigator.pop(); });
    layout->addWidget(bar);

    // On a short window the page scrolls rather than squeezing the criteria or the table.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("promotionScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("pageBackground"));
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(24);
    // The criteria keep their own height and the table area is at least 280 px and takes the
    // stretch, so on a short window the scroll area scrolls instead.
    QWidget* criteria = buildCriteria();
    criteria->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    body->addWidget(criteria);
    QWidget* area = buildEligibleArea();
    area->setMinimumHeight(kMinimumListHeight);
    body->addWidget(area, 1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    // A change in the academic store refills all five dropdowns and keeps the ids chosen in
    // m_choice.
    connect(&m_context.academic, &AcademicProvider::changed, this, &StudentPromotionScreen::refreshChoiceItems);
    runFirstLoads(this, m_context, [this] { loadData(); }, m_choicesFailure);
    // Retrying the eligible list only calls loadEligibleStudents again, which does nothing unless
    // a source class and section are still chosen.
    m_loadFailure.setRetry(loadsAgain(this, m_context, [this] { loadEligibleStudents(); }));
    refreshChoiceItems();
    refresh();
}

CustomDropdown* StudentPromotionScreen::addChoiceField(const QString& name, const QString& label, QWidget* parent)
{
    // Every criterion is marked required; whether Load and Promote are offered is still decided in
    // refresh.
    auto* field = new CustomDropdown(label, parent);
    field->setObjectName(name);
    field->setRequired(true);
    return field;
}

QWidget* StudentPromotionScreen::buildCriteria()
{
    QFrame* criteria = createWhiteCard(QStringLiteral("criteriaCard"), this);
    auto* layout = new QVBoxLayout(criteria);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addWidget(form_controls::heading(QStringLiteral("Promotion Criteria"), 18, criteria));
    layout->addSpacing(8);
    auto* note = new NoticeBox({QStringLiteral("info"), colors::kPrimary, 12, QFont::Normal},
                               QStringLiteral("Note: Students can only be promoted to future academic years and will "
                                              "remain visible in their previous academic year records."),
                               criteria);
    note->setObjectName(QStringLiteral("promotionNote"));
    layout->addWidget(note);
    layout->addSpacing(24);

    // Tab follows the order in which the controls are made here: the source, the target
    // year, the target class and section, then "Load Students".
    m_fromClass = addChoiceField(QStringLiteral("fromClassField"), QStringLiteral("From Class"), criteria);
    m_fromSection = addChoiceField(QStringLiteral("fromSectionField"), QStringLiteral("From Section"), criteria);
    m_toYear = addChoiceField(QStringLiteral("toYearField"), QStringLiteral("To Academic Year"), criteria);
    m_toClass = addChoiceField(QStringLiteral("toClassField"), QStringLiteral("To Class"), criteria);
    m_toSection = addChoiceField(QStringLiteral("toSectionField"), QStringLiteral("To Section"), criteria);
    // Each field writes one member of PromotionChoice through a member pointer, so choose can tell
    // which one changed and clear what depends on it.
    m_fromClass->setOnChanged([this](const QVariant& v) { choose(&PromotionChoice::fromClassId, v); });
    m_fromSection->setOnChanged([this](const QVariant& v) { choose(&PromotionChoice::fromSectionId, v); });
    m_toClass->setOnChanged([this](const QVariant& v) { choose(&PromotionChoice::toClassId, v); });
    m_toSection->setOnChanged([this](const QVariant& v) { choose(&PromotionChoice::toSectionId, v); });
    m_toYear->setOnChanged([this](const QVariant& v) { choose(&PromotionChoice::toAcademicYearId, v); });

    auto* source = new QHBoxLayout;
    source->setSpacing(16);
    source->addWidget(m_fromClass, 1, Qt::AlignBottom);
    source->addWidget(m_fromSection, 1, Qt::AlignBottom);
    // Made without an action; refresh gives it one only while canLoadStudents holds.
    m_loadButton = new CustomButton(QStringLiteral("Load Students"), criteria);
    m_loadButton->setObjectName(QStringLiteral("loadStudentsButton"));
    source->addWidget(m_loadButton, 0, Qt::AlignBottom);
    layout->addLayout(source);
    layout->addSpacing(16);

    auto* target = new QHBoxLayout;
    target->setSpacing(16);
    target->addWidget(m_toClass, 1, Qt::AlignTop);
    target->addWidget(m_toSection, 1, Qt::AlignTop);
    target->addWidget(m_toYear, 1, Qt::AlignTop);
    layout->addLayout(target);
    return criteria;
}

QWidget* StudentPromotionScreen::buildEligibleArea()
{
    m_area = new QStackedWidget(this);

    auto* placeholder = new QWidget(m_area);
    placeholder->setObjectName(QStringLiteral("eligiblePlaceholder"));
    auto* placeholderLayout = new QVBoxLayout(placeholder);
    placeholderLayout->addStretch(1);
    auto* icon = new QLabel(placeholder);
    QColor faded = colors::kGrey;
    faded.setAlphaF(0.5f);
    icon->setPixmap(icons::pixmap(QStringLiteral("school"), faded, 64));
    icon->setAlignment(Qt::AlignCenter);
    placeholderLayout->addWidget(icon);
    placeholderLayout->addSpacing(16);
    auto* text = new QLabel(QStringLiteral("Select class and section to load eligible students"), placeholder);
    text->setObjectName(QStringLiteral("placeholderText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: rgba(117, 117, 117, 0.7); font-size: 16px; background: transparent;"));
    placeholderLayout->addWidget(text);
    placeholderLayout->addStretch(1);
    m_area->addWidget(placeholder);

    auto* list = new QWidget(m_area);
    list->setObjectName(QStringLiteral("eligibleList"));
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(16);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    // Heading text, Promote's label and the warning text start empty and are filled in by refresh.
    m_heading = form_controls::heading(QString(), 18, list);
    m_heading->setObjectName(QStringLiteral("eligibleHeading"));
    top->addWidget(m_heading, 1);
    auto* selectAll = form_controls::outlinedButton(QStringLiteral("Select All"), QString(),
                                                         QStringLiteral("selectAllButton"),
                                                         [this] { selectAllStudents(); }, list);
    auto* deselectAll = form_controls::outlinedButton(QStringLiteral("Deselect All"), QString(),
                                                           QStringLiteral("deselectAllButton"),
                                                           [this] { deselectAllStudents(); }, list);
    m_promoteButton = new CustomButton(QString(), list);
    m_promoteButton->setObjectName(QStringLiteral("promoteButton"));
    top->addWidget(selectAll);
    top->addWidget(deselectAll);
    top->addWidget(m_promoteButton);
    listLayout->addLayout(top);

    m_warning = new NoticeBox({QStringLiteral("warning"), colors::kFailure, 14, QFont::Medium}, QString(), list);
    m_warning->setObjectName(QStringLiteral("promotionWarning"));
    listLayout->addWidget(m_warning);

    QFrame* tableCard = createWhiteCard(QStringLiteral("eligibleCard"), list);
    auto* tableLayout = new QVBoxLayout(tableCard);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new EligibleTable(tableCard);
    m_table->setObjectName(QStringLiteral("eligibleTable"));
    m_table->setModel(m_eligible);
    // The delegate is parented to the table and goes with it.
    m_table->setItemDelegate(new RowTintDelegate(m_table));
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fixed sections stop the header from overriding the widths EligibleTable sets on each resize.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The view selects nothing; the ticks live in the model, which also supplies the tinted
    // background.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setDefaultSectionSize(52);
    // One Tab stop moved by rows, as every table; Space on a row ticks it.
    ItemViewKeys::forRows(m_table);
    m_table->setStyleSheet(QStringLiteral(
        "QTableView { background: white; border: none; border-radius: 8px; }"
        "QTableView::item { padding: 0 16px; border-bottom: 1px solid rgba(189, 189, 189, 0.5); color: #212121; }"
        "QHeaderView::section { background: #F5F5F5; border: none; padding: 16px; font-weight: bold; color: #212121; }"));
    tableLayout->addWidget(m_table);
    listLayout->addWidget(tableCard, 1);
    m_area->addWidget(list);
    return m_area;
}

// ---- state ----

void StudentPromotionScreen::loadData()
{
    // The choices keep the lists read before; a failure is told, not left as a shorter list.
    LoadOutcome load;
    load.read(QStringLiteral("Error loading classes: "), m_context.academic.tryLoadClasses());
    load.read(QStringLiteral("Error loading sections: "), m_context.academic.tryLoadSections());
    load.read(QStringLiteral("Error loading academic years: "), m_context.academic.tryLoadAcademicYears());
    m_choicesFailure.finish(load, m_context.messenger);
    refresh();
}

void StudentPromotionScreen::refreshChoiceItems()
{
    const AcademicProvider& academic = m_context.academic;
    // setItems replaces the list, then setValue puts back the id held in m_choice, so a refill
    // keeps the current choice; an unset id passes an invalid QVariant and leaves the field empty.
    const auto fill = [](CustomDropdown* field, QList<DropdownEntry> entries, const std::optional<qint64>& chosen) {
        field->setItems(std::move(entries));
        field->setValue(chosen ? QVariant(*chosen) : QVariant());
    };
    fill(m_fromClass, recordEntries(academic.classes()), m_choice.fromClassId);
    fill(m_fromSection, recordEntries(academic.sections()), m_choice.fromSectionId);
    fill(m_toClass, recordEntries(academic.classes()), m_choice.toClassId);
    fill(m_toSection, recordEntries(academic.sections()), m_choice.toSectionId);
    fill(m_toYear, yearEntries(academic.academicYears()), m_choice.toAcademicYearId);
    refresh();
}

void StudentPromotionScreen::choose(std::optional<qint64> PromotionChoice::*field, const QVariant& value)
{
    // An invalid QVariant, which is what a cleared dropdown passes, unsets the field; any other
    // value is read as a 64-bit id.
    m_choice.*field = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    // A new source empties what was loaded from the old one; a new target class its section.
    if (field == &PromotionChoice::fromClassId) {
        m_choice.fromSectionId.reset();
        m_fromSection->setValue(QVariant());
    }
    if (field == &PromotionChoice::toClassId) {
        m_choice.toSectionId.reset();
        m_toSection->setValue(QVariant());
    }
    // A change of source class or section empties the loaded list, but a change of target keeps
    // it, ticks included.
    if (field == &PromotionChoice::fromClassId || field == &PromotionChoice::fromSectionId)
        m_eligible->setRows({});
    refresh();
}

bool StudentPromotionScreen::canLoadStudents() const
{
    // Both source ids must be set, and no load may be running.
    return m_choice.fromClassId && m_choice.fromSectionId && !m_isLoading;
}

bool StudentPromotionScreen::isValidPromotion() const
{
    return validationMessage(m_choice, m_context.academic.activeAcademicYear(), m_context.academic.academicYears())
        .isEmpty();
}

bool StudentPromotionScreen::canPromoteStudents() const
{
    // Needs at least one ticked student, all three target ids and no promotion running, before the
    // checks of validationMessage.
    if (m_eligible->selectedIds().isEmpty() || !m_choice.toClassId || !m_choice.toSectionId ||
        !m_choice.toAcademicYearId || m_isPromoting)
        return false;
    return isValidPromotion();
}

void StudentPromotionScreen::refresh()
{
    // A nullptr action leaves the button with nothing to do; the action is set again on every
    // refresh, so it follows the current state.
    m_loadButton->setOnPressed(canLoadStudents() ? std::function<void()>([this] { loadEligibleStudents(); }) : nullptr);
    m_loadButton->setLoading(m_isLoading);

    const qsizetype selected = m_eligible->selectedIds().size();
    m_heading->setText(QStringLiteral("Eligible Students (%1)").arg(m_eligible->rowCount()));
    m_promoteButton->setText(QStringLiteral("Promote Selected (%1)").arg(selected));
    m_promoteButton->setOnPressed(canPromoteStudents() ? std::function<void()>([this] { promoteStudents(); })
                                                       : nullptr);
    m_promoteButton->setLoading(m_isPromoting);

    const bool targetsSet = m_choice.toClassId && m_choice.toSectionId && m_choice.toAcademicYearId;
    const QString message =
        validationMessage(m_choice, m_context.academic.activeAcademicYear(), m_context.academic.academicYears());
    m_warning->setText(message);
    // Shown only with something ticked and all three targets set, so the messages that arise from
    // unset ids never show early.
    m_warning->setVisible(selected > 0 && targetsSet && !message.isEmpty());
    // A list that could not be read, with nothing held from before, is not offered as an empty one.
    for (CustomDropdown* field : {m_fromClass, m_fromSection, m_toClass, m_toSection, m_toYear})
        field->setEnabled(!(m_choicesFailure && field->items().isEmpty()));
    // A failure of the choice lists is checked before a failure of the eligible list. With neither
    // one shown, page 0, the placeholder, shows when no rows are loaded and page 1, the table,
    // otherwise.
    if (!showLoadFailure(m_area, m_choicesFailure) && !showLoadFailure(m_area, m_loadFailure))
        m_area->setCurrentIndex(m_eligible->rowCount() == 0 ? 0 : 1);
}

// ---- actions ----

void StudentPromotionScreen::loadEligibleStudents()
{
    // Retry calls this directly as well, so the guard stops a load when no source is chosen or a
    // load is already running.
    if (!canLoadStudents())
        return;
    m_isLoading = true;
    refresh();
    const auto& year = m_context.academic.activeAcademicYear();
    // Reads every student row of the active year and narrows it to the source class and section
    // below.
    const Result<Rows> rows = m_context.students.readStudentsWithAdmissionDetails(year ? year->id : std::nullopt);
    // After a failed read the placeholder would read as a class without students.
    LoadOutcome load;
    load.read(QStringLiteral("Error loading students: "), rows);
    m_loadFailure.finish(load, m_context.messenger);
    Rows eligible;
    for (const Row& row : rows.valueOr({})) {
        const QVariant classId = row.value(QStringLiteral("class_id"));
        const QVariant sectionId = row.value(QStringLiteral("section_id"));
        // Rows with no class or no section are left out. canLoadStudents above ensures both source
        // ids are set before they are dereferenced.
        if (!classId.isNull() && !sectionId.isNull() && classId.toLongLong() == *m_choice.fromClassId &&
            sectionId.toLongLong() == *m_choice.fromSectionId)
            eligible.append(row);
    }
    // On a failed read the list is set empty, and m_loadFailure, finished above, is what refresh
    // shows in its place.
    m_eligible->setRows(eligible);
    m_isLoading = false;
    refresh();
}

void StudentPromotionScreen::selectAllStudents()
{
    m_eligible->selectAll();
}

void StudentPromotionScreen::deselectAllStudents()
{
    m_eligible->deselectAll();
}

void StudentPromotionScreen::promoteStudents()
{
    // Checked again because the confirmation may be reached while the state no longer allows a
    // promotion.
    if (!canPromoteStudents())
        return;
    ConfirmDialog::ask(m_context.dialogs, QStringLiteral("Confirm Promotion"),
                       QStringLiteral("Are you sure you want to promote %1 students to the selected class and "
                                      "academic year?")
                           .arg(m_eligible->selectedIds().size()),
                       QStringLiteral("Promote"), [self = QPointer<StudentPromotionScreen>(this)](bool confirmed) {
                           if (confirmed && self)
                               self->runPromotion();
                       });
}

void StudentPromotionScreen::runPromotion()
{
    // m_isPromoting set before the call makes refresh show the loading state and withdraw
    // Promote's action until it ends.
    m_isPromoting = true;
    refresh();
    // The ids are read again here, after the confirmation, rather than taken from the dialog.
    const QList<qint64> ids = m_eligible->selectedIds();
    if (m_context.students.promoteStudents(ids, *m_choice.toAcademicYearId, *m_choice.toClassId,
                                           *m_choice.toSectionId)) {
        m_context.messenger.show(QStringLiteral("Successfully promoted %1 students!").arg(ids.size()),
                                 MessageKind::Success);
        // On success the choices, the dropdowns and the list are cleared, so the page starts again
        // from nothing.
        resetPage();
        // The list went with the promotion, and the keyboard with it: the next promotion
        // starts from the first criterion.
        focusFirstControl(m_fromClass, Qt::OtherFocusReason);
    } else {
        // The store's last error is added when it has one; otherwise only the fixed text shows.
        m_context.messenger.show(store_failure::withReason(QStringLiteral("Failed to promote students. Please try again."),
                                                           m_context.students.lastError().value_or(QString())),
                                 MessageKind::Failure, 4000);
    }
    // Cleared on both paths, and the final refresh brings back the actions that fit the new state.
    m_isPromoting = false;
    refresh();
}

void StudentPromotionScreen::resetPage()
{
    // m_choice is emptied first; the dropdowns and the list are then cleared to match it.
    m_choice = PromotionChoice{};
    for (CustomDropdown* field : {m_fromClass, m_fromSection, m_toClass, m_toSection, m_toYear})
        field->setValue(QVariant());
    m_eligible->setRows({});
}

}  // namespace tessivo
