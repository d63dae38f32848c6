#include "modules/fees/screens/fees_master_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/utils/queued_once.h"
#include "core/widgets/colors.h"
#include "modules/fees/screens/fees_setup_pages.h"
#include "modules/fees/widgets/assign_to_class_dialog.h"
#include "modules/fees/widgets/fees_master_card.h"
#include "modules/fees/widgets/fees_master_dialog.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/academic_years_read.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/card_face.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/form_controls.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "shared/widgets/record_deletion.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace tessivo {

namespace {

constexpr int kGap = 12;
const QString kUnknown = QStringLiteral("Unknown");

// The name of the record with that id; "Unknown" when the list has none (never another
// record's name).
template <typename Records, typename Name>
QString nameOf(const Records& records, qint64 id, Name name)
{
    for (const auto& record : records) {
        if (record.id == id)
            return record.*name;
    }
    return kUnknown;
}

}  // namespace

FeesMasterScreen::FeesMasterScreen(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("FeesMasterScreen"));
    setProperty("fullPage", true);
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_appBar = new AppBar(QStringLiteral("Fees Master"), true, this);
    connect(m_appBar, &AppBar::backRequested, this, [this] { m_context.navigator.pop(); });
    layout->addWidget(m_appBar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(pageBodyMargins());
    body->setSpacing(16);
    layout->addLayout(body, 1);

    m_title = form_controls::heading(QStringLiteral("Fees Master Configuration"), 24, this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_types = form_controls::outlinedButton(
        QStringLiteral("Fee Types"), QStringLiteral("category"), QStringLiteral("feeTypesButton"),
        [this] { m_context.navigator.push(createFeesTypeScreen(m_context)); }, this);
    m_categories = form_controls::outlinedButton(
        QStringLiteral("Fee Categories"), QStringLiteral("label"), QStringLiteral("feeCategoriesButton"),
        [this] { m_context.navigator.push(createFeesCategoryScreen(m_context)); }, this);
    m_add = new CustomButton(QStringLiteral("Add Fees Master"), [this] { showFeesMasterDialog(std::nullopt); }, this);
    m_add->setObjectName(QStringLiteral("addFeesMasterButton"));
    m_add->setIconName(QStringLiteral("add"));
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(kGap);
    m_buttons->addWidget(m_types);
    m_buttons->addWidget(m_categories);
    m_buttons->addWidget(m_add);
    m_heading = new QBoxLayout(QBoxLayout::LeftToRight);
    m_heading->setSpacing(kGap);
    m_heading->addWidget(m_title, 1);
    m_heading->addLayout(m_buttons);
    body->addLayout(m_heading);

    m_unreadable = new StandingFailure(this);
    m_shownFailure.setStandingLine(m_unreadable);
    body->addWidget(m_unreadable);

    m_stack = new QStackedWidget(this);
    m_empty = new EmptyState(QStringLiteral("settings"), QStringLiteral("No fees master configurations found"),
                             QStringLiteral("Add First Configuration"), m_stack);
    m_empty->button()->setObjectName(QStringLiteral("addFirstConfigurationButton"));
    m_empty->button()->setOnPressed([this] { showFeesMasterDialog(std::nullopt); });
    m_model = new FeesMasterListModel(this);
    m_delegate = new FeesMasterCardDelegate(this);
    connect(m_delegate, &FeesMasterCardDelegate::menuRequested, this,
            [this](const QModelIndex& index, const QPoint& at) { showCardMenuAt(index, at); });
    m_view = new QListView(m_stack);
    m_view->setObjectName(QStringLiteral("feesMasterList"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    card_face::setUpList(m_view);
    // Chips and long names wrap: each card is measured at the width the view has.
    m_view->setUniformItemSizes(false);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setMouseTracking(true);
    m_view->setFocusPolicy(Qt::StrongFocus);
    // The Menu key opens the current card's menu.
    m_view->installEventFilter(this);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_view);
    body->addWidget(m_stack, 1);

    // Cards whose names come from both stores: a save reloads four lists in a row, drawn once.
    connect(&m_context.fees, &FeesProvider::changed, this, &FeesMasterScreen::scheduleRedraw);
    connect(&m_context.academic, &AcademicProvider::changed, this, &FeesMasterScreen::scheduleRedraw);
    runFirstLoads(this, m_context, [this] { loadData(); }, m_shownFailure);
    redraw();
}

void FeesMasterScreen::loadData()
{
    FeesProvider& fees = m_context.fees;
    AcademicProvider& academic = m_context.academic;
    LoadOutcome load;
    // Years that could not be read are read first, and told first: the masters are the active
    // year's, and are not read without one.
    const bool yearsReadAgain = academic_years_read::readAgainIfFailed(load, academic);
    load.read(QStringLiteral("Error loading fees categories: "), fees.tryLoadFeesCategories());
    load.read(QStringLiteral("Error loading fees types: "), fees.tryLoadFeesTypes());
    if (!yearsReadAgain)
        load.read(academic_years_read::lead(), academic.tryLoadAcademicYears());
    // Masters not read for want of a year are as unread as those whose read failed.
    m_mastersUnread = true;
    if (academic.academicYearsRead()) {
        const Result<void> masters = fees.tryLoadFeesMasters(academic.activeAcademicYearId());
        m_mastersUnread = !masters;
        load.read(QStringLiteral("Error loading fees masters: "), masters);
    }
    load.read(QStringLiteral("Error loading classes: "), academic.tryLoadClasses());
    load.read(QStringLiteral("Error loading sections: "), academic.tryLoadSections());
    const bool failedBefore = m_loadFailure.has_value();
    m_loadFailure = load.failure();
    m_loaded = true;
    load.tell(m_context.messenger);
    // A master whose amounts cannot be read has no card: one bar names each and says why.
    if (!fees.unreadableMasters().isEmpty())
        m_context.messenger.show(unreadableMastersText(fees.unreadableMasters()), MessageKind::Failure);
    // A failed load may not notify; the redraw after the burst, if one is due, serves both. After
    // a failure the redraw reads the classes of each card again, whatever the loads sent.
    if (m_loadFailure || failedBefore || m_shownFailure)
        scheduleRedraw();
}

void FeesMasterScreen::scheduleRedraw()
{
    runOnceQueued(this, m_redrawPending, [this] { redraw(); });
}

bool FeesMasterScreen::isEmptyStateShown() const
{
    return m_stack->currentWidget() == m_empty;
}

QList<const FeesMasterCardEntry*> FeesMasterScreen::cards() const
{
    QList<const FeesMasterCardEntry*> cards;
    for (const FeesMasterCardEntry& entry : m_model->entries())
        cards.append(&entry);
    return cards;
}

const FeesMasterCardEntry* FeesMasterScreen::cardOf(qint64 id) const
{
    for (const FeesMasterCardEntry& entry : m_model->entries()) {
        if (entry.master.id == id)
            return &entry;
    }
    return nullptr;
}

void FeesMasterScreen::redraw()
{
    QList<FeesMasterCardEntry> entries;
    std::optional<QString> assignmentFailure;
    for (const FeesMaster& master : m_context.fees.feesMasters())
        entries.append(entryOf(master, assignmentFailure));
    // Told once, after the first load, which tells a failure of its own first.
    if (!assignmentFailure) {
        m_assignmentFailureTold = false;
    } else if (m_loaded && !m_loadFailure && !m_assignmentFailureTold) {
        m_context.messenger.show(*assignmentFailure, MessageKind::Failure);
        m_assignmentFailureTold = true;
    }
    // Cards whose classes could not be read would say "Not assigned to any classes": the failure
    // takes their place. Other cards stand under what the list lacks: a failed load, or masters
    // that could not be read (in their place when none could; the year is not without masters).
    LoadOutcome shown;
    if (m_loadFailure)
        shown.fail(*m_loadFailure);
    if (assignmentFailure)
        shown.fail(*assignmentFailure);
    const QStringList& unreadable = m_context.fees.unreadableMasters();
    if (!unreadable.isEmpty())
        shown.fail(unreadableMastersText(unreadable));
    m_shownFailure.keep(shown);
    // Shown before the reset: the list is never painted empty between the old and new cards.
    if (!showLoadFailure(m_stack, m_shownFailure, !entries.isEmpty() && !assignmentFailure))
        m_stack->setCurrentWidget(entries.isEmpty() ? static_cast<QWidget*>(m_empty) : m_view);
    m_model->setEntries(std::move(entries));
}

FeesMasterCardEntry FeesMasterScreen::entryOf(const FeesMaster& master, std::optional<QString>& failure) const
{
    FeesProvider& fees = m_context.fees;
    FeesMasterCardEntry entry{master, {}};
    FeesMasterCardTexts& texts = entry.texts;
    texts.feesTypeName = nameOf(fees.feesTypes(), master.feesTypeId, &FeesType::name);
    for (const auto& amount : master.categoryAmounts)
        texts.categoryNames.append(nameOf(fees.feesCategories(), amount.first, &FeesCategory::name));
    texts.academicYearName =
        nameOf(m_context.academic.academicYears(), master.academicYearId, &AcademicYear::yearName);
    if (master.id) {
        const Result<QStringList> names = fees.readAssignedClassNames(*master.id);
        if (names)
            texts.assignedClassNames = names.value();
        else if (!failure)
            failure = QStringLiteral("Error loading class assignments: ") + names.error();
    }
    return entry;
}

FeesMasterCardMenu* FeesMasterScreen::showCardMenu(qint64 id)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->entries().at(row).master.id != id)
            continue;
        const QModelIndex index = m_model->index(row);
        m_view->scrollTo(index);
        const QRect button = FeesMasterCardDelegate::menuButtonRect(m_view->visualRect(index));
        return showCardMenuAt(index, m_view->viewport()->mapToGlobal(button.bottomLeft()));
    }
    return nullptr;
}

