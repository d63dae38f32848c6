/*
 * Shows queued messages one at a time on a bar along the foot of a host widget. show appends to a
 * queue and calls showNext at once when no timer is running. showNext takes the head of the queue,
 * styles and places the bar, and starts a single-shot timer whose timeout calls showNext again, so
 * while that timer runs a new message only waits. When the queue is empty, showNext hides the bar
 * and clears its properties. An event filter on the host keeps the bar sized and on top, and the
 * action button cuts the current message short.
 */
#include "shared/widgets/message_bar.h"

#include "core/widgets/colors.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace tessivo {

namespace {

// The size of the message's text.
constexpr int kTextPixels = 14;

}  // namespace

// The final return covers a value outside the enumerators, which the switch alone would leave
// without a result.
QColor messageColor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Plain:
        return colors::kMessageDefault;
    case MessageKind::Failure:
        return colors::kFailure;
    case MessageKind::FailureAlt:
        return colors::kFailureAlt;
    case MessageKind::Success:
        return colors::kSuccess;
    case MessageKind::Warning:
        return colors::kWarning;
    case MessageKind::Info:
        return colors::kInfo;
    }
    return colors::kMessageDefault;
}

// Gives the text stored in the bar's messageKind property; a value outside the enumerators falls
// back to "plain", as messageColor falls back to the default colour.
QString messageKindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Plain:
        return QStringLiteral("plain");
    case MessageKind::Failure:
        return QStringLiteral("failure");
    case MessageKind::FailureAlt:
        return QStringLiteral("failureAlt");
    case MessageKind::Success:
        return QStringLiteral("success");
    case MessageKind::Warning:
        return QStringLiteral("warning");
    case MessageKind::Info:
        return QStringLiteral("info");
    }
    return QStringLiteral("plain");
}

Messenger::Messenger(QWidget* host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
    // The bar is a child of the host, not of this object, so it sits in the host's coordinates and
    // the destructor has to delete it itself.
    auto* bar = new QWidget(host);
    bar->setObjectName(QStringLiteral("messageBar"));
    // Lets the background rule in the style sheet that showNext sets paint this plain QWidget.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setMinimumHeight(48);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 14, 16, 14);
    m_label = new QLabel(bar);
    m_label->setObjectName(QStringLiteral("messageText"));
    m_label->setWordWrap(true);
    // Stretch 1 gives the label all spare width, so long text wraps instead of pushing the button
    // off the bar.
    layout->addWidget(m_label, 1);
    m_action = new QPushButton(bar);
    m_action->setObjectName(QStringLiteral("messageAction"));
    m_action->setFlat(true);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->hide();
    connect(m_action, &QPushButton::clicked, this, &Messenger::runAction);
    layout->addWidget(m_action, 0, Qt::AlignVCenter);
    bar->hide();
    m_bar = bar;

    m_timer = new QTimer(this);
    // Single-shot, so each message restarts it with its own duration.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &Messenger::showNext);

    // Gives this object the host's resize and child-added events; see eventFilter.
    host->installEventFilter(this);
}

Messenger::~Messenger()
{
    // m_host is a QPointer, so a host already destroyed is skipped here.
    if (m_host)
        m_host->removeEventFilter(this);
    // Without its timer a shown bar would stay up for good.
    delete m_bar.data();
}

int Messenger::footBand() const
{
    return m_bar ? m_bar->minimumHeight() : 0;
}

// Worked example: margins 14 + 14 = 28; with a line spacing of 17, one line gives 45, below the 48
// minimum, so the result is 48.
int Messenger::heightWithLines(int lines) const
{
    if (!m_bar)
        return 0;
    QFont font = m_label->font();
    // Uses the pixel size the style sheet gives the label, since the label's own font need not
    // reflect the sheet yet.
    font.setPixelSize(kTextPixels);
    const QMargins margins = m_bar->layout()->contentsMargins();
    return qMax(m_bar->minimumHeight(), margins.top() + margins.bottom() + lines * QFontMetrics(font).lineSpacing());
}

