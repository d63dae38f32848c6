#pragma once

#include "shared/providers/fees_report_queries.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomDropdown;
class EmptyState;
class ReportSummaryCard;
class ReportTable;
class ReportTableModel;
namespace report_tabs {
class TableBody;
}

// The first tab of the reports page: what remains to be paid in the active year, one line per
// student, fee master and category. It loads on its buttons only; the class and fee type
// choices narrow the loaded lines at once, and the totals follow the lines shown.
class DueFeesReportScreen : public QWidget {
    Q_OBJECT
public:
    explicit DueFeesReportScreen(AppContext& context, QWidget* parent = nullptr);
    ~DueFeesReportScreen() override;

    // The loaded lines, and the indexes of those shown, in load order.
    const QList<DueEntry>& entries() const { return m_entries; }
    const QList<int>& shownRows() const { return m_shown; }
    QString classFilter() const { return m_classFilter; }
    QString feesTypeFilter() const { return m_feesTypeFilter; }
    ReportTable* table() const { return m_table; }

Q_SIGNALS:
    // After every report load, whether it succeeded or not.
    void reportLoaded();

private:
    void loadLists();
    void loadReport();
    void clearFilters();
    void narrow();
    void showFigures();
    void collectFees(int shownRow);
    QString cellText(int shownRow, int column) const;

    AppContext& m_context;
    QList<DueEntry> m_entries;
    QList<int> m_shown;
    QString m_classFilter;
    QString m_feesTypeFilter;
    bool m_loading = false;

    CustomDropdown* m_classDropdown = nullptr;
    CustomDropdown* m_typeDropdown = nullptr;
    CustomButton* m_applyButton = nullptr;
    QList<ReportSummaryCard*> m_summary;
    ReportTableModel* m_model = nullptr;
    ReportTable* m_table = nullptr;
    EmptyState* m_empty = nullptr;
    std::unique_ptr<report_tabs::TableBody> m_body;
};

}  // namespace tessivo
