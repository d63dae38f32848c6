#pragma once

#include "modules/reports/widgets/report_figures.h"
#include "shared/providers/fees_report_queries.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomDropdown;
class CustomTextField;
class EmptyState;
class ReportSummaryCard;
class ReportTable;
class ReportTableModel;
namespace report_tabs {
class TableBody;
}

// The fourth tab of the reports page: the payments of the active year made from a start day to
// an end day, narrowed to a class and a fee type, with four totals above the table. The dates
// and choices wait for "Generate Report".
class FeesCollectionReportScreen : public QWidget {
    Q_OBJECT
public:
    explicit FeesCollectionReportScreen(AppContext& context, QWidget* parent = nullptr);
    ~FeesCollectionReportScreen() override;

    QDate startDate() const { return m_startDate; }
    QDate endDate() const { return m_endDate; }
    std::optional<qint64> classFilter() const { return m_classId; }
    std::optional<qint64> feesTypeFilter() const { return m_feesTypeId; }
    const QList<CollectionLine>& lines() const { return m_lines; }
    bool summaryShown() const;

Q_SIGNALS:
    // After every report load, whether it succeeded or not.
    void reportLoaded();

private:
    void loadReport();
    void selectStartDate();
    void selectEndDate();
    void showDates();
    QString cellText(int row, int column) const;

    AppContext& m_context;
    QDate m_startDate;
    QDate m_endDate;
    std::optional<qint64> m_classId;
    std::optional<qint64> m_feesTypeId;
    QList<CollectionLine> m_lines;
    bool m_loading = false;

    CustomTextField* m_startField = nullptr;
    CustomTextField* m_endField = nullptr;
    CustomButton* m_generateButton = nullptr;
    QWidget* m_summaryRow = nullptr;
    QList<ReportSummaryCard*> m_cards;
    ReportTableModel* m_model = nullptr;
    ReportTable* m_table = nullptr;
    EmptyState* m_empty = nullptr;
    std::unique_ptr<report_tabs::TableBody> m_body;
};

}  // namespace tessivo
