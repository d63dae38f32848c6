#pragma once

#include "modules/reports/screens/collection_report_page.h"

#include <QDateTime>

namespace tessivo {

class CustomTextField;

// The payments of one day of the active year, from 1 January 2020 up to today.
class DailyFeeReportScreenStandalone : public CollectionReportPage {
    Q_OBJECT
public:
    explicit DailyFeeReportScreenStandalone(AppContext& context, QWidget* parent = nullptr);

    // The page's date: now when opened or cleared, a chosen day's midnight after a pick.
    QDateTime date() const { return m_date; }
    CustomTextField* dateBox() const { return m_dateBox; }

protected:
    Result<void> readReport() override;
    void resetFilters() override;
    QString exportFilterText() const override;

private:
    void selectDate();
    void showDate();

    QDateTime m_date;
    CustomTextField* m_dateBox = nullptr;
};

}  // namespace tessivo
