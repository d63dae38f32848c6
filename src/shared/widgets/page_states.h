#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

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

// The centred progress indicator a page shows while its store loads (objectName
// "progressIndicator").
QWidget* createProgressIndicator(QWidget* parent = nullptr);

}  // namespace tessivo
