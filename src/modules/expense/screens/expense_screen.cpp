/*
 * Builds the expense management page: a heading with add and categories buttons, a filters card, a
 * failure line, three summary tiles, and a stack showing the card list, an empty state or a
 * progress indicator. Expenses flow from ExpenseProvider through ExpenseListModel and
 * ExpenseFilterProxy to the list view. Search, date and category filters reach the proxy at once,
 * and the dates and category are also passed to the store. Store notifications are merged into one
 * queued rebuild. The filters card switches between one row and two as its width changes.
 */
#include "modules/expense/screens/expense_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/platform/clock.h"
#include "core/utils/money.h"
#include "core/utils/number_format.h"
#include "core/utils/queued_once.h"
#include "core/widgets/colors.h"
#include "modules/expense/widgets/edit_history_dialog.h"
#include "modules/expense/widgets/expense_card.h"
#include "modules/expense/widgets/expense_dialog.h"
#include "modules/expense/widgets/expense_list_model.h"
#include "modules/expense/widgets/summary_tile.h"
#include "shared/providers/expense_provider.h"
#include "shared/widgets/card_face.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dropdown_entries.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/form_controls.h"
#include "shared/widgets/page_states.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// The earliest day either date picker offers.
const QDate kFirstDate{2000, 1, 1};
// Without a start date, the start picker opens this many days before today.
constexpr int kPickerLookBackDays = 30;
// Below this width of the filters card they take two rows, the search and "Clear" above the rest.
constexpr int kOneRowFiltersFrom = 860;
constexpr int kDateWidth = 140;
constexpr int kCategoryWidth = 180;


QString shownDay(const std::optional<QDateTime>& date)
{
    // No date shows an empty field.
    return date ? date->date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QFrame* whiteCard(const QString& name, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(name);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }")
                            .arg(name));
    // Never squeezed: on a short window the list gives up the room.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return card;
}

CustomTextField* dateFilterField(const QString& name, const QString& label, QWidget* parent)
{
    auto* field = new CustomTextField(label, parent);
    field->setObjectName(name);
    // The field is read-only, so a day can only be chosen through the picker that a tap opens.
    field->setReadOnly(true);
    field->setSuffixIcon(QStringLiteral("calendar_today"));
    return field;
}

// The cards the list shows at the least, scrolled to its end, on the smallest window.
constexpr int kLeastCards = 3;

}  // namespace

