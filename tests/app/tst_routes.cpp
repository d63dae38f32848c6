/*
 * Drives the shell's navigator by route name and checks which page ends up on top of the page
 * stack, how deep the stack is and whether the drawn title bar shows. Each test function gets a
 * fresh ShellFixture from init and drops it in cleanup, so pushes and pops never carry over
 * between tests. Result callbacks are exercised through pushForResult and pushNamedForResult
 * followed by pop. The payslip route's argument rules are tested straight through payslipArguments
 * against a fixed date, without building any page.
 */
#include "app/my_app.h"
#include "app/payslip_route.h"
#include "app/plain_page.h"
#include "core/widgets/custom_title_bar.h"
#include "modules/home/screens/home_screen.h"
#include "shared/widgets/app_bar.h"
#include "support/gui/shell_fixture.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

using namespace tessivo;
using namespace tessivo::test;

// The data slots feed the row-driven tests with one row per route or argument shape, and every
// other slot runs against its own fixture.
class TestRoutes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A new fixture before each test function, so every test starts with the home page alone on
    // the stack and a navigator depth of zero, which unknownRouteChangesNothing and
    // popOnTheHomePageDoesNothing rely on.
    void init() { m_shell = std::make_unique<ShellFixture>(); }
    void cleanup() { m_shell.reset(); }

    void routeShowsItsPage_data();
    void routeShowsItsPage();
    void unknownRouteChangesNothing();
    void backArrowReturnsToTheHomePageAsItWas();
    void missingPayrollPage();
    void payslipRouteReadsTodayFromTheClock();
    void pushForResult();
    void popOnTheHomePageDoesNothing();

    void payslipArgumentRules_data();
    void payslipArgumentRules();

private:
    std::unique_ptr<ShellFixture> m_shell;
};

// The page column holds the expected objectName of the top page. A payslip or staff payroll route
// given no value, or a value that is not a map, expects the missingPayrollPage placeholder, while
// any map, even an empty one, yields PayslipScreen.
void TestRoutes::routeShowsItsPage_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("page");

    const QVariant none;
    // Given under the "payroll" key, which payslipArguments prefers over "payrollData".
    const QVariant payroll = QVariantMap{{QStringLiteral("payroll"), QVariantMap{{QStringLiteral("id"), 4}}}};
    QTest::newRow("classes") << "/classes" << none << "ClassesScreen";
    QTest::newRow("sections") << "/sections" << none << "SectionsScreen";
    QTest::newRow("fees master") << "/fees-master" << none << "FeesMasterScreen";
    QTest::newRow("collection history") << "/fees-collection-history" << none << "FeesCollectionHistoryScreen";
    // Both the collection route and the history route land on the same screen, and the next row
    // shows that an argument given to it is dropped.
    QTest::newRow("fees collection is the history") << "/fees-collection" << none << "FeesCollectionHistoryScreen";
    QTest::newRow("fees collection ignores its argument")
        << "/fees-collection" << QVariant(QVariantMap{{QStringLiteral("studentId"), 9}})
        << "FeesCollectionHistoryScreen";
    QTest::newRow("payroll generation") << "/payroll-generation" << none << "PayrollGenerationScreen";
    QTest::newRow("expense categories") << "/expense-categories" << none << "ExpenseCategoryScreen";
    QTest::newRow("student promotion") << "/student-promotion" << none << "StudentPromotionScreen";
    QTest::newRow("payslip") << "/payslip" << payroll << "PayslipScreen";
    QTest::newRow("staff payroll") << "/staff-payroll" << payroll << "PayslipScreen";
    QTest::newRow("payslip of an empty map") << "/payslip" << QVariant(QVariantMap()) << "PayslipScreen";
    QTest::newRow("payslip without argument") << "/payslip" << none << "missingPayrollPage";
    QTest::newRow("staff payroll without argument") << "/staff-payroll" << none << "missingPayrollPage";
    QTest::newRow("payslip of a text") << "/payslip" << QVariant(QStringLiteral("4")) << "missingPayrollPage";
}

