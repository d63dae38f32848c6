#pragma once

#include "core/models/expense.h"
#include "core/models/expense_category.h"
#include "shared/widgets/page_states.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <optional>
#include <utility>

class QBoxLayout;
class QLabel;
class QListView;
class QScrollArea;
class QStackedWidget;

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomDropdown;
class CustomTextField;
class DatePickerDialog;
class EmptyState;
class ExpenseCardDelegate;
class ExpenseDialog;
class ExpenseFilterProxy;
class ExpenseListModel;
class EditHistoryDialog;
class SummaryTile;

// Page 5 of the home screen: the school's expenses as cards, narrowed by a search text, a range
// of days and a category, under three figures, with the ways to add and change an expense, see
// its edit log and reach the categories. The search and the days are the page's own and start
// afresh on every visit; the category is the store's and stays. Expenses are never deleted here.
class ExpenseScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseScreen(AppContext& context, QWidget* parent = nullptr);

    // From 1 April 00:00 of the financial year that holds `now` (the year before, from January
    // to March) up to `now`.
    static std::pair<QDateTime, QDateTime> defaultRange(const QDateTime& now);

    std::optional<QDateTime> startDate() const { return m_start; }
    std::optional<QDateTime> endDate() const { return m_end; }

    ExpenseListModel* model() const { return m_model; }
    ExpenseFilterProxy* proxy() const { return m_proxy; }
    ExpenseCardDelegate* delegate() const { return m_delegate; }
    QListView* listView() const { return m_view; }
    bool isEmptyStateShown() const;
    // How many times the cards were built from the store's lists.
    int modelBuilds() const { return m_modelBuilds; }

    ExpenseDialog* showExpenseDialog(const std::optional<Expense>& expense = std::nullopt);
    EditHistoryDialog* viewExpenseLogs(const Expense& expense);
    DatePickerDialog* selectStartDate();
    DatePickerDialog* selectEndDate();
    void clearFilters();
    void navigateToCategories();
    // The card's menu at a row of the list, at a point on the screen.
    void showCardMenu(const QModelIndex& index, const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeading();
    QWidget* buildFilters();
    QWidget* buildTiles();
    // Wide: the filters in one row. Narrow: in two, with a smaller title and flat tiles, so a
    // window of 800 x 600 still shows a card.
    void applyWidth(bool wide);
    void loadData();
    void scheduleRebuild();
    void rebuild();
    void setRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);
    void refreshTiles();
    void refreshView();

    AppContext& m_context;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    // The store's lists as last built into cards: while they are held, a list the store has
    // changed no longer shares their data, so an unchanged one is not built again.
    QList<Expense> m_builtExpenses;
    QList<ExpenseCategory> m_builtCategories;
    bool m_built = false;
    // This month's total of the built expenses, and the month's first day it was summed for.
    double m_monthTotal = 0.0;
    std::optional<QDate> m_monthSummedFrom;
    bool m_rebuildPending = false;
    int m_modelBuilds = 0;

    ExpenseListModel* m_model = nullptr;
    ExpenseFilterProxy* m_proxy = nullptr;
    ExpenseCardDelegate* m_delegate = nullptr;
    QListView* m_view = nullptr;
    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_pageScroll = nullptr;
    QWidget* m_progress = nullptr;
    EmptyState* m_empty = nullptr;
    QScrollArea* m_emptyHolder = nullptr;
    // The page's load failed: no expenses then says nothing of the school.
    LoadFailure m_loadFailure;
    bool m_categoriesUnread = false;  // the last read of the categories failed
    QLabel* m_title = nullptr;
    QBoxLayout* m_filtersLayout = nullptr;
    QBoxLayout* m_firstRow = nullptr;
    QBoxLayout* m_secondRow = nullptr;
    CustomTextField* m_search = nullptr;
    CustomTextField* m_startField = nullptr;
    CustomTextField* m_endField = nullptr;
    CustomDropdown* m_categoryFilter = nullptr;
    CustomButton* m_clear = nullptr;
    QWidget* m_tilesCard = nullptr;
    SummaryTile* m_totalTile = nullptr;
    SummaryTile* m_monthTile = nullptr;
    SummaryTile* m_categoriesTile = nullptr;
    bool m_wide = true;
};

}  // namespace tessivo
