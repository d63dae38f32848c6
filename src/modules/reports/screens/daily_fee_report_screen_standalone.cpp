/*
 * Shows the payments of one chosen day through the shared collection page. The constructor puts a
 * read-only date box ahead of the common controls and starts the first load. Each load reads the
 * lines of the day held in m_date. Picking a new day sets m_date, rewrites the box and reloads,
 * and clearing the filters returns m_date to the clock's now.
 */
#include "modules/reports/screens/daily_fee_report_screen_standalone.h"

#include "app/app_context.h"
#include "core/platform/clock.h"
#include "core/utils/date_range.h"
#include "core/utils/excel_export_util.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"

#include <QCalendarWidget>

#include <memory>

namespace tessivo {

DailyFeeReportScreenStandalone::DailyFeeReportScreenStandalone(AppContext& context, QWidget* parent)
    : CollectionReportPage(context, QStringLiteral("DailyFeeReportScreenStandalone"), QStringLiteral("Daily Fee Report"),
                           parent)
    , m_date(context.clock.now())
{
    // showDate writes into this box, so the box is built before the first showDate call.
    m_dateBox = new CustomTextField(this);
    m_dateBox->setObjectName(QStringLiteral("dateBox"));
    m_dateBox->setReadOnly(true);
    m_dateBox->setPrefixIcon(QStringLiteral("calendar_today"));
    m_dateBox->setOnTap([this] { selectDate(); });
    m_dateBox->setOnSubmitted([this](const QString&) { selectDate(); });
    addFilter(m_dateBox);
    showDate();
    addCommonControls();
    finishLayout(QStringLiteral("No fee collections found for selected date"));
    // The first load starts only after the filters, controls and layout are in place.
    startFirstLoad();
}

void DailyFeeReportScreenStandalone::showDate()
{
    m_dateBox->setText(m_date.toString(QStringLiteral("d/M/yyyy")));
}

void DailyFeeReportScreenStandalone::selectDate()
{
    // "OK" without a day tapped answers the page's own date, which changes nothing; a tapped
    // day is taken at its midnight, so tapping today reloads.
    auto tapped = std::make_shared<bool>(false);
    DatePickerDialog* picker = DatePickerDialog::pick(
        context().dialogs, QDate(2020, 1, 1), context().clock.now().date(), m_date.date(),
        [this, tapped](const QDate& picked) {
            if (!*tapped)
                return;
            const QDateTime chosen(picked, QTime(0, 0));
            if (chosen == m_date)
                return;
            m_date = chosen;
            showDate();
            loadReport();
        });
    QCalendarWidget* calendar = picker->calendar();
    // A mouse click and a keyboard move of the selection both count as a tap. The picker is the
    // context object, so both connections end with it.
    connect(calendar, &QCalendarWidget::clicked, picker, [tapped] { *tapped = true; });
    connect(calendar, &QCalendarWidget::selectionChanged, picker, [tapped] { *tapped = true; });
}

Result<void> DailyFeeReportScreenStandalone::readReport()
{
    // Only the date part of m_date is used, so the time of day that now carries is dropped here.
    return readLines(date_range::day(m_date.date()));
}

void DailyFeeReportScreenStandalone::resetFilters()
{
    // The base filters are reset first, then the date goes back to now and the box shows it.
    CollectionReportPage::resetFilters();
    m_date = context().clock.now();
    showDate();
}

QString DailyFeeReportScreenStandalone::exportFilterText() const
{
    // Only the day, without its time, goes into the export's filter text.
    return ExcelExportUtil::buildFilterInfo(classFilter(), feeTypeFilter(), m_date.date());
}

}  // namespace tessivo
