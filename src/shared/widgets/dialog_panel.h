#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tessivo {

// The common face of a dialog shown by DialogHost: an optional title, the body, and a
// row of actions at the foot, right-aligned in the order they are added.
class DialogPanel : public QWidget {
    Q_OBJECT
public:
    explicit DialogPanel(const QString& title = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QLabel* titleLabel() const { return m_title; }

    QVBoxLayout* bodyLayout() const { return m_body; }
    void addAction(QWidget* button);
    // A note at the left of the actions, in the width they leave (a failure that stops them):
    // the buttons make the row as tall as it is, so nothing above moves as the note comes or goes.
    void addFootNote(QWidget* note);

    // A flat button with a coloured caption, as dialogs use for "Cancel" and the like.
    static QPushButton* textButton(const QString& text, const QColor& color, QWidget* parent = nullptr);

private:
    QLabel* m_title = nullptr;
    QVBoxLayout* m_body = nullptr;
    QHBoxLayout* m_actions = nullptr;
};

}  // namespace tessivo
