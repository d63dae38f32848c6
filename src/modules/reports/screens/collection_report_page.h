#pragma once

#include "modules/reports/screens/standalone_report_page.h"
#include "shared/providers/fees_report_queries.h"

namespace tessivo {

// The daily and monthly collection pages: the payments of a range of the active year,
// narrowed by class and fee type (kept as names, asked by id), with their number and total.
class CollectionReportPage : public StandaloneReportPage {
    Q_OBJECT
public:
    ReportSummaryCard* collectionsCard() const { return m_collections; }
    ReportSummaryCard* amountCard() const { return m_amount; }
    const QList<CollectionLine>& lines() const { return m_lines; }

protected:
    CollectionReportPage(AppContext& context, const QString& objectName, const QString& title, QWidget* parent);

    // Call after the page's own controls: the class and fee type filters and the totals.
    void addCommonControls();
    // The lines of the range for the current filters.
    Result<void> readLines(const StoredDateRange& range);

    int lineCount() const override { return int(m_lines.size()); }
    QString cellText(int line, int column) const override;
    double exportAmount(int line) const override;
    QStringList updateTotals() override;

private:
    QList<CollectionLine> m_lines;
    ReportSummaryCard* m_collections = nullptr;
    ReportSummaryCard* m_amount = nullptr;
};

}  // namespace tessivo
