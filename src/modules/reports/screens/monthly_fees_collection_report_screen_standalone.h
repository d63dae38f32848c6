#pragma once

#include "modules/reports/screens/collection_report_page.h"

namespace tessivo {

class CustomDropdown;

// The payments of one month of the active year; months and years up to today's.
class MonthlyFeesCollectionReportScreenStandalone : public CollectionReportPage {
    Q_OBJECT
public:
    explicit MonthlyFeesCollectionReportScreenStandalone(AppContext& context, QWidget* parent = nullptr);

    int month() const { return m_month; }
    int year() const { return m_year; }

protected:
    Result<void> readReport() override;
    void resetFilters() override;
    QString exportFilterText() const override;

private:
    QDate today() const;
    void showPeriod();
    QString emptyText() const;

    int m_month = 1;
    int m_year = 2024;
    CustomDropdown* m_monthFilter = nullptr;
    CustomDropdown* m_yearFilter = nullptr;
};

}  // namespace tessivo
