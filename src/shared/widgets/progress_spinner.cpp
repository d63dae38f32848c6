/*
 * Draws a three-quarter arc that a looping animation turns once a second, repainting on each new
 * value. showEvent starts the animation and hideEvent stops it, so a hidden spinner draws no
 * frames.
 */
#include "shared/widgets/progress_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

namespace tessivo {

ProgressSpinner::ProgressSpinner(int size, int strokeWidth, const QColor& color, QWidget* parent)
    : QWidget(parent), m_stroke(strokeWidth), m_color(color), m_spin(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    // A loop count of -1 repeats until the animation is stopped.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

bool ProgressSpinner::isSpinning() const
{
    return m_spin->state() == QAbstractAnimation::Running;
}

void ProgressSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_spin->start();
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Inset by half the stroke so the pen's outer edge stays inside the square.
    const qreal inset = m_stroke / 2.0;
    const double angle = m_spin->currentValue().toDouble();
    // Qt arc angles are sixteenths of a degree, positive counter-clockwise, so the negated angle
    // turns the arc clockwise; 270 * 16 spans three quarters of the circle.
    painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), static_cast<int>(-angle * 16), 270 * 16);
}

}  // namespace tessivo
