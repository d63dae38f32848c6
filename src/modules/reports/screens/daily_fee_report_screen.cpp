/*
 * Shows a daily fee report tab for a single day of the active year, optionally narrowed by class
 * and fee type ids. It has four totals, a strip of per-class cards and a payment table with a
 * receipt action. loadReport runs the read inside runLoad. After a successful read, takeLines
 * works out totals, class summaries, collection hours and column widths, and it rebuilds the card
 * strip. showReport then puts all of these on screen. Changing the date or a filter only stores
 * the choice; nothing is read again until Apply or the tab action calls loadReport.
 */
#include "modules/reports/screens/daily_fee_report_screen.h"

#include "app/app_context.h"
#include "core/utils/date_range.h"
#include "core/utils/number_format.h"
#include "core/utils/wall_time.h"
#include "core/widgets/colors.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_table.h"
#include "modules/reports/widgets/scroll_box.h"
#include "modules/reports/widgets/wrapping_row.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/store_failure.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dialog_panel.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"

#include "core/platform/clock.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>


namespace tessivo {

namespace {

// One scroll step of the strip moves exactly one card plus its gap: 180 + 12 = 192 pixels.
constexpr int kClassCardWidth = 180;
constexpr int kClassCardSpacing = 12;

// Table columns in setColumns order; m_widest is sized kReceipt + 1 = 7 from this.
enum Column { kTime, kStudent, kClass, kFeesType, kCategory, kAmount, kReceipt };

// The class cards side by side in one line that scrolls sideways, never up and down.
QScrollArea* classStripArea(QWidget* parent)
{
    auto* area = new ScrollBox(Qt::Horizontal, parent);
    area->setObjectName(QStringLiteral("classStrip"));
    area->setStep(kClassCardWidth + kClassCardSpacing);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The height is fixed by policy and set after each load in takeLines, once the cards exist.
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    area->viewport()->setAutoFillBackground(false);
    return area;
}

// dayTotalPaise is the whole day's total, so the bar shows this class's share of it. The amount is
// shown in whole rupees from paise: 125000 paise gives 1250.
QFrame* classCard(const report_cells::ClassTotal& entry, double dayTotalPaise, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("classSummaryCard"));
    card->setFixedWidth(kClassCardWidth);
    card->setProperty("card", true);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(10, 6, 10, 8);
    layout->setSpacing(2);
    // A class without a name is labelled "Unknown".
    auto* name = new QLabel(entry.className.isEmpty() ? QStringLiteral("Unknown") : entry.className, card);
    name->setObjectName(QStringLiteral("className"));
    name->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: bold; border: none;").arg(colors::kTextDark.name()));
    auto* students = new QLabel(QString::number(entry.studentCount) + QStringLiteral(" Students"), card);
    students->setObjectName(QStringLiteral("studentCount"));
    students->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; border: none;").arg(colors::kGrey.name()));
    auto* amount = new QLabel(
        number_format::rupees(double(entry.totalPaise) / 100.0, number_format::RupeeStyle::IndianWhole), card);
    amount->setObjectName(QStringLiteral("classTotal"));
    amount->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: bold; border: none;").arg(colors::kSuccess.name()));
    QProgressBar* bar = report_cells::shareBar(
        report_cells::barFraction(double(entry.totalPaise), dayTotalPaise), colors::kSuccess, card);
    bar->setObjectName(QStringLiteral("classShare"));
    // An Ignored horizontal policy lets the labels shrink inside the fixed 180-pixel card instead
    // of widening it for a long class name.
    for (QLabel* label : {name, students, amount})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(name);
    layout->addWidget(students);
    layout->addWidget(amount);
    layout->addSpacing(2);
    layout->addWidget(bar);
    return card;
}

}  // namespace

