/*
 * Shows the active academic year's fee payments in a table, filtered by an optional start day, end
 * day and class. The constructor builds a filter card and a stacked area that holds a progress
 * indicator, an empty-history text and the table card. loadFeesHistory is the one path that reads:
 * it picks which of those shows, or reports a failure. The model is given only a line count and a
 * page reader, and fetches lines as the view needs them. Choosing a date or a class reloads at
 * once; Apply also retries a failed read of the academic years, and a receipt cell or Enter prints
 * that line's receipt.
 */
#include "modules/fees/screens/fees_collection_history_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/platform/clock.h"
#include "core/utils/date_range.h"
#include "core/widgets/colors.h"
#include "modules/fees/widgets/collection_history_model.h"
#include "modules/fees/widgets/receipt_inputs.h"
#include "modules/fees/widgets/receipt_printer.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/academic_years_read.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dropdown_entries.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/form_controls.h"
#include "shared/widgets/item_view_keys.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "shared/widgets/white_card.h"

#include <QApplication>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

// The earliest day the start picker offers. It is also the end picker's lower bound while no start
// day is chosen.
const QDate FeesCollectionHistoryScreen::kFirstDate{2020, 1, 1};

namespace {

// The colour of the rule drawn under every table row.
const QColor kRule{0xFFE0E0E0u};
// Pixel height of every row, which the vertical header keeps fixed.
constexpr int kRowHeight = 48;

// Makes a centred, wrapping, plain-text label in the given colour; it is used for the
// empty-history text.
QLabel* centredText(const QString& name, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; background: transparent;").arg(colour.name()));
    return label;
}

// The history's table: the student's name takes twice the width of each other column, so
// the table follows the window both ways.
class HistoryTable : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        // The width is cut into ColumnCount + 1 equal shares because the student column takes two.
        // With a ColumnCount of 6, a 700-pixel viewport gives shares of 100 and a student column
        // of 200. Integer division can leave a few pixels unused at the right.
        const int share = viewport()->width() / (CollectionHistoryModel::ColumnCount + 1);
        setColumnWidth(CollectionHistoryModel::StudentColumn, 2 * share);
        // Every column from ClassColumn up to the last one gets a single share.
        for (int column = CollectionHistoryModel::ClassColumn; column < CollectionHistoryModel::ColumnCount; ++column)
            setColumnWidth(column, share);
    }
};

// The receipt button of a line: its icon in the middle of the cell.
class CentredIconDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Works on a copy, so the style option handed in stays untouched for other painting.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QIcon icon = cell.icon;
        // The icon is taken out of the option so the style draws the cell's background and
        // selection with no decoration. The icon is then painted centred in a box of the
        // decoration size.
        cell.icon = QIcon();
        cell.features &= ~QStyleOptionViewItem::HasDecoration;
        // Falls back to the application style when the option names no widget.
        QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        QRect box(QPoint(0, 0), cell.decorationSize);
        box.moveCenter(cell.rect.center());
        icon.paint(painter, box);
    }
};

QString lineText(const CollectionLine& line)
{
    // Gives a one-line description of a collection line for the info log. The two-argument arg
    // fills %4 with the receipt number and %5 with the payment date in one pass, so any percent
    // markers inside those texts are not substituted again.
    return QStringLiteral("{id: %1, student_id: %2, fees_master_id: %3, receipt_no: %4, payment_date: %5, "
                          "paid_amount: %6, fees_type_name: %7}")
        .arg(line.id)
        .arg(line.studentId)
        .arg(line.feesMasterId)
        .arg(line.receiptNo, line.paymentDate)
        .arg(line.paidAmount)
        .arg(line.feesTypeName);
}

}  // namespace

