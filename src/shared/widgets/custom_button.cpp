/*
 * A push button that runs a stored std::function when clicked and paints its own rounded face,
 * either filled with a shadow or outlined. The action and the loading flag together decide whether
 * it is enabled: every setter that touches either calls updateActive, and clicked is routed to
 * runAction, which checks both again. While loading, a looping QVariantAnimation created on first
 * use repaints a spinner arc in the leading slot where the icon would otherwise go. sizeHint and
 * paintEvent lay out padding, leading slot, gap and caption with the same caption font, so the
 * width asked for matches what is painted.
 */
#include "shared/widgets/custom_button.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/disabled_look.h"
#include "shared/widgets/key_activation.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace tessivo {

namespace {
constexpr int kRadius = 8;
constexpr int kPaddingX = 24;
constexpr int kIconSize = 18;
constexpr int kIconGap = 8;
// Pen width of the spinner arc; the arc's rectangle is inset by half of it so the stroke stays
// inside the kSpinnerSize square.
constexpr int kSpinnerStroke = 2;

// Busy keeps its colours; without an action, or disabled by its page, it is greyed.
bool looksInactive(const CustomButton& button)
{
    return !button.isLoading() && (!button.hasAction() || !button.isEnabled());
}

// Measuring in sizeHint and drawing in paintEvent both use this font, so the measured caption
// width is the painted one.
QFont captionFont(const QFont& base)
{
    QFont font(base);
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    return font;
}
}  // namespace

CustomButton::CustomButton(const QString& text, QWidget* parent)
    : CustomButton(text, {}, parent)
{
}

// The action may be empty, in which case updateActive at the end of the constructor leaves the
// button disabled.
CustomButton::CustomButton(const QString& text, std::function<void()> onPressed, QWidget* parent)
    : QAbstractButton(parent)
    , m_onPressed(std::move(onPressed))
{
    setText(text);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // QAbstractButton emits clicked only while enabled, so a disabled button never reaches
    // runAction.
    connect(this, &QAbstractButton::clicked, this, &CustomButton::runAction);
    // A focused button answers Enter as well as Space, as the dialogs' buttons do.
    pressOnEnter(this);
    updateActive();
}

void CustomButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    updateActive();
}

void CustomButton::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

QColor CustomButton::backgroundColor() const
{
    return m_background.isValid() ? m_background : colors::kPrimary;
}

void CustomButton::setIconName(const QString& name)
{
    m_iconName = name;
    updateGeometry();
    update();
}

void CustomButton::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    if (loading) {
        if (!m_spin) {
            // Created once, on the first busy period, as a child of the button, and kept after
            // stopping so later busy periods reuse it.
            m_spin = new QVariantAnimation(this);
            m_spin->setStartValue(0.0);
            m_spin->setEndValue(360.0);
            m_spin->setDuration(1000);
            // Loops until stopped; each value change repaints, turning the arc from 0 to 360
            // degrees once per second.
            m_spin->setLoopCount(-1);
            connect(m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        }
        m_spin->start();
    } else if (m_spin) {
        m_spin->stop();
    }
    updateActive();
    // The leading slot changes between the icon's 18 pixels or nothing and the spinner's 16, so
    // the preferred width changes too.
    updateGeometry();
    update();
}

void CustomButton::setOutlined(bool outlined)
{
    m_outlined = outlined;
    update();
}

QColor CustomButton::contentColor() const
{
    // Inactive content is greyed; otherwise it is white on a fill, or the primary colour on an
    // outline.
    if (looksInactive(*this))
        return disabled_look::kContent;
    return m_outlined ? colors::kPrimary : QColor(Qt::white);
}

QSize CustomButton::leadingSlotSize() const
{
    // The spinner takes the slot even when an icon name is set.
    if (m_loading)
        return {kSpinnerSize, kSpinnerSize};
    if (!m_iconName.isEmpty())
        return {kIconSize, kIconSize};
    return {0, 0};
}

QSize CustomButton::sizeHint() const
{
    const QFontMetrics metrics(captionFont(font()));
    const int leading = leadingSlotSize().width();
    // Example: a caption 100 pixels wide with an icon gives 24 * 2 + 100 + 18 + 8 = 174.
    const int width = kPaddingX * 2 + metrics.horizontalAdvance(text()) + (leading > 0 ? leading + kIconGap : 0);
    return {width, kHeight};
}

QSize CustomButton::minimumSizeHint() const
{
    // The minimum equals the preferred size, so a layout never squeezes the caption.
    return sizeHint();
}