ExpenseScreen::ExpenseScreen(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("ExpenseScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The list takes the height the filters and totals leave; on a window too short for that
    // to hold a few cards the whole page scrolls instead.
    m_pageScroll = new QScrollArea(this);
    m_pageScroll->setObjectName(QStringLiteral("expensePageScroll"));
    m_pageScroll->setFrameShape(QFrame::NoFrame);
    // Content follows the scroll area's width with no horizontal scrolling, so only the height can
    // overflow.
    m_pageScroll->setWidgetResizable(true);
    m_pageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageScroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#expensePageContent { background: transparent; }"));
    auto* content = new QWidget(m_pageScroll);
    content->setObjectName(QStringLiteral("expensePageContent"));
    m_pageScroll->setWidget(content);
    outer->addWidget(m_pageScroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The heading is built first because applyWidth, called from buildFilters, styles m_title.
    layout->addWidget(buildHeading());
    layout->addWidget(buildFilters());
    auto* standing = new StandingFailure(content);
    // The line is registered with m_loadFailure, which decides when it is shown.
    m_loadFailure.setStandingLine(standing);
    layout->addWidget(standing);
    layout->addWidget(buildTiles());

    m_model = new ExpenseListModel(this);
    m_proxy = new ExpenseFilterProxy(this);
    // The view is given the proxy, not the model, so its rows are always the filtered rows.
    m_proxy->setSourceModel(m_model);
    m_delegate = new ExpenseCardDelegate(this);
    connect(m_delegate, &ExpenseCardDelegate::menuRequested, this, &ExpenseScreen::showCardMenu);

    m_stack = new QStackedWidget(this);
    m_view = new QListView(m_stack);
    m_view->setObjectName(QStringLiteral("expenseList"));
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(m_delegate);
    card_face::setUpList(m_view);
    m_progress = createProgressIndicator(m_stack);
    m_empty = new EmptyState(QStringLiteral("receipt"), QStringLiteral("No expenses found"),
                             QStringLiteral("Add First Expense"), m_stack);
    m_empty->button()->setObjectName(QStringLiteral("addFirstExpenseButton"));
    m_empty->button()->setOnPressed([this] { showExpenseDialog(); });
    // On a short window the empty state scrolls rather than squeezing the filters above it.
    m_emptyHolder = new QScrollArea(m_stack);
    m_emptyHolder->setObjectName(QStringLiteral("emptyStateHolder"));
    m_emptyHolder->setWidgetResizable(true);
    m_emptyHolder->setFrameShape(QFrame::NoFrame);
    m_emptyHolder->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_emptyHolder->setStyleSheet(QStringLiteral("QScrollArea, QWidget#emptyState { background: transparent; }"));
    m_emptyHolder->setWidget(m_empty);
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_emptyHolder);
    m_stack->addWidget(m_progress);
    // The stack stays tall enough for kLeastCards cards at the delegate's default size. For
    // example, cards 100 pixels high keep it at least 300. Below that, the page scroll area
    // scrolls.
    m_stack->setMinimumHeight(kLeastCards * m_delegate->sizeHint({}, {}).height());
    layout->addWidget(m_stack, 1);
    // The page follows the current card, so the keys never move it out of view.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        const QRect card = m_view->visualRect(index);
        if (card.isValid()) {
            const QPoint at = m_view->viewport()->mapTo(m_pageScroll->widget(), card.center());
            // Maps the card's centre from the list viewport into the page content. A vertical
            // margin of half the card plus one pixel brings the whole card into view.
            m_pageScroll->ensureVisible(at.x(), at.y(), 0, card.height() / 2 + 1);
        }
    });

    // Every store change is queued into one rebuild rather than rebuilding per notification.
    connect(&m_context.expenses, &ExpenseProvider::changed, this, &ExpenseScreen::scheduleRebuild);
    // The first cards come from what the store holds now; the loads follow after the first frame.
    runFirstLoads(this, m_context, [this] { loadData(); }, m_loadFailure);
    // Runs directly, not queued, so the first frame already shows the cards and tiles from what
    // the store holds.
    rebuild();
}

QWidget* ExpenseScreen::buildHeading()
{
    auto* heading = new QWidget(this);
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_title = form_controls::heading(QStringLiteral("Expense Management"), 28, heading);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    row->addWidget(m_title, 1);
    auto* add = new CustomButton(QStringLiteral("Add Expense"), [this] { showExpenseDialog(); }, heading);
    add->setObjectName(QStringLiteral("addExpenseButton"));
    add->setIconName(QStringLiteral("add"));
    row->addWidget(add, 0, Qt::AlignVCenter);
    row->addWidget(form_controls::outlinedButton(QStringLiteral("Categories"), QStringLiteral("category"),
                                                      QStringLiteral("categoriesButton"),
                                                      [this] { navigateToCategories(); }, heading),
                   0, Qt::AlignVCenter);
    return heading;
}