FeesCollectionHistoryScreen::FeesCollectionHistoryScreen(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("FeesCollectionHistoryScreen"));
    setProperty("fullPage", true);
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_appBar = new AppBar(QStringLiteral("Fees Collection History"), true, this);
    // Back pops this screen off the navigator.
    connect(m_appBar, &AppBar::backRequested, this, [this] { m_context.navigator.pop(); });
    layout->addWidget(m_appBar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(pageBodyMargins());
    body->setSpacing(16);
    body->addWidget(buildFilters());
    body->addWidget(buildList(), 1);
    layout->addLayout(body, 1);

    // Any notice from the academic store rebuilds the class drop-down from the classes it now
    // holds.
    connect(&m_context.academic, &AcademicProvider::changed, this, &FeesCollectionHistoryScreen::refreshClassFilter);
    // The class filter and the date boxes are filled before the first load, and the empty text
    // stands until a load begins. m_failure is handed to the first loads as the failure they
    // report into.
    refreshClassFilter();
    showDates();
    m_area->setCurrentWidget(m_emptyLabel);
    runFirstLoads(this, m_context, [this] { loadInitialData(); }, m_failure);
    // The class failure bar's retry runs the same initial load again, years and classes included.
    m_classesFailure->setRetry(loadsAgain(this, m_context, [this] { loadInitialData(); }));
}

QWidget* FeesCollectionHistoryScreen::buildFilters()
{
    QFrame* filters = createWhiteCard(QStringLiteral("filtersCard"), this);
    // A fixed height, so the table below takes all the extra room.
    filters->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(filters);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(form_controls::heading(QStringLiteral("Filters"), 18, filters));

    const auto dateBox = [&](const QString& name, std::function<void()> open) {
        // Each date box is read-only: its text changes only through showDates, after a pick or a
        // clear.
        auto* box = new CustomTextField(filters);
        box->setObjectName(name);
        box->setReadOnly(true);
        box->setSuffixIcon(QStringLiteral("calendar_today"));
        // A tap, Enter or Space opens the picker.
        box->setOnTap(std::move(open));
        return box;
    };
    m_startBox = dateBox(QStringLiteral("startDateBox"), [this] { selectStartDate(); });
    m_endBox = dateBox(QStringLiteral("endDateBox"), [this] { selectEndDate(); });
    auto* dates = new QHBoxLayout;
    dates->setSpacing(16);
    dates->addWidget(m_startBox, 1);
    dates->addWidget(m_endBox, 1);
    layout->addLayout(dates);

    m_classFilter = new CustomDropdown(filters);
    m_classFilter->setObjectName(QStringLiteral("classFilter"));
    m_classFilter->setHint(QStringLiteral("Filter by Class"));
    m_classFilter->setOnChanged([this](const QVariant& value) {
        // An invalid value means no class filter. The choice reloads the list at once, without
        // waiting for Apply.
        m_classId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        loadFeesHistory();
    });
    // Apply changes no filter itself; it retries a failed years read and then reloads.
    m_apply = new CustomButton(QStringLiteral("Apply Filters"), [this] { applyFilters(); }, filters);
    m_apply->setObjectName(QStringLiteral("applyFiltersButton"));
    m_clear = new CustomButton(QStringLiteral("Clear"), [this] { clearFilters(); }, filters);
    m_clear->setObjectName(QStringLiteral("clearFiltersButton"));
    // Outlined, as every page's "Clear" beside its filled "Apply Filters".
    m_clear->setOutlined(true);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(m_classFilter, 1);
    row->addWidget(m_apply);
    row->addWidget(m_clear);
    layout->addLayout(row);
    // The classes the drop-down could not read; the list below stays.
    m_classesFailure = new StandingFailure(filters);
    m_classesFailure->setObjectName(QStringLiteral("classesFailure"));
    layout->addWidget(m_classesFailure);
    return filters;
}

