#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QGridLayout;
class QScrollArea;
class QTabBar;
class QVBoxLayout;

namespace tessivo {

struct AppContext;
class CustomButton;
class CardGroupKeys;
class QuickReportCard;

// Main page 6: the reports dashboard. A header with three page actions and four quick cards
// over a tab bar of the four report tabs. Only the shown tab's page exists: a switch drops
// the old page and builds the new one, so every tab starts afresh and runs its first load.
class ReportsMainScreen : public QWidget {
    Q_OBJECT
public:
    // Builds the page of one tab on the page's context.
    using TabFactory = std::function<QWidget*(AppContext& context, QWidget* parent)>;

    explicit ReportsMainScreen(AppContext& context, QWidget* parent = nullptr);

    // "Due Fees Report", "Daily Fee Report", "Monthly Collection", "Fee Collection Report".
    static QStringList reportTitles();

    QTabBar* tabBar() const { return m_tabBar; }
    int currentTabIndex() const;
    // The page of the shown tab.
    QWidget* currentTabPage() const { return m_tabPage; }
    QWidget* tabHost() const { return m_tabHost; }
    const QList<QuickReportCard*>& quickCards() const { return m_cards; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    void addQuickCard(int tab, const QString& title, const QString& subtitle, const QString& iconName,
                      const QColor& color);
    void placeCards(int columns);
    void switchToTab(int index);
    void showTab(int index);
    void stepTab(int step);
    void refreshAllReports();
    void printCurrentReport();
    void performPrint();
    void exportAllReports();
    void performExportAll(const QString& format);
    void fitHeader(int width);

    AppContext& m_context;
    QList<TabFactory> m_tabFactories;
    QBoxLayout* m_titleRow = nullptr;
    QWidget* m_titleBlock = nullptr;
    QWidget* m_actions = nullptr;
    QGridLayout* m_cardGrid = nullptr;
    CardGroupKeys* m_cardKeys = nullptr;
    QBoxLayout* m_headerColumn = nullptr;
    bool m_cardsInline = false;
    int m_cardColumns = 0;
    QList<QuickReportCard*> m_cards;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_tabStrip = nullptr;
    QTabBar* m_tabBar = nullptr;
    QWidget* m_tabHost = nullptr;
    QVBoxLayout* m_tabLayout = nullptr;
    QPointer<QWidget> m_tabPage;
};

}  // namespace tessivo
