#pragma once

#include "modules/reports/widgets/report_cells.h"
#include "modules/reports/widgets/report_frame.h"
#include "shared/providers/fees_report_queries.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace tessivo {

class CustomButton;
class CustomDropdown;
class CustomTextField;
class ReportSummaryCard;

// The second tab of the reports page: the payments of one day in the active year, narrowed to
// a class and a fee type, with four totals, a summary by class and each payment's details. A
// new date or choice waits for "Apply Filters" or "Refresh".
class DailyFeeReportScreen : public ReportFrame {
    Q_OBJECT
public:
    explicit DailyFeeReportScreen(AppContext& context, QWidget* parent = nullptr);

    QDateTime date() const { return m_date; }
    std::optional<qint64> classFilter() const { return m_classId; }
    std::optional<qint64> feesTypeFilter() const { return m_feesTypeId; }
    const QList<CollectionLine>& lines() const { return m_lines; }
    // The cards of the class strip as last loaded, and whether the strip shows.
    const QList<report_cells::ClassTotal>& classSummary() const { return m_classes; }
    bool classStripShown() const;
    QScrollArea* classStrip() const { return m_classStrip; }

protected:
    void showReport() override;

private:
    void loadReport();
    // The figures and class cards of the lines just loaded.
    void takeLines();
    void selectDate();
    void clearFilters();
    void showDate();
    void showTotals();
    void showClassStrip();
    void viewReceipt(int row);
    QString cellText(int row, int column) const;

    QDateTime m_date;
    std::optional<qint64> m_classId;
    std::optional<qint64> m_feesTypeId;
    QList<CollectionLine> m_lines;
    QList<report_cells::ClassTotal> m_classes;
    report_cells::MoneyTotal m_total;
    Result<QString> m_hours = Result<QString>::ok(QStringLiteral("N/A"));

    QLabel* m_subtitle = nullptr;
    CustomTextField* m_dateField = nullptr;
    CustomDropdown* m_classDropdown = nullptr;
    CustomDropdown* m_typeDropdown = nullptr;
    CustomButton* m_applyButton = nullptr;
    QList<ReportSummaryCard*> m_summary;
    QFrame* m_classCard = nullptr;
    QScrollArea* m_classStrip = nullptr;
    QStringList m_widest;
};

}  // namespace tessivo