QWidget* FeesCollectionHistoryScreen::buildList()
{
    m_area = new QStackedWidget(this);
    m_progress = createProgressIndicator(m_area);
    m_emptyLabel = centredText(QStringLiteral("emptyHistory"), colors::kTextDark, m_area);
    m_emptyLabel->setText(QStringLiteral("No fees collection records found"));

    QFrame* listCard = createWhiteCard(QStringLiteral("historyCard"), m_area);
    auto* cardLayout = new QVBoxLayout(listCard);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    m_model = new CollectionHistoryModel(this);
    // A chunk that cannot be read is told as the whole list's failure; it is not painted
    // from inside the view's paint.
    connect(m_model, &CollectionHistoryModel::chunkFailed, this,
            [this](const QString& error) { showFailure(error); }, Qt::QueuedConnection);
    auto* view = new HistoryTable(listCard);
    m_view = view;
    m_view->setObjectName(QStringLiteral("historyView"));
    m_view->setModel(m_model);
    // Enter asks for the receipt of the current line.
    connect(ItemViewKeys::forRows(view), &ItemViewKeys::activated, this,
            [this](const QModelIndex& index) { generateReceipt(index.row()); });
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->verticalHeader()->hide();
    // One height for every line keeps a list of a whole year quick to lay out.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Column widths come only from HistoryTable's resize handler, so the header must not size the
    // columns itself.
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setStyleSheet(
        QStringLiteral("QTableView { background: white; border: none; border-radius: 8px; }"
                       "QTableView::item { border-bottom: 1px solid %1; padding: 0 8px; }"
                       "QTableView::item:selected { background: rgba(33, 150, 243, 0.12); color: %2; }"
                       "QHeaderView::section { background: %3; color: white; font-weight: bold; border: none;"
                       " padding: 12px 8px; }"
                       "QHeaderView { background: %3; border-top-left-radius: 8px; border-top-right-radius: 8px; }")
            .arg(kRule.name(), colors::kTextDark.name(), colors::kPrimary.name()));
    m_view->setMouseTracking(true);
    m_view->setItemDelegateForColumn(CollectionHistoryModel::ReceiptColumn, new CentredIconDelegate(m_view));
    m_view->setIconSize(QSize(22, 22));
    // Clicks in any other column only select the row.
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == CollectionHistoryModel::ReceiptColumn)
            generateReceipt(index.row());
    });
    cardLayout->addWidget(m_view);
    m_listCard = listCard;

    m_area->addWidget(m_progress);
    m_area->addWidget(m_emptyLabel);
    m_area->addWidget(m_listCard);
    return m_area;
}

void FeesCollectionHistoryScreen::loadInitialData()
{
    // The years are retried first, so the loadFeesHistory call below sees the new result of that
    // read.
    readYearsAgainIfFailed();
    const Result<void> classes = m_context.academic.tryLoadClasses();
    LoadOutcome load;
    load.read(QStringLiteral("Error loading classes: "), classes);
    // The bar's text is cleared once the classes are read, and it carries the prefixed error when
    // they are not.
    m_classesFailure->setText(load.failure().value_or(QString()));
    // Kept for refreshClassFilter, which also runs later on academic store notices.
    m_classesUnread = !classes;
    refreshClassFilter();
    loadFeesHistory();
    // A lock that failed both reads is told once, by the list's failure.
    if (!m_failure)
        load.tell(m_context.messenger);
}

void FeesCollectionHistoryScreen::refreshClassFilter()
{
    // Classes that could not be read, with none held from before, offer nothing: "All Classes"
    // alone would read as a school without classes.
    const bool unread = m_classesUnread && m_context.academic.classes().isEmpty();
    // Classes held from an earlier read stay offered even when this read failed.
    m_classFilter->setItems(unread ? QList<DropdownEntry>()
                                   : recordEntries(m_context.academic.classes(), QStringLiteral("All Classes")));
    m_classFilter->setEnabled(!unread);
    // Reapplies the chosen class after the items are replaced, or no class when none was chosen.
    m_classFilter->setValue(m_classId ? QVariant(*m_classId) : QVariant());
}

