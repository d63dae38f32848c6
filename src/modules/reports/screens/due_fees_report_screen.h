#pragma once

#include "modules/reports/widgets/report_frame.h"
#include "shared/providers/fees_report_queries.h"

#include <QList>
#include <QString>

namespace tessivo {

class CustomButton;
class CustomDropdown;
class ReportSummaryCard;

// The first tab of the reports page: what remains to be paid in the active year, one line per
// student, fee master and category. It loads on its buttons only; the class and fee type
// choices narrow the loaded lines at once, and the totals follow the lines shown.
class DueFeesReportScreen : public ReportFrame {
    Q_OBJECT
public:
    explicit DueFeesReportScreen(AppContext& context, QWidget* parent = nullptr);

    // The loaded lines, and the indexes of those shown, in load order.
    const QList<DueEntry>& entries() const { return m_entries; }
    const QList<int>& shownRows() const { return m_shown; }
    QString classFilter() const { return m_classFilter; }
    QString feesTypeFilter() const { return m_feesTypeFilter; }

protected:
    void showReport() override;

private:
    void loadReport();
    void clearFilters();
    // The totals of the shown lines; answers the widest amount of each amount column.
    QStringList showFigures();
    void collectFees(int shownRow);
    QString cellText(int shownRow, int column) const;

    QList<DueEntry> m_entries;
    QList<int> m_shown;
    QString m_classFilter;
    QString m_feesTypeFilter;

    CustomDropdown* m_classDropdown = nullptr;
    CustomDropdown* m_typeDropdown = nullptr;
    CustomButton* m_applyButton = nullptr;
    QList<ReportSummaryCard*> m_summary;
};

}  // namespace tessivo