QWidget* ExpenseScreen::buildFilters()
{
    QFrame* card = whiteCard(QStringLiteral("filtersCard"), this);
    // The layout and both rows are kept so applyWidth can move the fields between them later.
    m_filtersLayout = new QVBoxLayout(card);
    m_filtersLayout->setSpacing(12);
    m_filtersLayout->addWidget(form_controls::heading(QStringLiteral("Filters"), 16, card));
    m_firstRow = new QHBoxLayout;
    m_firstRow->setSpacing(12);
    m_secondRow = new QHBoxLayout;
    m_secondRow->setSpacing(12);
    m_filtersLayout->addLayout(m_firstRow);
    m_filtersLayout->addLayout(m_secondRow);

    m_search = new CustomTextField(QStringLiteral("Search Expense"), card);
    m_search->setObjectName(QStringLiteral("expenseSearchField"));
    m_search->setHint(QStringLiteral("Search expenses..."));
    m_search->setPrefixIcon(QStringLiteral("search"));
    // The search text goes only to the proxy, never to the store.
    m_search->setOnChanged([this](const QString& text) {
        m_proxy->setSearchText(text);
        refreshView();
    });
    m_startField = dateFilterField(QStringLiteral("startDateField"), QStringLiteral("Start Date"), card);
    m_startField->setOnTap([this] { selectStartDate(); });
    m_endField = dateFilterField(QStringLiteral("endDateField"), QStringLiteral("End Date"), card);
    m_endField->setOnTap([this] { selectEndDate(); });
    m_categoryFilter = new CustomDropdown(QStringLiteral("Category"), card);
    m_categoryFilter->setObjectName(QStringLiteral("categoryFilter"));
    m_categoryFilter->setMinimumWidth(kCategoryWidth);
    m_categoryFilter->setOnChanged([this](const QVariant& value) {
        // An invalid value, which comes from the "All Categories" entry, clears the category
        // filter.
        const std::optional<qint64> id = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        // The cards follow at once; the store's notification then settles the rest.
        m_proxy->setCategoryId(id);
        m_context.expenses.setCategoryFilter(id);
        refreshView();
    });
    m_clear = form_controls::outlinedButton(QStringLiteral("Clear"), QString(),
                                                 QStringLiteral("clearFiltersButton"), [this] { clearFilters(); }, card);
    for (CustomTextField* date : {m_startField, m_endField})
        date->setMinimumWidth(kDateWidth);
    // Starts in the one-row layout. eventFilter switches layouts once the card has a real width.
    applyWidth(true);
    // The screen watches the card's resize events in eventFilter.
    card->installEventFilter(this);
    return card;
}

void ExpenseScreen::applyWidth(bool wide)
{
    m_wide = wide;
    for (QWidget* widget : {static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_startField),
                            static_cast<QWidget*>(m_endField), static_cast<QWidget*>(m_categoryFilter),
                            static_cast<QWidget*>(m_clear)}) {
        // Each movable widget is taken out of both rows first, so no widget is added twice.
        m_firstRow->removeWidget(widget);
        m_secondRow->removeWidget(widget);
    }
    if (wide) {
        m_firstRow->addWidget(m_search, 3, Qt::AlignBottom);
        m_firstRow->addWidget(m_startField, 1, Qt::AlignBottom);
        m_firstRow->addWidget(m_endField, 1, Qt::AlignBottom);
        m_firstRow->addWidget(m_categoryFilter, 2, Qt::AlignBottom);
        m_firstRow->addWidget(m_clear, 0, Qt::AlignBottom);
        // The tab order is set again after each switch so it matches the new order on screen.
        setTabOrder(m_search, m_startField);
        setTabOrder(m_startField, m_endField);
        setTabOrder(m_endField, m_categoryFilter);
        setTabOrder(m_categoryFilter, m_clear);
    } else {
        m_firstRow->addWidget(m_search, 1, Qt::AlignBottom);
        m_firstRow->addWidget(m_clear, 0, Qt::AlignBottom);
        m_secondRow->addWidget(m_startField, 2, Qt::AlignBottom);
        m_secondRow->addWidget(m_endField, 2, Qt::AlignBottom);
        m_secondRow->addWidget(m_categoryFilter, 3, Qt::AlignBottom);
        // Tab follows the order on screen: along the first row, then the second.
        setTabOrder(m_search, m_clear);
        setTabOrder(m_clear, m_startField);
        setTabOrder(m_startField, m_endField);
        setTabOrder(m_endField, m_categoryFilter);
    }
    const int margin = wide ? 16 : 12;
    m_filtersLayout->setContentsMargins(margin, margin, margin, margin);
    m_filtersLayout->setSpacing(wide ? 12 : 8);
    m_title->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: bold; background: transparent;")
                               .arg(colors::kTextDark.name())
                               .arg(wide ? 28 : 22));
    // The tiles are null on the first call, which comes from buildFilters before buildTiles, hence
    // the check.
    for (SummaryTile* tile : {m_totalTile, m_monthTile, m_categoriesTile}) {
        if (tile)
            tile->setCompact(!wide);
    }
}

