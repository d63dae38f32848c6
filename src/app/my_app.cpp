#include "app/my_app.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "app/page_registry.h"
#include "app/payslip_route.h"
#include "app/plain_page.h"
#include "core/platform/clock.h"
#include "core/widgets/colors.h"
#include "core/widgets/window_drag_area.h"
#include "modules/home/screens/home_screen.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/focus_mark.h"
#include "shared/widgets/key_activation.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/wheel_guard.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLayout>
#include <QPalette>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

// The theme lives in the UI library's resources, which a static link would drop
// unless something refers to them.
static void initThemeResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace tessivo {

namespace {

const QColor kMenuHighlight{0xFF1565C0u};

// The names theme.qss uses for the program's named colours ("@primary").
const QHash<QString, QColor>& themeColors()
{
    static const QHash<QString, QColor> table = {
        {QStringLiteral("primary"), colors::kPrimary},
        {QStringLiteral("failure"), colors::kFailure},
        {QStringLiteral("failureAlt"), colors::kFailureAlt},
        {QStringLiteral("success"), colors::kSuccess},
        {QStringLiteral("warning"), colors::kWarning},
        {QStringLiteral("info"), colors::kInfo},
        {QStringLiteral("pageBackground"), colors::kPageBackground},
        {QStringLiteral("sidebar"), colors::kSidebar},
    };
    return table;
}

}  // namespace

MyApp::MyApp(AppContext& context, const PageRegistry& pages, WindowControl& windowControl, QWidget* parent)
    : QWidget(parent), m_context(context), m_pages(pages)
{
    setObjectName(QStringLiteral("myApp"));
    setWindowTitle(QString::fromLatin1(kTitle));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("pageStack"));
    layout->addWidget(m_stack);

    auto* dragArea = new WindowDragArea(windowControl, m_stack);
    m_home = new HomeScreen(context, pages, windowControl, dragArea);
    dragArea->layout()->addWidget(m_home);
    m_stack->addWidget(dragArea);

    context.navigator.attach(m_stack, [this](const QString& name, const QVariant& arguments) {
        return buildRoute(name, arguments);
    });
    // The message bar lies over the window's foot: no page puts a control where it comes.
    context.navigator.keepFootClear(context.messenger.footBand());
    // Every page pushed and every dialog opened waits for another program's lock once.
    const auto hold = [&context] { return context.holdAction(); };
    context.navigator.holdOpeningsWith(hold);
    context.dialogs.holdOpeningsWith(hold);
}

QWidget* MyApp::buildRoute(const QString& name, const QVariant& arguments)
{
    if (QWidget* page = m_pages.createRoutePage(name, m_context))
        return page;
    if (name != QLatin1String("/payslip") && name != QLatin1String("/staff-payroll"))
        return nullptr;
    const std::optional<PayslipArguments> payslip = payslipArguments(arguments, m_context.clock.now().date());
    if (!payslip) {
        return new PlainPage(QStringLiteral("missingPayrollPage"), QStringLiteral("Error"),
                             QStringLiteral("Missing payroll data"), m_context.navigator);
    }
    return m_pages.createPayslipPage(m_context, *payslip);
}

void MyApp::applyTheme(QApplication& application)
{
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    application.setFont(font);

    QPalette palette = application.palette();
    palette.setColor(QPalette::Window, colors::kPageBackground);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, colors::kPrimary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, colors::kPrimary);
    application.setPalette(palette);
    // A menu's highlighted entry takes a deeper blue than the primary: white text reads 5.7:1
    // on it, where on the primary it reads 3.1:1.
    QPalette menus = palette;
    menus.setColor(QPalette::Highlight, kMenuHighlight);
    application.setPalette(menus, "QMenu");

    application.setStyleSheet(themeStyleSheet());
    // How every page feels: the wheel scrolls it and never changes a choice, Tab goes
    // from control to control, the control Tab reaches shows it and is in view, a control a
    // page's rebuild takes away hands the focus to the page's first control, Enter
    // presses a focused button, and a menu's highlighted entry keeps its icon in sight.
    WheelGuard::guardApplication(application);
    keepScrollAreasOutOfTabOrder(application);
    keepFocusInView(application);
    keepFocusOnRebuiltPages(application);
    showFocusMarks(application);
    pressButtonsOnEnter(application);
    keepMenuIconsOnHighlight(application);
}

QString MyApp::themeStyleSheet()
{
    initThemeResources();
    QFile file(QStringLiteral(":/theme.qss"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning().noquote() << "Error loading the theme: " + file.errorString();
        return {};
    }
    QString sheet = QString::fromUtf8(file.readAll());
    static const QRegularExpression name(QStringLiteral("@([A-Za-z]+)"));
    QString result;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : name.globalMatch(sheet)) {
        result += QStringView(sheet).sliced(last, match.capturedStart() - last);
        const auto color = themeColors().constFind(match.captured(1));
        result += color == themeColors().constEnd() ? match.captured(0) : color->name(QColor::HexRgb);
        last = match.capturedEnd();
    }
    result += QStringView(sheet).sliced(last);
    return result;
}

}  // namespace tessivo
