#include "shared/widgets/dialog_host.h"

#include "shared/widgets/first_loads.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <functional>
#include <utility>

namespace tessivo {

namespace {

constexpr int kInsetX = 40;
constexpr int kInsetY = 24;
// On a short window (800 x 600) a tall dialog takes nearly all of its height: its rows are what
// the room is for.
constexpr int kShortHost = 700;
constexpr int kShortInsetY = 8;
constexpr int kCardRadius = 16;
// Between a panel and the message bar below it.
constexpr int kFootBarGap = 8;
const QColor kScrimColor = QColor::fromRgba(0x8A000000u);  // 54 % black

// The dim layer under one dialog. It draws the panel's card, takes every click that
// misses the panel, and keeps the window's keys from reaching the page beneath.
class Scrim : public QWidget {
public:
    Scrim(QWidget* host, QWidget* panel, QWidget* footBar, std::function<void()> onDismiss)
        : QWidget(host)
        , m_panel(panel)
        , m_footBar(footBar)
        , m_onDismiss(std::move(onDismiss))
    {
        setObjectName(QStringLiteral("dialogScrim"));
        setFocusPolicy(Qt::ClickFocus);
        panel->setParent(this);
        panel->installEventFilter(this);
    }

    // Centres the panel at the size it asks for: at opening and when the window is resized. A
    // panel tall enough to reach the foot bar's band stands higher, clear of it.
    void place()
    {
        setGeometry(parentWidget()->rect());
        if (!m_panel)
            return;
        QRect box(QPoint(0, 0), wantedSize());
        if (!m_restSize.isValid())
            m_restSize = box.size();
        box.moveCenter(rect().center());
        const QRect area = usableArea();
        if (box.bottom() > area.bottom())
            box.moveBottom(area.bottom());
        if (box.top() < area.top())
            box.moveTop(area.top());
        m_panel->setGeometry(box);
        update();
    }

    // After the panel's content changed (a message under a field, a list that appeared): the
    // panel keeps its top, so nothing moves under the pointer. It grows downwards when the
    // content needs more room, moving up only as far as the window's edge makes it, and goes
    // back to the size it opened at once that room is no longer needed (the message went).
    void follow()
    {
        if (!m_panel)
            return;
        const QRect area = usableArea();
        const QSize wanted = wantedSize();
        QRect box = m_panel->geometry();
        box.setSize(wanted.expandedTo(m_restSize).boundedTo(area.size()));
        if (box.right() > area.right())
            box.moveRight(area.right());
        if (box.bottom() > area.bottom())
            box.moveBottom(area.bottom());
        box.moveTopLeft(QPoint(qMax(box.left(), area.left()), qMax(box.top(), area.top())));
        if (box == m_panel->geometry())
            return;
        m_panel->setGeometry(box);
        update();
    }

    void keepClearOfBar(int height)
    {
        m_barRoom = height;
        m_restSize = {};
        place();
    }

    void focusFirst()
    {
        if (!focusFirstControl(m_panel, Qt::OtherFocusReason))
            setFocus(Qt::OtherFocusReason);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_panel && event->type() == QEvent::LayoutRequest)
            follow();
        return QWidget::eventFilter(watched, event);
    }

