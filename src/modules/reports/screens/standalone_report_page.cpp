#include "modules/reports/screens/standalone_report_page.h"

#include "app/app_context.h"
#include "core/utils/excel_export_util.h"
#include "modules/reports/widgets/wrapping_row.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/school_info_provider.h"
#include "shared/widgets/colors.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// Wide enough for "Select Fee Type" and for "Apply Filters" with its spinner.
constexpr int kFilterWidth = 170;
constexpr int kSummaryWidth = 220;
constexpr int kRowSpacing = 16;
// The titles and three lines.
constexpr int kTableMinHeight = 44 + 3 * ReportTable::kRowHeight + 2;

QFrame* card(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setProperty("card", true);
    return frame;
}

QList<DropdownEntry> namesWithAll(const QString& allText, const QStringList& names)
{
    QList<DropdownEntry> entries{{QVariant(), allText}};
    for (const QString& name : names)
        entries.append({name, name});
    return entries;
}

}  // namespace

StandaloneReportPage::StandaloneReportPage(AppContext& context, const QString& objectName, const QString& title,
                                           QList<Column> columns, int amountColumn, QWidget* parent)
    : QWidget(parent), m_context(context), m_columns(std::move(columns)), m_amountColumn(amountColumn)
{
    setObjectName(objectName);
    // A short window scrolls the page rather than squeezing the filters; a tall one gives the
    // table the rest of the height.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("reportScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#reportContent { background: transparent; }"));
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("reportContent"));
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    auto* heading = new QLabel(title, content);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setStyleSheet(QStringLiteral("color: #212121; font-size: 28px; font-weight: bold;"));
    heading->setWordWrap(true);
    header->addWidget(heading, 1);
    m_export = new CustomButton(QStringLiteral("Export to Excel"), [this] { exportReport(); }, content);
    m_export->setObjectName(QStringLiteral("exportExcelButton"));
    m_export->setIconName(QStringLiteral("download"));
    header->addWidget(m_export, 0, Qt::AlignTop);
    layout->addLayout(header);

    m_filterCard = card(content);
    auto* filterLayout = new QVBoxLayout(m_filterCard);
    filterLayout->setContentsMargins(16, 16, 16, 16);
    filterLayout->setSpacing(12);
    auto* filtersHeading = new QLabel(QStringLiteral("Filters"), m_filterCard);
    filtersHeading->setStyleSheet(QStringLiteral("color: #212121; font-size: 18px; font-weight: bold; border: none;"));
    filterLayout->addWidget(filtersHeading);
    auto* filterHolder = new QWidget(m_filterCard);
    filterHolder->setObjectName(QStringLiteral("filterRow"));
    m_filters = new WrappingRow(filterHolder, kRowSpacing);
    filterLayout->addWidget(filterHolder);
    layout->addWidget(m_filterCard);

    auto* summaryHolder = new QWidget(content);
    summaryHolder->setObjectName(QStringLiteral("summaryRow"));
    m_summary = new WrappingRow(summaryHolder, kRowSpacing);
    layout->addWidget(summaryHolder);

    QList<ReportColumn> looks;
    for (const Column& column : m_columns)
        looks.append(column.look);
    m_model = new ReportTableModel(looks, this);
    m_tableCard = card(content);
    m_tableCard->setMinimumHeight(kTableMinHeight);
    auto* tableLayout = new QVBoxLayout(m_tableCard);
    tableLayout->setContentsMargins(1, 1, 1, 1);
    m_stack = new QStackedWidget(m_tableCard);
    m_table = new ReportTable(m_model, m_stack);
    m_stack->addWidget(m_table);
    m_spinner = createProgressIndicator(m_stack);
    m_stack->addWidget(m_spinner);
    tableLayout->addWidget(m_stack);
    layout->addWidget(m_tableCard, 1);
}

void StandaloneReportPage::addFilter(QWidget* control)
{
    m_filters->addWidget(control, kFilterWidth);
}

CustomDropdown* StandaloneReportPage::addClassFilter()
{
    m_classFilter = new CustomDropdown(this);
    m_classFilter->setObjectName(QStringLiteral("classFilter"));
    m_classFilter->setHint(QStringLiteral("Select Class"));
    m_classFilter->setOnChanged([this](const QVariant&) { loadReport(); });
    rebuildClassItems();
    connect(&m_context.academic, &AcademicProvider::changed, this, &StandaloneReportPage::rebuildClassItems);
    addFilter(m_classFilter);
    return m_classFilter;
}

CustomDropdown* StandaloneReportPage::addFeeTypeFilter()
{
    m_feeTypeFilter = new CustomDropdown(this);
    m_feeTypeFilter->setObjectName(QStringLiteral("feeTypeFilter"));
    m_feeTypeFilter->setHint(QStringLiteral("Select Fee Type"));
    m_feeTypeFilter->setOnChanged([this](const QVariant&) { loadReport(); });
    rebuildFeeTypeItems();
    connect(&m_context.fees, &FeesProvider::changed, this, &StandaloneReportPage::rebuildFeeTypeItems);
    addFilter(m_feeTypeFilter);
    return m_feeTypeFilter;
}

