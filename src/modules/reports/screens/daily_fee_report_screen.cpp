#include "modules/reports/screens/daily_fee_report_screen.h"

#include "app/app_context.h"
#include "core/utils/date_range.h"
#include "core/utils/number_format.h"
#include "core/utils/wall_time.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_tab_parts.h"
#include "modules/reports/widgets/report_table.h"
#include "modules/reports/widgets/wrapping_row.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/colors.h"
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
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>


namespace tessivo {

namespace {

const QColor kGrey{0xFF757575u};
constexpr int kClassCardMinimum = 170;

// The class cards follow the width in lines; one line shows, the others scroll up and down.
class ClassStripArea : public QScrollArea {
public:
    explicit ClassStripArea(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("classStrip"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
        viewport()->setAutoFillBackground(false);
    }

    QSize sizeHint() const override
    {
        if (!widget())
            return {QScrollArea::sizeHint().width(), 0};
        const int content = widget()->heightForWidth(viewport()->width());
        const QWidget* first = widget()->findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
        const int oneLine = first ? first->sizeHint().height() : content;
        return {QScrollArea::sizeHint().width(), std::max(0, std::min(oneLine, content))};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        const int before = sizeHint().height();
        QScrollArea::resizeEvent(event);
        if (sizeHint().height() != before || height() != before)
            updateGeometry();
    }
};

QFrame* classCard(const report_figures::ClassTotal& entry, double dayTotalPaise, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("classSummaryCard"));
    card->setProperty("card", true);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(4);
    auto* name = new QLabel(entry.className.isEmpty() ? QStringLiteral("Unknown") : entry.className, card);
    name->setObjectName(QStringLiteral("className"));
    name->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: bold; border: none;").arg(colors::kTextDark.name()));
    auto* students = new QLabel(QString::number(entry.studentCount) + QStringLiteral(" Students"), card);
    students->setObjectName(QStringLiteral("studentCount"));
    students->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; border: none;").arg(kGrey.name()));
    auto* amount = new QLabel(report_figures::money(double(entry.totalPaise) / 100.0), card);
    amount->setObjectName(QStringLiteral("classTotal"));
    amount->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: bold; border: none;").arg(colors::kSuccess.name()));
    QProgressBar* bar = report_tabs::shareBar(
        report_figures::barFraction(double(entry.totalPaise), dayTotalPaise), colors::kSuccess, card);
    bar->setObjectName(QStringLiteral("classShare"));
    for (QLabel* label : {name, students, amount})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(name);
    layout->addWidget(students);
    layout->addWidget(amount);
    layout->addSpacing(4);
    layout->addWidget(bar);
    return card;
}

}  // namespace

DailyFeeReportScreen::DailyFeeReportScreen(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_date(context.clock.now())
{
    setObjectName(QStringLiteral("DailyFeeReportScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    layout->addWidget(report_tabs::header(QStringLiteral("Daily Fee Report"), &m_subtitle, context.messenger,
                                          [this] { loadReport(); }, this));

    QFrame* filters = report_tabs::card(this, QStringLiteral("Report Filters"));
    WrappingRow* row = report_tabs::filterRow(filters);
    m_dateField = report_tabs::dateField(QStringLiteral("Select Date"), QStringLiteral("dateField"),
                                         [this] { selectDate(); }, filters);
    m_classDropdown = new CustomDropdown(QStringLiteral("Filter by Class"), filters);
    m_classDropdown->setObjectName(QStringLiteral("classFilter"));
    report_tabs::followClasses(m_classDropdown, context.academic, QStringLiteral("All Classes"), false);
    m_classDropdown->setOnChanged([this](const QVariant& value) {
        m_classId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        showClassStrip();
    });
    m_typeDropdown = new CustomDropdown(QStringLiteral("Filter by Fee Type"), filters);
    m_typeDropdown->setObjectName(QStringLiteral("feeTypeFilter"));
    report_tabs::followFeesTypes(m_typeDropdown, context.fees, QStringLiteral("All Fee Types"), false);
    m_typeDropdown->setOnChanged([this](const QVariant& value) {
        m_feesTypeId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    m_applyButton = new CustomButton(QStringLiteral("Apply Filters"), [this] { loadReport(); }, filters);
    m_applyButton->setObjectName(QStringLiteral("applyFiltersButton"));
    auto* clear = new CustomButton(QStringLiteral("Clear"), [this] { clearFilters(); }, filters);
    clear->setObjectName(QStringLiteral("clearFiltersButton"));
    clear->setOutlined(true);
    row->addWidget(m_dateField);
    row->addWidget(m_classDropdown);
    row->addWidget(m_typeDropdown);
    row->addWidget(m_applyButton, 0, false);
    row->addWidget(clear, 0, false);
    layout->addWidget(filters);

    m_summary = report_tabs::summaryRow(
        {{QStringLiteral("Total Collections"), QStringLiteral("account_balance_wallet"), colors::kSuccess},
         {QStringLiteral("Total Receipts"), QStringLiteral("receipt"), colors::kPrimary},
         {QStringLiteral("Average Collection"), QStringLiteral("analytics"), colors::kPrimary},
         {QStringLiteral("Collection Hours"), QStringLiteral("access_time"), colors::kWarning}},
        layout, this);

    m_classCard = report_tabs::card(this, QStringLiteral("Class-wise Collection Summary"));
    m_classCard->setObjectName(QStringLiteral("classSummary"));
    m_classStrip = new ClassStripArea(m_classCard);
    report_tabs::cardLayout(m_classCard)->addWidget(m_classStrip);
    layout->addWidget(m_classCard);

    QFrame* tableCard = report_tabs::card(this);
    m_model = new ReportTableModel(report_tabs::collectionColumns(QStringLiteral("Time")), this);
    m_model->setAction(QStringLiteral("receipt"), QStringLiteral("View Receipt"), colors::kPrimary);
    m_table = new ReportTable(m_model, tableCard);
    connect(m_table, &ReportTable::actionTriggered, this, &DailyFeeReportScreen::viewReceipt);
    m_empty = report_tabs::emptyState(QStringLiteral("receipt_long"),
                                      QStringLiteral("Try selecting a different date or adjusting filters"), tableCard);
    m_body = std::make_unique<report_tabs::TableBody>(m_table, m_empty, tableCard);
    layout->addWidget(tableCard, 1);

    showDate();
    showTotals();
    showLines();
    QTimer::singleShot(0, this, [this] {
        report_tabs::loadTypesAndClasses(m_context);
        loadReport();
    });
}

DailyFeeReportScreen::~DailyFeeReportScreen() = default;

bool DailyFeeReportScreen::classStripShown() const
{
    return !m_classCard->isHidden();
}

void DailyFeeReportScreen::loadReport()
{
    {
        report_tabs::LoadingScope busy(m_loading, m_applyButton, *m_body);
        CollectionListQuery query;
        query.range = date_range::day(m_date.date());
        query.academicYearId = m_context.academic.activeAcademicYearId();
        query.classId = m_classId;
        query.feesTypeId = m_feesTypeId;
        Result<QList<CollectionLine>> read = m_context.fees.readCollectionLines(query);
        if (read) {
            m_lines = std::move(read.value());
            m_total = {};
            QList<report_figures::ClassPayment> payments;
            QList<std::optional<qint64>> times;
            payments.reserve(m_lines.size());
            times.reserve(m_lines.size());
            for (const CollectionLine& line : std::as_const(m_lines)) {
                m_total.add(line.paidAmount);
                payments.append({line.className, line.studentId, line.paidAmount});
                times.append(line.paymentWallMs);
            }
            m_classes = report_figures::classWiseSummary(payments);
            m_hours = report_figures::collectionHours(times);
            showTotals();

            auto* strip = new QWidget;
            auto* cards = new WrappingRow(strip, 12);
            for (const report_figures::ClassTotal& entry : std::as_const(m_classes))
                cards->addWidget(classCard(entry, double(m_total.paise), strip), kClassCardMinimum);
            static_cast<QScrollArea*>(m_classStrip)->setWidget(strip);
            m_classStrip->updateGeometry();
        } else {
            report_tabs::showLoadFailure(m_context.messenger, read.error());
        }
    }
    showLines();
    emit reportLoaded();
}

void DailyFeeReportScreen::showLines()
{
    m_model->setRows(int(m_lines.size()), [this](int row, int column) { return cellText(row, column); });
    m_body->showLines(!m_lines.isEmpty());
    showClassStrip();
}

void DailyFeeReportScreen::showTotals()
{
    m_summary.at(0)->setValue(report_figures::money(m_total.rupees()));
    m_summary.at(1)->setValue(QString::number(m_total.count));
    m_summary.at(2)->setValue(report_figures::money(m_total.averageRupees()));
    m_summary.at(3)->setValue(m_hours);
}

void DailyFeeReportScreen::showClassStrip()
{
    m_classCard->setVisible(!m_classId && !m_lines.isEmpty());
}

void DailyFeeReportScreen::showDate()
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    m_subtitle->setText(english.toString(m_date.date(), QStringLiteral("dddd, dd MMMM yyyy")));
    m_dateField->setText(report_tabs::dayText(m_date.date()));
    m_empty->setText(QStringLiteral("No fee collections found for ") + report_tabs::dayText(m_date.date()));
}

void DailyFeeReportScreen::selectDate()
{
    const QDate today = m_context.clock.now().date();
    DatePickerDialog::pick(m_context.dialogs, QDate(2000, 1, 1), today, m_date.date(), [this](const QDate& day) {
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
    m_classDropdown->setValue(QVariant());
    m_typeDropdown->setValue(QVariant());
    showClassStrip();
}

QString DailyFeeReportScreen::cellText(int row, int column) const
{
    const CollectionLine& line = m_lines.at(row);
    if (column == 0)
        return report_tabs::paymentTime(line, QStringLiteral("HH:mm"));
    return report_tabs::lineCell(line, report_tabs::LineCell(column - 1));
}

void DailyFeeReportScreen::viewReceipt(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    const CollectionLine& line = m_lines.at(row);
    auto* panel = new DialogPanel(QStringLiteral("Receipt Details"));
    panel->setObjectName(QStringLiteral("receiptDetailsDialog"));
    panel->setMinimumWidth(360);
    panel->bodyLayout()->setSpacing(8);
    const QString date = line.paymentWallMs
                             ? wall_time::toDateTime(*line.paymentWallMs).toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                             : line.paymentDate;
    for (const QString& text :
         {QStringLiteral("Receipt No: ") + line.receiptNo,
          QStringLiteral("Student: ") + report_tabs::studentName(line.studentFirstName, line.studentLastName),
          QStringLiteral("Class: ") + report_tabs::classAndSection(line.className, line.sectionName),
          QStringLiteral("Fee Type: ") + report_tabs::orUnknown(line.feesTypeName),
          QStringLiteral("Amount: \u20B9") + number_format::indianGrouped(line.paidAmount),
          QStringLiteral("Date: ") + date})
        panel->bodyLayout()->addWidget(report_tabs::dialogLine(text, panel));

    QPushButton* close = DialogPanel::textButton(QStringLiteral("Close"), colors::kPrimary, panel);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, panel, [this, panel] { m_context.dialogs.close(panel); });
    auto* print = new CustomButton(QStringLiteral("Print"), panel);
    print->setObjectName(QStringLiteral("printButton"));
    print->setMinimumWidth(112);
    print->setOnPressed([this, panel] {
        m_context.dialogs.close(panel);
        m_context.messenger.show(QStringLiteral("Print receipt functionality to be implemented"));
    });
    panel->addAction(close);
    panel->addAction(print);
    m_context.dialogs.open(panel);
    print->setFocus(Qt::OtherFocusReason);
}

}  // namespace tessivo
