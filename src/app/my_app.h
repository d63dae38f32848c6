#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

class QApplication;
class QStackedWidget;

namespace tessivo {

struct AppContext;
class HomeScreen;
class PageRegistry;
class WindowControl;

// The application object: the title, the theme, the route table and the page stack,
// whose bottom page is the home screen inside the window drag area. Pages opened by
// route or pushed directly fill the whole window above it (covering the drawn title
// bar, which only the home page has) and do not drag the window.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Tessivo";

    // Attaches the context's navigator to this page stack.
    MyApp(AppContext& context, const PageRegistry& pages, WindowControl& windowControl, QWidget* parent = nullptr);

    // The font, palette and style sheet of the whole program, and its wheel and Tab conventions.
    static void applyTheme(QApplication& application);
    // resources/theme.qss with the named colours put in.
    static QString themeStyleSheet();

    HomeScreen* homeScreen() const { return m_home; }
    QStackedWidget* pageStack() const { return m_stack; }
    // The page of a route name, or nullptr when the name has no route. The salary-slip
    // routes read their argument map; without one they give the "Error" page.
    QWidget* buildRoute(const QString& name, const QVariant& arguments);

private:
    AppContext& m_context;
    const PageRegistry& m_pages;
    QStackedWidget* m_stack;
    HomeScreen* m_home;
};

}  // namespace tessivo