// Names which part of the area is showing. The failure check comes after the two fixed widgets,
// and anything else counts as the list.
QString FeesCollectionHistoryScreen::shownArea() const
{
    QWidget* shown = m_area->currentWidget();
    if (shown == m_progress)
        return QStringLiteral("progress");
    if (shown == m_emptyLabel)
        return QStringLiteral("empty");
    if (m_failure.isShownOn(m_area))
        return QStringLiteral("failed");
    return QStringLiteral("list");
}

CollectionListQuery FeesCollectionHistoryScreen::query() const
{
    CollectionListQuery query;
    // The payment's own year, not its master's.
    query.paymentYearId = m_context.academic.activeAcademicYearId();
    // The start bound is the start day's from value and the end bound is the end day's until
    // value; each is left open when no day is chosen.
    query.range = PaymentDateBounds(m_start ? std::optional<QString>(date_range::day(*m_start).from) : std::nullopt,
                                    m_end ? std::optional<QString>(date_range::day(*m_end).until) : std::nullopt);
    query.classId = m_classId;
    return query;
}

void FeesCollectionHistoryScreen::readYearsAgainIfFailed()
{
    // Its bar is the list's failure, told when the list is loaded.
    LoadOutcome years;
    // This outcome is dropped here; keepLastRead in loadFeesHistory reports the years' state along
    // with the list.
    academic_years_read::readAgainIfFailed(years, m_context.academic);
}

void FeesCollectionHistoryScreen::loadFeesHistory()
{
    // The lines are the active year's payments: without a year read, every year's would stand
    // as the year's, so none are read. (Called on the class drop-down's changes too, which the
    // academic store's notices bring: the years are never read again from here.)
    LoadOutcome years;
    // Only looks at the last years read and never reads them again, so notices that reload the
    // list cannot trigger a loop of reads.
    academic_years_read::keepLastRead(years, m_context.academic);
    if (years.failure()) {
        m_model->clear();
        showFailure(years);
        return;
    }
    // m_loading marks the span of this read, which completes before the call returns, while the
    // progress indicator shows.
    m_loading = true;
    m_area->setCurrentWidget(m_progress);
    // Only the order and count of the lines: the view reads the lines it shows.
    const Result<CollectionLinePages> pages = m_context.fees.readCollectionLinePages(query());
    m_loading = false;
    if (!pages) {
        m_model->clear();
        showFailure(pages.error());
        return;
    }
    // A successful read clears any earlier failure before the lines are shown.
    m_failure.keep(LoadOutcome());
    FeesProvider& fees = m_context.fees;
    // The reader holds its own CollectionLinePages and the fees store by reference, so a later
    // reload does not change what an earlier reader fetches. The store must outlive the model.
    m_model->setLines(pages.value().size(), [&fees, pages = pages.value()](qsizetype first, qsizetype count) {
        return fees.readCollectionLinePage(pages, first, count);
    });
    // The cast gives the ternary one pointer type, since the two widgets differ in type.
    m_area->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget*>(m_emptyLabel) : m_listCard);
}

void FeesCollectionHistoryScreen::showFailure(const QString& error)
{
    // Wraps a bare error text in the fees history prefix, so both failure paths report in the same
    // way.
    LoadOutcome load;
    load.read(QStringLiteral("Error loading fees history: "), Result<void>::failure(error));
    showFailure(load);
}

void FeesCollectionHistoryScreen::showFailure(const LoadOutcome& load)
{
    // Told as a failure, never as an empty history.
    m_failure.finish(load, m_context.messenger);
    // The area shows the failure in place of the list.
    showLoadFailure(m_area, m_failure);
}

void FeesCollectionHistoryScreen::applyFilters()
{
    // Same as Apply: retry the years, then reload.
    readYearsAgainIfFailed();
    loadFeesHistory();
}

