#pragma once

#include "shared/providers/fees_report_queries.h"
#include "shared/widgets/page_states.h"

#include <QDate>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;
class QTableView;

namespace tessivo {

struct AppContext;
class AppBar;
class CollectionHistoryModel;
class CustomButton;
class CustomDropdown;
class CustomTextField;
class DatePickerDialog;

// The page of "/fees-collection-history" and "/fees-collection": the payments of the active
// year, newest first, filtered by a range of days and a class, each of whose receipts can be
// printed again. Every filter change reloads; nothing else does.
class FeesCollectionHistoryScreen : public QWidget {
    Q_OBJECT
public:
    static const QDate kFirstDate;  // 1 January 2020

    explicit FeesCollectionHistoryScreen(AppContext& context, QWidget* parent = nullptr);

    const std::optional<QDate>& startDate() const { return m_start; }
    const std::optional<QDate>& endDate() const { return m_end; }
    const std::optional<qint64>& selectedClassId() const { return m_classId; }
    bool isLoading() const { return m_loading; }
    // The conditions of the next load: the active year's payments (every year without one)
    // from the first day's start up to, not including, the day after the last.
    CollectionListQuery query() const;

    AppBar* appBar() const { return m_appBar; }
    CustomTextField* startDateBox() const { return m_startBox; }
    CustomTextField* endDateBox() const { return m_endBox; }
    CustomDropdown* classFilter() const { return m_classFilter; }
    CustomButton* applyButton() const { return m_apply; }
    CustomButton* clearButton() const { return m_clear; }
    QTableView* historyView() const { return m_view; }
    CollectionHistoryModel* model() const { return m_model; }
    // What the list area shows: "progress", "empty", "failed" or "list".
    QString shownArea() const;
    QLabel* emptyLabel() const { return m_emptyLabel; }
    // The failure of the last load, shown in the list's place; made at the first failure.
    EmptyState* failedDisplay() const { return m_failure.existingDisplay(); }
    // The classes of the filter that could not be read, said over the list.
    StandingFailure* classesFailure() const { return m_classesFailure; }

    DatePickerDialog* selectStartDate();
    DatePickerDialog* selectEndDate();
    void loadFeesHistory();
    void applyFilters();
    void clearFilters();
    void generateReceipt(int row);

private:
    QWidget* buildFilters();
    QWidget* buildList();
    void loadInitialData();
    void refreshClassFilter();
    void chooseStart(const QDate& day);
    void chooseEnd(const QDate& day);
    void showDates();
    void showFailure(const QString& error);
    void showFailure(const LoadOutcome& load);
    // The first load, "Try again" and "Apply Filters" read the years again when their last read failed.
    void readYearsAgainIfFailed();

    AppContext& m_context;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    std::optional<qint64> m_classId;
    bool m_loading = false;
    bool m_classesUnread = false;  // the last read of the classes failed

    AppBar* m_appBar = nullptr;
    CustomTextField* m_startBox = nullptr;
    CustomTextField* m_endBox = nullptr;
    CustomDropdown* m_classFilter = nullptr;
    CustomButton* m_apply = nullptr;
    CustomButton* m_clear = nullptr;
    StandingFailure* m_classesFailure = nullptr;
    QStackedWidget* m_area = nullptr;
    QWidget* m_progress = nullptr;
    QLabel* m_emptyLabel = nullptr;
    LoadFailure m_failure;
    QWidget* m_listCard = nullptr;
    QTableView* m_view = nullptr;
    CollectionHistoryModel* m_model = nullptr;
};

}  // namespace tessivo
