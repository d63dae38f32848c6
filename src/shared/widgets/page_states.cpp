/*
 * Builds the widgets a page shows in place of its records, and carries a load's failure to them. A
 * LoadOutcome collects the reads of one load and keeps only the first failure. LoadFailure::finish
 * or keep copies that failure, turns it into display words and pushes them to a lazily made
 * EmptyState display. showLoadFailure then places that display as a QStackedWidget page, or puts
 * the words on a StandingFailure line over held records. setRetry may come before or after the
 * display and the line exist, since each takes the current retry when it is made or attached.
 * tellOnce puts a text on the messenger's bar only if the bar is neither showing it nor holding it
 * in its queue.
 */
#include "shared/widgets/page_states.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/message_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tessivo {

namespace {
const QColor kFadedIcon{0xFFBDBDBDu};
// Shared by the load-failure display and the standing line, so both buttons read alike.
const QString kTryAgain = QStringLiteral("Try again");
}  // namespace

EmptyState::EmptyState(const QString& iconName, const QString& text, const QString& buttonText, QWidget* parent)
    : QWidget(parent), m_text(text), m_iconName(iconName)
{
    setObjectName(QStringLiteral("emptyState"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    // Stretches before and after the content keep the icon, text and button centred vertically
    // whatever the page height.
    layout->addStretch(1);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("emptyStateIcon"));
    m_icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_icon);

    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("emptyStateText"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    layout->addWidget(m_label);

    m_second = new QLabel(this);
    m_second->setObjectName(QStringLiteral("emptyStateSecondLine"));
    m_second->setAlignment(Qt::AlignCenter);
    m_second->setWordWrap(true);
    m_second->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(colors::kGrey.name()));
    // Hidden until setSecondLine gets a non-empty text, so an unused line takes no space in the
    // layout.
    m_second->hide();
    layout->addWidget(m_second);
    // Needs m_icon and m_label made first, because setColors draws the pixmap and styles the
    // label.
    setColors(kFadedIcon, colors::kGrey, false);

    // m_button stays null when no button text is given, so callers of button() must expect null.
    if (!buttonText.isEmpty()) {
        m_button = new CustomButton(buttonText, this);
        m_button->setObjectName(QStringLiteral("emptyStateButton"));
        m_button->setIconName(QStringLiteral("add"));
        layout->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
}

void EmptyState::setText(const QString& text)
{
    m_text = text;
    m_label->setText(text);
}

QString EmptyState::secondLine() const
{
    return m_second->text();
}

void EmptyState::setSecondLine(const QString& text)
{
    m_second->setText(text);
    m_second->setVisible(!text.isEmpty());
}

void EmptyState::setColors(const QColor& icon, const QColor& text, bool boldText)
{
    // The pixmap is drawn afresh from the stored icon name. With boldText the style sheet ends in
    // " font-weight: bold;"; otherwise the %2 slot is empty.
    m_icon->setPixmap(icons::pixmap(m_iconName, icon, kIconSize));
    m_label->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;%2")
                               .arg(text.name(), boldText ? QStringLiteral(" font-weight: bold;") : QString()));
}

EmptyState* createLoadFailureState(QWidget* parent)
{
    // The non-empty button text makes button() non-null here; the failure's words come later
    // through setText.
    auto* failure = new EmptyState(QStringLiteral("error_outline"), QString(), kTryAgain, parent);
    failure->setObjectName(QStringLiteral("loadFailure"));
    failure->setColors(QColor(0xFFEF9A9Au), colors::kFailure, false);
    // An empty retry hides "Try again" until a caller offers one through offerRetry.
    offerRetry(failure->button(), {});
    return failure;
}

void offerRetry(CustomButton* tryAgain, const std::function<void()>& retry)
{
    tryAgain->setObjectName(QStringLiteral("tryAgainButton"));
    tryAgain->setIconName(QStringLiteral("refresh"));
    tryAgain->setOnPressed(retry);
    // An empty std::function converts to false, so the button shows only when there is something
    // to run.
    tryAgain->setVisible(static_cast<bool>(retry));
}

StandingFailure::StandingFailure(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("standingFailure"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("standingFailureText"));
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(colors::kFailure.name()));
    // Stretch factor 1 lets the text take the width and wrap, while the button keeps its size at
    // the right.
    layout->addWidget(m_text, 1);
    m_button = new CustomButton(kTryAgain, this);
    offerRetry(m_button, {});
    layout->addWidget(m_button, 0, Qt::AlignVCenter);
    // Starts hidden; setText with a non-empty text is what shows it.
    hide();
}

QString StandingFailure::text() const
{
    return m_text->text();
}

