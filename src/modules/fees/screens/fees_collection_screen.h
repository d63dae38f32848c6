#pragma once

#include "core/database/values.h"
#include "shared/widgets/page_states.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QListView;
class QStackedWidget;

namespace tessivo {

class CustomButton;
class CustomTextField;
class FeesStudentCardDelegate;
class FeesStudentListModel;
struct AppContext;

// Page 3 of the home screen: finds a student of the active year by a piece of name, roll
// number or mobile number and starts the collection of the student's dues. The header leads
// to the fee set-up pages and the collection history. It reads the stores without following
// their changes; a payment or deletion in the dialog runs the search again.
class FeesCollectionScreen : public QWidget {
    Q_OBJECT
public:
    explicit FeesCollectionScreen(AppContext& context, QWidget* parent = nullptr);

    CustomTextField* searchField() const { return m_search; }
    CustomButton* searchButton() const { return m_searchButton; }
    QListView* resultsView() const { return m_view; }
    FeesStudentListModel* resultsModel() const { return m_model; }
    // The idle state while there are no results.
    QWidget* idleState() const { return m_idle; }

    void searchStudents();
    void collectFees(const Row& student);
    void viewStudentDetails(const Row& student);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildSearchCard();
    QWidget* buildIdleState();
    void loadProviders();
    void placeHeaderButtons();
    void showResults(Rows rows);
    void showCardMenu(const QModelIndex& index, const QPoint& globalPosition);

    AppContext& m_context;
    QLabel* m_title = nullptr;
    QGridLayout* m_headerGrid = nullptr;
    QList<CustomButton*> m_headerButtons;
    int m_headerColumns = 0;
    CustomTextField* m_search = nullptr;
    CustomButton* m_searchButton = nullptr;
    QStackedWidget* m_stack = nullptr;
    QListView* m_view = nullptr;
    QWidget* m_idle = nullptr;
    // The last search could not read the students: told in the cards' place until one succeeds.
    LoadFailure m_searchFailure;
    // The first loads could not read all they were asked: said over the page until they can.
    StandingFailure* m_loadsFailure = nullptr;
    FeesStudentListModel* m_model = nullptr;
    FeesStudentCardDelegate* m_delegate = nullptr;
    bool m_searching = false;
};

}  // namespace tessivo