// m_date starts at the clock's current time, and only its date part is used by the queries and
// texts.
DailyFeeReportScreen::DailyFeeReportScreen(AppContext& context, QWidget* parent)
    : ReportFrame(context, Kind::Tab, QStringLiteral("DailyFeeReportScreen"), parent), m_date(context.clock.now())
{
    m_subtitle = setTitle(QStringLiteral("Daily Fee Report"), true);
    addTabActions([this] { loadReport(); });
    readList(List::FeesTypes);
    readList(List::Classes);

    setFilterHeading(QStringLiteral("Report Filters"));
    m_dateField = report_frame::dateField(QStringLiteral("Select Date"), QStringLiteral("dateField"),
                                          [this] { selectDate(); }, this);
    m_classDropdown = new CustomDropdown(QStringLiteral("Filter by Class"), this);
    m_classDropdown->setObjectName(QStringLiteral("classFilter"));
    followClasses(m_classDropdown, QStringLiteral("All Classes"), false);
    // An invalid value means all classes. The strip is shown or hidden at once, but the lines stay
    // as last read until Apply.
    m_classDropdown->setOnChanged([this](const QVariant& value) {
        m_classId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        showClassStrip();
    });
    m_typeDropdown = new CustomDropdown(QStringLiteral("Filter by Fee Type"), this);
    m_typeDropdown->setObjectName(QStringLiteral("feeTypeFilter"));
    followFeesTypes(m_typeDropdown, QStringLiteral("All Fee Types"), false);
    // The fee type choice is only stored; the next load uses it.
    m_typeDropdown->setOnChanged([this](const QVariant& value) {
        m_feesTypeId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    m_applyButton = new CustomButton(QStringLiteral("Apply Filters"), [this] { loadReport(); }, this);
    m_applyButton->setObjectName(QStringLiteral("applyFiltersButton"));
    setLoadButton(m_applyButton);
    // Clear resets both filters and leaves the date as it is. It does not reload.
    auto* clear = new CustomButton(QStringLiteral("Clear"), [this] { clearFilters(); }, this);
    clear->setObjectName(QStringLiteral("clearFiltersButton"));
    clear->setOutlined(true);
    addField(m_dateField);
    addField(m_classDropdown);
    addField(m_typeDropdown);
    addButton(m_applyButton);
    addButton(clear);

    // The four cards are in fixed order: total, receipts, average, hours. showTotals addresses
    // them by indices 0 to 3.
    m_summary = {addSummaryCard(QStringLiteral("Total Collections"), QStringLiteral("account_balance_wallet"),
                                colors::kSuccess),
                 addSummaryCard(QStringLiteral("Total Receipts"), QStringLiteral("receipt"), colors::kPrimary),
                 addSummaryCard(QStringLiteral("Average Collection"), QStringLiteral("analytics"), colors::kPrimary),
                 addSummaryCard(QStringLiteral("Collection Hours"), QStringLiteral("access_time"), colors::kWarning)};

    // The heading leads the strip where the width allows, else stands above it.
    m_classCard = report_frame::card(this);
    m_classCard->setObjectName(QStringLiteral("classSummary"));
    auto* classRow = new QWidget(m_classCard);
    auto* classLine = new WrappingRow(classRow, 12);
    auto* classHeading = new QLabel(QStringLiteral("Class-wise Collection Summary"), classRow);
    classHeading->setObjectName(QStringLiteral("cardHeading"));
    classHeading->setWordWrap(true);
    classHeading->setStyleSheet(
        QStringLiteral("color: %1; font-size: 18px; font-weight: bold; border: none;").arg(colors::kTextDark.name()));
    m_classStrip = classStripArea(classRow);
    classLine->addWidget(classHeading, 150, false);
    classLine->addWidget(m_classStrip, kClassCardWidth + 12);
    classLine->setAlignTop(true);
    report_frame::cardLayout(m_classCard)->addWidget(classRow);
    // The second argument is two card widths plus 36: 2 × 180 + 36 = 396.
    addSection(m_classCard, 2 * kClassCardWidth + 36);

    setColumns({ReportColumn::figure(QStringLiteral("Time")), ReportColumn::text(QStringLiteral("Student Name"), 2),
                ReportColumn::wholeText(QStringLiteral("Class")), ReportColumn::text(QStringLiteral("Fee Type")),
                ReportColumn::text(QStringLiteral("Category")),
                ReportColumn::figure(QStringLiteral("Amount"), colors::kSuccess, true),
                ReportColumn::whole(QStringLiteral("Receipt No"))});
    // Each row carries a "View Receipt" action, whose trigger reaches viewReceipt with the row
    // number.
    tableModel()->setAction(QStringLiteral("receipt"), QStringLiteral("View Receipt"), colors::kPrimary);
    connect(table(), &ReportTable::actionTriggered, this, &DailyFeeReportScreen::viewReceipt);
    setEmptyState(report_frame::tabEmptyState(QStringLiteral("receipt_long"),
                                          QStringLiteral("Try selecting a different date or adjusting filters"), this));

    // The date texts and the empty display are set before the first load is started.
    showDate();
    redisplay();
    startLoads([this] { loadReport(); });
}

bool DailyFeeReportScreen::classStripShown() const
{
    // isVisibleTo(this) tests the card relative to the screen, so the answer holds even while the
    // screen itself is hidden.
    return m_classCard->isVisibleTo(this);
}

void DailyFeeReportScreen::loadReport()
{
    // takeLines runs only when keep succeeded, so the derived totals, widths and strip are
    // recomputed only from a successful read.
    runLoad([this] {
        CollectionListQuery query;
        // The range covers the single chosen day.
        query.range = date_range::day(m_date.date());
        query.academicYearId = context().academic.activeAcademicYearId();
        query.classId = m_classId;
        query.feesTypeId = m_feesTypeId;
        Result<void> kept = keep(context().fees.readCollectionLines(query), m_lines);
        if (kept)
            takeLines();
        return kept;
    });
}

void DailyFeeReportScreen::takeLines()
{
    const report_cells::CollectionFigures figures = report_cells::collectionFigures(m_lines);
    m_total = figures.total;
    QList<report_cells::ClassPayment> payments;
    payments.reserve(m_lines.size());
    // Each line is reduced to its class, student and amount, from which the class summary's totals
    // and student counts come.
    for (const CollectionLine& line : std::as_const(m_lines))
        payments.append({line.className, line.studentId, line.paidAmount});
    m_classes = report_cells::classWiseSummary(payments);
    // m_hours is a result; showTotals shows either its value or a failure on the hours card.
    m_hours = report_cells::collectionHours(m_lines);
    m_widest = QStringList(kReceipt + 1);
    // Times are shown as HH:mm, so "00:00" stands for the widest time.
    m_widest[kTime] = QStringLiteral("00:00");
    m_widest[kAmount] = number_format::rupees(m_total.largestRupees(), number_format::RupeeStyle::IndianWhole);
    // The receipt column is at least as wide as "N/A".
    m_widest[kReceipt] = report_cells::longest(QStringLiteral("N/A"), figures.widestReceipt);
    report_cells::setCollectionCellWidest(m_widest, figures, [this](int row, int column) { return cellText(row, column); },
                                          tableModel()->columns().at(kClass).font());

    // A new strip is built on every successful load. QScrollArea::setWidget deletes the strip it
    // replaces.
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("classCards"));
    strip->setStyleSheet(QStringLiteral("QWidget#classCards { background: transparent; }"));
    auto* cards = new QHBoxLayout(strip);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(kClassCardSpacing);
    for (const report_cells::ClassTotal& entry : std::as_const(m_classes))
        cards->addWidget(classCard(entry, double(m_total.paise), strip));
    // The trailing stretch keeps the cards to the left when they do not fill the width.
    cards->addStretch(1);
    m_classStrip->setWidget(strip);
    // As tall as a card with the room round it, and the sideways bar when the cards overflow.
    m_classStrip->setFixedHeight(strip->sizeHint().height() + 2 * ScrollBox::kInset +
                                 m_classStrip->horizontalScrollBar()->sizeHint().height());
}

void DailyFeeReportScreen::showReport()
{
    showTotals();
    tableModel()->setRows(int(m_lines.size()), [this](int row, int column) { return cellText(row, column); },
                          m_widest);
    // Visibility is checked again because the lines, and so their emptiness, may have changed.
    showClassStrip();
}

void DailyFeeReportScreen::showTotals()
{
    m_summary.at(0)->setValue(number_format::rupees(m_total.rupees(), number_format::RupeeStyle::IndianWhole));
    m_summary.at(1)->setValue(QString::number(m_total.count));
    m_summary.at(2)->setValue(number_format::rupees(m_total.averageRupees(), number_format::RupeeStyle::IndianWhole));
    // The hours card shows a failure with its reason instead of a value when the hours could not
    // be worked out.
    if (m_hours)
        m_summary.at(3)->setValue(m_hours.value());
    else
        m_summary.at(3)->setFailure(store_failure::withReason(QStringLiteral("Could not be read"), m_hours.error()));
}

void DailyFeeReportScreen::showClassStrip()
{
    // The strip shows only with all classes selected and at least one line. With a class chosen,
    // it is hidden.
    m_classCard->setVisible(!m_classId && !m_lines.isEmpty());
}

void DailyFeeReportScreen::showDate()
{
    // A fixed English locale keeps the weekday and month names in English whatever the system
    // language.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    m_subtitle->setText(english.toString(m_date.date(), QStringLiteral("dddd, dd MMMM yyyy")));
    m_dateField->setText(report_cells::dayText(m_date.date()));
    // The empty state names the chosen day, so it has to be updated with every date change.
    emptyState()->setText(QStringLiteral("No fee collections found for ") + report_cells::dayText(m_date.date()));
}

void DailyFeeReportScreen::selectDate()
{
    const QDate today = context().clock.now().date();
    // The picker allows days from its fixed lower bound up to today and opens on the current
    // choice.
    DatePickerDialog::pick(context().dialogs, QDate(2000, 1, 1), today, m_date.date(), [this](const QDate& day) {
        // Picking the same day changes nothing. Otherwise the day is stored at midnight and the
        // texts follow, but the report waits for Apply.
        if (day == m_date.date())
            return;
        m_date = QDateTime(day, QTime(0, 0));
        showDate();
    });
}

void DailyFeeReportScreen::clearFilters()
{
    m_classId.reset();
    m_feesTypeId.reset();
    // Setting the dropdowns to an invalid value shows their all-items entries.
    m_classDropdown->setValue(QVariant());
    m_typeDropdown->setValue(QVariant());
    showClassStrip();
}

QString DailyFeeReportScreen::cellText(int row, int column) const
{
    const CollectionLine& line = m_lines.at(row);
    // Only the time is formatted here; every other column comes from the shared collection cell
    // helper.
    if (column == kTime)
        return report_cells::paymentTime(line, QStringLiteral("HH:mm"));
    return report_cells::collectionCell(line, column);
}

void DailyFeeReportScreen::viewReceipt(int row)
{
    // A row outside the current lines is ignored, for example one from a table not yet refreshed.
    if (row < 0 || row >= m_lines.size())
        return;
    const CollectionLine& line = m_lines.at(row);
    auto* panel = new DialogPanel(QStringLiteral("Receipt Details"));
    panel->setObjectName(QStringLiteral("receiptDetailsDialog"));
    panel->setMinimumWidth(360);
    panel->bodyLayout()->setSpacing(8);
    // The stored wall-clock milliseconds give the date and time when present; otherwise the stored
    // date text is shown as it is.
    const QString date = line.paymentWallMs
                             ? wall_time::toDateTime(*line.paymentWallMs).toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                             : line.paymentDate;
    for (const QString& text :
         {QStringLiteral("Receipt No: ") + line.receiptNo,
          QStringLiteral("Student: ") + report_cells::studentName(line.studentFirstName, line.studentLastName),
          QStringLiteral("Class: ") + report_cells::classAndSection(line.className, line.sectionName),
          QStringLiteral("Fee Type: ") + report_cells::orUnknown(line.feesTypeName),
          QStringLiteral("Amount: ") + number_format::rupees(line.paidAmount, number_format::RupeeStyle::IndianWhole),
          QStringLiteral("Date: ") + date})
        panel->bodyLayout()->addWidget(report_frame::dialogLine(text, panel));

    QPushButton* close = DialogPanel::textButton(QStringLiteral("Close"), colors::kPrimary, panel);
    close->setObjectName(QStringLiteral("closeButton"));
    // The dialog host closes the panel, for the same path as a click outside or Esc.
    connect(close, &QPushButton::clicked, panel, [this, panel] { context().dialogs.close(panel); });
    auto* print = new CustomButton(QStringLiteral("Print"), panel);
    print->setObjectName(QStringLiteral("printButton"));
    print->setMinimumWidth(112);
    print->setOnPressed([this, panel] {
        context().dialogs.close(panel);
        context().messenger.show(QStringLiteral("Print receipt functionality to be implemented"));
    });
    panel->addAction(close);
    panel->addAction(print);
    context().dialogs.open(panel);
    // Focus is set after open, so Print is the focused button once the dialog is shown.
    print->setFocus(Qt::OtherFocusReason);
}

}  // namespace tessivo
