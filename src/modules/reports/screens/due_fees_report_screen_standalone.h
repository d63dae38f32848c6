#pragma once

#include "modules/reports/screens/standalone_report_page.h"
#include "shared/providers/fees_report_queries.h"

namespace tessivo {

// Every fee still owed in the active year, one line per student, fee master and category,
// narrowed by class and fee type names; the distinct students, the lines and the total due.
class DueFeesReportScreenStandalone : public StandaloneReportPage {
    Q_OBJECT
public:
    explicit DueFeesReportScreenStandalone(AppContext& context, QWidget* parent = nullptr);

    ReportSummaryCard* studentsCard() const { return m_students; }
    ReportSummaryCard* recordsCard() const { return m_records; }
    ReportSummaryCard* amountCard() const { return m_amount; }

protected:
    Result<void> readReport() override;
    int lineCount() const override { return int(m_entries.size()); }
    QString cellText(int line, int column) const override;
    double exportAmount(int line) const override;
    QString exportFilterText() const override;
    QStringList updateTotals() override;

private:
    QList<DueEntry> m_entries;
    ReportSummaryCard* m_students = nullptr;
    ReportSummaryCard* m_records = nullptr;
    ReportSummaryCard* m_amount = nullptr;
};

}  // namespace tessivo
