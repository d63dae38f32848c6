#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

namespace tessivo {

// A tinted box with an icon and a line of text in one colour: the lock notices of the
// admission form, the note and the warning of the promotion page.
class NoticeBox : public QFrame {
    Q_OBJECT
public:
    struct Look {
        QString icon;
        QColor colour;
        int textPixels = 14;
        QFont::Weight weight = QFont::Normal;
    };

    NoticeBox(const Look& look, const QString& text, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

private:
    QLabel* m_text;
};

}  // namespace tessivo
