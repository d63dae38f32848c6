#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

namespace tessivo {

// The mark at the head of a record card: an icon centred on a square of its own colour at a
// tenth, the corners rounded by `radius` (half the side makes a circle). Painted, not styled:
// a style sheet on every card cost more than the rest of the card.
class IconTile : public QLabel {
    Q_OBJECT
public:
    IconTile(int side, int radius, QWidget* parent = nullptr);

    // The icon `name` at `iconSize` pixels in `colour`, on the colour's tint.
    void showIcon(const QString& name, const QColor& colour, int iconSize);
    QString iconName() const { return m_iconName; }
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius;
    QColor m_fill;
    QString m_iconName;
};

}  // namespace tessivo
