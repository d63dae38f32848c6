/*
 * Shows one month's payroll rows in a table, lets the user narrow them to one staff member, sums
 * them in four cards and runs an action for each row. The constructor builds the filters, the
 * staff failure line, the summary and the table card, then hands loadData to the first loads;
 * loadData reads the staff first and then the month's rows. Each read records its outcome in
 * m_loading and the failure fields, and refreshView turns those into the table stack's page, the
 * empty text and the card figures. Row actions arrive queued, either from the delegate's buttons
 * or from a keyboard menu, and runAction sends each one to mark-paid, edit, details or print.
 */
#include "modules/payroll/screens/payroll_generation_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/platform/clock.h"
#include "core/services/pdf_service.h"
#include "core/utils/number_format.h"
#include "core/utils/period_choices.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "modules/payroll/widgets/payroll_controls.h"
#include "modules/payroll/widgets/payroll_details_dialog.h"
#include "modules/payroll/widgets/payroll_edit_dialog.h"
#include "shared/providers/payroll_provider.h"
#include "shared/providers/school_info_provider.h"
#include "shared/providers/store_failure.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/column_widths.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dropdown_entries.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/item_view_keys.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// The actions column's width while the viewport has room for it. applyWidths never gives it less
// than kActionsNeeded.
constexpr int kActionsWidth = 180;

// The border colour of every box that card() makes on this page.
const QColor kCardBorder{0xFFE0E0E0u};

// A white box with the page's border, named so that it can be found by object name.
QWidget* card(const QString& name, QWidget* parent)
{
    return payroll_controls::box(name, Qt::white, kCardBorder, parent);
}

// The columns share the width by what they hold, as the report tables do: the amounts and the
// status as wide as their widest value, every title on one line, the actions 180 while there is
// room, and the name and the position the rest, each no more than its longest text needs while the
// other is cut (with "…" and the whole text as its tooltip); room to spare goes to them two to one.
// The message for an empty list sits in the middle of the rows' area.
class PayrollTable : public QTableView {
public:
    // The empty-list label is a child of the viewport, so it covers only the rows' area. It is
    // handed back through the reference and kept here, because resizeEvent must size it.
    PayrollTable(QLabel*& empty, QWidget* parent) : QTableView(parent)
    {
        empty = new QLabel(QStringLiteral("No payroll data for the selected filters"), viewport());
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        empty->setStyleSheet(
            QStringLiteral("color: %1; font-size: 16px; background: transparent;").arg(colors::kGrey.name()));
        m_empty = empty;
    }

    // The widths come from the model's header and cells, so they are measured only after the model
    // is attached.
    void setModel(QAbstractItemModel* model) override
    {
        QTableView::setModel(model);
        measureColumns();
    }

    // New rows (a month read, the staff filter) bring new widest texts.
    void reset() override
    {
        QTableView::reset();
        measureColumns();
    }

protected:
    // The column shares depend on the viewport's width, so they are computed again on each resize.
    // The empty label is stretched over the whole viewport, which keeps its centred text in the
    // middle.
    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        applyWidths();
        m_empty->setGeometry(viewport()->rect());
    }