void CustomButton::updateActive()
{
    // Disabling covers the mouse and the keyboard at once (Space, Enter, focus).
    const bool active = m_onPressed && !m_loading;
    // Disabling a widget that holds focus makes Qt move focus away, so the widget it lands on is
    // recorded.
    if (!active && hasFocus()) {
        setEnabled(false);
        // Qt hands the keyboard on to the next control; it comes back here when the button is
        // active again (Enter on "Load Students", then Tab goes on from it), unless it has
        // gone on elsewhere since, to a dialog or by a click.
        m_keyboardLeftTo = QApplication::focusWidget();
        m_keyboardLeft = true;
    } else {
        setEnabled(active);
        if (active && m_keyboardLeft) {
            m_keyboardLeft = false;
            // Focus is taken back only if it still sits where Qt put it.
            if (QApplication::focusWidget() == m_keyboardLeftTo.data())
                setFocus(Qt::OtherFocusReason);
        }
    }
    update();
}

void CustomButton::runAction()
{
    // Checked again at call time.
    if (m_loading || !m_onPressed)
        return;
    // A copy: the action may replace this button's action or delete the button's page.
    const auto action = m_onPressed;
    action();
}

void CustomButton::changeEvent(QEvent* event)
{
    // Colours depend on isEnabled, and the caption font is derived from the widget font, so both
    // changes need a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    QAbstractButton::changeEvent(event);
}

void CustomButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CustomButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CustomButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const bool inactive = looksInactive(*this);
    // The filled face stops 3 pixels above the bottom to leave room for the shadow drawn 1 and 2
    // pixels below it; an outline needs only the 1-pixel inset.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, m_outlined ? -1 : -3);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);

    if (m_outlined) {
        painter.setPen(QPen(inactive ? disabled_look::kFill : backgroundColor(), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1-pixel pen inside the box rather than straddling its
        // edge.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    } else {
        if (!inactive) {
            // Elevation 2: a soft shadow under the fill.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 28));
            painter.drawRoundedRect(box.translated(0, 2), kRadius, kRadius);
            painter.setBrush(QColor(0, 0, 0, 20));
            painter.drawRoundedRect(box.translated(0, 1).adjusted(-0.5, 0, 0.5, 0.5), kRadius, kRadius);
        }
        painter.fillPath(shape, inactive ? disabled_look::kFill : backgroundColor());
    }

    // Hover and press darken or tint the face a little; keyboard focus has the program's ring.
    if (isEnabled()) {
        int alpha = 0;
        if (isDown())
            alpha = 40;
        else if (m_hovered)
            alpha = 20;
        if (alpha > 0) {
            QColor tint = m_outlined ? colors::kPrimary : QColor(Qt::black);
            // The outlined tint uses half the alpha: 10 on hover and 20 on press, against 20 and
            // 40 in black on a fill.
            tint.setAlpha(m_outlined ? alpha / 2 : alpha);
            painter.fillPath(shape, tint);
        }
    }

    const QColor content = contentColor();
    const QFont font = captionFont(this->font());
    const QFontMetrics metrics(font);
    const QSize slot = leadingSlotSize();
    const int gap = slot.width() > 0 ? kIconGap : 0;
    const int contentWidth = slot.width() + gap + metrics.horizontalAdvance(text());
    // The slot, gap and caption are centred as one block. Example: width 200 and content 126 give
    // x = 37.
    int x = (width() - contentWidth) / 2;
    // Taken from the face box rather than the widget, so the content centres on the face, without
    // the shadow margin.
    const int centreY = static_cast<int>(box.center().y());

    if (m_loading) {
        // Inset by half the stroke on each side, which gives a 14-pixel square for a 16-pixel
        // slot.
        const QRectF spinner(x + kSpinnerStroke / 2.0, centreY - kSpinnerSize / 2.0 + kSpinnerStroke / 2.0,
                             kSpinnerSize - kSpinnerStroke, kSpinnerSize - kSpinnerStroke);
        QPen pen(content, kSpinnerStroke);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double angle = m_spin ? m_spin->currentValue().toDouble() : 0.0;
        // drawArc takes sixteenths of a degree. A negative start makes the arc turn clockwise as
        // the angle grows, and the 270-degree span leaves a quarter gap.
        painter.drawArc(spinner, static_cast<int>(-angle * 16), 270 * 16);
    } else if (!m_iconName.isEmpty()) {
        painter.drawPixmap(x, centreY - kIconSize / 2, icons::pixmap(m_iconName, content, kIconSize));
    }
    // Skips the slot even when nothing was drawn in it; with no slot, slot and gap are both 0.
    x += slot.width() + gap;

    painter.setFont(font);
    painter.setPen(content);
    // The text rectangle ends at the face's bottom, so vertical centring matches the face and not
    // the shadow margin.
    painter.drawText(QRect(x, 0, width() - x, static_cast<int>(box.bottom()) + 1), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

}  // namespace tessivo