QWidget* ExpenseScreen::buildTiles()
{
    QFrame* card = whiteCard(QStringLiteral("summaryCard"), this);
    m_tilesCard = card;
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    m_totalTile = new SummaryTile(QStringLiteral("Total Expenses"), QStringLiteral("money_off"), QColor(0xFFF44336u), card);
    m_totalTile->setObjectName(QStringLiteral("totalExpensesTile"));
    m_monthTile =
        new SummaryTile(QStringLiteral("This Month"), QStringLiteral("calendar_month"), colors::kWarning, card);
    m_monthTile->setObjectName(QStringLiteral("thisMonthTile"));
    m_categoriesTile = new SummaryTile(QStringLiteral("Categories"), QStringLiteral("category"), colors::kPrimary, card);
    m_categoriesTile->setObjectName(QStringLiteral("categoriesTile"));
    for (SummaryTile* tile : {m_totalTile, m_monthTile, m_categoriesTile}) {
        // The tiles take the current width's form, because applyWidth ran before they existed.
        tile->setCompact(!m_wide);
        row->addWidget(tile, 1);
    }
    return card;
}

std::pair<QDateTime, QDateTime> ExpenseScreen::defaultRange(const QDateTime& now)
{
    const QDate today = now.date();
    // The range starts on 1 April of the current financial year. From April on that is this year;
    // before April it is last year. For example, a day in February gives the previous year's 1
    // April at 00:00. The range runs up to now.
    const int year = today.month() >= 4 ? today.year() : today.year() - 1;
    return {QDateTime(QDate(year, 4, 1), QTime(0, 0)), now};
}

bool ExpenseScreen::isEmptyStateShown() const
{
    return m_stack->currentWidget() == m_emptyHolder;
}

// ---- loads and rebuilds ----

void ExpenseScreen::loadData()
{
    // Both reads go into one LoadOutcome, which m_loadFailure.finish reports through the
    // messenger.
    LoadOutcome load;
    const Result<void> categories = m_context.expenses.tryLoadExpenseCategories();
    // Remembered so rebuild can disable the category filter when the read failed and no categories
    // are held.
    m_categoriesUnread = !categories;
    load.read(QStringLiteral("Error loading expense categories: "), categories);
    load.read(QStringLiteral("Error loading expenses: "), m_context.expenses.tryLoadExpenses());
    m_loadFailure.finish(load, m_context.messenger);
    // Every load resets the dates to the default range, which setRange also passes to the store.
    const auto [start, end] = defaultRange(m_context.clock.now());
    setRange(start, end);
    // A failed read notifies nothing, and the category filter follows it.
    scheduleRebuild();
}

void ExpenseScreen::scheduleRebuild()
{
    // A load notifies several times in a row; one rebuild after the burst is enough.
    runOnceQueued(this, m_rebuildPending, [this] { rebuild(); });
}

