/*
 * Builds the monthly collection tab: a filter row of month, year, class, fee type and category
 * dropdowns with Apply and Clear, four summary cards, a hidden section of two scrolling breakdown
 * cards, and a seven-column table, then hands loadReport to startLoads for the first read.
 * Changing the month or year rewrites the subtitle, the Period card and the empty-state text at
 * once through showPeriod. The other three choices only set members until Apply runs loadReport.
 * loadReport reads the lines and the summary row together and keeps both only on success.
 * showReport then fills the table and calls showSummary, which fills the cards and refills or
 * rebuilds the breakdown lists.
 */
#include "modules/reports/screens/monthly_fees_collection_report_screen.h"

#include "app/app_context.h"
#include "core/platform/clock.h"
#include "core/utils/date_range.h"
#include "core/utils/number_format.h"
#include "core/utils/period_choices.h"
#include "core/widgets/colors.h"
#include "modules/reports/widgets/report_cells.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_table.h"
#include "modules/reports/widgets/scroll_box.h"
#include "modules/reports/widgets/wrapping_row.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/page_states.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>


namespace tessivo {

namespace {

// Least width each breakdown card asks of the wrapping row; the section as a whole asks for two of
// these plus the row's 16-pixel gap, 536 in all.
constexpr int kBreakdownMinimum = 260;
// Two entries; more scroll.
constexpr int kBreakdownListHeight = 72;

// Takes items from the front until the layout is empty, deleting each item's widget and then the
// item. Spacers and stretches have no widget, and deleting a null pointer does nothing, so the
// stretch that ends a breakdown list goes too.
void clearLayout(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// One breakdown card: its heading over a list of fixed height that scrolls.
QFrame* breakdownCard(const QString& heading, const QString& objectName, QVBoxLayout** list, QWidget* parent)
{
    QFrame* card = report_frame::card(parent, heading);
    card->setObjectName(objectName);
    // The list's room for the focus mark comes out of the card's margins and spacing, so the
    // heading and the entries stand where they would without it.
    QVBoxLayout* layout = report_frame::cardLayout(card);
    // The inset is taken off all four margins and off the spacing, and given back to the heading
    // on three sides. The heading and the entries therefore keep their places while the scroll box
    // gains a border of room for its focus mark.
    const int inset = ScrollBox::kInset;
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins - QMargins(inset, inset, inset, inset));
    // Item 0 is taken to be the heading widget that report_frame::card puts first; its bottom
    // stays 0 because the reduced spacing already accounts for the gap below it.
    layout->itemAt(0)->widget()->setContentsMargins(inset, inset, inset, 0);
    layout->setSpacing(layout->spacing() - inset);
    auto* scroll = new ScrollBox(Qt::Vertical, card);
    scroll->setObjectName(objectName + QStringLiteral("List"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is the list's own room plus the inset above and below, so the entries' viewport
    // stays kBreakdownListHeight tall.
    scroll->setFixedHeight(kBreakdownListHeight + 2 * inset);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    // With the transparent style sheet above, the card's background shows through the scroll area
    // instead of a filled viewport.
    scroll->viewport()->setAutoFillBackground(false);
    // The entries' layout is handed back through `list`, so the caller keeps the layout rather
    // than the card.
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("breakdownList"));
    *list = new QVBoxLayout(content);
    (*list)->setContentsMargins(0, 0, 8, 0);
    (*list)->setSpacing(8);
    // setWidget reparents the content under the scroll area's viewport. fillBreakdown relies on
    // that content, viewport, ScrollBox chain to reach this box and set its arrow step.
    scroll->setWidget(content);
    layout->addWidget(scroll);
    return card;
}

// Lays the name (stretching) and the bold total on one line over a share bar in the given colour.
// The object names set here are the ones fillBreakdownEntry looks up later.
QWidget* breakdownEntry(const QString& name, double total, double fraction, const QColor& color, QWidget* parent)
{
    auto* entry = new QWidget(parent);
    entry->setObjectName(QStringLiteral("breakdownEntry"));
    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* nameLabel = new QLabel(name, entry);
    nameLabel->setObjectName(QStringLiteral("entryName"));
    // An Ignored horizontal policy drops the label's width hint, so a long name is cut short
    // instead of widening the card.
    nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(colors::kTextDark.name()));
    auto* amount = new QLabel(number_format::rupees(total, number_format::RupeeStyle::IndianWhole), entry);
    amount->setObjectName(QStringLiteral("entryTotal"));
    amount->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: bold;").arg(colors::kTextDark.name()));
    top->addWidget(nameLabel, 1);
    top->addWidget(amount);
    column->addLayout(top);
    QProgressBar* bar = report_cells::shareBar(fraction, color, entry);
    bar->setObjectName(QStringLiteral("entryShare"));
    column->addWidget(bar);
    return entry;
}

// Updates an entry made by breakdownEntry in place, leaving its colour unchanged. The
// direct-children lookup finds the labels and the bar because breakdownEntry parents all three to
// the entry itself.
void fillBreakdownEntry(QWidget* entry, const QString& name, double total, double fraction)
{
    entry->findChild<QLabel*>(QStringLiteral("entryName"), Qt::FindDirectChildrenOnly)->setText(name);
    entry->findChild<QLabel*>(QStringLiteral("entryTotal"), Qt::FindDirectChildrenOnly)
        ->setText(number_format::rupees(total, number_format::RupeeStyle::IndianWhole));
    report_cells::setShare(entry->findChild<QProgressBar*>(QStringLiteral("entryShare"), Qt::FindDirectChildrenOnly),
                           fraction);
}

}  // namespace

// "all" comes first and is the default of m_category. The constructor labels it "All Categories"
// and shows the other values as they stand.
QStringList MonthlyFeesCollectionReportScreen::categoryValues()
{
    return {QStringLiteral("all"), QStringLiteral("Monthly"), QStringLiteral("Quarterly"), QStringLiteral("Yearly")};
}

// Today's date is read once here, so the year list, the month lists and the starting period follow
// that date for the life of the screen.
MonthlyFeesCollectionReportScreen::MonthlyFeesCollectionReportScreen(AppContext& context, QWidget* parent)
    : ReportFrame(context, Kind::Tab, QStringLiteral("MonthlyFeesCollectionReportScreen"), parent)
    , m_today(context.clock.now().date())
{
    // Starts on today's month and year. fillMonths below relies on both being set.
    m_month = m_today.month();
    m_year = m_today.year();
    m_subtitle = setTitle(QStringLiteral("Monthly Fees Collection Report"), true);
    addTabActions([this] { loadReport(); });
    readList(List::FeesTypes);
    readList(List::Classes);

    setFilterHeading(QStringLiteral("Report Filters"));
    QWidget* filters = this;
    m_monthDropdown = new CustomDropdown(QStringLiteral("Month"), filters);
    m_monthDropdown->setObjectName(QStringLiteral("monthFilter"));
    // Only the period texts change; nothing is read until Apply or another load is triggered.
    m_monthDropdown->setOnChanged([this](const QVariant& value) {
        m_month = value.toInt();
        showPeriod();
    });
    m_yearDropdown = new CustomDropdown(QStringLiteral("Year"), filters);
    m_yearDropdown->setObjectName(QStringLiteral("yearFilter"));
    QList<DropdownEntry> years;
    for (int year : period_choices::yearChoices(m_today))
        years.append({year, QString::number(year)});
    m_yearDropdown->setItems(years);
    m_yearDropdown->setValue(m_year);
    // chooseYear may also move the month, since a new year can offer fewer months.
    m_yearDropdown->setOnChanged([this](const QVariant& value) { chooseYear(value.toInt()); });
    m_classDropdown = new CustomDropdown(QStringLiteral("Class (Optional)"), filters);
    m_classDropdown->setObjectName(QStringLiteral("classFilter"));
    followClasses(m_classDropdown, QStringLiteral("All Classes"), false);
    m_classDropdown->setOnChanged([this](const QVariant& value) {
        // An invalid value, which is also what clearFilters sets, means no class filter. Any other
        // value is taken as the class id.
        m_classId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    m_typeDropdown = new CustomDropdown(QStringLiteral("Fee Type (Optional)"), filters);
    m_typeDropdown->setObjectName(QStringLiteral("feeTypeFilter"));
    followFeesTypes(m_typeDropdown, QStringLiteral("All Fee Types"), false);
    m_typeDropdown->setOnChanged([this](const QVariant& value) {
        m_feesTypeId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    m_categoryDropdown = new CustomDropdown(QStringLiteral("Category"), filters);
    m_categoryDropdown->setObjectName(QStringLiteral("categoryFilter"));
    QList<DropdownEntry> categories;
    for (const QString& value : categoryValues())
        categories.append({value, value == QLatin1String("all") ? QStringLiteral("All Categories") : value});
    m_categoryDropdown->setItems(categories);
    m_categoryDropdown->setValue(m_category);
    // The category is kept as its string value; loadReport sends it as the fee type name.
    m_categoryDropdown->setOnChanged([this](const QVariant& value) { m_category = value.toString(); });
    m_applyButton = new CustomButton(QStringLiteral("Apply Filters"), [this] { loadReport(); }, filters);
    m_applyButton->setObjectName(QStringLiteral("applyFiltersButton"));
    setLoadButton(m_applyButton);
    auto* clear = new CustomButton(QStringLiteral("Clear"), [this] { clearFilters(); }, filters);
    clear->setObjectName(QStringLiteral("clearFiltersButton"));
    clear->setOutlined(true);
    m_monthDropdown->setMinimumWidth(150);
    m_yearDropdown->setMinimumWidth(120);
    m_categoryDropdown->setMinimumWidth(180);
    for (CustomDropdown* dropdown : {m_monthDropdown, m_yearDropdown, m_classDropdown, m_typeDropdown, m_categoryDropdown})
        addField(dropdown);
    addButton(m_applyButton);
    addButton(clear);

    // The order fixes the indices: showSummary writes cards 0 to 2 and showPeriod writes card 3.
    m_cards = {addSummaryCard(QStringLiteral("Total Collections"), QStringLiteral("account_balance_wallet"),
                              colors::kSuccess),
               addSummaryCard(QStringLiteral("Total Receipts"), QStringLiteral("receipt"), colors::kPrimary),
               addSummaryCard(QStringLiteral("Average Collection"), QStringLiteral("analytics"), colors::kPrimary),
               addSummaryCard(QStringLiteral("Period"), QStringLiteral("date_range"), colors::kWarning)};

    // The breakdown section stays hidden until showSummary sees a non-empty summary.
    m_breakdowns = new QWidget(this);
    m_breakdowns->setObjectName(QStringLiteral("breakdowns"));
    auto* breakdownRow = new WrappingRow(m_breakdowns, 16);
    breakdownRow->addWidget(breakdownCard(QStringLiteral("Class-wise Collection"), QStringLiteral("classWiseCard"),
                                          &m_classList, m_breakdowns),
                            kBreakdownMinimum);
    breakdownRow->addWidget(breakdownCard(QStringLiteral("Fee Type-wise Collection"),
                                          QStringLiteral("feeTypeWiseCard"), &m_typeList, m_breakdowns),
                            kBreakdownMinimum);
    addSection(m_breakdowns, 2 * kBreakdownMinimum + 16);
    m_breakdowns->hide();

    // Column indices matter: showReport sizes columns 0, 5 and 6 itself and takes column 2's font
    // for the rest. cellText formats column 0 and hands the others to collectionCell.
    setColumns({ReportColumn::figure(QStringLiteral("Date")), ReportColumn::text(QStringLiteral("Student Name"), 2),
                ReportColumn::wholeText(QStringLiteral("Class")), ReportColumn::text(QStringLiteral("Fee Type")),
                ReportColumn::text(QStringLiteral("Category")),
                ReportColumn::figure(QStringLiteral("Amount"), colors::kSuccess, true),
                ReportColumn::whole(QStringLiteral("Receipt No"))});
    setEmptyState(report_frame::tabEmptyState(QStringLiteral("bar_chart"),
                                              QStringLiteral("Try adjusting the filters or selecting a different period"),
                                              this));

    // showPeriod writes to the empty state and to card 3, so it must run after setEmptyState and
    // addSummaryCard. fillMonths needs m_year and m_month already set.
    fillMonths();
    showPeriod();
    redisplay();
    startLoads([this] { loadReport(); });
}

QString MonthlyFeesCollectionReportScreen::periodText() const
{
    return period_choices::monthName(m_month) + QLatin1Char(' ') + QString::number(m_year);
}

// isVisibleTo ignores whether this screen is itself on screen, so the answer depends only on what
// showSummary last set.
bool MonthlyFeesCollectionReportScreen::breakdownsShown() const
{
    return m_breakdowns->isVisibleTo(this);
}

// The month list depends on the chosen year and on today. The current month is then selected in
// the refilled list, so m_month must already be one of its choices.
void MonthlyFeesCollectionReportScreen::fillMonths()
{
    QList<DropdownEntry> months;
    for (int month : period_choices::monthChoices(m_year, m_today))
        months.append({month, period_choices::monthName(month)});
    m_monthDropdown->setItems(months);
    m_monthDropdown->setValue(m_month);
}

// The month is moved into the new year's choices before fillMonths, so the reselect there finds an
// entry.
void MonthlyFeesCollectionReportScreen::chooseYear(int year)
{
    m_year = year;
    m_month = period_choices::monthForYear(m_month, year, m_today);
    fillMonths();
    showPeriod();
}

// All three texts come from the choices, not from the loaded lines; they can name a period the
// table does not yet show.
void MonthlyFeesCollectionReportScreen::showPeriod()
{
    const QString period = periodText();
    m_subtitle->setText(period);
    m_cards.at(3)->setValue(period);
    emptyState()->setText(QStringLiteral("No collections found for ") + period);
}

// Month and year stay as they are, and nothing reloads. The members are reset here as well as the
// dropdowns' values.
void MonthlyFeesCollectionReportScreen::clearFilters()
{
    m_classId.reset();
    m_feesTypeId.reset();
    m_category = QStringLiteral("all");
    m_classDropdown->setValue(QVariant());
    m_typeDropdown->setValue(QVariant());
    m_categoryDropdown->setValue(m_category);
}

// The query is built when the load runs, from the members as they stand at that moment, for the
// active academic year only.
void MonthlyFeesCollectionReportScreen::loadReport()
{
    runLoad([this] {
        CollectionListQuery query;
        query.range = date_range::month(m_year, m_month);
        query.academicYearId = context().academic.activeAcademicYearId();
        query.classId = m_classId;
        query.feesTypeId = m_feesTypeId;
        // The Category choice names a fee type ("all" names none).
        query.feesTypeName = m_category;
        // The lines and the whole month's summary, kept together.
        CollectionReport report;
        Result<void> kept = keep(context().fees.readCollectionReport(query), report);
        // Only a successful read replaces the lines and the summary. On failure the previous
        // report stays in both members.
        if (kept) {
            m_lines = std::move(report.lines);
            m_summary = std::move(report.summary);
        }
        return kept;
    });
}

// Builds one sample of the widest text for each column before setting the rows, so the table can
// size its columns. The date sample "00/00" matches cellText's dd/MM form, the amount sample is
// the largest total in the same rupee style, and the receipt sample is the longer of "N/A" and the
// widest receipt.
void MonthlyFeesCollectionReportScreen::showReport()
{
    const report_cells::CollectionFigures figures = report_cells::collectionFigures(m_lines);
    // Seven entries, one for each column. Columns 1 to 4 are filled by setCollectionCellWidest
    // with column 2's font.
    QStringList widest(7);
    widest[0] = QStringLiteral("00/00");
    widest[5] = number_format::rupees(figures.total.largestRupees(), number_format::RupeeStyle::IndianWhole);
    widest[6] = report_cells::longest(QStringLiteral("N/A"), figures.widestReceipt);
    report_cells::setCollectionCellWidest(widest, figures, [this](int row, int column) { return cellText(row, column); },
                                          tableModel()->columns().at(2).font());
    tableModel()->setRows(int(m_lines.size()), [this](int row, int column) { return cellText(row, column); }, widest);
    showSummary();
}

void MonthlyFeesCollectionReportScreen::showSummary()
{
    m_cards.at(0)->setValue(number_format::rupees(m_summary.value(QStringLiteral("total_collected")).toDouble(),
                                                  number_format::RupeeStyle::IndianWhole));
    m_cards.at(1)->setValue(QString::number(m_summary.value(QStringLiteral("total_receipts")).toLongLong()));
    m_cards.at(2)->setValue(number_format::rupees(m_summary.value(QStringLiteral("average_collection")).toDouble(),
                                                  number_format::RupeeStyle::IndianWhole));
    m_breakdowns->setVisible(!m_summary.isEmpty());
    // When the summary is empty the lists are not touched: they keep their last entries while
    // hidden.
    if (m_summary.isEmpty())
        return;
    fillBreakdown(m_classList, "class_wise", "class_name", "class_total", colors::kSuccess,
                  QStringLiteral("No class-wise data available"));
    fillBreakdown(m_typeList, "fee_type_wise", "fee_type_name", "type_total", colors::kPrimary,
                  QStringLiteral("No fee type data available"));
}

// `listKey` names a list of maps in the summary, and each map carries its name under `nameKey` and
// its total under `totalKey`. When the count matches, the shown entries are refilled in place;
// otherwise the list is rebuilt.
void MonthlyFeesCollectionReportScreen::fillBreakdown(QVBoxLayout* list, const char* listKey, const char* nameKey,
                                                      const char* totalKey, const QColor& color,
                                                      const QString& emptyText)
{
    QWidget* parent = list->parentWidget();
    const QVariantList entries = m_summary.value(QLatin1String(listKey)).toList();
    // A summary without its total counts the whole as 1.
    const QVariant collected = m_summary.value(QStringLiteral("total_collected"));
    const double whole = collected.isValid() ? collected.toDouble() : 1.0;
    // As many entries as shown: each takes its new name, total and share in place.
    if (!entries.isEmpty() && list->count() == entries.size() + 1) {
        bool refilled = true;
        for (qsizetype i = 0; i < entries.size() && refilled; ++i) {
            QWidget* shown = list->itemAt(int(i))->widget();
            // Anything that is not an entry widget stops the loop and falls through to the
            // rebuild. The rebuild then deletes even the entries already refilled.
            refilled = shown && shown->objectName() == QLatin1String("breakdownEntry");
            if (refilled) {
                const Row entry = entries.at(i).toMap();
                const double total = entry.value(QLatin1String(totalKey)).toDouble();
                fillBreakdownEntry(shown, report_cells::orUnknown(entry.value(QLatin1String(nameKey)).toString()),
                                   total, report_cells::barFraction(total, whole));
            }
        }
        if (refilled)
            return;
    }
    // Rebuild path: a different count, the empty label, or an unexpected item.
    clearLayout(list);
    if (entries.isEmpty()) {
        auto* none = new QLabel(emptyText, parent);
        none->setObjectName(QStringLiteral("breakdownEmpty"));
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(colors::kGrey.name()));
        // Stretch factor 1 lets the label take the list's height, so it sits centred in the card.
        list->addWidget(none, 1);
        return;
    }
    QWidget* first = nullptr;
    for (const QVariant& each : entries) {
        const Row entry = each.toMap();
        const double total = entry.value(QLatin1String(totalKey)).toDouble();
        QWidget* shown = breakdownEntry(report_cells::orUnknown(entry.value(QLatin1String(nameKey)).toString()), total,
                                        report_cells::barFraction(total, whole), color, parent);
        // Keeps the first entry only, whose height sets the scroll step below.
        first = first ? first : shown;
        list->addWidget(shown);
    }
    // The trailing stretch keeps the entries at the top, and it is the extra item the refill check
    // counts on.
    list->addStretch(1);
    // An arrow moves the list one entry on.
    if (auto* box = qobject_cast<ScrollBox*>(parent->parentWidget()->parentWidget()))
        box->setStep(first->sizeHint().height() + list->spacing());
}

// `row` must lie within m_lines, since at() does not check the index in release builds.
QString MonthlyFeesCollectionReportScreen::cellText(int row, int column) const
{
    const CollectionLine& line = m_lines.at(row);
    if (column == 0)
        return report_cells::paymentTime(line, QStringLiteral("dd/MM"));
    return report_cells::collectionCell(line, column);
}

}  // namespace tessivo