void FeesCollectionHistoryScreen::clearFilters()
{
    // Clearing resets all three filters and the drop-down, then reloads once.
    m_start.reset();
    m_end.reset();
    m_classId.reset();
    showDates();
    m_classFilter->setValue(QVariant());
    loadFeesHistory();
}

void FeesCollectionHistoryScreen::showDates()
{
    // Each box keeps its hint, and the empty text for an unchosen day lets that hint show.
    const auto show = [](CustomTextField* box, const std::optional<QDate>& day, const QString& prefix,
                         const QString& none) {
        box->setHint(none);
        box->setText(day ? prefix + day->toString(QStringLiteral("dd/MM/yyyy")) : QString());
    };
    show(m_startBox, m_start, QStringLiteral("From: "), QStringLiteral("Select Start Date"));
    show(m_endBox, m_end, QStringLiteral("To: "), QStringLiteral("Select End Date"));
}

DatePickerDialog* FeesCollectionHistoryScreen::selectStartDate()
{
    const QDate today = m_context.clock.now().date();
    QPointer<FeesCollectionHistoryScreen> self(this);
    // The start picker spans the first day to today and opens on the chosen start, or on today.
    // The QPointer drops the answer if the screen is gone before the picker replies.
    return DatePickerDialog::pick(m_context.dialogs, kFirstDate, today, m_start.value_or(today),
                                  [self](const QDate& day) {
                                      if (self)
                                          self->chooseStart(day);
                                  });
}

DatePickerDialog* FeesCollectionHistoryScreen::selectEndDate()
{
    const QDate today = m_context.clock.now().date();
    QPointer<FeesCollectionHistoryScreen> self(this);
    // The end picker's lower bound is the chosen start, so the days it offers begin there.
    return DatePickerDialog::pick(m_context.dialogs, m_start.value_or(kFirstDate), today, m_end.value_or(today),
                                  [self](const QDate& day) {
                                      if (self)
                                          self->chooseEnd(day);
                                  });
}

void FeesCollectionHistoryScreen::chooseStart(const QDate& day)
{
    // An invalid day changes nothing.
    if (!day.isValid())
        return;
    // A start after the chosen end is refused with a message, and the filters stay as they were.
    // chooseEnd has no such check; its picker begins at the chosen start.
    if (m_end && day > *m_end) {
        m_context.messenger.show(QStringLiteral("Start date cannot be after end date"), MessageKind::Failure);
        return;
    }
    m_start = day;
    showDates();
    loadFeesHistory();
}

void FeesCollectionHistoryScreen::chooseEnd(const QDate& day)
{
    if (!day.isValid())
        return;
    m_end = day;
    showDates();
    loadFeesHistory();
}

void FeesCollectionHistoryScreen::generateReceipt(int row)
{
    // A row with no line behind it gives nothing to print.
    const CollectionLine* shown = m_model->line(row);
    if (!shown)
        return;
    // A copy: the list may be reloaded while the receipt is made.
    const CollectionLine line = *shown;
    qInfo().noquote() << QStringLiteral("DEBUG: Collection history receipt generation for: ") + lineText(line);
    ReceiptPrinter(m_context, ReceiptPrinter::historyTexts()).print([this, &line] {
        // The receipt is built from the copied line and the fee categories currently loaded; a
        // failed build is returned to the printer just like a successful one.
        const Result<FeesReceipt> receipt = receiptOfLine(line, m_context.fees.feesCategories());
        if (receipt) {
            qInfo().noquote() << QStringLiteral("DEBUG: Final category names: ") +
                                     receipt.value().categoryNames.join(QStringLiteral(", "));
        }
        qInfo().noquote() << QStringLiteral("DEBUG: Amount breakdown - Paid: %1, Discount: %2, Fine: %3")
                                 .arg(line.paidAmount)
                                 .arg(line.discountAmount)
                                 .arg(line.fineAmount);
        return receipt;
    });
}

}  // namespace tessivo
