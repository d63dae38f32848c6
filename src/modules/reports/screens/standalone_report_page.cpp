/*
 * Builds the shared body of the sidebar's report pages on the report frame. The constructor sets
 * the title, the export button and the column looks; a subclass then adds its filters through
 * addFilter, addClassFilter or addFeeTypeFilter, calls finishLayout once, and later
 * startFirstLoad. Every load goes through loadReport, which hands the subclass's readReport to
 * runLoad, and showReport turns updateTotals, lineCount and cellText into the table model. The
 * export builds one workbook row per line from the same columns and refuses after a failed load or
 * with no lines.
 */
#include "modules/reports/screens/standalone_report_page.h"

#include "app/app_context.h"
#include "core/utils/excel_export_util.h"
#include "core/widgets/colors.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/school_info_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/export_feedback.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"

#include <QTimer>

#include <algorithm>

namespace tessivo {

namespace {

// Wide enough for "Select Fee Type".
constexpr int kFilterWidth = 170;

}  // namespace

// The order of columns fixes both the column index passed to cellText and the meaning of
// amountColumn; an amountColumn outside 0..size-1 makes every column export as text.
StandaloneReportPage::StandaloneReportPage(AppContext& context, const QString& objectName, const QString& title,
                                           QList<Column> columns, int amountColumn, QWidget* parent)
    : ReportFrame(context, Kind::Page, objectName, parent)
    , m_title(title)
    , m_columns(std::move(columns))
    , m_amountColumn(amountColumn)
{
    setTitle(title, false);
    m_export = new CustomButton(QStringLiteral("Export to Excel"), [this] { exportReport(); }, this);
    m_export->setObjectName(QStringLiteral("exportExcelButton"));
    m_export->setIconName(QStringLiteral("download"));
    addHeaderAction(m_export);
    setFilterHeading(QStringLiteral("Filters"));
    // Reads m_columns, not the columns argument, which was moved into the member above.
    QList<ReportColumn> looks;
    for (const Column& column : m_columns)
        looks.append(column.look);
    setColumns(looks);
}

void StandaloneReportPage::addFilter(QWidget* control)
{
    // Only raises the minimum: a control asking for 120 gets 170, one asking for 200 keeps 200.
    control->setMinimumWidth(std::max(control->minimumWidth(), kFilterWidth));
    addField(control);
}

CustomDropdown* StandaloneReportPage::addClassFilter()
{
    m_classFilter = new CustomDropdown(this);
    m_classFilter->setObjectName(QStringLiteral("classFilter"));
    m_classFilter->setHint(QStringLiteral("Select Class"));
    m_classFilter->setOnChanged([this](const QVariant&) { loadReport(); });
    followClasses(m_classFilter, QStringLiteral("All Classes"), true);
    addFilter(m_classFilter);
    return m_classFilter;
}

CustomDropdown* StandaloneReportPage::addFeeTypeFilter()
{
    m_feeTypeFilter = new CustomDropdown(this);
    m_feeTypeFilter->setObjectName(QStringLiteral("feeTypeFilter"));
    m_feeTypeFilter->setHint(QStringLiteral("Select Fee Type"));
    m_feeTypeFilter->setOnChanged([this](const QVariant&) { loadReport(); });
    followFeesTypes(m_feeTypeFilter, QStringLiteral("All Fee Types"), true);
    addFilter(m_feeTypeFilter);
    return m_feeTypeFilter;
}

QString StandaloneReportPage::classFilter() const
{
    // An empty string when the page never added this filter, the same answer idOfName treats as
    // "no condition".
    return m_classFilter ? m_classFilter->value().toString() : QString();
}

QString StandaloneReportPage::feeTypeFilter() const
{
    return m_feeTypeFilter ? m_feeTypeFilter->value().toString() : QString();
}

void StandaloneReportPage::finishLayout(const QString& emptyText)
{
    // Must run after every filter is added, since filterControls below builds the Tab order from
    // what is in place now.
    m_apply = new CustomButton(QStringLiteral("Apply Filters"), [this] { loadReport(); }, this);
    m_apply->setObjectName(QStringLiteral("applyFiltersButton"));
    setLoadButton(m_apply);
    addButton(m_apply);
    m_clear = new CustomButton(QStringLiteral("Clear Filters"),
                               [this] {
                                   // The reset comes first so the reload reads the starting
                                   // filters.
                                   resetFilters();
                                   loadReport();
                               },
                               this);
    m_clear->setObjectName(QStringLiteral("clearFiltersButton"));
    m_clear->setOutlined(true);
    addButton(m_clear);
    // The table is made before the page's filters; Tab follows the screen instead.
    QList<QWidget*> order{m_export};
    order << filterControls() << table();
    setTabChain(order);

    setEmptyState(new EmptyState(QStringLiteral("assignment"), emptyText, QString(), this));
    redisplay();
}

void StandaloneReportPage::setEmptyText(const QString& text)
{
    // Only valid after finishLayout, which creates the empty state.
    emptyState()->setText(text);
}

void StandaloneReportPage::startFirstLoad()
{
    // The report's own load is the last step of the first load.
    startLoads([this] { loadReport(); });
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
    runLoad([this] { return readReport(); });
}

void StandaloneReportPage::showReport()
{
    // The totals are computed first because their widest texts size the fitted columns of the
    // table.
    const QStringList widest = updateTotals();
    tableModel()->setRows(lineCount(), [this](int line, int column) { return cellText(line, column); }, widest);
}

Rows StandaloneReportPage::exportRows() const
{
    // Keys are found once, in column order, and reused for every line.
    QStringList keys;
    for (const Column& column : m_columns)
        keys.append(ExcelExportUtil::getDataKeyForHeader(column.exportHeader));
    Rows rows;
    rows.reserve(lineCount());
    for (int line = 0; line < lineCount(); ++line) {
        Row row;
        for (int column = 0; column < keys.size(); ++column) {
            // With amountColumn 3, column 3 of each row holds the number from exportAmount and
            // every other column the table's text.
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
    // Lines a failed load kept belong to other filters than the ones the workbook would name.
    if (loadFailure()) {
        // A failed load keeps its old lines, so exporting them would label them with the current
        // filters.
        context().messenger.show(loadFailureText(*loadFailure()), MessageKind::Failure);
        return;
    }
    if (lineCount() == 0) {
        context().messenger.show(QStringLiteral("No data to export"), MessageKind::Warning);
        return;
    }
    // School and year may be absent; the workbook then names "My School" and "Unknown".
    const auto& school = context().schoolInfo.loadedSchoolInfo();
    const auto& year = context().academic.activeAcademicYear();
    QStringList headers;
    for (const Column& column : m_columns)
        headers.append(column.exportHeader);
    // The feedback lives only for the export call and reports through the message bar.
    MessageBarExportFeedback feedback(context().messenger);
    ExcelExportUtil::exportToExcel({context().clock, context().paths, context().fileDialogs, feedback},
                                   year ? year->yearName : QStringLiteral("Unknown"), this, exportRows(),
                                   exportFilterText(), headers, m_title,
                                   school ? school->schoolName : QStringLiteral("My School"));
}

}  // namespace tessivo
