#pragma once

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

namespace tessivo {

// A small label chip: blue text on a light blue fill with a rounded blue border. Cards
// show facts in it (a roll number, a class, a staff code). The painting routine serves
// both the widget and list delegates that draw cards themselves.
class InfoChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 12;
    static constexpr int kPaddingX = 8;
    static constexpr int kPaddingY = 2;

    explicit InfoChip(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    static QFont font();
    static QSize sizeFor(const QString& text);
    // Draws the chip with its top left corner at `topLeft`; gives its width.
    static int paint(QPainter& painter, QPoint topLeft, const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

}  // namespace tessivo