// Every push starts from the home page, so a depth of 1 means the route added exactly one page,
// and that page must also be the stack's current widget and carry its own AppBar.
void TestRoutes::routeShowsItsPage()
{
    QFETCH(QString, route);
    QFETCH(QVariant, argument);
    QFETCH(QString, page);

    QVERIFY(m_shell->navigator.pushNamed(route, argument));
    QWidget* top = m_shell->topPage();
    QVERIFY(top);
    QCOMPARE(top->objectName(), page);
    QCOMPARE(m_shell->navigator.depth(), 1);
    // A page above the home page fills the window and hides the drawn title bar.
    QCOMPARE(m_shell->app->pageStack()->currentWidget(), top);
    // Polls the event loop instead of checking once, so a page that the stack shows only after
    // queued events still passes; the size check after it needs the page shown.
    QTRY_VERIFY(top->isVisible());
    QCOMPARE(top->size(), m_shell->window.size());
    QVERIFY(!m_shell->home().titleBar()->isVisible());
    QVERIFY(top->findChild<AppBar*>());
}

void TestRoutes::unknownRouteChangesNothing()
{
    QWidget* home = m_shell->topPage();
    // Declares the warning this push must log; if the warning does not appear, the test fails.
    QTest::ignoreMessage(QtWarningMsg, "No route named \"/nowhere\"");
    QVERIFY(!m_shell->navigator.pushNamed(QStringLiteral("/nowhere"), QVariantMap{{QStringLiteral("x"), 1}}));
    QTest::ignoreMessage(QtWarningMsg, "No route named \"\"");
    // An empty name is refused the same way as an unknown one, with the same warning text quoting
    // the empty name.
    QVERIFY(!m_shell->navigator.pushNamed(QString()));
    QCOMPARE(m_shell->navigator.depth(), 0);
    QCOMPARE(m_shell->topPage(), home);
    QCOMPARE(m_shell->app->pageStack()->count(), 1);
    QVERIFY(m_shell->home().titleBar()->isVisible());
}

void TestRoutes::backArrowReturnsToTheHomePageAsItWas()
{
    // A home page other than the first is selected before pushing, so returning can be checked
    // against a selection that is not the default.
    m_shell->home().selectPage(4);
    QPointer<QWidget> staff = m_shell->home().currentPage();
    QVERIFY(m_shell->navigator.pushNamed(QStringLiteral("/sections")));
    QPointer<QWidget> sections = m_shell->topPage();
    // The back arrow is found by objectName in the pushed page; clicking it is the path a user
    // takes to pop.
    auto* back = sections->findChild<QToolButton*>(QStringLiteral("backButton"));
    QVERIFY(back);
    m_shell->click(back);

    // QPointer turns null once the popped page is deleted, and polling lets that deletion happen
    // after the click has returned.
    QTRY_VERIFY(sections.isNull());
    QCOMPARE(m_shell->navigator.depth(), 0);
    QCOMPARE(m_shell->home().selectedIndex(), 4);
    // The very widget that was current before the push, not a rebuilt one, must be current again.
    QCOMPARE(m_shell->home().currentPage(), staff.data());
    QTRY_VERIFY(m_shell->home().titleBar()->isVisible());
}

void TestRoutes::missingPayrollPage()
{
    // With no argument the route still pushes and returns true, but the page is a PlainPage error
    // page instead of a payslip.
    QVERIFY(m_shell->navigator.pushNamed(QStringLiteral("/staff-payroll")));
    auto* page = qobject_cast<PlainPage*>(m_shell->topPage());
    QVERIFY(page);
    QCOMPARE(page->appBar()->title(), QStringLiteral("Error"));
    QCOMPARE(page->text(), QStringLiteral("Missing payroll data"));
}

