/*
 * A month-and-year page on CollectionReportPage: two dropdowns choose the period, and every change
 * reloads at once through loadReport. showPeriod refills both lists from today's date and
 * reselects the current choices. readReport reads the month's lines through the base class and, on
 * success, names that month in the empty text. resetFilters restores today's month and year after
 * the base's reset, and the export text carries the month name and year beside the class and fee
 * type filters.
 */
#include "modules/reports/screens/monthly_fees_collection_report_screen_standalone.h"

#include "app/app_context.h"
#include "core/platform/clock.h"
#include "core/utils/date_range.h"
#include "core/utils/excel_export_util.h"
#include "core/utils/period_choices.h"
#include "shared/widgets/custom_dropdown.h"

namespace tessivo {

MonthlyFeesCollectionReportScreenStandalone::MonthlyFeesCollectionReportScreenStandalone(AppContext& context,
                                                                                         QWidget* parent)
    : CollectionReportPage(context, QStringLiteral("MonthlyFeesCollectionReportScreenStandalone"),
                           QStringLiteral("Monthly Fees Collection Report"), parent)
{
    // today() reads the clock on each call, so the choices follow the current date, not the one at
    // construction.
    m_month = today().month();
    m_year = today().year();

    m_monthFilter = new CustomDropdown(this);
    m_monthFilter->setObjectName(QStringLiteral("monthFilter"));
    m_monthFilter->setHint(QStringLiteral("Select Month"));
    m_monthFilter->setOnChanged([this](const QVariant& value) {
        m_month = value.toInt();
        loadReport();
    });
    addFilter(m_monthFilter);

    m_yearFilter = new CustomDropdown(this);
    m_yearFilter->setObjectName(QStringLiteral("yearFilter"));
    m_yearFilter->setHint(QStringLiteral("Select Year"));
    m_yearFilter->setOnChanged([this](const QVariant& value) {
        m_year = value.toInt();
        // The month is moved into the new year's choices before showPeriod refills the month list
        // and reselects it.
        m_month = period_choices::monthForYear(m_month, m_year, today());
        showPeriod();
        loadReport();
    });
    addFilter(m_yearFilter);
    showPeriod();

    addCommonControls();
    // The empty text starts with the opening month; readReport replaces it after each successful
    // read.
    finishLayout(emptyText());
    startFirstLoad();
}

QDate MonthlyFeesCollectionReportScreenStandalone::today() const
{
    return context().clock.now().date();
}

QString MonthlyFeesCollectionReportScreenStandalone::emptyText() const
{
    return QStringLiteral("No collections found for %1 %2").arg(period_choices::monthName(m_month)).arg(m_year);
}

void MonthlyFeesCollectionReportScreenStandalone::showPeriod()
{
    QList<DropdownEntry> months;
    for (const int month : period_choices::monthChoices(m_year, today()))
        months.append({month, period_choices::monthName(month)});
    m_monthFilter->setItems(months);
    m_monthFilter->setValue(m_month);
    QList<DropdownEntry> years;
    for (const int year : period_choices::yearChoices(today()))
        years.append({year, QString::number(year)});
    m_yearFilter->setItems(years);
    m_yearFilter->setValue(m_year);
}

Result<void> MonthlyFeesCollectionReportScreenStandalone::readReport()
{
    Result<void> read = readLines(date_range::month(m_year, m_month));
    // The display for no lines names the month whose lines were read.
    if (read)
        setEmptyText(emptyText());
    return read;
}

void MonthlyFeesCollectionReportScreenStandalone::resetFilters()
{
    // The base resets its own filters first; the period then goes back to today's month and year.
    CollectionReportPage::resetFilters();
    m_month = today().month();
    m_year = today().year();
    showPeriod();
}

QString MonthlyFeesCollectionReportScreenStandalone::exportFilterText() const
{
    return ExcelExportUtil::buildFilterInfo(classFilter(), feeTypeFilter(), std::nullopt,
                                            period_choices::monthName(m_month), QString::number(m_year));
}

}  // namespace tessivo
