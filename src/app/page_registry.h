#pragma once

#include "app/payslip_route.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tessivo {

struct AppContext;

// The home screen's navigation callback: shows the main page of an index.
using SelectPage = std::function<void(int index)>;
using HomePageFactory = std::function<QWidget*(AppContext& context, const SelectPage& selectPage)>;
using RoutePageFactory = std::function<QWidget*(AppContext& context)>;
using PayslipPageFactory = std::function<QWidget*(AppContext& context, const PayslipArguments& arguments)>;

// Which page each main-page index and each route name builds. A new page is built on
// every call; the caller owns it.
class PageRegistry {
public:
    static constexpr int kReportsIndex = 6;

    void setHomePage(int index, HomePageFactory factory);
    void setRoutePage(const QString& name, RoutePageFactory factory);
    void setPayslipPage(PayslipPageFactory factory);

    // The index whose page stands for `index`: 0 to 7 and 60 to 62 stand for
    // themselves, any other (negative ones too) for the reports page.
    static int homePageIndexFor(int index);
    QWidget* createHomePage(int index, AppContext& context, const SelectPage& selectPage) const;
    // nullptr for a name without a page of its own.
    QWidget* createRoutePage(const QString& name, AppContext& context) const;
    QWidget* createPayslipPage(AppContext& context, const PayslipArguments& arguments) const;
    QStringList routeNames() const { return m_routes.keys(); }

private:
    QHash<int, HomePageFactory> m_homePages;
    QHash<QString, RoutePageFactory> m_routes;
    PayslipPageFactory m_payslip;
};

// Fills the registry with the program's pages.
void registerPages(PageRegistry& registry);

}  // namespace tessivo