void StandaloneReportPage::rebuildClassItems()
{
    QStringList names;
    for (const auto& record : m_context.academic.classes())
        names.append(record.name);
    m_classFilter->setItems(namesWithAll(QStringLiteral("All Classes"), names));
}

void StandaloneReportPage::rebuildFeeTypeItems()
{
    QStringList names;
    for (const auto& record : m_context.fees.feesTypes())
        names.append(record.name);
    m_feeTypeFilter->setItems(namesWithAll(QStringLiteral("All Fee Types"), names));
}

QString StandaloneReportPage::classFilter() const
{
    return m_classFilter ? m_classFilter->value().toString() : QString();
}

QString StandaloneReportPage::feeTypeFilter() const
{
    return m_feeTypeFilter ? m_feeTypeFilter->value().toString() : QString();
}

ReportSummaryCard* StandaloneReportPage::addSummaryCard(const QString& title, const QString& iconName,
                                                        const QColor& color)
{
    auto* summary = new ReportSummaryCard(title, iconName, color, this);
    summary->setObjectName(QStringLiteral("summaryCard_%1").arg(m_summary->count()));
    m_summary->addWidget(summary, kSummaryWidth);
    return summary;
}

void StandaloneReportPage::finishLayout(const QString& emptyText)
{
    m_apply = new CustomButton(QStringLiteral("Apply Filters"), [this] { loadReport(); }, this);
    m_apply->setObjectName(QStringLiteral("applyFiltersButton"));
    addFilter(m_apply);
    m_clear = new CustomButton(QStringLiteral("Clear Filters"),
                               [this] {
                                   resetFilters();
                                   loadReport();
                               },
                               this);
    m_clear->setObjectName(QStringLiteral("clearFiltersButton"));
    m_clear->setOutlined(true);
    addFilter(m_clear);
    // The table is made before the page's filters; Tab follows the screen instead.
    QList<QWidget*> order{m_export};
    for (int i = 0; i < m_filters->count(); ++i)
        order << m_filters->itemAt(i)->widget();
    order << m_table;
    setTabChain(order);

    m_empty = new EmptyState(QStringLiteral("assignment"), emptyText, QString(), m_stack);
    m_stack->addWidget(m_empty);
    m_stack->setCurrentWidget(m_empty);
}

void StandaloneReportPage::setEmptyText(const QString& text)
{
    m_empty->setText(text);
}

bool StandaloneReportPage::isEmptyStateShown() const
{
    return m_stack->currentWidget() == m_empty;
}

void StandaloneReportPage::startFirstLoad()
{
    QTimer::singleShot(0, this, [this] {
        m_context.academic.loadClasses();
        m_context.fees.loadFeesTypes();
        loadReport();
    });
}

void StandaloneReportPage::resetFilters()
{
    if (m_classFilter)
        m_classFilter->setValue(QVariant());
    if (m_feeTypeFilter)
        m_feeTypeFilter->setValue(QVariant());
}

void StandaloneReportPage::loadReport()
{
    setLoading(true);
    if (const std::optional<QString> error = readReport())
        m_context.messenger.show(QStringLiteral("Error loading report: ") + *error, MessageKind::Plain);
    else
        showLines();
    setLoading(false);
    Q_EMIT reportLoaded();
}

void StandaloneReportPage::showLines()
{
    updateTotals();
    m_model->setRows(lineCount(), [this](int line, int column) { return cellText(line, column); });
}

void StandaloneReportPage::setLoading(bool loading)
{
    m_loading = loading;
    m_apply->setLoading(loading);
    if (loading)
        m_stack->setCurrentWidget(m_spinner);
    else
        m_stack->setCurrentWidget(lineCount() > 0 ? static_cast<QWidget*>(m_table) : m_empty);
}

Rows StandaloneReportPage::exportRows() const
{
    QStringList keys;
    for (const Column& column : m_columns)
        keys.append(ExcelExportUtil::getDataKeyForHeader(column.exportHeader));
    Rows rows;
    rows.reserve(lineCount());
    for (int line = 0; line < lineCount(); ++line) {
        Row row;
        for (int column = 0; column < keys.size(); ++column) {
            if (column == m_amountColumn)
                row.insert(keys.at(column), exportAmount(line));
            else
                row.insert(keys.at(column), cellText(line, column));
        }
        rows.append(row);
    }
    return rows;
}

void StandaloneReportPage::exportReport()
{
    if (lineCount() == 0) {
        m_context.messenger.show(QStringLiteral("No data to export"), MessageKind::Warning);
        return;
    }
    // The home page loads the profile at start-up; should that have failed, one more try.
    if (!m_context.schoolInfo.schoolInfo())
        m_context.schoolInfo.loadSchoolInfo();
    const auto& school = m_context.schoolInfo.schoolInfo();
    const auto& year = m_context.academic.activeAcademicYear();
    QStringList headers;
    for (const Column& column : m_columns)
        headers.append(column.exportHeader);
    ExcelExportUtil::exportToExcel({m_context.clock, m_context.paths, m_context.fileDialogs, m_context.messenger},
                                   year ? year->yearName : QStringLiteral("Unknown"), this, exportRows(),
                                   exportFilterText(), headers, exportTitle(),
                                   school ? school->schoolName : QStringLiteral("My School"));
}

}  // namespace tessivo
