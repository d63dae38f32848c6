#include "app/page_registry.h"

#include "app/app_context.h"
#include "app/plain_page.h"
#include "modules/academic/screens/academic_year_screen.h"
#include "modules/academic/screens/classes_screen.h"
#include "modules/academic/screens/sections_screen.h"
#include "modules/admission/screens/admission_list_screen.h"
#include "modules/admission/screens/student_promotion_screen.h"
#include "modules/expense/screens/expense_category_screen.h"
#include "modules/expense/screens/expense_screen.h"
#include "modules/fees/screens/fees_collection_screen.h"
#include "modules/fees/screens/fees_master_screen.h"
#include "modules/home/screens/dashboard_screen.h"
#include "modules/home/screens/settings_screen.h"
#include "modules/payroll/screens/payroll_generation_screen.h"
#include "modules/payroll/screens/payslip_screen.h"
#include "modules/payroll/screens/staff_screen.h"
#include "modules/reports/screens/daily_fee_report_screen_standalone.h"
#include "modules/reports/screens/due_fees_report_screen_standalone.h"
#include "modules/reports/screens/monthly_fees_collection_report_screen_standalone.h"
#include "modules/reports/screens/reports_main_screen.h"

#include <QWidget>

namespace tessivo {

void PageRegistry::setHomePage(int index, HomePageFactory factory)
{
    // QHash::insert replaces any factory already at this index, so the last registration for an
    // index wins.
    m_homePages.insert(index, std::move(factory));
}

void PageRegistry::setRoutePage(const QString& name, RoutePageFactory factory)
{
    // Names match exactly and case-sensitively; registering a name again replaces its factory.
    m_routes.insert(name, std::move(factory));
}

void PageRegistry::setPayslipPage(PayslipPageFactory factory)
{
    // An empty function here makes createPayslipPage give nullptr.
    m_payslip = std::move(factory);
}

int PageRegistry::homePageIndexFor(int index)
{
    // Example: 3 gives 3, 61 gives 61, while 8, 59 and -1 all give kReportsIndex, 6.
    if ((index >= 0 && index <= 7) || (index >= 60 && index <= 62))
        return index;
    return kReportsIndex;
}

QWidget* PageRegistry::createHomePage(int index, AppContext& context, const SelectPage& selectPage) const
{
    // The index is folded first, so 42 builds the reports page; nullptr only when no factory is
    // registered for the folded index.
    const auto factory = m_homePages.constFind(homePageIndexFor(index));
    return factory == m_homePages.constEnd() ? nullptr : (*factory)(context, selectPage);
}

QWidget* PageRegistry::createRoutePage(const QString& name, AppContext& context) const
{
    const auto factory = m_routes.constFind(name);
    // An unregistered name gives nullptr and builds nothing.
    return factory == m_routes.constEnd() ? nullptr : (*factory)(context);
}

QWidget* PageRegistry::createPayslipPage(AppContext& context, const PayslipArguments& arguments) const
{
    return m_payslip ? m_payslip(context, arguments) : nullptr;
}

namespace {

// The lambda keeps the two pointers, not the text, so they must live as long as the factory; the
// string literals passed below do.
RoutePageFactory routeStandIn(const char* className, const char* title)
{
    return [className, title](AppContext& context) {
        // fromLatin1 decodes the text, so only Latin-1 characters come through as written. The
        // same text serves as the bar title and the body.
        const QString text = QString::fromLatin1(title);
        return new PlainPage(QString::fromLatin1(className), text, text, context.navigator);
    };
}

}  // namespace

void registerPages(PageRegistry& registry)
{
    // Only the dashboard gets selectPage, which lets it switch the home screen to another main
    // page; every other main page ignores it.
    registry.setHomePage(0, [](AppContext& context, const SelectPage& selectPage) {
        return new DashboardScreen(context, selectPage);
    });
    registry.setHomePage(1, [](AppContext& context, const SelectPage&) { return new AdmissionListScreen(context); });
    registry.setHomePage(2, [](AppContext& context, const SelectPage&) { return new AcademicYearScreen(context); });
    registry.setHomePage(3, [](AppContext& context, const SelectPage&) { return new FeesCollectionScreen(context); });
    registry.setHomePage(4, [](AppContext& context, const SelectPage&) { return new StaffScreen(context); });
    registry.setHomePage(5, [](AppContext& context, const SelectPage&) { return new ExpenseScreen(context); });
    registry.setHomePage(6, [](AppContext& context, const SelectPage&) { return new ReportsMainScreen(context); });
    registry.setHomePage(7, [](AppContext& context, const SelectPage&) { return new SettingsScreen(context); });
    // The indexes 60 to 62 must stay inside the ranges homePageIndexFor keeps; outside them the
    // fold would send these pages to the reports page and they could not be reached.
    registry.setHomePage(60, [](AppContext& context, const SelectPage&) {
        return new DueFeesReportScreenStandalone(context);
    });
    registry.setHomePage(61, [](AppContext& context, const SelectPage&) {
        return new DailyFeeReportScreenStandalone(context);
    });
    registry.setHomePage(62, [](AppContext& context, const SelectPage&) {
        return new MonthlyFeesCollectionReportScreenStandalone(context);
    });

    registry.setRoutePage(QStringLiteral("/classes"), [](AppContext& context) { return new ClassesScreen(context); });
    registry.setRoutePage(QStringLiteral("/sections"), [](AppContext& context) { return new SectionsScreen(context); });
    registry.setRoutePage(QStringLiteral("/fees-master"),
                          [](AppContext& context) { return new FeesMasterScreen(context); });
    // Two names, one page.
    const RoutePageFactory collectionHistory = routeStandIn("FeesCollectionHistoryScreen", "Fees Collection History");
    // Both entries hold copies of one factory; each push still builds a separate page.
    registry.setRoutePage(QStringLiteral("/fees-collection-history"), collectionHistory);
    registry.setRoutePage(QStringLiteral("/fees-collection"), collectionHistory);
    registry.setRoutePage(QStringLiteral("/payroll-generation"),
                          [](AppContext& context) { return new PayrollGenerationScreen(context); });
    registry.setRoutePage(QStringLiteral("/expense-categories"),
                          [](AppContext& context) { return new ExpenseCategoryScreen(context); });
    registry.setRoutePage(QStringLiteral("/student-promotion"),
                          [](AppContext& context) { return new StudentPromotionScreen(context); });

    // The salary-slip page takes parsed PayslipArguments rather than a route name, so it is
    // reached only through createPayslipPage.
    registry.setPayslipPage([](AppContext& context, const PayslipArguments& arguments) {
        return new PayslipScreen(context, arguments);
    });
}

}  // namespace tessivo
