/*
 * Scrolls its content along one orientation only and makes the box a Tab stop just while that
 * scroll bar has somewhere to go. The constructor ties the bar's rangeChanged to followRange, and
 * event() runs followRange again after polishing, so whichever of the two runs last sets the focus
 * policy. keyPressEvent moves the same bar and hands every other key to QScrollArea.
 */
#include "modules/reports/widgets/scroll_box.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

namespace tessivo {

ScrollBox::ScrollBox(Qt::Orientation orientation, QWidget* parent) : QScrollArea(parent), m_orientation(orientation)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setViewportMargins(kInset, kInset, kInset, kInset);
    setFocusPolicy(Qt::NoFocus);
    // rangeChanged fires whenever the content or the viewport changes size, so the Tab stop
    // appears and disappears as the content starts or stops overflowing.
    connect(bar(), &QScrollBar::rangeChanged, this, &ScrollBox::followRange);
}

QScrollBar* ScrollBox::bar() const
{
    return m_orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
}

bool ScrollBox::event(QEvent* event)
{
    const bool handled = QScrollArea::event(event);
    // The program takes every scroll area out of the Tab order when it is polished (a page's
    // frame is no stop); this one holds no control, so it is the stop itself.
    if (event->type() == QEvent::Polish)
        followRange();
    return handled;
}

void ScrollBox::followRange()
{
    // The maximum is the hidden length, for example content 500 pixels long in a 300 pixel view
    // gives 200, so a focus stop; content that fits gives 0.
    setFocusPolicy(bar()->maximum() > 0 ? Qt::StrongFocus : Qt::NoFocus);
}

void ScrollBox::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* moved = bar();
    const bool across = m_orientation == Qt::Horizontal;
    int to = moved->value();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Arrows across the orientation go to the base class: in a vertical box Left gives true !=
        // false and is passed on, while Up gives false != false and scrolls by m_step.
        if ((event->key() == Qt::Key_Left) != across)
            return QScrollArea::keyPressEvent(event);
        to -= m_step;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if ((event->key() == Qt::Key_Right) != across)
            return QScrollArea::keyPressEvent(event);
        to += m_step;
        break;
    case Qt::Key_PageUp:
        to -= moved->pageStep();
        break;
    case Qt::Key_PageDown:
        to += moved->pageStep();
        break;
    case Qt::Key_Home:
        to = moved->minimum();
        break;
    case Qt::Key_End:
        to = moved->maximum();
        break;
    default:
        return QScrollArea::keyPressEvent(event);
    }
    // QScrollBar::setValue clamps to minimum..maximum, so Page Up or an arrow at either end leaves
    // the value where it is.
    moved->setValue(to);
    event->accept();
}

}  // namespace tessivo