private:
    static constexpr int kTitlePadding = 6;
    // Room for the rounding of a measured text.
    static constexpr int kSlack = 2;
    // The four buttons of a pending row.
    static constexpr int kActionsNeeded = 4 + 4 * (PayrollRowDelegate::kButtonSize + 4);

    // The column's title on one line, with the section's padding on both sides.
    int titleWidth(int column) const
    {
        // An invalid FontRole variant converts to a default QFont, so a header without a font is
        // measured in that font.
        const QFontMetrics metrics(model()->headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>());
        const QString title = model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        return metrics.horizontalAdvance(title) + 2 * kTitlePadding + kSlack;
    }

    // The width the cell of the column's widest text asks for, or -1 without rows.
    int widestCell(int column) const
    {
        // Both values start at -1 and every advance is at least 0, so the first row always takes
        // the lead. Later rows replace it only when strictly wider, so on a tie the earliest row
        // wins. With no rows both stay at -1.
        int widestRow = -1;
        int widest = -1;
        const QFont plain = font();
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QModelIndex index = model()->index(row, column);
            const QVariant cellFont = index.data(Qt::FontRole);
            // A cell whose model gives no font is measured in the view's own font.
            const QFontMetrics metrics(cellFont.isValid() ? cellFont.value<QFont>() : plain);
            const int advance = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
            if (advance > widest) {
                widest = advance;
                widestRow = row;
            }
        }
        if (widestRow < 0)
            return -1;
        const QModelIndex index = model()->index(widestRow, column);
        // The status cell is sized by the delegate's own statusWidth for the status text, not by
        // its size hint.
        if (column == PayrollTableModel::StatusColumn)
            return PayrollRowDelegate::statusWidth(index.data(PayrollTableModel::StatusRole).toString());
        // Every other column asks the delegate of the widest row, with the view's item options, so
        // the cell's padding and drawing are included along with the text.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return itemDelegateForIndex(index)->sizeHint(option, index).width() + kSlack;
    }

    void measureColumns()
    {
        // The needs are rebuilt from nothing. Without a model they stay empty, and applyWidths
        // then changes no width.
        m_needs.clear();
        if (!model())
            return;
        // The actions column is left out here; applyWidths gives it its width separately.
        for (int column = PayrollTableModel::NameColumn; column < PayrollTableModel::ActionsColumn; ++column) {
            const bool shared = column == PayrollTableModel::NameColumn || column == PayrollTableModel::PositionColumn;
            const int title = titleWidth(column);
            const int cell = widestCell(column);
            ColumnNeed need;
            // Name with title 40 and widest cell 300: minimum 40, wanted 300, ratio 2. An amount
            // column with title 60 and cell 80: minimum 80, wanted -1, fitted to its content.
            // Without rows a shared column also has wanted -1.
            need.minimum = shared ? title : qMax(title, cell);
            need.wanted = shared && cell >= 0 ? qMax(title, cell) : -1;
            need.ratio = column == PayrollTableModel::NameColumn ? 2 : 1;
            need.fitsContent = !shared;
            m_needs.append(need);
        }
        applyWidths();
    }

    void applyWidths()
    {
        if (m_needs.isEmpty())
            return;
        // Sum of the measured columns' minimums.
        const int width = viewport()->width();
        int least = 0;
        for (const ColumnNeed& need : std::as_const(m_needs))
            least += need.minimum;
        // Narrow (800 x 600): the actions give up their spare room before a title is cut.
        const int actions = qBound(kActionsNeeded, width - least, kActionsWidth);
        // What is left after the actions column is shared among the measured columns, whose needs
        // are in column order.
        const QList<int> widths = shareColumnWidths(m_needs, width - actions);
        for (int column = 0; column < widths.size(); ++column)
            setColumnWidth(column, widths.at(column));
        setColumnWidth(PayrollTableModel::ActionsColumn, actions);
    }

    // Owned by the viewport and set by the constructor.
    QLabel* m_empty;
    // One need per column from NameColumn up to, but not including, ActionsColumn. Empty until a
    // model is set.
    QList<ColumnNeed> m_needs;
};

}  // namespace

