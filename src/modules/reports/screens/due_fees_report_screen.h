#pragma once

#include "core/database/values.h"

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
    const Rows& rows() const { return m_rows; }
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

    // What the narrowing and the totals read of a loaded row, taken out once per load.
    struct DueLine {
        QString className;
        QString feesTypeName;
        qint64 balancePaise = 0;
    };

    AppContext& m_context;
    Rows m_rows;
    QList<DueLine> m_lines;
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
