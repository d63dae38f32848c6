/*
 * An event filter that keeps the mouse wheel from changing combo and spin boxes. It is installed
 * per control (on the control and on a combo's list viewport), or once on the application, where
 * Polish events let it demote WheelFocus to StrongFocus on each such widget. A wheel over an open
 * combo list goes to moveHighlight, which steps the list's highlighted row. A wheel over a
 * control, or the widget inside it, goes to passOn, which resends it to the enclosing scroll
 * area's viewport or ignores it. Both return true, so the control itself never gets the wheel.
 */
#include "shared/widgets/wheel_guard.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

#include <cstdlib>

namespace tessivo {

namespace {

constexpr int kNotch = 120;  // one step of a wheel, in eighths of a degree
// The name of the dynamic property on each combo that carries a partial-notch remainder from one
// wheel event to the next.
const char* const kRemainder = "tessivoWheelRemainder";

bool isChoiceControl(const QWidget* widget)
{
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// The combo or spin box that a wheel event over `watched` would reach: the control itself
// or the line edit inside it.
QWidget* controlOf(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only two levels are looked at: the control itself, or a direct child such as the line edit
    // inside it. The search stops at a window's edge.
    for (int depth = 0; widget && depth < 2; ++depth) {
        if (isChoiceControl(widget))
            return widget;
        if (widget->isWindow())
            break;
        widget = widget->parentWidget();
    }
    return nullptr;
}

// The combo box whose drop-down list has `watched` as its viewport.
QComboBox* comboOfList(QObject* watched)
{
    auto* viewport = qobject_cast<QWidget*>(watched);
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    // The watched widget must be the item view's own viewport, not some other child of the view.
    if (!view || view->viewport() != viewport)
        return nullptr;
    for (QWidget* up = view->parentWidget(); up; up = up->parentWidget()) {
        if (auto* combo = qobject_cast<QComboBox*>(up))
            return combo->view() == view ? combo : nullptr;
    }
    return nullptr;
}

bool selectable(const QModelIndex& index)
{
    const Qt::ItemFlags flags = index.flags();
    return flags.testFlag(Qt::ItemIsEnabled) && flags.testFlag(Qt::ItemIsSelectable);
}

void preferStrongFocus(QWidget* control)
{
    // The wheel must not pull the keyboard onto a control the pointer merely passes.
    if (control->focusPolicy() == Qt::WheelFocus)
        control->setFocusPolicy(Qt::StrongFocus);
}

}  // namespace

WheelGuard::WheelGuard(QObject* parent) : QObject(parent) {}

void WheelGuard::guard(QWidget* control)
{
    // A WheelGuard that is already a direct child means the control is guarded, so a repeated call
    // adds nothing; the application check works the same way.
    if (!control || control->findChild<WheelGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* guard = new WheelGuard(control);
    preferStrongFocus(control);
    control->installEventFilter(guard);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->view()->viewport()->installEventFilter(guard);
}

void WheelGuard::guardApplication(QApplication& application)
{
    if (application.findChild<WheelGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new WheelGuard(&application));
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Polish reaches the application-wide filter for each widget, so controls made after
    // guardApplication get the focus change as well.
    if (event->type() == QEvent::Polish) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && isChoiceControl(widget))
            preferStrongFocus(widget);
    } else if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (QComboBox* combo = comboOfList(watched))
            return moveHighlight(combo, wheel);
        if (QWidget* control = controlOf(watched))
            return passOn(control, wheel);
    }
    return QObject::eventFilter(watched, event);
}

bool WheelGuard::moveHighlight(QComboBox* combo, QWheelEvent* wheel)
{
    QAbstractItemView* view = combo->view();
    // A hidden list or a purely horizontal turn is left to the normal handling.
    if (!view->isVisible() || wheel->angleDelta().y() == 0)
        return false;
    wheel->accept();
    // Fine-grained wheels send parts of a notch; they add up to whole steps.
    const int total = combo->property(kRemainder).toInt() + wheel->angleDelta().y();
    // Integer division truncates toward zero. A remainder of 80 plus a delta of 60 gives 140, one
    // step and 20 kept; -80 plus -60 gives one step up the other way and -20 kept; 80 plus -120
    // gives -40 and no step.
    combo->setProperty(kRemainder, total % kNotch);
    const int steps = total / kNotch;
    if (steps == 0)
        return true;

    const QAbstractItemModel* model = combo->model();
    const QModelIndex root = combo->rootModelIndex();
    const int count = model->rowCount(root);
    const int direction = steps > 0 ? -1 : 1;  // turning the wheel away moves up the list
    // The walk starts from the highlighted row, or from the combo's chosen row when nothing is
    // highlighted.
    int row = view->currentIndex().isValid() ? view->currentIndex().row() : combo->currentIndex();
    for (int left = std::abs(steps); left > 0; --left) {
        int next = row + direction;
        // Rows that are disabled or not selectable are skipped. When no selectable row is left in
        // that direction the loop stops, so extra notches at either end do nothing.
        while (next >= 0 && next < count && !selectable(model->index(next, combo->modelColumn(), root)))
            next += direction;
        if (next < 0 || next >= count)
            break;
        row = next;
    }
    // row can still be -1 when nothing was highlighted or chosen and the first step went up, and
    // then nothing is highlighted.
    if (row >= 0 && row < count) {
        const QModelIndex highlighted = model->index(row, combo->modelColumn(), root);
        view->setCurrentIndex(highlighted);
        view->scrollTo(highlighted);
    }
    return true;
}

bool WheelGuard::passOn(QWidget* control, QWheelEvent* wheel)
{
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(up);
        // The control must lie inside the area's viewport, not merely inside the area, such as
        // beside its scroll bars.
        if (area && area->viewport()->isAncestorOf(control)) {
            QWidget* viewport = area->viewport();
            // The copy keeps the deltas, buttons, modifiers, phase and device; only the position
            // is remapped into the viewport.
            QWheelEvent scroll(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                               wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                               wheel->phase(), wheel->inverted(), wheel->source(), wheel->pointingDevice());
            QCoreApplication::sendEvent(viewport, &scroll);
            wheel->accept();
            return true;
        }
        if (up->isWindow())
            break;
    }
    // No scroll area: an ignored wheel goes on to the parents, never to the control.
    wheel->ignore();
    // True in both cases, so the event is filtered away from the control.
    return true;
}

}  // namespace tessivo