FeesMasterCardMenu* FeesMasterScreen::showCardMenuAt(const QModelIndex& index, const QPoint& globalPosition)
{
    const auto* entry = index.data(FeesMasterListModel::EntryRole).value<const FeesMasterCardEntry*>();
    if (!entry)
        return nullptr;
    // A copy: the list may be rebuilt before an action runs.
    const FeesMaster master = entry->master;
    auto* menu = new FeesMasterCardMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Queued, so the action runs after the menu has gone.
    const auto later = [this](std::function<void()> action) {
        return [this, action = std::move(action)] { QTimer::singleShot(0, this, action); };
    };
    connect(menu->assignAction(), &QAction::triggered, this, later([this, master] { assignToClass(master); }));
    connect(menu->editAction(), &QAction::triggered, this, later([this, master] { showFeesMasterDialog(master); }));
    connect(menu->deleteAction(), &QAction::triggered, this, later([this, master] { deleteFeesMaster(master); }));
    greyWhileHeld({menu->assignAction(), menu->editAction(), menu->deleteAction()}, holdsMasters());
    popupInsideWindow(menu, globalPosition, this);
    return menu;
}

bool FeesMasterScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu) {
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid()) {
            const MenuFromKeys fromKeys;
            const QRect button = FeesMasterCardDelegate::menuButtonRect(m_view->visualRect(current));
            showCardMenuAt(current, m_view->viewport()->mapToGlobal(button.bottomLeft()));
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool FeesMasterScreen::holdsMasters() const
{
    // Masters this load read are current, beside unreadable ones or under a failed read of the
    // names they show (the dialogs read their own lists); only a failed read of the masters
    // leaves cards of an earlier read.
    return m_mastersUnread && m_shownFailure.holdsRecords();
}

FeesMasterDialog* FeesMasterScreen::showFeesMasterDialog(const std::optional<FeesMaster>& master)
{
    // A master held from an earlier read would be written back as it was read then.
    if (master && holdsMasters())
        return nullptr;
    return FeesMasterDialog::open(m_context, master);
}

AssignToClassDialog* FeesMasterScreen::assignToClass(const FeesMaster& master)
{
    if (holdsMasters())
        return nullptr;
    return AssignToClassDialog::open(m_context, master);
}

void FeesMasterScreen::deleteFeesMaster(const FeesMaster& master)
{
    if (!master.id || holdsMasters())
        return;
    const qint64 id = *master.id;
    FeesProvider& store = m_context.fees;
    confirmAndDelete(m_context.dialogs, m_context.messenger, this,
                     {QStringLiteral("Fees Master"),
                      QStringLiteral("Are you sure you want to delete this fees master configuration?"),
                      QStringLiteral("Fees Master is used in fees collections, so can't delete"),
                      QStringLiteral("Fees master deleted successfully"), QStringLiteral("Failed to delete fees master")},
                     [&store, id] { return store.checkFeesMasterUsed(id); },
                     [&store, id] { return store.tryDeleteFeesMaster(id); });
}

void FeesMasterScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeHeading(event->size().width() - 32);
}

void FeesMasterScreen::arrangeHeading(int width)
{
    // The buttons beside the heading when all fit, else in a row under it.
    const int needed = m_title->sizeHint().width() + 2 * kGap + m_buttons->sizeHint().width();
    const QBoxLayout::Direction direction = width >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (direction == m_heading->direction())
        return;
    m_heading->setDirection(direction);
    m_heading->setAlignment(m_buttons, direction == QBoxLayout::LeftToRight ? Qt::Alignment() : Qt::AlignLeft);
}

}  // namespace tessivo
