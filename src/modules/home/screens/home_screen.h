#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tessivo {

struct AppContext;
class CustomTitleBar;
class PageRegistry;
class ResponsiveWrapper;
class Sidebar;
class WindowControl;

// The bottom page of the window: the drawn title bar, the sidebar and one main page
// chosen by index. Main pages are switched in place: the page shown before goes away
// with all its state and the new one starts fresh.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    // Below this window width the sidebar and the margins are narrower.
    static constexpr int kCompactBelow = 1024;

    HomeScreen(AppContext& context, const PageRegistry& pages, WindowControl& windowControl,
               QWidget* parent = nullptr);

    // The first load of the stores, which the home screen starts after its first frame: the
    // academic years, then the dashboard for the active year they settle, then the school
    // profile (so documents and exports know the school's name from the start).
    static void loadStartupData(AppContext& context);

    int selectedIndex() const { return m_selectedIndex; }
    QWidget* currentPage() const { return m_page; }
    Sidebar* sidebar() const { return m_sidebar; }
    CustomTitleBar* titleBar() const { return m_titleBar; }

public Q_SLOTS:
    // The navigation callback of the sidebar and the dashboard. The index shown
    // already keeps its page as it is.
    void selectPage(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(int index);
    void applyLayout(int width);

    AppContext& m_context;
    const PageRegistry& m_pages;
    CustomTitleBar* m_titleBar;
    Sidebar* m_sidebar;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    ResponsiveWrapper* m_wrapper;
    QPointer<QWidget> m_page;
    int m_selectedIndex = 0;
};

}  // namespace tessivo