void TestRoutes::payslipRouteReadsTodayFromTheClock()
{
    std::optional<PayslipArguments> built;
    // Replaces the payslip page factory with one that records the PayslipArguments it receives and
    // returns a bare widget, so the test sees exactly what the route built.
    m_shell->pages.setPayslipPage([&built](AppContext&, const PayslipArguments& arguments) {
        built = arguments;
        return new QWidget;
    });
    // The argument below names no month or year, so both must come from this clock's date.
    m_shell->clock.set(QDateTime(QDate(2025, 2, 3), QTime(9, 0)));
    const QVariantMap row{{QStringLiteral("staff_name"), QStringLiteral("Asha")}};
    QVERIFY(m_shell->navigator.pushNamed(QStringLiteral("/payslip"), QVariantMap{{QStringLiteral("payrollData"), row}}));
    QVERIFY(built);
    QCOMPARE(built->payroll, row);
    QCOMPARE(built->month, 2);
    QCOMPARE(built->year, 2025);
}

void TestRoutes::pushForResult()
{
    QVariant received = QStringLiteral("not called");
    int calls = 0;
    QObject receiver;
    auto* page = new QWidget;
    // The callback is tied to receiver; pop's value reaches it once, after the page has left the
    // stack.
    m_shell->navigator.pushForResult(page, &receiver, [&](const QVariant& result) {
        // The page is off the stack by the time its pusher hears of it.
        QCOMPARE(m_shell->topPage(), m_shell->app->pageStack()->widget(0));
        received = result;
        ++calls;
    });
    QCOMPARE(m_shell->topPage(), page);
    // pop returns true because a page sat above home, and 42 arrives as a QVariant holding 42.
    QVERIFY(m_shell->navigator.pop(42));
    QCOMPARE(calls, 1);
    QCOMPARE(received, QVariant(42));

    // Popped without a value: the pusher hears an invalid value.
    QVERIFY(m_shell->navigator.pushNamedForResult(QStringLiteral("/classes"), {}, &receiver,
                                                  [&](const QVariant& result) { received = result, ++calls; }));
    QVERIFY(m_shell->navigator.pop());
    QCOMPARE(calls, 2);
    QVERIFY(!received.isValid());

    // A pusher that is gone hears nothing.
    auto* gone = new QObject;
    // The pusher is deleted while its page is still on the stack, so the later pop must skip the
    // callback and calls stays at 2.
    m_shell->navigator.pushForResult(new QWidget, gone, [&](const QVariant&) { ++calls; });
    delete gone;
    QVERIFY(m_shell->navigator.pop(1));
    QCOMPARE(calls, 2);
}

void TestRoutes::popOnTheHomePageDoesNothing()
{
    QWidget* home = m_shell->topPage();
    // The home page is the floor of the stack: pop returns false and the stack keeps its single
    // widget.
    QVERIFY(!m_shell->navigator.pop());
    QCOMPARE(m_shell->topPage(), home);
    QCOMPARE(m_shell->app->pageStack()->count(), 1);
}