bool Messenger::isShowing() const
{
    // isVisibleTo rather than isVisible, so the answer stays true while the host itself is hidden.
    return m_bar && m_bar->isVisibleTo(m_host);
}

int Messenger::remainingMs() const
{
    return m_timer->isActive() ? m_timer->remainingTime() : -1;
}

void Messenger::show(const QString& text, MessageKind kind, int durationMs)
{
    show(text, kind, durationMs, QString(), {});
}

void Messenger::show(const QString& text, MessageKind kind, int durationMs, const QString& actionText,
                     std::function<void()> onAction)
{
    m_queue.append({text, kind, durationMs, actionText, std::move(onAction)});
    // An active timer means a message is on the bar, and the new one waits for the timeout.
    if (!m_timer->isActive())
        showNext();
}

void Messenger::runAction()
{
    // The bar closes first, so an action that raises a message of its own queues it behind
    // nothing stale.
    const std::function<void()> action = m_current.onAction;
    // This matters when the queue is empty. showNext then starts no timer, and a timer still
    // running would make the next show() queue its message instead of showing it.
    m_timer->stop();
    showNext();
    if (action)
        action();
}

void Messenger::showNext()
{
    if (!m_bar)
        return;
    if (m_queue.isEmpty()) {
        // Resets the current message so currentText is empty and currentKind is Plain while
        // nothing shows.
        m_current = {};
        m_bar->hide();
        m_bar->setProperty("messageText", QString());
        m_bar->setProperty("messageKind", QString());
        m_bar->setProperty("messageColor", QColor());
        m_action->hide();
        return;
    }
    m_current = m_queue.takeFirst();
    const QColor color = messageColor(m_current.kind);
    m_label->setText(m_current.text);
    m_action->setText(m_current.actionText);
    m_action->setVisible(!m_current.actionText.isEmpty());
    // Rebuilt for each message so the background follows its kind; the label's font size is the
    // one heightWithLines measures with.
    m_bar->setStyleSheet(QStringLiteral("QWidget#messageBar { background: %1; }"
                                        "QLabel#messageText { color: white; font-size: %2px; }"
                                        "QPushButton#messageAction { color: #90CAF9; font-size: 14px;"
                                        " font-weight: 600; border: none; padding: 4px 8px; }"
                                        "QPushButton#messageAction:hover { background: rgba(255, 255, 255, 26); }")
                             .arg(color.name())
                             .arg(kTextPixels));
    m_bar->setProperty("messageText", m_current.text);
    m_bar->setProperty("messageKind", messageKindName(m_current.kind));
    m_bar->setProperty("messageColor", color);
    // Placed before it is shown, so it appears at once at the height the new text needs.
    place();
    m_bar->show();
    m_bar->raise();
    // A negative duration becomes 0, so such a message gives way at the next timeout the event
    // loop delivers.
    m_timer->start(qMax(0, m_current.durationMs));
    emit messageShown(m_current.text, m_current.kind);
}

void Messenger::place()
{
    if (!m_bar || !m_host)
        return;
    const int width = m_host->width();
    // A value of 0 or less means the layout gives no height for this width, and the size hint is
    // used instead. Example: a host of 800×600 with a wrapped height of 70 gives the geometry (0,
    // 530, 800, 70).
    const int wrapped = m_bar->heightForWidth(width);
    const int height = qMax(m_bar->minimumHeight(), wrapped > 0 ? wrapped : m_bar->sizeHint().height());
    m_bar->setGeometry(0, m_host->height() - height, width, height);
}

bool Messenger::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    // A page added to the host later would otherwise cover the bar.
    if (watched == m_host && event->type() == QEvent::ChildAdded && isShowing())
        m_bar->raise();
    // Always passes the event on, so the host still handles its own resizes and children.
    return QObject::eventFilter(watched, event);
}

}  // namespace tessivo
