/*
 * Serves as the base of the collection report pages, with a six-column payment table over one date
 * range of the active year. A subclass calls addCommonControls after adding its own controls and
 * calls readLines when it loads. The base page then asks lineCount, cellText, exportAmount and
 * updateTotals, all of which read the lines kept in m_lines. updateTotals fills the count and
 * amount cards from those lines. It also returns the widest text each column will show.
 */
#include "modules/reports/screens/collection_report_page.h"

#include "app/app_context.h"
#include "core/utils/number_format.h"
#include "core/widgets/colors.h"
#include "modules/reports/widgets/report_cells.h"
#include "modules/reports/widgets/name_lookup.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"

namespace tessivo {

namespace {

// Column indices in the order the constructor passes the columns; cellText and updateTotals switch
// and index on them.
enum LineColumn { kName, kClass, kFeeType, kCategory, kAmount, kPaymentDate };

}  // namespace

// Each column pairs its table heading with a second name, and the two differ only for the amount:
// "Amount" against "Amount Paid". kAmount is passed to the base along with the columns.
CollectionReportPage::CollectionReportPage(AppContext& context, const QString& objectName, const QString& title,
                                           QWidget* parent)
    : StandaloneReportPage(context, objectName, title,
                           {{ReportColumn::text(QStringLiteral("Student Name"), 2), QStringLiteral("Student Name")},
                            {ReportColumn::wholeText(QStringLiteral("Class")), QStringLiteral("Class")},
                            {ReportColumn::text(QStringLiteral("Fee Type")), QStringLiteral("Fee Type")},
                            {ReportColumn::text(QStringLiteral("Category")), QStringLiteral("Category")},
                            {ReportColumn::figure(QStringLiteral("Amount"), colors::kSuccess, true),
                             QStringLiteral("Amount Paid")},
                            {ReportColumn::whole(QStringLiteral("Payment Date"), 12), QStringLiteral("Payment Date")}},
                           kAmount, parent)
{
}

void CollectionReportPage::addCommonControls()
{
    addClassFilter();
    addFeeTypeFilter();
    m_collections = addSummaryCard(QStringLiteral("Total Collections"), QStringLiteral("payments"), colors::kSuccess);
    m_amount =
        addSummaryCard(QStringLiteral("Total Amount"), QStringLiteral("account_balance_wallet"), colors::kPrimary);
}

Result<void> CollectionReportPage::readLines(const StoredDateRange& range)
{
    AppContext& app = context();
    // The filters hold names, so each is looked up in the provider's list to get the id the query
    // needs.
    const std::optional<qint64> classId = idOfName(app.academic.classes(), classFilter(), "Class not found: ");
    const std::optional<qint64> feesTypeId =
        idOfName(app.fees.feesTypes(), feeTypeFilter(), "Fees type not found: ");
    // The query is narrowed to the active academic year as well as the date range, and keep
    // receives both the read result and m_lines.
    return keep(app.fees.readCollectionLines({range, app.academic.activeAcademicYearId(), classId, feesTypeId}),
                m_lines);
}

QString CollectionReportPage::cellText(int line, int column) const
{
    const CollectionLine& payment = m_lines.at(line);
    switch (column) {
    case kName:
        return report_cells::trimmedStudentName(payment.studentFirstName, payment.studentLastName);
    case kClass:
        return report_cells::orUnknown(payment.className);
    case kFeeType:
        return report_cells::orUnknown(payment.feesTypeName);
    case kCategory:
        return report_cells::orNotAvailable(payment.categoryName);
    case kAmount:
        // The amount keeps two decimals, matching the Total Amount card.
        return number_format::rupees(payment.paidAmount, number_format::RupeeStyle::TwoDecimals);
    case kPaymentDate:
        return report_cells::orUnknown(payment.paymentDate);
    default:
        return {};
    }
}

double CollectionReportPage::exportAmount(int line) const
{
    return m_lines.at(line).paidAmount;
}

QStringList CollectionReportPage::updateTotals()
{
    // The figures are worked out once over all lines. The count card shows the number of lines,
    // not a figure from them.
    const report_cells::CollectionFigures figures = report_cells::collectionFigures(m_lines);
    m_collections->setValue(QString::number(m_lines.size()));
    m_amount->setValue(number_format::rupees(figures.total.rupees(), number_format::RupeeStyle::TwoDecimals));
    // There is one slot per column, kName to kPaymentDate, which makes six.
    QStringList widest(kPaymentDate + 1);
    widest[kAmount] = number_format::rupees(figures.total.largestRupees(), number_format::RupeeStyle::TwoDecimals);
    // The date column is made at least as wide as "Unknown", the text a payment without a date
    // shows.
    widest[kPaymentDate] = report_cells::longest(QStringLiteral("Unknown"), figures.widestStoredDate);
    const auto cell = [this](int line, int column) { return cellText(line, column); };
    // The name, fee type and category columns take their widest texts from the figures, measured
    // through cellText so they match what is shown.
    report_cells::setWidest(widest, {{kName, &figures.name}, {kFeeType, &figures.feeType}, {kCategory, &figures.category}},
                            cell);
    // The class column is measured separately, with the font its column draws in.
    report_cells::setWidest(widest, kClass, figures.className, cell, tableModel()->columns().at(kClass).font());
    return widest;
}

}  // namespace tessivo
