#include "modules/reports/screens/due_fees_report_screen_standalone.h"

#include "app/app_context.h"
#include "core/utils/excel_export_util.h"
#include "modules/reports/widgets/report_cells.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/colors.h"

#include <QSet>

namespace tessivo {

namespace {

enum DueColumn { kName, kClass, kFeeType, kCategory, kDue };

QString text(const Row& row, const char* key)
{
    return row.value(QLatin1String(key)).toString();
}

}  // namespace

DueFeesReportScreenStandalone::DueFeesReportScreenStandalone(AppContext& context, QWidget* parent)
    : StandaloneReportPage(context, QStringLiteral("DueFeesReportScreenStandalone"), QStringLiteral("Due Fees Report"),
                           {{ReportColumn::text(QStringLiteral("Student Name"), 2), QStringLiteral("Student Name")},
                            {ReportColumn::text(QStringLiteral("Class")), QStringLiteral("Class")},
                            {ReportColumn::text(QStringLiteral("Fee Type")), QStringLiteral("Fee Type")},
                            {ReportColumn::text(QStringLiteral("Category")), QStringLiteral("Category")},
                            {ReportColumn::figure(QStringLiteral("Due Amount"), colors::kFailure, true),
                             QStringLiteral("Due Amount")}},
                           kDue, parent)
{
    addClassFilter();
    addFeeTypeFilter();
    m_students = addSummaryCard(QStringLiteral("Total Due Students"), QStringLiteral("people"), colors::kFailure);
    m_records = addSummaryCard(QStringLiteral("Total Due Records"), QStringLiteral("list"), colors::kPrimary);
    m_amount = addSummaryCard(QStringLiteral("Total Due Amount"), QStringLiteral("money_off"), colors::kWarning);
    finishLayout(QStringLiteral("No due fees found"));
    showReport();
    startFirstLoad();
}

std::optional<QString> DueFeesReportScreenStandalone::readReport()
{
    const Result<Rows> read =
        context().fees.readDueFeesReport(context().academic.activeAcademicYearId(), classFilter(), feeTypeFilter());
    if (!read)
        return read.error();
    m_rows = read.value();
    return std::nullopt;
}

QStringList DueFeesReportScreenStandalone::updateTotals()
{
    QSet<qint64> students;
    report_cells::MoneyTotal due;
    for (const Row& row : m_rows) {
        const QVariant student = row.value(QStringLiteral("student_id"));
        if (!student.isNull())
            students.insert(student.toLongLong());
        due.add(row.value(QStringLiteral("balance")).toDouble());
    }
    m_students->setValue(QString::number(students.size()));
    m_records->setValue(QString::number(m_rows.size()));
    m_amount->setValue(report_cells::rupees(due.rupees()));
    QStringList widest(kDue + 1);
    widest[kDue] = report_cells::rupees(due.largestRupees());
    return widest;
}

QString DueFeesReportScreenStandalone::cellText(int line, int column) const
{
    const Row& row = m_rows.at(line);
    switch (column) {
    case kName:
        return report_cells::trimmedStudentName(text(row, "first_name"), text(row, "last_name"));
    case kClass:
        return report_cells::orUnknown(text(row, "class_name"));
    case kFeeType:
        return report_cells::orUnknown(text(row, "fees_type_name"));
    case kCategory:
        return report_cells::orNotAvailable(text(row, "category_name"));
    case kDue:
        return report_cells::rupees(exportAmount(line));
    default:
        return {};
    }
}

double DueFeesReportScreenStandalone::exportAmount(int line) const
{
    return m_rows.at(line).value(QStringLiteral("balance")).toDouble();
}

QString DueFeesReportScreenStandalone::exportFilterText() const
{
    return ExcelExportUtil::buildFilterInfo(classFilter(), feeTypeFilter());
}

}  // namespace tessivo
