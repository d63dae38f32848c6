#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace tessivo {

// What a message bar tells; each kind has its colour. Plain is the bar without a colour of its own.
enum class MessageKind { Plain, Failure, FailureAlt, Success, Warning, Info };

QColor messageColor(MessageKind kind);
// "plain", "failure", "failureAlt", "success", "warning", "info": the bar's messageKind property.
QString messageKindName(MessageKind kind);

struct Message {
    QString text;
    MessageKind kind = MessageKind::Plain;
    int durationMs = 0;
    // A flat button on the bar ("View Progress"): a press runs the action and closes the bar.
    QString actionText{};
    std::function<void()> onAction{};
};

// The message bar at the foot of the host widget (the main window's content). It lives on
// the host, not on a page, so a message outlives the page that raised it. One message shows
// at a time; later ones wait their turn. The bar (objectName "messageBar") carries the
// properties messageText, messageKind and messageColor of the message it shows.
class Messenger : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultDurationMs = 4000;

    explicit Messenger(QWidget* host, QObject* parent = nullptr);
    ~Messenger() override;

    void show(const QString& text, MessageKind kind = MessageKind::Plain, int durationMs = kDefaultDurationMs);
    // The same with an action button (objectName "messageAction") on the bar.
    void show(const QString& text, MessageKind kind, int durationMs, const QString& actionText,
              std::function<void()> onAction);

    QWidget* bar() const { return m_bar; }
    // The band at the host's foot that pages keep free, whether a message shows or not: the
    // bar's height with one line, so it covers none of their controls and its coming moves
    // nothing.
    int footBand() const;
    // The bar's height with `lines` lines of text.
    int heightWithLines(int lines) const;
    bool isShowing() const;
    // The message on the bar now (an empty text and Plain while none shows).
    QString currentText() const { return m_current.text; }
    MessageKind currentKind() const { return m_current.kind; }
    // The caption of the current message's action, empty when it has none.
    QString currentActionText() const { return m_current.actionText; }
    // How long the current message was asked to stay.
    int currentDurationMs() const { return m_current.durationMs; }
    QList<Message> queued() const { return m_queue; }
    // How long the current message stays yet, or -1 while none shows.
    int remainingMs() const;

Q_SIGNALS:
    void messageShown(const QString& text, MessageKind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNext();
    void runAction();
    void place();

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_bar;
    QLabel* m_label = nullptr;
    QPushButton* m_action = nullptr;
    QTimer* m_timer = nullptr;
    Message m_current;
    QList<Message> m_queue;
};

}  // namespace tessivo
