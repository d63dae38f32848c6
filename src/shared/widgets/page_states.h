#pragma once

#include <QString>
#include <QWidget>

namespace tessivo {

class CustomButton;

// What a list page shows when it has nothing to list: a large faded icon, a line of text
// and a filled button with an add icon, centred.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 80;

    EmptyState(const QString& iconName, const QString& text, const QString& buttonText, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    CustomButton* button() const { return m_button; }

private:
    QString m_text;
    CustomButton* m_button = nullptr;
};

// The centred progress indicator a page shows while its store loads (objectName
// "progressIndicator").
QWidget* createProgressIndicator(QWidget* parent = nullptr);

}  // namespace tessivo
