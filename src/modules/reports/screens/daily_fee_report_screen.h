#pragma once

#include "modules/reports/widgets/report_figures.h"
#include "shared/providers/fees_report_queries.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QFrame;
class QLabel;

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomDropdown;
class CustomTextField;
class EmptyState;
class ReportSummaryCard;
class ReportTable;
class ReportTableModel;
class WrappingRow;
namespace report_tabs {
class TableBody;
}

// The second tab of the reports page: the payments of one day in the active year, narrowed to
// a class and a fee type, with four totals, a summary by class and each payment's details. A
// new date or choice waits for "Apply Filters" or "Refresh".
class DailyFeeReportScreen : public QWidget {
    Q_OBJECT
public:
    explicit DailyFeeReportScreen(AppContext& context, QWidget* parent = nullptr);
    ~DailyFeeReportScreen() override;

    QDateTime date() const { return m_date; }
    std::optional<qint64> classFilter() const { return m_classId; }
    std::optional<qint64> feesTypeFilter() const { return m_feesTypeId; }
    const QList<CollectionLine>& lines() const { return m_lines; }
    // The cards of the class strip as last loaded, and whether the strip shows.
    const QList<report_figures::ClassTotal>& classSummary() const { return m_classes; }
    bool classStripShown() const;
    ReportTable* table() const { return m_table; }

Q_SIGNALS:
    // After every report load, whether it succeeded or not.
    void reportLoaded();

private:
    void loadReport();
    void selectDate();
    void clearFilters();
    void showDate();
    void showLines();
    void showTotals();
    void showClassStrip();
    void viewReceipt(int row);
    QString cellText(int row, int column) const;

    AppContext& m_context;
    QDateTime m_date;
    std::optional<qint64> m_classId;
    std::optional<qint64> m_feesTypeId;
    QList<CollectionLine> m_lines;
    QList<report_figures::ClassTotal> m_classes;
    report_figures::MoneyTotal m_total;
    QString m_hours = QStringLiteral("N/A");
    bool m_loading = false;

    QLabel* m_subtitle = nullptr;
    CustomTextField* m_dateField = nullptr;
    CustomDropdown* m_classDropdown = nullptr;
    CustomDropdown* m_typeDropdown = nullptr;
    CustomButton* m_applyButton = nullptr;
    QList<ReportSummaryCard*> m_summary;
    QFrame* m_classCard = nullptr;
    QWidget* m_classStrip = nullptr;
    ReportTableModel* m_model = nullptr;
    ReportTable* m_table = nullptr;
    EmptyState* m_empty = nullptr;
    std::unique_ptr<report_tabs::TableBody> m_body;
};

}  // namespace tessivo
