#pragma once

#include "core/database/values.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_table.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomDropdown;
class EmptyState;
class WrappingRow;

// The frame the report pages of the sidebar share: the title with "Export to Excel", a
// "Filters" card (the page's controls, then "Apply Filters" and "Clear Filters"), a row of
// totals and the table card, which shows a spinner while loading, the empty text without
// lines, else the lines. Every filter change reloads at once; each load ends in
// reportLoaded(). A failed load keeps the lines shown and says so on the plain bar.
class StandaloneReportPage : public QWidget {
    Q_OBJECT
public:
    ReportTableModel* tableModel() const { return m_model; }
    ReportTable* table() const { return m_table; }
    EmptyState* emptyState() const { return m_empty; }
    bool isLoading() const { return m_loading; }
    bool isEmptyStateShown() const;

Q_SIGNALS:
    void reportLoaded();

protected:
    // One column of the table and of the workbook: both show cellText, except the amount
    // column, which the workbook holds as a number (exportAmount).
    struct Column {
        ReportColumn look;
        QString exportHeader;
    };

    StandaloneReportPage(AppContext& context, const QString& objectName, const QString& title,
                         QList<Column> columns, int amountColumn, QWidget* parent);

    AppContext& context() const { return m_context; }

    // The page's controls go into the filter row in order, before the two buttons.
    void addFilter(QWidget* control);
    // The class and fee type drop-downs over names, "All ..." first, following their stores.
    CustomDropdown* addClassFilter();
    CustomDropdown* addFeeTypeFilter();
    QString classFilter() const;
    QString feeTypeFilter() const;
    ReportSummaryCard* addSummaryCard(const QString& title, const QString& iconName, const QColor& color);
    // Call once every control is in place.
    void finishLayout(const QString& emptyText);
    void setEmptyText(const QString& text);

    // The first load after the first frame: the classes, the fee types, then the report.
    void startFirstLoad();
    void loadReport();
    // The page's query; fills its lines and totals, or answers the error and keeps them.
    virtual std::optional<QString> readReport() = 0;
    // Back to the page's starting filters, before the reload.
    virtual void resetFilters();

    virtual int lineCount() const = 0;
    virtual QString cellText(int line, int column) const = 0;
    virtual double exportAmount(int line) const = 0;
    virtual QString exportFilterText() const = 0;
    virtual QString exportTitle() const = 0;
    // The totals over the lines readReport holds, once per load.
    virtual void updateTotals() = 0;
    // Rebuilds the totals and the lines from what readReport holds.
    void showLines();

private:
    void exportReport();
    Rows exportRows() const;
    void setLoading(bool loading);
    void rebuildClassItems();
    void rebuildFeeTypeItems();

    AppContext& m_context;
    QList<Column> m_columns;
    int m_amountColumn;
    WrappingRow* m_filters = nullptr;
    WrappingRow* m_summary = nullptr;
    CustomDropdown* m_classFilter = nullptr;
    CustomDropdown* m_feeTypeFilter = nullptr;
    CustomButton* m_apply = nullptr;
    CustomButton* m_clear = nullptr;
    CustomButton* m_export = nullptr;
    ReportTableModel* m_model = nullptr;
    ReportTable* m_table = nullptr;
    EmptyState* m_empty = nullptr;
    QWidget* m_spinner = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_filterCard = nullptr;
    QWidget* m_tableCard = nullptr;
    bool m_loading = false;
};

}  // namespace tessivo
