#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace tessivo {

// A record's name on a card, centred: wrapped over as many lines as the card leaves room
// for (at most `maxLines`), the last one cut with an ellipsis when the name goes on.
class CardNameLabel : public QWidget {
    Q_OBJECT
public:
    CardNameLabel(const QString& text, int pixelSize, int maxLines, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The lines as drawn at the current size.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_maxLines;
    QColor m_color;
};

}  // namespace tessivo
