/*
 * Lists every due fee of the active year in the shared standalone report page, with five columns
 * declared in the constructor. kDue is also handed to the base. Each read fetches due entries for
 * the page's class and fee type filters into m_entries. updateTotals then fills the three cards
 * and each column's widest text from those entries, and cellText and exportAmount read single
 * lines from them.
 */
#include "modules/reports/screens/due_fees_report_screen_standalone.h"

#include "app/app_context.h"
#include "core/utils/excel_export_util.h"
#include "core/utils/money.h"
#include "core/utils/number_format.h"
#include "core/widgets/colors.h"
#include "modules/reports/widgets/report_cells.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"

#include <QSet>

namespace tessivo {

namespace {

// The order matches the columns given to the base.
enum DueColumn { kName, kClass, kFeeType, kCategory, kDue };

}  // namespace

DueFeesReportScreenStandalone::DueFeesReportScreenStandalone(AppContext& context, QWidget* parent)
    : StandaloneReportPage(context, QStringLiteral("DueFeesReportScreenStandalone"), QStringLiteral("Due Fees Report"),
                           {{ReportColumn::text(QStringLiteral("Student Name"), 2), QStringLiteral("Student Name")},
                            {ReportColumn::wholeText(QStringLiteral("Class")), QStringLiteral("Class")},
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
    startFirstLoad();
}

Result<void> DueFeesReportScreenStandalone::readReport()
{
    // Narrowing happens in the query only; the loaded entries are not filtered again afterwards.
    return keep(
        context().fees.readDueReportEntries(context().academic.activeAcademicYearId(), classFilter(), feeTypeFilter()),
        m_entries);
}

QStringList DueFeesReportScreenStandalone::updateTotals()
{
    // A set of student ids gives the distinct students. For example, three lines owed by two
    // students show 2 on the students card and 3 on the records card.
    QSet<qint64> students;
    report_cells::MoneyTotal due;
    report_cells::LongestLine name;
    report_cells::FewTexts className;
    report_cells::LongestLine feeType;
    report_cells::LongestLine category;
    // The reservation covers the case where every line belongs to a different student.
    students.reserve(m_entries.size());
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const DueEntry& entry = m_entries.at(i);
        students.insert(entry.owner.studentId);
        due.addPaise(entry.balancePaise);
        name.consider(i, entry.owner.firstName.size() + entry.owner.lastName.size());
        // Only the class name is weighed, because this page's class cell shows no section.
        className.consider(i, entry.owner.className);
        feeType.consider(i, entry.owner.feesTypeName.size());
        category.consider(i, entry.categoryName.size());
    }
    m_students->setValue(QString::number(students.size()));
    m_records->setValue(QString::number(m_entries.size()));
    // Amounts on this page show two decimals.
    m_amount->setValue(number_format::rupees(due.rupees(), number_format::RupeeStyle::TwoDecimals));
    QStringList widest(kDue + 1);
    // The due column is as wide as the text of the largest single balance.
    widest[kDue] = number_format::rupees(due.largestRupees(), number_format::RupeeStyle::TwoDecimals);
    const auto cell = [this](int line, int column) { return cellText(line, column); };
    report_cells::setWidest(widest, {{kName, &name}, {kFeeType, &feeType}, {kCategory, &category}}, cell);
    report_cells::setWidest(widest, kClass, className, cell, tableModel()->columns().at(kClass).font());
    return widest;
}

QString DueFeesReportScreenStandalone::cellText(int line, int column) const
{
    const DueEntry& entry = m_entries.at(line);
    switch (column) {
    case kName:
        return report_cells::trimmedStudentName(entry.owner.firstName, entry.owner.lastName);
    case kClass:
        return report_cells::orUnknown(entry.owner.className);
    case kFeeType:
        return report_cells::orUnknown(entry.owner.feesTypeName);
    case kCategory:
        // A missing category shows the not-available text, while the other text columns fall back
        // to the unknown text.
        return report_cells::orNotAvailable(entry.categoryName);
    case kDue:
        return number_format::rupees(exportAmount(line), number_format::RupeeStyle::TwoDecimals);
    default:
        return {};
    }
}

double DueFeesReportScreenStandalone::exportAmount(int line) const
{
    // The balance is converted from paise to rupees. cellText formats this same value, so the
    // shown amount and the exported amount agree.
    return money::fromPaise(m_entries.at(line).balancePaise);
}

QString DueFeesReportScreenStandalone::exportFilterText() const
{
    return ExcelExportUtil::buildFilterInfo(classFilter(), feeTypeFilter());
}

}  // namespace tessivo
