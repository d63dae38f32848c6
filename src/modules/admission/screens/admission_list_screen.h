#pragma once

#include "core/database/values.h"
#include "modules/admission/widgets/student_list_model.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/page_states.h"

#include <QList>
#include <QWidget>

#include <optional>

class QListView;
class QStackedWidget;

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomTextField;
class EmptyState;
class StudentCardDelegate;

// Page 1 of the home screen: the students of the active academic year as cards, narrowed by
// a search text and by class, section and gender filters, with the ways to admit, view,
// edit, delete and promote students. The rows are fetched again whenever the student or
// academic store changes; search and filters work on them in memory.
class AdmissionListScreen : public QWidget {
    Q_OBJECT
public:
    explicit AdmissionListScreen(AppContext& context, QWidget* parent = nullptr);

    StudentListModel* model() const { return m_model; }
    StudentFilterProxy* proxy() const { return m_proxy; }
    QListView* listView() const { return m_view; }
    StudentCardDelegate* delegate() const { return m_delegate; }
    const StudentFilters& filters() const { return m_proxy->filters(); }

    void showFilterDialog();
    void clearFilters();
    void navigateToAdmissionForm(const std::optional<Row>& student = std::nullopt);
    void viewStudent(const Row& student);
    void deleteStudent(const Row& student);
    void navigateToPromotion();

private:
    QWidget* buildEmptyState();
    void fetchRows();
    void scheduleFetch();
    void loadData();
    void loadFilterOptions();
    void applyFilters(const StudentFilters& filters);
    void refreshView();
    void showCardMenu(const QModelIndex& index, const QPoint& globalPosition);

    AppContext& m_context;
    StudentListModel* m_model = nullptr;
    StudentFilterProxy* m_proxy = nullptr;
    StudentCardDelegate* m_delegate = nullptr;
    QListView* m_view = nullptr;
    QStackedWidget* m_stack = nullptr;
    CustomTextField* m_search = nullptr;
    CustomButton* m_filterButton = nullptr;
    CustomButton* m_clearButton = nullptr;
    bool m_fetchPending = false;
    // The last read failed: told once on the red bar, and in place of the list until a read succeeds.
    LoadFailure m_loadFailure;
    // The stores' loads behind the cards (a card's details and edit, the filter's lists): a failure
    // stays said over the rows, which the page reads apart from them.
    LoadOutcome m_storeLoads;
};

}  // namespace tessivo