PayrollGenerationScreen::PayrollGenerationScreen(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("PayrollGenerationScreen"));
    setProperty("fullPage", true);
    setAttribute(Qt::WA_StyledBackground, true);
    // The month and year must be set before buildFilters, which gives the dropdowns these values.
    const QDate today = m_context.clock.now().date();
    m_month = today.month();
    m_year = today.year();
    // The model must exist before buildTableCard attaches it and before refreshView reads its
    // counts.
    m_model = new PayrollTableModel(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(QStringLiteral("View Payrolls"), true, this);
    connect(m_bar, &AppBar::backRequested, this, [this] { m_context.navigator.pop(); });
    layout->addWidget(m_bar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(pageBodyMargins());
    body->setSpacing(16);
    body->addWidget(buildFilters());
    m_staffFailureLine = new StandingFailure(this);
    body->addWidget(m_staffFailureLine);
    body->addWidget(buildSummary());
    body->addWidget(buildTableCard(), 1);
    layout->addLayout(body, 1);

    // On a provider change the staff dropdown is rebuilt from the options already held. Nothing is
    // read from the store here.
    connect(&m_context.payroll, &PayrollProvider::changed, this, &PayrollGenerationScreen::refreshStaffEntries);
    // The first loads are given m_loadFailure, which refreshView later shows in the table's place.
    runFirstLoads(this, m_context, [this] { loadData(); }, m_loadFailure);
    // Retrying from the staff line runs loadData, so the month's rows are read again as well.
    m_staffFailureLine->setRetry(loadsAgain(this, m_context, [this] { loadData(); }));
    // Brings the stack, empty text and cards into line with the model as it stands now.
    refreshView();
}

QWidget* PayrollGenerationScreen::buildFilters()
{
    QWidget* filters = card(QStringLiteral("filterCard"), this);
    auto* row = new QHBoxLayout(filters);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    const QDate today = m_context.clock.now().date();

    m_monthField = new CustomDropdown(QStringLiteral("Month"), filters);
    m_monthField->setObjectName(QStringLiteral("monthField"));
    // The month choices depend on both the chosen year and today, which is why yearChosen rebuilds
    // them.
    m_monthField->setItems(payroll_controls::monthEntries(m_year, today));
    m_monthField->setValue(m_month);
    m_monthField->setOnChanged([this](const QVariant& value) { monthChosen(value.toInt()); });
    m_yearField = new CustomDropdown(QStringLiteral("Year"), filters);
    m_yearField->setObjectName(QStringLiteral("yearField"));
    m_yearField->setItems(payroll_controls::yearEntries(today));
    m_yearField->setValue(m_year);
    m_yearField->setOnChanged([this](const QVariant& value) { yearChosen(value.toInt()); });
    m_staffField = new CustomDropdown(QStringLiteral("Select Employee"), filters);
    m_staffField->setObjectName(QStringLiteral("staffFilter"));
    m_staffField->setHint(QStringLiteral("All Employees"));
    m_staffField->setOnChanged([this](const QVariant& value) { staffChosen(value); });
    // m_staffFailure is still unset at this point, so the first fill offers "All Employees" and
    // nothing else.
    refreshStaffEntries();
    for (CustomDropdown* field : {m_monthField, m_yearField, m_staffField})
        row->addWidget(field, 1, Qt::AlignTop);
    return filters;
}

// Adds a card with an icon, a value and a caption, named "<name>Card", with its value label
// "<name>Value". It returns the value label, which refreshView fills in.
QLabel* PayrollGenerationScreen::addSummaryCard(QWidget* row, const QString& caption, const QColor& colour,
                                                const QString& icon, const QString& name)
{
    QWidget* box = card(name + QStringLiteral("Card"), row);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(12, 12, 12, 12);
    lines->setSpacing(4);
    auto* picture = new QLabel(box);
    picture->setPixmap(icons::pixmap(icon, colour, 32));
    picture->setAlignment(Qt::AlignCenter);
    lines->addWidget(picture);
    QLabel* value = payroll_controls::label(QString(), colour, 20, 700, box);
    value->setObjectName(name + QStringLiteral("Value"));
    value->setAlignment(Qt::AlignCenter);
    lines->addWidget(value);
    QLabel* text = payroll_controls::label(caption, colors::kGrey, 12, 400, box);
    text->setAlignment(Qt::AlignCenter);
    lines->addWidget(text);
    // The row must already have a layout: buildSummary gives it one before the first call.
    row->layout()->addWidget(box);
    return value;
}

QWidget* PayrollGenerationScreen::buildSummary()
{
    m_summary = new QWidget(this);
    m_summary->setObjectName(QStringLiteral("summaryRow"));
    auto* row = new QHBoxLayout(m_summary);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_totalCount = addSummaryCard(m_summary, QStringLiteral("Total Payrolls"), colors::kPrimary,
                                  QStringLiteral("people"), QStringLiteral("totalPayrolls"));
    m_totalAmount = addSummaryCard(m_summary, QStringLiteral("Total Amount"), colors::kSuccess,
                                   QStringLiteral("currency_rupee"), QStringLiteral("totalAmount"));
    m_paidCount = addSummaryCard(m_summary, QStringLiteral("Paid"), colors::kSuccess, QStringLiteral("check_circle"),
                                 QStringLiteral("paid"));
    m_pendingCount = addSummaryCard(m_summary, QStringLiteral("Pending"), colors::kWarning, QStringLiteral("pending"),
                                    QStringLiteral("pending"));
    // All four cards get equal stretch, so they share the row evenly.
    for (int i = 0; i < row->count(); ++i)
        row->setStretch(i, 1);
    return m_summary;
}

QWidget* PayrollGenerationScreen::buildTableCard()
{
    QWidget* box = card(QStringLiteral("tableCard"), this);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(1, 1, 1, 1);
    m_tableStack = new QStackedWidget(box);
    // The constructor sets m_empty through the reference before anything reads it.
    m_table = new PayrollTable(m_empty, m_tableStack);
    m_table->setObjectName(QStringLiteral("payrollTable"));
    m_table->setModel(m_model);
    // The delegate is parented to the table, and its buttons draw and handle the actions.
    m_delegate = new PayrollRowDelegate(m_table);
    m_table->setItemDelegate(m_delegate);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has the delegate's height; the fixed mode keeps rows from growing with their
    // content.
    m_table->verticalHeader()->setDefaultSectionSize(PayrollRowDelegate::kRowHeight);
    // applyWidths alone sets the column widths, so the user cannot drag them.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setHighlightSections(false);
    // A title never wraps: one that must be cut ends in "…".
    m_table->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    m_table->horizontalHeader()->setFixedHeight(48);
    QFont cells = m_table->font();
    cells.setPixelSize(13);
    m_table->setFont(cells);
    // applyWidths fits the columns to the viewport, so the table never scrolls sideways.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Nothing is selected or edited in place; actions go through the delegate's buttons or the
    // keyboard menu.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    // The view receives mouse moves even when no button is pressed.
    m_table->setMouseTracking(true);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setStyleSheet(QStringLiteral(
        "QTableView { background: white; border: none; }"
        " QTableView::item { padding-left: 6px; }"
        " QHeaderView::section { background: #FAFAFA; color: #212121; border: none;"
        " border-bottom: 1px solid #E0E0E0; padding-left: 6px; }"));
    // Each action runs from the event loop, never inside the view's own mouse handling.
    connect(m_delegate, &PayrollRowDelegate::actionTriggered, this, &PayrollGenerationScreen::runAction,
            Qt::QueuedConnection);
    // The keyboard reaches the same buttons through a menu of the row's actions.
    ItemViewKeys* keys = ItemViewKeys::forRows(m_table);
    // Activating a row opens its menu at the bottom-left of the row's mark, mapped to screen
    // coordinates.
    connect(keys, &ItemViewKeys::activated, this, [this, keys](const QModelIndex& index) {
        showRowMenu(index, m_table->viewport()->mapToGlobal(keys->markRect(index).bottomLeft()));
    });
    connect(keys, &ItemViewKeys::menuRequested, this, &PayrollGenerationScreen::showRowMenu);
    // The table is page 0 and the progress indicator page 1; refreshView depends on this order.
    m_tableStack->addWidget(m_table);
    m_tableStack->addWidget(createProgressIndicator(m_tableStack));
    lines->addWidget(m_tableStack);
    return box;
}

// ---- loading ----

void PayrollGenerationScreen::loadData()
{
    // The staff are read first, so the staff line and the dropdown are settled before the month's
    // rows arrive.
    loadStaff();
    loadPayrollData();
}

void PayrollGenerationScreen::loadStaff()
{
    const Result<void> loaded = m_context.payroll.tryLoadStaff();
    LoadOutcome load;
    load.read(QStringLiteral("Error loading staff: "), loaded);
    m_staffFailure.finish(load, m_context.messenger);
    // The options stay as they were; the line says they are fewer or older than the store's.
    if (loaded)
        m_staffOptions = recordEntries(m_context.payroll.staffMembers());
    // With no failure the line's text is cleared.
    m_staffFailureLine->setText(m_staffFailure.failure().value_or(QString()));
    // The dropdown's entries and its enabled state depend on the outcome just recorded, so they
    // are rebuilt.
    refreshStaffEntries();
}

void PayrollGenerationScreen::refreshStaffEntries()
{
    // Staff that could not be read, with none held from before, offer nothing: "All Employees"
    // alone would read as a school without staff.
    const bool unread = m_staffFailure && m_staffOptions.isEmpty();
    QList<DropdownEntry> entries;
    if (!unread) {
        entries.append({QVariant(), QStringLiteral("All Employees")});
        entries.append(m_staffOptions);
    }
    // The current choice is put back after the items change. The model's staff filter is not
    // touched here.
    const QVariant chosen = m_staffField->value();
    m_staffField->setItems(entries);
    m_staffField->setEnabled(!unread);
    m_staffField->setValue(chosen);
}

void PayrollGenerationScreen::loadPayrollData()
{
    // The progress page is shown before the read. m_loading is cleared after the read whatever it
    // returns.
    m_loading = true;
    refreshView();
    const Result<Rows> rows = m_context.payroll.readPayrollWithStaffDetails(m_month, m_year);
    m_loading = false;
    LoadOutcome load;
    load.read(QStringLiteral("Error loading payroll data: "), rows);
    // Another month's rows under this month's name would mislead: nothing is shown.
    m_model->setMonthRows(rows ? rows.value() : Rows{});
    // The failure is recorded after the model changes and before refreshView reads it.
    m_loadFailure.finish(load, m_context.messenger);
    refreshView();
}

void PayrollGenerationScreen::refreshView()
{
    // After a failed read no rows say nothing of the month: the failure stands in their place.
    if (m_loading)
        m_tableStack->setCurrentIndex(1);
    else if (!showLoadFailure(m_tableStack, m_loadFailure))
        m_tableStack->setCurrentIndex(0);
    // The empty text shows only when nothing is loading and the model has no rows.
    m_empty->setVisible(!m_loading && m_model->rowCount() == 0);
    // The cards are hidden while there are no rows.
    m_summary->setVisible(m_model->rowCount() > 0);
    m_totalCount->setText(QString::number(m_model->rowCount()));
    m_totalAmount->setText(number_format::rupees(m_model->totalNetSalary(), number_format::RupeeStyle::TwoDecimals));
    m_paidCount->setText(QString::number(m_model->paidCount()));
    m_pendingCount->setText(QString::number(m_model->pendingCount()));
}

// ---- filters ----

void PayrollGenerationScreen::monthChosen(int month)
{
    // A month change keeps the staff filter that is already set on the model.
    m_month = month;
    loadPayrollData();
}

void PayrollGenerationScreen::yearChosen(int year)
{
    const QDate today = m_context.clock.now().date();
    m_year = year;
    // The month may change with the year, so it is settled before the month choices are rebuilt
    // and set again.
    m_month = period_choices::monthForYear(m_month, year, today);
    m_monthField->setItems(payroll_controls::monthEntries(year, today));
    m_monthField->setValue(m_month);
    loadPayrollData();
}

void PayrollGenerationScreen::staffChosen(const QVariant& staffId)
{
    // The invalid QVariant of "All Employees" clears the filter. Any other value is taken as the
    // staff id. The rows held are filtered without a new read.
    m_model->setStaffFilter(staffId.isValid() ? std::optional<qint64>(staffId.toLongLong()) : std::nullopt);
    refreshView();
}

// ---- actions ----

std::optional<Row> PayrollGenerationScreen::rowOf(qint64 payrollId) const
{
    // Only rows now shown are searched, so a row hidden by the filter, or gone after a reload,
    // gives nullopt.
    for (const PayrollListRow& row : m_model->shownRows()) {
        if (row.id == payrollId)
            return row.row;
    }
    return std::nullopt;
}

void PayrollGenerationScreen::showRowMenu(const QModelIndex& index, const QPoint& globalPosition)
{
    // A null menu means the index has no menu, and nothing is shown.
    QMenu* menu = PayrollRowDelegate::rowMenu(index, this);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The id is taken now, so the action still finds its row by id once the menu closes.
    const qint64 id = index.data(PayrollTableModel::IdRole).toLongLong();
    // Queued as the buttons' clicks are, so the action runs after the menu has gone.
    connect(menu, &QMenu::triggered, this, [this, id](QAction* entry) {
        const auto action = entry->data().value<PayrollAction>();
        QTimer::singleShot(0, this, [this, id, action] { runAction(id, action); });
    });
    popupInsideWindow(menu, globalPosition, this);
}

void PayrollGenerationScreen::runAction(qint64 payrollId, PayrollAction action)
{
    // Marking paid needs only the id, and it opens no dialog, so the open-dialog check does not
    // apply to it.
    if (action == PayrollAction::MarkPaid) {
        markAsPaid(payrollId);
        return;
    }
    const std::optional<Row> row = rowOf(payrollId);
    // A second click that came before the first one's dialog opened asks for nothing more.
    if (!row || m_context.dialogs.currentDialog())
        return;
    switch (action) {
    case PayrollAction::Edit:
        editPayroll(*row);
        break;
    case PayrollAction::View:
        viewPayrollDetails(*row);
        break;
    case PayrollAction::Print:
        printPayroll(*row);
        break;
    // Handled above; listed only so that every action has a case.
    case PayrollAction::MarkPaid:
        break;
    }
}

void PayrollGenerationScreen::markAsPaid(qint64 payrollId)
{
    // The row is marked busy while the store call runs.
    m_model->setBusy(payrollId, true);
    QPointer<PayrollGenerationScreen> self(this);
    // Starts as ok so that the variable exists outside the try block.
    Result<void> paid = Result<void>::ok();
    try {
        paid = m_context.payroll.tryMarkPayrollAsPaid(payrollId);
        // If the screen was deleted during the call, nothing more of it is touched.
        if (!self)
            return;
        // A failed mark changed nothing: the month's rows stand, and its reason is told first.
        if (paid)
            loadPayrollData();
    } catch (const std::exception& error) {
        if (self) {
            m_model->setBusy(payrollId, false);
            // A thrown error clears the busy mark and reports the exception's text, then returns
            // without reloading.
            m_context.messenger.show(QStringLiteral("Error marking payroll as paid: ") + QString::fromUtf8(error.what()),
                                     MessageKind::Failure);
        }
        return;
    }
    // After a successful mark, the busy mark is cleared once the month's rows have been read
    // again.
    m_model->setBusy(payrollId, false);
    if (paid)
        m_context.messenger.show(QStringLiteral("Payroll marked as paid successfully"), MessageKind::Success);
    else
        m_context.messenger.show(
            store_failure::withReason(QStringLiteral("Failed to mark payroll as paid"), paid.error()),
            MessageKind::Failure);
}

void PayrollGenerationScreen::editPayroll(const Row& payroll)
{
    // The callback runs after a save. The guard skips the reload if the screen is gone by then.
    PayrollEditDialog::open(m_context, payroll, [self = QPointer<PayrollGenerationScreen>(this)] {
        if (!self)
            return;
        self->loadPayrollData();
        self->m_context.messenger.show(QStringLiteral("Payroll updated successfully"), MessageKind::Success);
    });
}

void PayrollGenerationScreen::viewPayrollDetails(const Row& payroll)
{
    // The details dialog's print entry prints the row through printPayroll.
    PayrollDetailsDialog::open(m_context.dialogs, payroll, this, [this](const Row& row) { printPayroll(row); });
}

void PayrollGenerationScreen::printPayroll(const Row& payroll)
{
    QPointer<PayrollGenerationScreen> self(this);
    // The slip is built from the school info as currently loaded and the row as passed in.
    const DocumentDelivery printed = m_context.pdf.printPayrollSlip(m_context.schoolInfo.loadedSchoolInfo(), payroll);
    if (!self)
        return;
    // A delivery with neither a failure nor a shown path produces no message.
    if (printed.isFailure())
        m_context.messenger.show(QStringLiteral("Error generating PDF: ") + printed.error, MessageKind::Failure);
    else if (!printed.shownPath.isEmpty())
        m_context.messenger.show(QStringLiteral("Payroll slip saved to ") + printed.shownPath, MessageKind::Info);
}

}  // namespace tessivo
