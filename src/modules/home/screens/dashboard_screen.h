#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace tessivo {

struct AppContext;
class DashboardCard;
class StandingFailure;

// Main page 0: the active academic year and the eight figures of the school, each card
// leading to the page that holds its records. The figures come from the dashboard store
// and follow its notifications; the refresh button and F5 reload them.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    // `onNavigate` shows the main page of an index (the home screen's page switch).
    DashboardScreen(AppContext& context, std::function<void(int index)> onNavigate, QWidget* parent = nullptr);

    // Has the store reload its figures once the event loop next runs, for the academic year
    // active at that moment. The page runs it once after its first frame.
    void refreshDashboard();
    // Reads the academic years and tells a failure on the red bar, once; the page says it over
    // its figures, with "Try again", until a read succeeds.
    static void readAcademicYears(AppContext& context);

    QLabel* yearChipText() const { return m_yearChipText; }
    QToolButton* refreshButton() const { return m_refreshButton; }
    const QList<DashboardCard*>& cards() const { return m_cards; }

private:
    QWidget* buildHeader();
    QWidget* buildCardArea();
    void addCard(const QString& name, const QString& title, const QString& icon, const QColor& color,
                 std::function<void()> onTap);
    void showYear();
    void showFigures();
    // The line over the figures: the years' failure first (the figures are the year's), then the figures'.
    void showFailure();
    // A finished load that failed shows its reason on the red bar, once; the failed figures
    // show it in their cards.
    void reportFailedLoad();

    AppContext& m_context;
    std::function<void(int)> m_onNavigate;
    QLabel* m_yearChipText = nullptr;
    QToolButton* m_refreshButton = nullptr;
    // The failed load over the figures, with "Try again".
    StandingFailure* m_failure = nullptr;
    QStackedWidget* m_cardArea = nullptr;
    QWidget* m_spinnerPage = nullptr;
    QWidget* m_gridPage = nullptr;
    QWidget* m_grid = nullptr;
    QList<DashboardCard*> m_cards;
    // The store was heard starting a load that has not been heard ending.
    bool m_loadUnderWay = false;
};

}  // namespace tessivo