void TestRoutes::payslipArgumentRules_data()
{
    // Each row gives the argument, whether a page is built at all, and the payroll map, month and
    // year expected; rows expecting month 6 and year 2024 are falling back to the date passed in.
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<bool>("hasPage");
    QTest::addColumn<QVariantMap>("payroll");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");

    // Today is 15 June 2024.
    const QVariantMap a{{QStringLiteral("id"), 1}};
    const QVariantMap b{{QStringLiteral("id"), 2}};
    // Builds a QVariantMap from key and value pairs and wraps it in a QVariant, the form in which
    // routes receive arguments.
    const auto map = [](std::initializer_list<std::pair<QString, QVariant>> entries) {
        QVariantMap result;
        for (const auto& [key, value] : entries)
            result.insert(key, value);
        return QVariant(result);
    };

    // Only a map gives a page; no value, a string or a list gives nullopt.
    QTest::newRow("no argument") << QVariant() << false << QVariantMap() << 0 << 0;
    QTest::newRow("a text") << QVariant(QStringLiteral("x")) << false << QVariantMap() << 0 << 0;
    QTest::newRow("a list") << QVariant(QVariantList{a}) << false << QVariantMap() << 0 << 0;
    QTest::newRow("empty map") << map({}) << true << QVariantMap() << 6 << 2024;
    QTest::newRow("all given") << map({{"payroll", a}, {"month", 3}, {"year", 2023}}) << true << a << 3 << 2023;
    // When both keys hold maps, "payroll" wins over "payrollData".
    QTest::newRow("payroll before payrollData") << map({{"payroll", a}, {"payrollData", b}}) << true << a << 6 << 2024;
    QTest::newRow("payrollData") << map({{"payrollData", b}}) << true << b << 6 << 2024;
    // A "payroll" entry holding a null value is passed over and "payrollData" is used.
    QTest::newRow("payroll holding nothing") << map({{"payroll", QVariant::fromValue(nullptr)}, {"payrollData", b}})
                                             << true << b << 6 << 2024;
    QTest::newRow("month 1") << map({{"month", 1}, {"year", 2030}}) << true << QVariantMap() << 1 << 2030;
    QTest::newRow("month 12") << map({{"month", 12}}) << true << QVariantMap() << 12 << 2024;
    // Month is kept only when it is a whole number from 1 to 12 held as a number: 0, 13, -1, 2.5,
    // a numeric string, an invalid value and a value beyond int all fall back to today's month,
    // while 3.0 is taken as 3.
    QTest::newRow("month 0") << map({{"month", 0}}) << true << QVariantMap() << 6 << 2024;
    QTest::newRow("month 13") << map({{"month", 13}}) << true << QVariantMap() << 6 << 2024;
    QTest::newRow("month -1") << map({{"month", -1}}) << true << QVariantMap() << 6 << 2024;
    QTest::newRow("month 2.5") << map({{"month", 2.5}}) << true << QVariantMap() << 6 << 2024;
    QTest::newRow("month 3.0") << map({{"month", 3.0}}) << true << QVariantMap() << 3 << 2024;
    QTest::newRow("month as text") << map({{"month", QStringLiteral("5")}}) << true << QVariantMap() << 6 << 2024;
    QTest::newRow("month nothing") << map({{"month", QVariant()}}) << true << QVariantMap() << 6 << 2024;
    QTest::newRow("month huge") << map({{"month", qint64(1) << 40}}) << true << QVariantMap() << 6 << 2024;
    // Year falls back to today's year in the same way for a string, zero or NaN.
    QTest::newRow("year as text") << map({{"year", QStringLiteral("2023")}}) << true << QVariantMap() << 6 << 2024;
    QTest::newRow("year 0") << map({{"year", 0}}) << true << QVariantMap() << 6 << 2024;
    QTest::newRow("year NaN") << map({{"year", qQNaN()}}) << true << QVariantMap() << 6 << 2024;
}

void TestRoutes::payslipArgumentRules()
{
    QFETCH(QVariant, argument);
    QFETCH(bool, hasPage);
    QFETCH(QVariantMap, payroll);
    QFETCH(int, month);
    QFETCH(int, year);

    // Called directly with a fixed date, so neither the navigator nor any page is involved.
    const std::optional<PayslipArguments> result = payslipArguments(argument, QDate(2024, 6, 15));
    QCOMPARE(result.has_value(), hasPage);
    // A row without a page stops here, so its payroll, month and year columns are never read.
    if (!result)
        return;
    QCOMPARE(result->payroll, payroll);
    QCOMPARE(result->month, month);
    QCOMPARE(result->year, year);
}

QTEST_MAIN(TestRoutes)
#include "tst_routes.moc"
