#include "app/navigator.h"

#include "shared/widgets/app_bar.h"
#include "shared/widgets/first_loads.h"

#include <QApplication>
#include <QDebug>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace tessivo {

namespace {

// The page's first control past its back arrow, so that Enter right after opening works the
// page instead of leaving it; the arrow when the page has no other.
bool focusPageContent(QWidget* page)
{
    return focusPageStart(page) || focusFirstControl(page, Qt::OtherFocusReason);
}

}  // namespace

Navigator::Navigator(QObject* parent) : QObject(parent) {}

void Navigator::attach(QStackedWidget* stack, RouteBuilder routes)
{
    m_stack = stack;
    m_routes = std::move(routes);
}

void Navigator::push(QWidget* page)
{
    pushEntry({page, nullptr, {}});
}

void Navigator::pushForResult(QWidget* page, QObject* receiver, ResultCallback onPopped)
{
    pushEntry({page, receiver, std::move(onPopped)});
}

bool Navigator::pushNamed(const QString& name, const QVariant& arguments)
{
    QWidget* page = buildRoute(name, arguments);
    if (!page)
        return false;
    push(page);
    return true;
}

bool Navigator::pushNamedForResult(const QString& name, const QVariant& arguments, QObject* receiver,
                                   ResultCallback onPopped)
{
    QWidget* page = buildRoute(name, arguments);
    if (!page)
        return false;
    pushForResult(page, receiver, std::move(onPopped));
    return true;
}

QWidget* Navigator::buildRoute(const QString& name, const QVariant& arguments) const
{
    QWidget* page = m_routes ? m_routes(name, arguments) : nullptr;
    if (!page)
        qWarning().noquote() << QStringLiteral("No route named \"%1\"").arg(name);
    return page;
}

void Navigator::pushEntry(Entry entry)
{
    Q_ASSERT(m_stack && entry.page);
    if (m_hold)
        holdUntilNextTurn(m_hold());
    entry.focusBefore = FocusReturn::fromFocus();
    markAsPage(entry.page);
    // The page's layout stops above the band; its own ground still fills it.
    QMargins margins = entry.page->contentsMargins();
    margins.setBottom(margins.bottom() + m_footBand);
    entry.page->setContentsMargins(margins);
    m_stack->addWidget(entry.page);
    m_stack->setCurrentWidget(entry.page);
    QWidget* page = entry.page;
    if (!focusPageContent(page))
        page->setFocus(Qt::OtherFocusReason);
    // Some pages make their controls after the first frame.
    QTimer::singleShot(0, page, [page] {
        const AppBar* bar = page->findChild<AppBar*>();
        const QWidget* now = QApplication::focusWidget();
        if (page->isVisible() && (!now || now == page || (bar && now == bar->backButton())))
            focusPageContent(page);
    });
    m_entries.append(std::move(entry));
    Q_EMIT topPageChanged(page);
}

bool Navigator::pop(const QVariant& result)
{
    if (m_entries.isEmpty() || !m_stack)
        return false;
    Entry entry = m_entries.takeLast();
    if (entry.page) {
        m_stack->removeWidget(entry.page);
        // The pop often comes from a button on the page itself.
        entry.page->deleteLater();
    }
    QWidget* shown = topPage();
    m_stack->setCurrentWidget(shown);
    Q_EMIT topPageChanged(shown);
    if (entry.onPopped && entry.receiver)
        entry.onPopped(result);
    // Back to the control that opened the page, unless the answer opened another one.
    if (topPage() == shown && !entry.focusBefore.restore())
        focusFirstControl(shown, Qt::OtherFocusReason);
    return true;
}

QWidget* Navigator::topPage() const
{
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (it->page)
            return it->page;
    }
    return m_stack ? m_stack->widget(0) : nullptr;
}

}  // namespace tessivo