    bool event(QEvent* event) override
    {
        // Claiming every shortcut keeps the page's shortcuts (F5 and the like) from firing
        // under the dialog; the key still reaches the focused control as a key press.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }

    // Tab and Shift+Tab go round the dialog's own controls, both ways: the window's chain
    // would lead out of the panel, and the focus would be sent back to its first control.
    bool focusNextPrevChild(bool next) override
    {
        if (!m_panel)
            return QWidget::focusNextPrevChild(next);
        // Asked by Qt as the scrim hides with the focus inside: the host gives the focus back
        // to what opened the dialog, and a hidden panel has no control to go round.
        if (!isVisible())
            return true;
        QList<QWidget*> stops;
        for (QWidget* widget = m_panel->nextInFocusChain(); widget && widget != m_panel;
             widget = widget->nextInFocusChain()) {
            if (m_panel->isAncestorOf(widget) && widget->isVisibleTo(m_panel) && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus) && !stops.contains(widget))
                stops.append(widget);
        }
        if (stops.isEmpty())
            return true;
        const qsizetype at = stops.indexOf(QApplication::focusWidget());
        qsizetype target = 0;
        if (at < 0)
            target = next ? 0 : stops.size() - 1;
        else
            target = (at + (next ? 1 : -1) + stops.size()) % stops.size();
        stops.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && m_onDismiss) {
            const auto dismiss = m_onDismiss;
            dismiss();
        }
        event->accept();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressedOutside = missesPanel(event);
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool tapOutside = m_pressedOutside && missesPanel(event);
        m_pressedOutside = false;
        event->accept();
        if (tapOutside && m_onDismiss) {
            const auto dismiss = m_onDismiss;
            dismiss();
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kScrimColor);
        if (!m_panel)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = m_panel->geometry();
        painter.setPen(Qt::NoPen);
        for (int i = 4; i >= 1; --i) {
            painter.setBrush(QColor(0, 0, 0, 12));
            painter.drawRoundedRect(card.adjusted(-i, -i + 3, i, i + 3), kCardRadius + i, kCardRadius + i);
        }
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(card, kCardRadius, kCardRadius);
    }

private:
    QRect usableArea() const
    {
        const int inset = height() < kShortHost ? kShortInsetY : kInsetY;
        return rect().adjusted(kInsetX, inset, -kInsetX, -qMax(inset, footBand()));
    }

    // The height the foot bar takes at the window's foot, with the gap above it: its least
    // height while it is hidden, so a bar that appears moves nothing.
    int footBand() const
    {
        if (!m_footBar)
            return 0;
        const int shown = m_footBar->isVisibleTo(parentWidget()) ? m_footBar->height() : 0;
        return qMax(qMax(m_footBar->minimumHeight(), m_barRoom), shown) + kFootBarGap;
    }

    QSize wantedSize() const
    {
        const QRect area = usableArea();
        const QSize hint = m_panel->sizeHint().expandedTo(m_panel->minimumSizeHint());
        const int width = qBound(m_panel->minimumWidth(), qMin(hint.width(), area.width()), m_panel->maximumWidth());
        int height = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(width) : hint.height();
        height = qMin(qBound(m_panel->minimumHeight(), height, m_panel->maximumHeight()), area.height());
        return {width, height};
    }

    bool missesPanel(const QMouseEvent* event) const
    {
        return !m_panel || !m_panel->geometry().contains(event->position().toPoint());
    }

    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_footBar;
    std::function<void()> m_onDismiss;
    // The panel's size at opening, before any message took room.
    QSize m_restSize;
    // The foot bar's height the panel keeps clear of while it is hidden, beyond its least.
    int m_barRoom = 0;
    bool m_pressedOutside = false;
};

}  // namespace

DialogHost::DialogHost(QWidget* host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
    host->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepFocusInside(now); });
}

DialogHost::~DialogHost()
{
    if (m_host)
        m_host->removeEventFilter(this);
    // Open dialogs go with the host object: their scrims call back into it.
    const QList<Entry> open = std::exchange(m_stack, {});
    for (const Entry& entry : open) {
        if (entry.panel)
            disconnect(entry.panel, nullptr, this, nullptr);
        delete entry.scrim.data();
    }
}

