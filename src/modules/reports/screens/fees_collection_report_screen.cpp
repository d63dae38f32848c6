#include "modules/reports/screens/fees_collection_report_screen.h"

#include "app/app_context.h"
#include "core/platform/clock.h"
#include "core/utils/date_range.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_tab_parts.h"
#include "modules/reports/widgets/report_table.h"
#include "modules/reports/widgets/wrapping_row.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/colors.h"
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

enum Column { kDate, kStudent, kClass, kFeesType, kAmount, kReceipt };

}  // namespace

FeesCollectionReportScreen::FeesCollectionReportScreen(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("FeesCollectionReportScreen"));
    const QDate today = context.clock.now().date();
    m_startDate = QDate(today.year(), today.month(), 1);
    m_endDate = QDate(today.year(), today.month(), today.daysInMonth());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // A bar of the tab's own, without a way back: the tab is no pushed page.
    layout->addWidget(new AppBar(QStringLiteral("Fees Collection Report"), false, this));

    QFrame* filters = report_tabs::card(this, QStringLiteral("Report Filters"));
    WrappingRow* row = report_tabs::filterRow(filters);
    m_startField = report_tabs::dateField(QStringLiteral("Start Date"), QStringLiteral("startDateField"),
                                          [this] { selectStartDate(); }, filters);
    m_endField = report_tabs::dateField(QStringLiteral("End Date"), QStringLiteral("endDateField"),
                                        [this] { selectEndDate(); }, filters);
    auto* classes = new CustomDropdown(QStringLiteral("Class (Optional)"), filters);
    classes->setObjectName(QStringLiteral("classFilter"));
    report_tabs::followClasses(classes, context.academic, QStringLiteral("All Classes"), false);
    classes->setOnChanged([this](const QVariant& value) {
        m_classId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    auto* types = new CustomDropdown(QStringLiteral("Fees Type (Optional)"), filters);
    types->setObjectName(QStringLiteral("feeTypeFilter"));
    report_tabs::followFeesTypes(types, context.fees, QStringLiteral("All Types"), false);
    types->setOnChanged([this](const QVariant& value) {
        m_feesTypeId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    m_generateButton = new CustomButton(QStringLiteral("Generate Report"), [this] { loadReport(); }, filters);
    m_generateButton->setObjectName(QStringLiteral("generateReportButton"));
    row->addWidget(m_startField);
    row->addWidget(m_endField);
    row->addWidget(classes);
    row->addWidget(types);
    row->addWidget(m_generateButton, 0, false);
    layout->addWidget(filters);

    m_cards = report_tabs::summaryRow(
        {{QStringLiteral("Total Collections"), QStringLiteral("account_balance_wallet"), colors::kSuccess},
         {QStringLiteral("Total Receipts"), QStringLiteral("receipt"), colors::kPrimary},
         {QStringLiteral("Average Collection"), QStringLiteral("analytics"), colors::kPrimary},
         {QStringLiteral("Collection Period"), QStringLiteral("date_range"), colors::kWarning}},
        layout, this);
    m_summaryRow = m_cards.first()->parentWidget();

    QFrame* tableCard = report_tabs::card(this);
    auto* strip = new QWidget(tableCard);
    auto* stripRow = new WrappingRow(strip, 12);
    auto* heading = new QLabel(QStringLiteral("Collection Details"), strip);
    heading->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: bold; border: none;")
                               .arg(colors::kTextDark.name()));
    stripRow->addWidget(heading, heading->sizeHint().width() + 16);
    for (CustomButton* button : report_tabs::exportButtons(context.messenger, strip))
        stripRow->addWidget(button, 0, false);
    report_tabs::cardLayout(tableCard)->addWidget(strip);
    m_model = new ReportTableModel({{QStringLiteral("Date")},
                                    {QStringLiteral("Student Name")},
                                    {QStringLiteral("Class")},
                                    {QStringLiteral("Fees Type")},
                                    {QStringLiteral("Amount")},
                                    {QStringLiteral("Receipt No")}},
                                   this);
    m_table = new ReportTable(m_model, tableCard);
    m_empty = report_tabs::emptyState(QStringLiteral("receipt"), QString(), tableCard);
    m_empty->setText(QStringLiteral("No collections found for the selected period"));
    m_body = std::make_unique<report_tabs::TableBody>(m_table, m_empty, tableCard);
    layout->addWidget(tableCard, 1);

    showDates();
    m_summaryRow->hide();
    QTimer::singleShot(0, this, [this] {
        report_tabs::loadTypesAndClasses(m_context);
        loadReport();
    });
}

FeesCollectionReportScreen::~FeesCollectionReportScreen() = default;

bool FeesCollectionReportScreen::summaryShown() const
{
    return !m_summaryRow->isHidden();
}

void FeesCollectionReportScreen::loadReport()
{
    {
        report_tabs::LoadingScope busy(m_loading, m_generateButton, *m_body);
        CollectionListQuery query;
        // From the first day up to, not including, the day after the last; the payments' own year.
        query.range = date_range::days(m_startDate, m_endDate);
        query.paymentYearId = m_context.academic.activeAcademicYearId();
        query.classId = m_classId;
        query.feesTypeId = m_feesTypeId;
        Result<QList<CollectionLine>> read = m_context.fees.readCollectionLines(query);
        if (read) {
            m_lines = std::move(read.value());
            report_figures::MoneyTotal total;
            for (const CollectionLine& line : std::as_const(m_lines))
                total.add(line.paidAmount);
            m_cards.at(0)->setValue(report_figures::money(total.rupees()));
            m_cards.at(1)->setValue(QString::number(total.count));
            m_cards.at(2)->setValue(report_figures::money(total.averageRupees()));
        } else {
            report_tabs::showLoadFailure(m_context.messenger, read.error());
        }
    }
    m_model->setRows(int(m_lines.size()), [this](int row, int column) { return cellText(row, column); });
    m_body->showLines(!m_lines.isEmpty());
    m_summaryRow->setVisible(!m_lines.isEmpty());
    emit reportLoaded();
}

void FeesCollectionReportScreen::showDates()
{
    m_startField->setText(report_tabs::dayText(m_startDate));
    m_endField->setText(report_tabs::dayText(m_endDate));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString format = QStringLiteral("dd MMM");
    m_cards.at(3)->setValue(english.toString(m_startDate, format) + QStringLiteral(" - ") +
                            english.toString(m_endDate, format));
}

void FeesCollectionReportScreen::selectStartDate()
{
    const QDate today = m_context.clock.now().date();
    // The picker moves an opening day outside its range into it.
    DatePickerDialog::pick(m_context.dialogs, QDate(2000, 1, 1), today, m_startDate, [this](const QDate& day) {
        if (day == m_startDate)
            return;
        m_startDate = day;
        showDates();
    });
}

void FeesCollectionReportScreen::selectEndDate()
{
    const QDate today = m_context.clock.now().date();
    // The month's last day lies after today until that day comes: the picker then opens on today.
    DatePickerDialog::pick(m_context.dialogs, m_startDate, today, m_endDate, [this](const QDate& day) {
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
        return report_tabs::paymentTime(line, QStringLiteral("dd/MM/yyyy"));
    case kStudent:
        return report_tabs::orUnknown(report_tabs::studentName(line.studentFirstName, line.studentLastName).trimmed());
    case kClass:
        return report_tabs::orUnknown(line.className);
    case kFeesType:
        return report_tabs::orUnknown(line.feesTypeName);
    case kAmount:
        return report_figures::money(line.paidAmount);
    case kReceipt:
        return report_tabs::orNotAvailable(line.receiptNo);
    default:
        return {};
    }
}

}  // namespace tessivo
