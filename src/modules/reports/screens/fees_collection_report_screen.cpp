/*
 * Reports the payments taken between a start date and an end date, as a tab of the report frame,
 * optionally narrowed by class and fee type ids. The period opens on the current month. The
 * dropdowns and pickers only store their choices, and Generate Report reads the lines for the
 * period, the active year and the chosen ids into m_lines. showReport then fills the totals cards
 * and sizes the columns from the same figures, hiding the cards when no line came back. showDates
 * keeps the two date fields and the period card in step with the stored dates.
 */
#include "modules/reports/screens/fees_collection_report_screen.h"

#include "app/app_context.h"
#include "core/platform/clock.h"
#include "core/utils/date_range.h"
#include "core/utils/number_format.h"
#include "core/widgets/colors.h"
#include "modules/reports/widgets/report_cells.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_table.h"
#include "modules/reports/widgets/wrapping_row.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// The order matches setColumns. kReceipt + 1 is the size of the widest-text list.
enum Column { kDate, kStudent, kClass, kFeesType, kAmount, kReceipt };

}  // namespace

FeesCollectionReportScreen::FeesCollectionReportScreen(AppContext& context, QWidget* parent)
    : ReportFrame(context, Kind::Tab, QStringLiteral("FeesCollectionReportScreen"), parent)
{
    const QDate today = context.clock.now().date();
    m_startDate = QDate(today.year(), today.month(), 1);
    // daysInMonth gives the last day, so in a 30-day month the period runs from day 1 to day 30.
    m_endDate = QDate(today.year(), today.month(), today.daysInMonth());

    // A bar of the tab's own, without a way back: the tab is no pushed page. It stands in for
    // the frame's header.
    setHeaderBar(new AppBar(QStringLiteral("Fees Collection Report"), false, this));

    setFilterHeading(QStringLiteral("Report Filters"));
    readList(List::FeesTypes);
    readList(List::Classes);
    m_startField = report_frame::dateField(QStringLiteral("Start Date"), QStringLiteral("startDateField"),
                                           [this] { selectStartDate(); }, this);
    m_endField = report_frame::dateField(QStringLiteral("End Date"), QStringLiteral("endDateField"),
                                         [this] { selectEndDate(); }, this);
    auto* classes = new CustomDropdown(QStringLiteral("Class (Optional)"), this);
    classes->setObjectName(QStringLiteral("classFilter"));
    followClasses(classes, QStringLiteral("All Classes"), false);
    classes->setOnChanged([this](const QVariant& value) {
        // An invalid value leaves no class filter. A new choice waits for the next Generate
        // Report.
        m_classId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    auto* types = new CustomDropdown(QStringLiteral("Fees Type (Optional)"), this);
    types->setObjectName(QStringLiteral("feeTypeFilter"));
    followFeesTypes(types, QStringLiteral("All Types"), false);
    types->setOnChanged([this](const QVariant& value) {
        // The same rule applies as for the class: an invalid value clears the fee type id until
        // the next load.
        m_feesTypeId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    m_generateButton = new CustomButton(QStringLiteral("Generate Report"), [this] { loadReport(); }, this);
    m_generateButton->setObjectName(QStringLiteral("generateReportButton"));
    setLoadButton(m_generateButton);
    addField(m_startField);
    addField(m_endField);
    addField(classes);
    addField(types);
    addButton(m_generateButton);

    // The card order is fixed: showReport writes indexes 0 to 2 and showDates writes index 3, so
    // showDates must not run before m_cards is filled.
    m_cards = {addSummaryCard(QStringLiteral("Total Collections"), QStringLiteral("account_balance_wallet"),
                              colors::kSuccess),
               addSummaryCard(QStringLiteral("Total Receipts"), QStringLiteral("receipt"), colors::kPrimary),
               addSummaryCard(QStringLiteral("Average Collection"), QStringLiteral("analytics"), colors::kPrimary),
               addSummaryCard(QStringLiteral("Collection Period"), QStringLiteral("date_range"), colors::kWarning)};

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("collectionDetailsStrip"));
    strip->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names the strip itself, so its child widgets keep their own backgrounds.
    strip->setStyleSheet(QStringLiteral("QWidget#collectionDetailsStrip { background: %1; border-top-left-radius: 12px;"
                                        " border-top-right-radius: 12px; }")
                             .arg(colors::kPageBackground.name()));
    auto* stripRow = new WrappingRow(strip, 12);
    stripRow->setContentsMargins(16, 12, 16, 12);
    auto* heading = new QLabel(QStringLiteral("Collection Details"), strip);
    heading->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: bold; border: none;")
                               .arg(colors::kTextDark.name()));
    stripRow->addWidget(heading, heading->sizeHint().width() + 16);
    for (CustomButton* button : report_frame::exportButtons(context.messenger, strip))
        stripRow->addWidget(button, 0, false);
    addTableStrip(strip);
    setColumns({ReportColumn::figure(QStringLiteral("Date")), ReportColumn::text(QStringLiteral("Student Name")),
                ReportColumn::wholeText(QStringLiteral("Class")), ReportColumn::text(QStringLiteral("Fees Type")),
                ReportColumn::figure(QStringLiteral("Amount")), ReportColumn::whole(QStringLiteral("Receipt No"))});
    EmptyState* empty = report_frame::tabEmptyState(QStringLiteral("receipt"), QString(), this);
    empty->setText(QStringLiteral("No collections found for the selected period"));
    setEmptyState(empty);

    // The dates are written before the first display, so the fields and the period card never
    // start blank.
    showDates();
    redisplay();
    startLoads([this] { loadReport(); });
}

bool FeesCollectionReportScreen::summaryShown() const
{
    // isVisibleTo checks visibility only up to this page, so the answer holds even while the page
    // itself is hidden.
    return summaryRow()->isVisibleTo(this);
}

void FeesCollectionReportScreen::loadReport()
{
    runLoad([this] {
        CollectionListQuery query;
        // From the first day up to, not including, the day after the last; the payments' own year.
        query.range = date_range::days(m_startDate, m_endDate);
        query.paymentYearId = context().academic.activeAcademicYearId();
        query.classId = m_classId;
        query.feesTypeId = m_feesTypeId;
        return keep(context().fees.readCollectionLines(query), m_lines);
    });
}

void FeesCollectionReportScreen::showReport()
{
    // A single pass of collectionFigures gives the total together with the name, fee type, class
    // and receipt measures used below.
    const report_cells::CollectionFigures figures = report_cells::collectionFigures(m_lines);
    const report_cells::MoneyTotal& total = figures.total;
    m_cards.at(0)->setValue(number_format::rupees(total.rupees(), number_format::RupeeStyle::IndianWhole));
    m_cards.at(1)->setValue(QString::number(total.count));
    m_cards.at(2)->setValue(number_format::rupees(total.averageRupees(), number_format::RupeeStyle::IndianWhole));
    QStringList widest(kReceipt + 1);
    // Every date cell uses the dd/MM/yyyy pattern, ten characters wide, so a fixed sample of that
    // shape sizes the column.
    widest[kDate] = QStringLiteral("00/00/0000");
    widest[kAmount] = number_format::rupees(total.largestRupees(), number_format::RupeeStyle::IndianWhole);
    // The receipt column is at least as wide as the N/A text that a line without a receipt shows.
    widest[kReceipt] = report_cells::longest(QStringLiteral("N/A"), figures.widestReceipt);
    const auto cell = [this](int row, int column) { return cellText(row, column); };
    report_cells::setWidest(widest, {{kStudent, &figures.name}, {kFeesType, &figures.feeType}}, cell);
    report_cells::setWidest(widest, kClass, figures.className, cell, tableModel()->columns().at(kClass).font());
    tableModel()->setRows(int(m_lines.size()), [this](int row, int column) { return cellText(row, column); }, widest);
    // The cards only over lines.
    summaryRow()->setVisible(!m_lines.isEmpty());
}

void FeesCollectionReportScreen::showDates()
{
    m_startField->setText(report_cells::dayText(m_startDate));
    m_endField->setText(report_cells::dayText(m_endDate));
    // A fixed English locale keeps the month abbreviations the same whatever the system language.
    // The card shows two day-and-month texts joined by a dash.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString format = QStringLiteral("dd MMM");
    m_cards.at(3)->setValue(english.toString(m_startDate, format) + QStringLiteral(" - ") +
                            english.toString(m_endDate, format));
}

void FeesCollectionReportScreen::selectStartDate()
{
    const QDate today = context().clock.now().date();
    // The picker moves an opening day outside its range into it.
    DatePickerDialog::pick(context().dialogs, QDate(2000, 1, 1), today, m_startDate, [this](const QDate& day) {
        // Picking the same day changes nothing. A new day only rewrites the texts and waits for
        // Generate Report.
        if (day == m_startDate)
            return;
        m_startDate = day;
        showDates();
    });
}

void FeesCollectionReportScreen::selectEndDate()
{
    const QDate today = context().clock.now().date();
    // The month's last day lies after today until that day comes: the picker then opens on today.
    DatePickerDialog::pick(context().dialogs, m_startDate, today, m_endDate, [this](const QDate& day) {
        if (day == m_endDate)
            return;
        m_endDate = day;
        showDates();
    });
}

QString FeesCollectionReportScreen::cellText(int row, int column) const
{
    const CollectionLine& line = m_lines.at(row);
    switch (column) {
    case kDate:
        // The date comes from the line through paymentTime and is shown to the day only.
        return report_cells::paymentTime(line, QStringLiteral("dd/MM/yyyy"));
    case kStudent:
        // The joined name is trimmed before the fallback, so a name made only of spaces shows the
        // unknown text.
        return report_cells::orUnknown(report_cells::studentName(line.studentFirstName, line.studentLastName).trimmed());
    case kClass:
        return report_cells::orUnknown(line.className);
    case kFeesType:
        return report_cells::orUnknown(line.feesTypeName);
    case kAmount:
        // paidAmount is already in rupees and is formatted as whole rupees, like the cards.
        return number_format::rupees(line.paidAmount, number_format::RupeeStyle::IndianWhole);
    case kReceipt:
        return report_cells::orNotAvailable(line.receiptNo);
    default:
        return {};
    }
}

}  // namespace tessivo
