#pragma once

#include "core/database/values.h"
#include "modules/reports/widgets/report_frame.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_table.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tessivo {

class CustomButton;
class CustomDropdown;

// What the report pages of the sidebar do alike, on the report frame: the title with "Export
// to Excel", a "Filters" card (the page's controls, then "Apply Filters" and "Clear Filters"),
// a row of totals and the table. Every filter change reloads at once. A failed load says so on
// the plain bar; until a load succeeds the failure stands in place of the totals and the lines,
// and the export refuses.
class StandaloneReportPage : public ReportFrame {
    Q_OBJECT
protected:
    // One column of the table and of the workbook: both show cellText, except the amount
    // column, which the workbook holds as a number (exportAmount).
    struct Column {
        ReportColumn look;
        QString exportHeader;
    };

    StandaloneReportPage(AppContext& context, const QString& objectName, const QString& title,
                         QList<Column> columns, int amountColumn, QWidget* parent);

    // The page's controls go into the filter row in order, before the two buttons.
    void addFilter(QWidget* control);
    // The class and fee type drop-downs over names, "All ..." first, following their stores.
    CustomDropdown* addClassFilter();
    CustomDropdown* addFeeTypeFilter();
    QString classFilter() const;
    QString feeTypeFilter() const;
    // Call once every control is in place.
    void finishLayout(const QString& emptyText);
    void setEmptyText(const QString& text);

    // The first load after the first frame: the classes, the fee types, then the report.
    void startFirstLoad();
    void loadReport();
    // The page's query; keeps its lines, or answers the error and keeps the lines it held.
    virtual Result<void> readReport() = 0;
    // Back to the page's starting filters, before the reload.
    virtual void resetFilters();

    virtual int lineCount() const = 0;
    virtual QString cellText(int line, int column) const = 0;
    virtual double exportAmount(int line) const = 0;
    virtual QString exportFilterText() const = 0;
    // The totals over the lines readReport holds; answers, by column, the widest text of the
    // columns that fit their content (the amount, the date).
    virtual QStringList updateTotals() = 0;
    // The totals and the lines from what readReport holds.
    void showReport() override;

private:
    void exportReport();
    Rows exportRows() const;

    QString m_title;
    QList<Column> m_columns;
    int m_amountColumn;
    CustomDropdown* m_classFilter = nullptr;
    CustomDropdown* m_feeTypeFilter = nullptr;
    CustomButton* m_apply = nullptr;
    CustomButton* m_clear = nullptr;
    CustomButton* m_export = nullptr;
};

}  // namespace tessivo
