/*
 * Keeps one ring over whichever control in the main window has the keyboard focus. showFocusMarks
 * installs a FocusMarks object on the application once; each focusChanged climbs from the focused
 * part to its control, checks that the control takes a ring, and moves the single FocusRing onto
 * it. The ring becomes the control's child, covers its rect, passes the mouse through, and paints
 * with the radius and inset the control's properties give.
 */
#include "shared/widgets/focus_mark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace tessivo {

namespace focus_mark {

// The pen is centred on its path, so the ring's path is pulled in by half the width to stay inside
// rect; the white line lies just inside the ring, its radius shrunk by the width so the curves
// stay concentric, never below zero. With width 2 and radius 4: ring inset 1 at radius 4, white
// line inset 2.5 at radius 2.
void paint(QPainter& painter, const QRectF& rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const qreal half = kWidth / 2;
    painter.setPen(QPen(kRing, kWidth));
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), radius, radius);
    painter.setPen(QPen(Qt::white, 1.0));
    const qreal inner = kWidth + 0.5;
    painter.drawRoundedRect(rect.adjusted(inner, inner, -inner, -inner), qMax<qreal>(0, radius - kWidth),
                            qMax<qreal>(0, radius - kWidth));
    painter.restore();
}

void setOwnMark(QWidget* widget)
{
    if (widget)
        widget->setProperty(kOwnMark, true);
}

}  // namespace focus_mark

namespace {

// The ring itself: a child of the focused control laid over all of it, letting the mouse through.
class FocusRing : public QWidget {
public:
    FocusRing()
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void follow(QWidget* control)
    {
        // Stops watching the old control first, so its resizes no longer move the ring;
        // unparenting on null keeps the ring from being deleted with a control it has left.
        if (m_control)
            m_control->removeEventFilter(this);
        m_control = control;
        if (!control) {
            hide();
            setParent(nullptr);
            return;
        }
        const QVariant radius = control->property(focus_mark::kRadius);
        // No kRadius gives 4; an unset kInset reads as 0.
        m_radius = radius.isValid() ? radius.toReal() : 4.0;
        m_inset = control->property(focus_mark::kInset).toInt();
        setParent(control);
        setGeometry(control->rect());
        control->installEventFilter(this);
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        focus_mark::paint(painter, QRectF(rect().adjusted(m_inset, m_inset, -m_inset, -m_inset)),
                          qMax<qreal>(0, m_radius - m_inset));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Children added to the control later would stack above the ring, so it raises itself
        // again.
        if (watched == m_control) {
            if (event->type() == QEvent::Resize)
                setGeometry(m_control->rect());
            else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
                raise();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_control;
    qreal m_radius = 4.0;
    int m_inset = 0;
};

// The control a focused part belongs to: a text box inside a labelled field marks the field.
QWidget* controlOf(QWidget* focused)
{
    QWidget* control = focused;
    // Climbs while the parent forwards its focus to the current widget: a text box proxied by its
    // labelled field gives the field.
    while (control->parentWidget() && control->parentWidget()->focusProxy() == control)
        control = control->parentWidget();
    return control;
}

bool takesRing(QWidget* focused, QWidget* control)
{
    // Windows, anything outside the window named mainWindow, and controls or parts that draw their
    // own mark get no ring.
    if (control->isWindow() || control->window()->objectName() != QLatin1String("mainWindow"))
        return false;
    return !control->property(focus_mark::kOwnMark).toBool() && !focused->property(focus_mark::kOwnMark).toBool();
}

class FocusMarks : public QObject {
public:
    explicit FocusMarks(QApplication* application) : QObject(application)
    {
        connect(application, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { place(now); });
    }
    ~FocusMarks() override { delete m_ring.data(); }

private:
    void place(QWidget* focused)
    {
        // The ring dies with a control deleted while carrying it; a new one is made here.
        if (!m_ring)
            m_ring = new FocusRing;
        QWidget* control = focused ? controlOf(focused) : nullptr;
        if (control && !takesRing(focused, control))
            control = nullptr;
        m_ring->follow(control);
    }

    // Held apart from the controls: a control may be deleted while it carries the ring, and
    // with it the ring (the pointer then reads null and a new one is made).
    QPointer<FocusRing> m_ring;
};

}  // namespace

void showFocusMarks(QApplication& application)
{
    static const char* const kShown = "tessivoFocusMarks";
    if (application.property(kShown).toBool())
        return;
    application.setProperty(kShown, true);
    new FocusMarks(&application);
}

}  // namespace tessivo
