#include "shared/widgets/focus_conventions.h"

#include "shared/widgets/app_bar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace tessivo {

namespace {

// Each of the application-wide filters below is installed once, however often it is asked for.
template <class Filter>
void installOnce(QApplication& application)
{
    if (!application.findChild<Filter*>(QString(), Qt::FindDirectChildrenOnly))
        application.installEventFilter(new Filter(&application));
}

class ScrollAreaFocus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Scroll areas that hold a page or a form, our own kinds of them included; lists, tables
        // and text boxes are no QScrollArea and stay controls in their own right.
        if (event->type() == QEvent::Polish && qobject_cast<QScrollArea*>(watched))
            static_cast<QWidget*>(watched)->setFocusPolicy(Qt::NoFocus);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void keepScrollAreasOutOfTabOrder(QApplication& application)
{
    installOnce<ScrollAreaFocus>(application);
}

namespace {

// A control made of parts (a text field and its frame) takes Tab in its first part that does.
QWidget* tabStopOf(QWidget* widget)
{
    if (widget->focusPolicy() & Qt::TabFocus)
        return widget;
    for (QWidget* part : widget->findChildren<QWidget*>()) {
        if (part->focusPolicy() & Qt::TabFocus)
            return part;
    }
    return widget;
}

}  // namespace

void setTabChain(const QList<QWidget*>& widgets)
{
    // A control that hands its focus to a part inside it (a field and its editor) moves whole:
    // left where it was made, Tab would still reach the part through it there. Qt moves only
    // controls that take the focus, so such a control lends its part's policy meanwhile.
    struct Lent {
        QWidget* control;
        Qt::FocusPolicy own;
        Qt::FocusPolicy part;
    };
    QList<Lent> lent;
    QWidget* previous = nullptr;
    for (QWidget* entry : widgets) {
        if (!entry)
            continue;
        QWidget* widget = entry;
        QWidget* part = entry->focusProxy();
        if (part && entry->isAncestorOf(part) && (part->focusPolicy() & Qt::TabFocus)) {
            if (!(entry->focusPolicy() & Qt::TabFocus)) {
                lent.append({entry, entry->focusPolicy(), part->focusPolicy()});
                // Qt hands a proxied control's policy on to its part; set back below.
                entry->setFocusPolicy(part->focusPolicy());
            }
        } else {
            widget = tabStopOf(entry);
        }
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    for (const Lent& control : std::as_const(lent)) {
        control.control->setFocusPolicy(control.own);
        control.control->focusProxy()->setFocusPolicy(control.part);
    }
}

bool focusFirstControl(QWidget* container, Qt::FocusReason reason, const QWidget* passOver)
{
    if (!container)
        return false;
    for (QWidget* widget = container->nextInFocusChain(); widget && widget != container;
         widget = widget->nextInFocusChain()) {
        if (container->isAncestorOf(widget) && widget->isVisibleTo(container) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) &&
            !(passOver && (widget == passOver || passOver->isAncestorOf(widget)))) {
            widget->setFocus(reason);
            return true;
        }
    }
    return false;
}

namespace {

// Moves `bar` the least that shows the span from `first` to `last` (in its content's
// coordinates) in a view `length` long; the span's start when it is longer than the view.
void showSpan(QScrollBar* bar, int first, int last, int length)
{
    if (length <= 0)
        return;
    if (first < bar->value() || last - first + 1 > length)
        bar->setValue(first);
    else if (last > bar->value() + length - 1)
        bar->setValue(last - length + 1);
}

constexpr char kRevealWhole[] = "tessivoRevealWhole";

// What of a focused widget must be seen, in the coordinates of `shown`: the group it belongs
// to, a list's or table's current item (inside the part of the view that shows items), else
// the whole control, a labelled field with its label.
QRect focusedPart(QWidget* widget, QWidget*& shown)
{
    for (QWidget* group = widget; group && !group->isWindow(); group = group->parentWidget()) {
        if (group->property(kRevealWhole).toBool()) {
            shown = group;
            return group->rect();
        }
    }
    shown = widget;
    while (shown->parentWidget() && shown->parentWidget()->focusProxy() == shown)
        shown = shown->parentWidget();
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (shown != widget || !view || !view->currentIndex().isValid())
        return shown->rect();
    const QWidget* viewport = view->viewport();
    const QRect item = view->visualRect(view->currentIndex()).translated(viewport->pos());
    const QRect inView = item.intersected(viewport->geometry());
    return inView.isEmpty() ? widget->rect() : inView;
}

// Scrolls the areas around `widget` just enough to show `rect`, in the widget's coordinates.
void revealInScrollAreas(QWidget* widget, const QRect& rect)
{
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(parent);
        if (area && area->widget() && area->widget()->isAncestorOf(widget)) {
            const QRect inContent(widget->mapTo(area->widget(), rect.topLeft()), rect.size());
            showSpan(area->horizontalScrollBar(), inContent.left(), inContent.right(), area->viewport()->width());
            showSpan(area->verticalScrollBar(), inContent.top(), inContent.bottom(), area->viewport()->height());
        }
        if (parent->isWindow())
            break;
    }
}

class FocusInView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn) {
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::MouseFocusReason:
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
                break;
            default:
                revealFocusedControl(static_cast<QWidget*>(watched));
            }
        } else if (event->type() == QEvent::KeyRelease) {
            // Once Tab has been handled: a scroll area centres a control taller than itself
            // after the focus moved, which may hide a table's current row.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && static_cast<QWidget*>(watched)->hasFocus())
                revealFocusedControl(static_cast<QWidget*>(watched));
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void revealWholeOnFocus(QWidget* group)
{
    group->setProperty(kRevealWhole, true);
}

void revealFocusedControl(QWidget* control)
{
    if (!control || !control->hasFocus())
        return;
    QWidget* shown = nullptr;
    const QRect part = focusedPart(control, shown);
    revealInScrollAreas(shown, part);
}

void keepFocusInView(QApplication& application)
{
    installOnce<FocusInView>(application);
}

namespace {

constexpr char kPage[] = "tessivoPage";
constexpr char kPageStart[] = "tessivoPageStart";
// A check of the page's focus is queued: 1, or 2 when its first control takes the focus whatever
// control the rebuild gave it.
constexpr char kFocusCheck[] = "tessivoFocusCheck";

QWidget* pageOf(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->property(kPage).toBool())
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

const QWidget* backArrowOf(const QWidget* page)
{
    const AppBar* bar = page->findChild<AppBar*>();
    return bar ? bar->backButton() : nullptr;
}

bool isTabStopOn(const QWidget* widget, const QWidget* page)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
           widget != backArrowOf(page);
}

// After the rebuild has run to its end: what it left the focus on, unless that is a control of
// the page a clerk could have reached with Tab. `taken` is the control the rebuild first took it
// from: shown again (a list refilled after an action on its row), it has it back.
void checkPageFocus(QWidget* page, QWidget* taken)
{
    const bool always = page->property(kFocusCheck).toInt() == 2;
    page->setProperty(kFocusCheck, QVariant());
    if (!page->isVisible())
        return;
    const QWidget* focused = QApplication::focusWidget();
    // A dialog or another page has it: not this page's to place.
    if (focused && !page->isAncestorOf(focused))
        return;
    if (taken && page->isAncestorOf(taken) && isTabStopOn(taken, page)) {
        if (focused != taken)
            taken->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (focused && !always && isTabStopOn(focused, page))
        return;
    if (!focusPageStart(page))
        page->setFocus(Qt::OtherFocusReason);
}

void queuePageFocusCheck(QWidget* page, bool always, QWidget* taken)
{
    const int pending = page->property(kFocusCheck).toInt();
    page->setProperty(kFocusCheck, qMax(pending, always ? 2 : 1));
    if (pending == 0)
        QTimer::singleShot(0, page, [page, taken = QPointer<QWidget>(taken)] { checkPageFocus(page, taken); });
}

class RebuiltPageFocus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::FocusOut:
            // A stack takes the focus from the state it leaves just before it hides it.
            if (!QApplication::focusWidget() && static_cast<QFocusEvent*>(event)->reason() == Qt::OtherFocusReason)
                m_dropped = widget;
            break;
        case QEvent::FocusIn:
            m_dropped = nullptr;
            break;
        case QEvent::Hide:
            if (!event->spontaneous())
                controlGoes(widget, true);
            break;
        case QEvent::DeferredDelete:
            if (widget->isVisible())
                controlGoes(widget, false);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Runs before Qt hands the focus of a hidden control to the next one in the window's chain.
    void controlGoes(QWidget* widget, bool hidden)
    {
        QWidget* focused = QApplication::focusWidget();
        QWidget* had = focused ? focused : m_dropped.data();
        if (!had || (had != widget && !widget->isAncestorOf(had)))
            return;
        m_dropped = nullptr;
        QWidget* page = pageOf(widget);
        if (!page)
            return;
        if (page == widget) {
            if (focused)
                focused->clearFocus();
            return;
        }
        // Hidden with the page, or with what holds the page.
        if (!page->isVisible())
            return;
        // A stack shows its next state and then moves the focus into it itself.
        const bool stateChange = !focused || (hidden && qobject_cast<QStackedWidget*>(widget->parentWidget()));
        if (!stateChange)
            focusPageStart(page);
        queuePageFocusCheck(page, stateChange, had);
    }

    QPointer<QWidget> m_dropped;
};

}  // namespace

