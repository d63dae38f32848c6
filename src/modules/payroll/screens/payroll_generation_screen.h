#pragma once

#include "core/database/values.h"
#include "modules/payroll/widgets/payroll_table_model.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/page_states.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;
class QTableView;

namespace tessivo {

struct AppContext;
class AppBar;

// The page "View Payrolls": one month's payroll rows, narrowed to one staff member on
// request, summed up in four cards, with per row: mark as paid, edit, details and the
// payroll slip. A change of month or year reads the rows again; the staff filter acts on
// the rows held.
class PayrollGenerationScreen : public QWidget {
    Q_OBJECT
public:
    explicit PayrollGenerationScreen(AppContext& context, QWidget* parent = nullptr);

    int selectedMonth() const { return m_month; }
    int selectedYear() const { return m_year; }
    std::optional<qint64> selectedStaff() const { return m_model->staffFilter(); }
    bool isLoading() const { return m_loading; }

    AppBar* appBar() const { return m_bar; }
    CustomDropdown* monthField() const { return m_monthField; }
    CustomDropdown* yearField() const { return m_yearField; }
    CustomDropdown* staffFilter() const { return m_staffField; }
    PayrollTableModel* model() const { return m_model; }
    PayrollRowDelegate* delegate() const { return m_delegate; }
    QTableView* table() const { return m_table; }
    QWidget* summaryRow() const { return m_summary; }
    QLabel* emptyText() const { return m_empty; }
    // The line over the table while the staff of the employee filter could not be read.
    StandingFailure* staffFailure() const { return m_staffFailureLine; }

    void loadPayrollData();
    void markAsPaid(qint64 payrollId);
    void editPayroll(const Row& payroll);
    void viewPayrollDetails(const Row& payroll);
    void printPayroll(const Row& payroll);

private:
    QWidget* buildFilters();
    QWidget* buildSummary();
    QWidget* buildTableCard();
    QLabel* addSummaryCard(QWidget* row, const QString& caption, const QColor& colour, const QString& icon,
                           const QString& name);
    void loadData();
    void loadStaff();
    void refreshStaffEntries();
    void monthChosen(int month);
    void yearChosen(int year);
    void staffChosen(const QVariant& staffId);
    void refreshView();
    void runAction(qint64 payrollId, PayrollAction action);
    void showRowMenu(const QModelIndex& index, const QPoint& globalPosition);
    std::optional<Row> rowOf(qint64 payrollId) const;

    AppContext& m_context;
    int m_month = 0;
    int m_year = 0;
    bool m_loading = false;
    // The last read of the month failed (the red bar's text).
    LoadFailure m_loadFailure;
    // The last read of the staff failed: the filter offers fewer than the school employs.
    LoadFailure m_staffFailure;
    StandingFailure* m_staffFailureLine = nullptr;
    QList<DropdownEntry> m_staffOptions;

    AppBar* m_bar = nullptr;
    CustomDropdown* m_monthField = nullptr;
    CustomDropdown* m_yearField = nullptr;
    CustomDropdown* m_staffField = nullptr;
    QWidget* m_summary = nullptr;
    QLabel* m_totalCount = nullptr;
    QLabel* m_totalAmount = nullptr;
    QLabel* m_paidCount = nullptr;
    QLabel* m_pendingCount = nullptr;
    QStackedWidget* m_tableStack = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_empty = nullptr;
    PayrollTableModel* m_model = nullptr;
    PayrollRowDelegate* m_delegate = nullptr;
};

}  // namespace tessivo
