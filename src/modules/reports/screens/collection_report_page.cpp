#include "modules/reports/screens/collection_report_page.h"

#include "app/app_context.h"
#include "core/utils/money.h"
#include "modules/reports/screens/report_cells.h"
#include "modules/reports/widgets/name_lookup.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/colors.h"

namespace tessivo {

namespace {

enum LineColumn { kName, kClass, kFeeType, kCategory, kAmount, kPaymentDate };

}  // namespace

CollectionReportPage::CollectionReportPage(AppContext& context, const QString& objectName, const QString& title,
                                           QWidget* parent)
    : StandaloneReportPage(context, objectName, title,
                           {{{QStringLiteral("Student Name"), 2}, QStringLiteral("Student Name")},
                            {{QStringLiteral("Class"), 1}, QStringLiteral("Class")},
                            {{QStringLiteral("Fee Type"), 1}, QStringLiteral("Fee Type")},
                            {{QStringLiteral("Category"), 1}, QStringLiteral("Category")},
                            {{QStringLiteral("Amount"), 1, colors::kSuccess, true}, QStringLiteral("Amount Paid")},
                            {{QStringLiteral("Payment Date"), 1, {}, false, 12}, QStringLiteral("Payment Date")}},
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

std::optional<QString> CollectionReportPage::readLines(const StoredDateRange& range)
{
    AppContext& app = context();
    const std::optional<qint64> classId = idOfName(app.academic.classes(), classFilter(), "Class not found: ");
    const std::optional<qint64> feesTypeId =
        idOfName(app.fees.feesTypes(), feeTypeFilter(), "Fees type not found: ");
    const Result<QList<CollectionLine>> read =
        app.fees.readCollectionLines({range, app.academic.activeAcademicYearId(), classId, feesTypeId});
    if (!read)
        return read.error();
    m_lines = read.value();
    return std::nullopt;
}

QString CollectionReportPage::cellText(int line, int column) const
{
    const CollectionLine& payment = m_lines.at(line);
    switch (column) {
    case kName:
        return report_cells::studentName(payment.studentFirstName, payment.studentLastName);
    case kClass:
        return report_cells::orElse(payment.className, QStringLiteral("Unknown"));
    case kFeeType:
        return report_cells::orElse(payment.feesTypeName, QStringLiteral("Unknown"));
    case kCategory:
        return report_cells::orElse(payment.categoryName, QStringLiteral("N/A"));
    case kAmount:
        return report_cells::rupees(payment.paidAmount);
    case kPaymentDate:
        return report_cells::orElse(payment.paymentDate, QStringLiteral("Unknown"));
    default:
        return {};
    }
}

double CollectionReportPage::exportAmount(int line) const
{
    return m_lines.at(line).paidAmount;
}

void CollectionReportPage::updateTotals()
{
    qint64 paidPaise = 0;
    for (const CollectionLine& line : m_lines)
        paidPaise += money::toPaise(line.paidAmount);
    m_collections->setValue(QString::number(m_lines.size()));
    m_amount->setValue(report_cells::rupees(money::fromPaise(paidPaise)));
}

}  // namespace tessivo
