#include "shared/widgets/focus_conventions.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QWidget>

namespace tessivo {

namespace {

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
    if (application.findChild<ScrollAreaFocus*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new ScrollAreaFocus(&application));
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
    QWidget* previous = nullptr;
    for (QWidget* entry : widgets) {
        if (!entry)
            continue;
        QWidget* widget = tabStopOf(entry);
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

bool focusFirstControl(QWidget* container, Qt::FocusReason reason)
{
    if (!container)
        return false;
    for (QWidget* widget = container->nextInFocusChain(); widget && widget != container;
         widget = widget->nextInFocusChain()) {
        if (container->isAncestorOf(widget) && widget->isVisibleTo(container) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus)) {
            widget->setFocus(reason);
            return true;
        }
    }
    return false;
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
        if (i > 0 && focusFirstControl(widget, reason))
            return true;
    }
    return false;
}

}  // namespace tessivo

#include "focus_conventions.moc"