void ExpenseScreen::rebuild()
{
    const ExpenseProvider& store = m_context.expenses;
    // The lists are compared by data pointer. The held copy shares data with the store's list
    // until the store replaces that list, so differing pointers mean new data.
    const bool categoriesChanged = !m_built || store.expenseCategories().constData() != m_builtCategories.constData();
    const bool expensesChanged = !m_built || store.expenses().constData() != m_builtExpenses.constData();
    if (categoriesChanged || expensesChanged) {
        m_builtExpenses = store.expenses();
        m_builtCategories = store.expenseCategories();
        m_built = true;
        // Clearing this forces refreshTiles to sum the month again over the new expenses.
        m_monthSummedFrom.reset();
        // The scroll position is restored after setExpenses so a rebuild does not make the list
        // jump.
        const int scrolled = m_view->verticalScrollBar()->value();
        m_model->setExpenses(m_builtExpenses, m_builtCategories);
        ++m_modelBuilds;
        m_view->verticalScrollBar()->setValue(scrolled);
    }
    // Categories that could not be read, with none held from before, offer nothing: "All
    // Categories" alone would read as a school without them.
    const bool unread = m_categoriesUnread && m_builtCategories.isEmpty();
    // The items are refilled when the categories changed, or when the enabled state no longer
    // matches unread. The second case covers switching between empty-and-disabled and filled.
    if (categoriesChanged || m_categoryFilter->isEnabled() == unread) {
        m_categoryFilter->setItems(unread ? QList<DropdownEntry>()
                                          : recordEntries(m_builtCategories, QStringLiteral("All Categories")));
        m_categoryFilter->setEnabled(!unread);
    }
    // The store's category filter decides: the dropdown and the proxy are set from it on every
    // rebuild.
    const std::optional<qint64> category = store.filterCategoryId();
    m_categoryFilter->setValue(category ? QVariant(*category) : QVariant());
    m_proxy->setDateRange(m_start, m_end);
    m_proxy->setCategoryId(category);
    refreshTiles();
    refreshView();
}

void ExpenseScreen::refreshTiles()
{
    const ExpenseProvider& store = m_context.expenses;
    m_totalTile->setValue(number_format::rupees(store.totalExpenses(), number_format::RupeeStyle::IndianWhole));
    // This month, half-open: from the 1st at 00:00 up to, not including, the next month's 1st.
    const QDate today = m_context.clock.now().date();
    const QDate first(today.year(), today.month(), 1);
    // Summed again only for other expenses or another month: a filter leaves it as it is.
    if (m_monthSummedFrom != first) {
        const QDate next = first.addMonths(1);
        money::MoneyTotal month;
        // Sums the held expenses, not the filtered rows, so the tile shows the whole month
        // whatever the filters are.
        for (const Expense& expense : std::as_const(m_builtExpenses)) {
            const QDate day = expense.expenseDate.date();
            if (day >= first && day < next)
                month.addShown(expense.amount);
        }
        m_monthTotal = month.shownRupees();
        m_monthSummedFrom = first;
    }
    m_monthTile->setValue(number_format::rupees(m_monthTotal, number_format::RupeeStyle::IndianWhole));
    // Counts every category the store holds, unaffected by the category filter.
    m_categoriesTile->setValue(QString::number(store.expenseCategories().size()));
}

void ExpenseScreen::refreshView()
{
    // With nothing read there is nothing to sum: the failure takes the tiles' place too, as
    // "₹0" would read as nothing spent. Expenses held from an earlier visit stay, under the failure.
    const bool held = m_model->rowCount() > 0;
    // The tiles hide only while m_loadFailure reports a failure and the model holds no rows.
    m_tilesCard->setVisible(!m_loadFailure || held);
    // Order of precedence: loading shows the progress indicator. Otherwise showLoadFailure may
    // take the stack. Otherwise the empty state shows when the filters leave no rows, and the list
    // shows if any remain.
    if (m_context.expenses.isLoading())
        m_stack->setCurrentWidget(m_progress);
    else if (!showLoadFailure(m_stack, m_loadFailure, held))
        m_stack->setCurrentWidget(m_proxy->rowCount() == 0 ? static_cast<QWidget*>(m_emptyHolder) : m_view);
}

// ---- filters ----

void ExpenseScreen::setRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end)
{
    m_start = start;
    m_end = end;
    m_startField->setText(shownDay(m_start));
    m_endField->setText(shownDay(m_end));
    // The proxy filters at once and the view follows. The store is told of the range last.
    m_proxy->setDateRange(m_start, m_end);
    refreshView();
    m_context.expenses.setDateFilter(m_start, m_end);
}

