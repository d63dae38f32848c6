#pragma once

#include "modules/reports/widgets/report_frame.h"
#include "shared/providers/fees_report_queries.h"

#include <QDate>
#include <QList>

#include <optional>

namespace tessivo {

class CustomButton;
class CustomTextField;
class ReportSummaryCard;

// The fourth tab of the reports page: the payments of the active year made from a start day to
// an end day, narrowed to a class and a fee type, with four totals above the table. The dates
// and choices wait for "Generate Report".
class FeesCollectionReportScreen : public ReportFrame {
    Q_OBJECT
public:
    explicit FeesCollectionReportScreen(AppContext& context, QWidget* parent = nullptr);

    QDate startDate() const { return m_startDate; }
    QDate endDate() const { return m_endDate; }
    std::optional<qint64> classFilter() const { return m_classId; }
    std::optional<qint64> feesTypeFilter() const { return m_feesTypeId; }
    const QList<CollectionLine>& lines() const { return m_lines; }
    bool summaryShown() const;

protected:
    void showReport() override;

private:
    void loadReport();
    void selectStartDate();
    void selectEndDate();
    void showDates();
    QString cellText(int row, int column) const;

    QDate m_startDate;
    QDate m_endDate;
    std::optional<qint64> m_classId;
    std::optional<qint64> m_feesTypeId;
    QList<CollectionLine> m_lines;

    CustomTextField* m_startField = nullptr;
    CustomTextField* m_endField = nullptr;
    CustomButton* m_generateButton = nullptr;
    QList<ReportSummaryCard*> m_cards;
};

}  // namespace tessivo
