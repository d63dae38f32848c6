#pragma once

#include "core/utils/result.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace tessivo {

class CustomButton;
class Messenger;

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
// looks like a school without records (objectName "loadFailure").
EmptyState* createLoadFailureState(QWidget* parent = nullptr);

// Shows `text` on `stack` in the display of a failed load, made and added the first time
// (`display` keeps it).
void showLoadFailure(QStackedWidget* stack, EmptyState*& display, const QString& text);

// The reads of one load of a list page, told as one: the first failure's text (`lead` and the
// error, "Error loading staff: database is locked") goes on the red bar once, and the page
// shows it in place of its empty state until its next load succeeds.
class LoadOutcome {
public:
    // One read of the load; only the first failure is kept.
    void read(const QString& lead, const Result<void>& answer);
    // Ends the load: a failure goes on the red bar.
    void tell(Messenger& messenger) const;
    const std::optional<QString>& failure() const { return m_failure; }

private:
    std::optional<QString> m_failure;
};

// The centred progress indicator a page shows while its store loads (objectName
// "progressIndicator").
QWidget* createProgressIndicator(QWidget* parent = nullptr);

}  // namespace tessivo