void DialogHost::open(QWidget* panel, bool dismissible)
{
    if (!panel || !m_host || indexOf(panel) >= 0)
        return;
    if (m_hold)
        holdUntilNextTurn(m_hold());
    auto* scrim = new Scrim(m_host, panel, m_footBar,
                            dismissible ? std::function<void()>([this] { dismissTop(); }) : std::function<void()>());
    Entry entry;
    entry.scrim = scrim;
    entry.panel = panel;
    entry.focusBefore = FocusReturn::fromFocus();
    entry.dismissible = dismissible;
    m_stack.append(entry);
    // A panel deleted by its owner takes its scrim with it.
    connect(panel, &QObject::destroyed, this, [this, scrim] {
        for (int i = 0; i < m_stack.size(); ++i) {
            if (m_stack.at(i).scrim == scrim) {
                removeAt(i);
                return;
            }
        }
    });

    // Polished first, so the panel is centred at its true size once and then keeps still.
    panel->ensurePolished();
    scrim->place();
    panel->show();
    scrim->show();
    scrim->raise();
    scrim->focusFirst();
    emit dialogOpened(panel);
}

void DialogHost::keepClearOf(QWidget* footBar)
{
    if (m_footBar)
        m_footBar->removeEventFilter(this);
    m_footBar = footBar;
    if (footBar)
        footBar->installEventFilter(this);
}

void DialogHost::keepClearOfBar(QWidget* panel, int height)
{
    const int index = indexOf(panel);
    if (index >= 0 && m_stack.at(index).scrim)
        static_cast<Scrim*>(m_stack.at(index).scrim.data())->keepClearOfBar(height);
}

void DialogHost::close(QWidget* panel)
{
    const int index = indexOf(panel);
    if (index >= 0)
        removeAt(index);
}

void DialogHost::removeAt(int index)
{
    const Entry entry = m_stack.takeAt(index);
    const bool wasTop = index == m_stack.size();
    if (entry.scrim) {
        entry.scrim->hide();
        // Later, never now: the close usually comes from a button inside the panel.
        entry.scrim->deleteLater();
    }
    if (wasTop) {
        if (!m_stack.isEmpty()) {
            // Back to the control that opened the closed dialog (a date field and its
            // picker), so Tab goes on from there; else the first control.
            QWidget* below = m_stack.last().scrim;
            if (!(below && entry.focusBefore.isInside(below) && entry.focusBefore.restore()) && below)
                static_cast<Scrim*>(below)->focusFirst();
        } else {
            entry.focusBefore.restore();
        }
    }
    emit dialogClosed(entry.panel);
}

void DialogHost::dismissTop()
{
    if (!m_stack.isEmpty() && m_stack.last().dismissible)
        removeAt(static_cast<int>(m_stack.size()) - 1);
}

QWidget* DialogHost::currentDialog() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last().panel.data();
}

QList<QWidget*> DialogHost::dialogs() const
{
    QList<QWidget*> panels;
    for (const Entry& entry : m_stack)
        panels.append(entry.panel);
    return panels;
}

bool DialogHost::isDismissible(QWidget* panel) const
{
    const int index = indexOf(panel);
    return index >= 0 && m_stack.at(index).dismissible;
}

int DialogHost::indexOf(const QWidget* panel) const
{
    for (int i = 0; i < m_stack.size(); ++i) {
        if (m_stack.at(i).panel == panel)
            return i;
    }
    return -1;
}

void DialogHost::keepFocusInside(QWidget* now)
{
    // Tab and clicks must not move the keyboard to the page under an open dialog.
    if (m_stack.isEmpty() || !now || !m_host || now->window() != m_host->window())
        return;
    QWidget* scrim = m_stack.last().scrim;
    if (scrim && now != scrim && !scrim->isAncestorOf(now) && m_host->isAncestorOf(now))
        static_cast<Scrim*>(scrim)->focusFirst();
}

bool DialogHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        for (const Entry& entry : std::as_const(m_stack)) {
            if (entry.scrim)
                static_cast<Scrim*>(entry.scrim.data())->place();
        }
    }
    // A message wrapped to more lines than the kept band holds lifts the panels as far as it must;
    // when it goes they stand where they stood before it, not at the next change of their content.
    if (watched == m_footBar &&
        (event->type() == QEvent::Show || event->type() == QEvent::Resize || event->type() == QEvent::Hide)) {
        for (const Entry& entry : std::as_const(m_stack)) {
            if (entry.scrim)
                static_cast<Scrim*>(entry.scrim.data())->follow();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tessivo
