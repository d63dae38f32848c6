#pragma once

#include "core/utils/result.h"
#include "shared/widgets/message_bar.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;

namespace tessivo {

class CustomButton;

// What a list page shows when it has nothing to list: a large faded icon, a line of text,
// an optional second line and, given a button text, a filled button with an add icon, centred.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 80;

    // An empty button text gives no button (a report has nothing to add).
    EmptyState(const QString& iconName, const QString& text, const QString& buttonText = {},
               QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // A smaller grey line below the text; hidden while empty.
    QString secondLine() const;
    void setSecondLine(const QString& text);
    // The icon's and the text's colours (faded grey by default), the text bold or not.
    void setColors(const QColor& icon, const QColor& text, bool boldText);
    CustomButton* button() const { return m_button; }

private:
    QString m_text;
    QString m_iconName;
    QLabel* m_icon = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_second = nullptr;
    CustomButton* m_button = nullptr;
};

// What a page shows in place of its records while they could not be read: a large pale red
// error icon over the failure's text (setText), without an add button, so a failed read never
// looks like a school without records (objectName "loadFailure"). Its button() is "Try again",
// hidden until offerRetry gives it the page's loads.
EmptyState* createLoadFailureState(QWidget* parent = nullptr);

// The "Try again" of a failure shown in place (objectName "tryAgainButton"), shown while it
// has `retry` to run; an empty one hides it.
void offerRetry(CustomButton* tryAgain, const std::function<void()>& retry);

// A failure that leaves what the page shows standing (cards held from an earlier read or whose
// checks failed, figures marked as unread): a red line over them with "Try again" (objectName
// "standingFailure"), shown while it has a text.
class StandingFailure : public QWidget {
    Q_OBJECT
public:
    explicit StandingFailure(QWidget* parent = nullptr);

    QString text() const;
    // Shows the line with `text`; an empty text hides it.
    void setText(const QString& text);
    void setRetry(const std::function<void()>& retry) { offerRetry(m_button, retry); }
    CustomButton* button() const { return m_button; }

private:
    QLabel* m_text = nullptr;
    CustomButton* m_button = nullptr;
};

// Puts `text` on the bar of `kind` unless the same text already stands there or waits its
// turn: two loads that fail alike (a page's and the root's at start) tell it once.
void tellOnce(Messenger& messenger, const QString& text, MessageKind kind = MessageKind::Failure);

// The reads of one load, told as one: the first failure's text (`lead` and the error, "Error
// loading staff: database is locked") goes on the red bar once.
class LoadOutcome {
public:
    // One read of the load; only the first failure is kept.
    void read(const QString& lead, const Result<void>& answer);
    // The same for a read that makes a value.
    template <typename T>
    void read(const QString& lead, const Result<T>& answer)
    {
        read(lead, answer ? Result<void>::ok() : Result<void>::failure(answer.error()));
    }
    // A failure whose words are already whole (an unreadable stored row named by the store).
    void fail(const QString& text);
    // Ends the load: a failure goes on the bar of `kind`, once (tellOnce).
    void tell(Messenger& messenger, MessageKind kind = MessageKind::Failure) const;
    // The bar's text of the first failure; none when every read succeeded.
    const std::optional<QString>& failure() const { return m_failure; }
    // Why the first failed read failed, without its lead.
    const QString& error() const { return m_error; }

private:
    std::optional<QString> m_failure;
    QString m_error;
};

// The one way a page shows a failed load: the failure of its last load is kept until a load
// succeeds, told on the red bar once per load, and its display (createLoadFailureState) stands
// in place of what the reads would fill: a page of a QStackedWidget (showLoadFailure), or a
// widget the owner puts in place itself (display(), as an overlay over a table).
class LoadFailure {
public:
    // The display's words for the kept failure: by default the bar's text.
    using Words = std::function<QString(const LoadOutcome& outcome)>;
    explicit LoadFailure(Words words = {});

    // Ends a load: keeps its failure and tells it on the bar, or forgets the last one.
    void finish(const LoadOutcome& outcome, Messenger& messenger, MessageKind kind = MessageKind::Failure);
    // The same without the bar, for a read whose failure was told elsewhere.
    void keep(const LoadOutcome& outcome);

    explicit operator bool() const { return m_failure.has_value(); }
    // The bar's text of the kept failure, none after a load that succeeded.
    const std::optional<QString>& failure() const { return m_failure; }
    // Why the kept failure failed, without its lead; none after a load that succeeded.
    const std::optional<QString>& reason() const { return m_reason; }

    // What the display's "Try again" runs: the page's loads and checks once more.
    void setRetry(std::function<void()> retry);
    // The line that tells the kept failure over records held from an earlier read (the
    // showLoadFailure that takes `held`), with the display's "Try again".
    void setStandingLine(StandingFailure* line);
    StandingFailure* standingLine() const { return m_standing; }
    // Whether the line tells the kept failure over records held from an earlier read: no action
    // on them writes, or opens a dialog that would write them, until a load reads them again.
    bool holdsRecords() const { return m_failure && m_standing && !m_standing->text().isEmpty(); }
    // The words the display and the line show for the kept failure.
    const QString& shownText() const { return m_shown; }

    // The display with the kept failure's words, made the first time as a hidden child of `parent`.
    EmptyState* display(QWidget* parent);
    // The display if it was made.
    EmptyState* existingDisplay() const { return m_display; }
    // Whether the display is what `stack` shows now.
    bool isShownOn(const QStackedWidget* stack) const;

private:
    Words m_words;
    std::function<void()> m_retry;
    std::optional<QString> m_failure;
    std::optional<QString> m_reason;
    QString m_shown;
    QPointer<EmptyState> m_display;
    QPointer<StandingFailure> m_standing;
};

// Shows the display of `failure` on `stack` (added to it the first time) while a failure is
// kept; false, with nothing changed, after a load that succeeded.
bool showLoadFailure(QStackedWidget* stack, LoadFailure& failure);
// The same for a page that may hold records from an earlier read: while it holds some (`held`)
// they stay and the failure is said over them on the failure's standing line, so that they never
// read as current; else the display stands in their place. True only when the display is shown;
// the line is hidden after a load that succeeded.
bool showLoadFailure(QStackedWidget* stack, LoadFailure& failure, bool held);

// What a figure whose read failed shows in place of its number.
inline const QString kFailedFigure = QStringLiteral("\u2014");

// The centred progress indicator a page shows while its store loads (objectName
// "progressIndicator").
QWidget* createProgressIndicator(QWidget* parent = nullptr);

}  // namespace tessivo
