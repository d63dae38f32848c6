#pragma once

#include "core/database/values.h"
#include "modules/reports/widgets/report_frame.h"
#include "shared/providers/fees_report_queries.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tessivo {

class CustomButton;
class CustomDropdown;
class EmptyState;
class ReportSummaryCard;

// The third tab of the reports page: the payments of one month in the active year, narrowed
// by class, fee type and the fee type named as the Category choice, beside the month's totals
// and its breakdowns by class and by fee type, which always cover the whole month.
class MonthlyFeesCollectionReportScreen : public ReportFrame {
    Q_OBJECT
public:
    // The Category choice's values; "all" does not narrow.
    static QStringList categoryValues();

    explicit MonthlyFeesCollectionReportScreen(AppContext& context, QWidget* parent = nullptr);

    int month() const { return m_month; }
    int year() const { return m_year; }
    std::optional<qint64> classFilter() const { return m_classId; }
    std::optional<qint64> feesTypeFilter() const { return m_feesTypeId; }
    QString category() const { return m_category; }
    // "May 2026": follows the choices at once, whatever was loaded.
    QString periodText() const;
    const QList<CollectionLine>& lines() const { return m_lines; }
    const Row& summary() const { return m_summary; }
    // Whether the two breakdowns show (once a load has brought a summary).
    bool breakdownsShown() const;

protected:
    void showReport() override;

private:
    void loadReport();
    void clearFilters();
    void chooseYear(int year);
    void fillMonths();
    void showPeriod();
    void showSummary();
    void fillBreakdown(QVBoxLayout* list, const char* listKey, const char* nameKey, const char* totalKey,
                       const QColor& color, const QString& emptyText);
    QString cellText(int row, int column) const;

    QDate m_today;
    int m_month = 1;
    int m_year = 2024;
    std::optional<qint64> m_classId;
    std::optional<qint64> m_feesTypeId;
    QString m_category = QStringLiteral("all");
    QList<CollectionLine> m_lines;
    Row m_summary;

    QLabel* m_subtitle = nullptr;
    CustomDropdown* m_monthDropdown = nullptr;
    CustomDropdown* m_yearDropdown = nullptr;
    CustomDropdown* m_classDropdown = nullptr;
    CustomDropdown* m_typeDropdown = nullptr;
    CustomDropdown* m_categoryDropdown = nullptr;
    CustomButton* m_applyButton = nullptr;
    QList<ReportSummaryCard*> m_cards;
    QWidget* m_breakdowns = nullptr;
    QVBoxLayout* m_classList = nullptr;
    QVBoxLayout* m_typeList = nullptr;
};

}  // namespace tessivo
