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
    // Lets a name that does not fit shrink, down to this pixel size, before it is cut.
    void setSmallestPixelSize(int pixelSize);
    // The lines as drawn at the current size.
    QStringList shownLines() const;
    // The font the lines are drawn in at the current size.
    QFont shownFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // `cut` tells whether the last line had to end in an ellipsis.
    QStringList linesIn(const QFont& font, bool* cut = nullptr) const;

    QString m_text;
    int m_smallestPixelSize = 0;
    int m_maxLines;
    QColor m_color;
};

}  // namespace tessivo