void StandingFailure::setText(const QString& text)
{
    m_text->setText(text);
    setVisible(!text.isEmpty());
}

void tellOnce(Messenger& messenger, const QString& text, MessageKind kind)
{
    // Compared by text alone, so the same words queued with another kind also count as already
    // told.
    const QList<Message> waiting = messenger.queued();
    if (messenger.currentText() == text ||
        std::any_of(waiting.cbegin(), waiting.cend(), [&](const Message& m) { return m.text == text; }))
        return;
    messenger.show(text, kind);
}

void LoadOutcome::read(const QString& lead, const Result<void>& answer)
{
    // Only the first failed read is kept; later failures of the same load leave both fields alone.
    // For example, lead "Error loading staff: " and error "database is locked" keep the bar text
    // "Error loading staff: database is locked" and the error "database is locked".
    if (!answer && !m_failure) {
        m_failure = lead + answer.error();
        m_error = answer.error();
    }
}

void LoadOutcome::fail(const QString& text)
{
    // The same first-wins rule; with no lead, the bar text and the error are the same words.
    if (!m_failure) {
        m_failure = text;
        m_error = text;
    }
}

void LoadOutcome::tell(Messenger& messenger, MessageKind kind) const
{
    if (m_failure)
        tellOnce(messenger, *m_failure, kind);
}

LoadFailure::LoadFailure(Words words) : m_words(std::move(words)) {}

void LoadFailure::finish(const LoadOutcome& outcome, Messenger& messenger, MessageKind kind)
{
    // Keeping first means the display and line hold the new words before the bar is told.
    keep(outcome);
    outcome.tell(messenger, kind);
}

void LoadFailure::keep(const LoadOutcome& outcome)
{
    // After a successful load all three are cleared, so operator bool, reason() and shownText()
    // forget the last failure.
    m_failure = outcome.failure();
    m_reason = m_failure ? std::optional<QString>(outcome.error()) : std::nullopt;
    // The Words function, when set, phrases the display text from the whole outcome; otherwise the
    // bar text is shown as is.
    m_shown = m_failure ? (m_words ? m_words(outcome) : *m_failure) : QString();
    // After a success the display's text is left unchanged; display() refreshes it from m_shown
    // the next time it is asked for.
    if (m_display && m_failure)
        m_display->setText(m_shown);
}

void LoadFailure::setRetry(std::function<void()> retry)
{
    m_retry = std::move(retry);
    // A display and line that already exist get the new retry at once; ones made later take it in
    // display() and setStandingLine.
    if (m_display)
        offerRetry(m_display->button(), m_retry);
    if (m_standing)
        m_standing->setRetry(m_retry);
}

void LoadFailure::setStandingLine(StandingFailure* line)
{
    m_standing = line;
    if (m_standing)
        m_standing->setRetry(m_retry);
}

EmptyState* LoadFailure::display(QWidget* parent)
{
    if (!m_display) {
        m_display = createLoadFailureState(parent);
        // createLoadFailureState hides the button with an empty retry, so the kept retry is given
        // here; the display starts hidden for the owner to place.
        offerRetry(m_display->button(), m_retry);
        m_display->hide();
    }
    // Set on every call, so a display made earlier shows the latest kept words.
    m_display->setText(m_shown);
    return m_display;
}

bool showLoadFailure(QStackedWidget* stack, LoadFailure& failure)
{
    if (!failure)
        return false;
    EmptyState* shown = failure.display(stack);
    // Added only once: indexOf is negative only before the first add.
    if (stack->indexOf(shown) < 0)
        stack->addWidget(shown);
    stack->setCurrentWidget(shown);
    return true;
}

bool showLoadFailure(QStackedWidget* stack, LoadFailure& failure, bool held)
{
    if (StandingFailure* line = failure.standingLine())
        line->setText(failure && held ? failure.shownText() : QString());
    // With held records the stack stays where it is and false is returned; otherwise the plain
    // overload decides.
    return !held && showLoadFailure(stack, failure);
}

bool LoadFailure::isShownOn(const QStackedWidget* stack) const
{
    // m_display is a QPointer, so a display destroyed with its parent reads as null and gives
    // false.
    return m_display && stack->currentWidget() == m_display;
}

QWidget* createProgressIndicator(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("progressIndicator"));
    auto* layout = new QVBoxLayout(holder);
    auto* bar = new QProgressBar(holder);
    bar->setRange(0, 0);  // busy: no end known
    bar->setTextVisible(false);
    bar->setFixedWidth(160);
    // The two stretches around the bar centre it vertically in whatever height the holder gets.
    layout->addStretch(1);
    layout->addWidget(bar, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return holder;
}

}  // namespace tessivo