void markAsPage(QWidget* page)
{
    page->setProperty(kPage, true);
}

void markAsPageStart(QWidget* control)
{
    control->setProperty(kPageStart, true);
}

bool focusPageStart(QWidget* page, Qt::FocusReason reason)
{
    for (QWidget* start : page->findChildren<QWidget*>()) {
        if (start->property(kPageStart).toBool() && pageOf(start) == page && start->isVisible() &&
            start->isEnabled()) {
            start->setFocus(reason);
            return true;
        }
    }
    return focusFirstControl(page, reason, backArrowOf(page));
}

void keepFocusOnRebuiltPages(QApplication& application)
{
    installOnce<RebuiltPageFocus>(application);
}

FocusReturn FocusReturn::fromFocus()
{
    FocusReturn result;
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        result.m_chain.append(widget);
        if (widget->isWindow())
            break;
    }
    return result;
}

bool FocusReturn::isInside(const QWidget* widget) const
{
    const QWidget* control = m_chain.isEmpty() ? nullptr : m_chain.first().data();
    return control && widget && (widget == control || widget->isAncestorOf(control));
}

bool FocusReturn::restore(Qt::FocusReason reason) const
{
    for (int i = 0; i < m_chain.size(); ++i) {
        QWidget* widget = m_chain.at(i);
        if (!widget || !widget->isVisible())
            continue;
        if (i == 0 && widget->isEnabled()) {
            widget->setFocus(reason);
            return true;
        }
        // The control was on a state of a stack that has given way to another (the records to
        // "No ... found"): the page's first control takes it, as when the page rebuilt under it.
        const auto* stack = qobject_cast<QStackedWidget*>(widget);
        if (stack && i > 0 && m_chain.at(i - 1) != stack->currentWidget()) {
            QWidget* page = pageOf(widget);
            if (page && focusPageStart(page, reason))
                return true;
        }
        if (i > 0 && focusFirstControl(widget, reason))
            return true;
    }
    return false;
}

}  // namespace tessivo

#include "focus_conventions.moc"