DatePickerDialog* ExpenseScreen::selectStartDate()
{
    const QDateTime now = m_context.clock.now();
    // The picker spans kFirstDate to today. Without a start date it opens kPickerLookBackDays
    // before today.
    const QDate opening = m_start ? m_start->date() : now.date().addDays(-kPickerLookBackDays);
    // The picker settles an opening day or a first day that lies after its last day.
    QPointer<ExpenseScreen> self(this);
    // The QPointer makes a pick that arrives after the screen is gone do nothing. An invalid day
    // is ignored as well.
    return DatePickerDialog::pick(m_context.dialogs, kFirstDate, now.date(), opening, [self](const QDate& picked) {
        if (self && picked.isValid())
            self->setRange(QDateTime(picked, QTime(0, 0)), self->m_end);
    });
}

DatePickerDialog* ExpenseScreen::selectEndDate()
{
    const QDateTime now = m_context.clock.now();
    // The end picker cannot go before the chosen start. Without a start it begins at kFirstDate.
    const QDate first = m_start ? m_start->date() : kFirstDate;
    const QDate opening = m_end ? m_end->date() : now.date();
    QPointer<ExpenseScreen> self(this);
    return DatePickerDialog::pick(m_context.dialogs, first, now.date(), opening, [self](const QDate& picked) {
        if (self && picked.isValid())
            self->setRange(self->m_start, QDateTime(picked, QTime(0, 0)));
    });
}

void ExpenseScreen::clearFilters()
{
    // Text put in by code runs no change action, so the cards are told here.
    m_search->setText(QString());
    m_proxy->setSearchText(QString());
    m_proxy->setCategoryId(std::nullopt);
    // Only the filter is cleared here. The dropdown itself is set from the store's filter in
    // rebuild.
    m_context.expenses.setCategoryFilter(std::nullopt);
    const auto [start, end] = defaultRange(m_context.clock.now());
    // Restores the default financial-year range, as a load does.
    setRange(start, end);
}

// ---- actions ----

ExpenseDialog* ExpenseScreen::showExpenseDialog(const std::optional<Expense>& expense)
{
    // An expense held from an earlier read would be written back as it was read then.
    if (expense && m_loadFailure.holdsRecords())
        return nullptr;
    // Adding always opens the dialog. Callers get null when editing is refused above.
    return ExpenseDialog::open(m_context, expense);
}

EditHistoryDialog* ExpenseScreen::viewExpenseLogs(const Expense& expense)
{
    return EditHistoryDialog::open(m_context.dialogs, expense);
}

void ExpenseScreen::navigateToCategories()
{
    // Opens the expense categories page by its route.
    m_context.navigator.pushNamed(QStringLiteral("/expense-categories"));
}

void ExpenseScreen::showCardMenu(const QModelIndex& index, const QPoint& globalPosition)
{
    // The model hands out a pointer to its entry. A null pointer means there is nothing to act on.
    const auto* entry = index.data(ExpenseListModel::EntryRole).value<const ExpenseListEntry*>();
    if (!entry)
        return;
    // A copy: the list may be rebuilt before an action runs.
    const Expense expense = entry->expense;
    auto* menu = new ExpenseCardMenu(expense, this);
    // The menu deletes itself once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Queued, so the action runs after the menu has gone.
    connect(menu->editAction(), &QAction::triggered, this,
            [this, expense] { QTimer::singleShot(0, this, [this, expense] { showExpenseDialog(expense); }); });
    // The log only shows what the card holds; the edit would write the held expense back.
    greyWhileHeld({menu->editAction()}, m_loadFailure.holdsRecords());
    // The logs action may be absent from the menu, hence the check.
    if (QAction* logs = menu->viewLogsAction()) {
        connect(logs, &QAction::triggered, this,
                [this, expense] { QTimer::singleShot(0, this, [this, expense] { viewExpenseLogs(expense); }); });
    }
    popupInsideWindow(menu, globalPosition, this);
}

bool ExpenseScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // For example, a card 900 pixels wide takes one row and one 800 wide takes two. applyWidth
        // runs only when the form actually changes.
        const bool wide = static_cast<QWidget*>(watched)->width() >= kOneRowFiltersFrom;
        if (wide != m_wide)
            applyWidth(wide);
    }
    // The event still goes on to the base handling, so the card itself resizes as usual.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessivo
