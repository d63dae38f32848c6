#include "modules/home/screens/home_screen.h"

#include "app/app_context.h"
#include "app/page_registry.h"
#include "core/utils/responsive_utils.h"
#include "core/widgets/custom_title_bar.h"
#include "modules/home/screens/dashboard_screen.h"
#include "modules/home/widgets/sidebar.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/dashboard_provider.h"
#include "shared/providers/school_info_provider.h"
#include "shared/widgets/after_first_paint.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/message_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

HomeScreen::HomeScreen(AppContext& context, const PageRegistry& pages, WindowControl& windowControl,
                       QWidget* parent)
    : QWidget(parent), m_context(context), m_pages(pages)
{
    setObjectName(QStringLiteral("homeScreen"));
    setAttribute(Qt::WA_StyledBackground, true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_titleBar = new CustomTitleBar(windowControl, QStringLiteral("Kestrova"), CustomTitleBar::kDefaultHeight, this);

    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    m_sidebar = new Sidebar(row);
    // The message bar's band at the window's foot holds no entry and no part of a page.
    m_sidebar->keepFootClear(m_context.messenger.footBand());
    connect(m_sidebar, &Sidebar::itemSelected, this, &HomeScreen::selectPage);
    m_content = new QWidget(row);
    m_content->setObjectName(QStringLiteral("homeContent"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setSpacing(0);
    m_wrapper = new ResponsiveWrapper(nullptr, 0, m_content);
    m_contentLayout->addWidget(m_wrapper);
    rowLayout->addWidget(m_sidebar);
    rowLayout->addWidget(m_content, 1);

    layout->addWidget(m_titleBar);
    layout->addWidget(row, 1);
    // The title bar's shadow falls on the row below it.
    m_titleBar->raise();

    applyLayout(width());
    showPage(0);
    afterFirstPaint(this, [this] { loadStartupData(m_context); });
}

void HomeScreen::loadStartupData(AppContext& context)
{
    DashboardScreen::readAcademicYears(context);
    context.dashboard.loadDashboardData(context.academic.activeAcademicYearId());
    context.schoolInfo.loadSchoolInfo();
}

void HomeScreen::selectPage(int index)
{
    // Chosen from the keyboard (a sidebar entry, a card of the page being replaced): the new
    // page's first control takes the focus, so the clerk does not walk the sidebar's entries
    // again to reach it.
    const QWidget* focused = QApplication::focusWidget();
    const bool fromKeys = focused && (m_sidebar->isAncestorOf(focused) || (m_page && m_page->isAncestorOf(focused)));
    if (index != m_selectedIndex)
        showPage(index);
    if (fromKeys && m_page) {
        focusFirstControl(m_page);
        // Some pages finish their controls after the first frame.
        QTimer::singleShot(0, m_page, [page = m_page] {
            const QWidget* now = QApplication::focusWidget();
            if (!now || !page->isAncestorOf(now))
                focusFirstControl(page);
        });
    }
}

void HomeScreen::showPage(int index)
{
    m_selectedIndex = index;
    if (m_page) {
        m_page->hide();
        // The switch may come from a control on the page being replaced.
        m_page->deleteLater();
    }
    m_page = m_pages.createHomePage(index, m_context, [this](int next) { selectPage(next); });
    markAsPage(m_page);
    m_wrapper->setChild(m_page);
    m_sidebar->setSelectedIndex(index);
}

void HomeScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout(event->size().width());
}

void HomeScreen::applyLayout(int width)
{
    const bool compact = width < kCompactBelow;
    m_sidebar->setFixedWidth(compact ? 200 : 220);
    const int margin = compact ? 8 : 16;
    const int padding = ResponsiveUtils::getResponsivePadding(width);
    // The page ends above the message bar's band; the margin and the padding below it lie in
    // the band where they reach that far.
    const int bottom = qMax(margin, m_context.messenger.footBand() - padding);
    m_contentLayout->setContentsMargins(margin, margin, margin, bottom);
    m_wrapper->setPadding(padding);
}

}  // namespace tessivo
