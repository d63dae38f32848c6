#pragma once

#include <QList>
#include <QScrollArea>

class QVBoxLayout;

namespace tessivo {

class CardGroupKeys;

// Cards one under the other at the full width, scrolling up and down, never sideways: the
// list of a page whose cards stay few (academic years, fee masters). One Tab stop whose
// cards the arrows move through (CardGroupKeys).
class CardColumn : public QScrollArea {
    Q_OBJECT
public:
    explicit CardColumn(int spacing, QWidget* parent = nullptr);

    // The parent for new cards.
    QWidget* canvas() const { return m_canvas; }
    // Replaces the cards shown. The old ones go with deleteLater(): the card whose button
    // asked for the change may still be running its handler.
    void setCards(const QList<QWidget*>& cards);

private:
    QWidget* m_canvas = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QList<QWidget*> m_cards;
    CardGroupKeys* m_keys = nullptr;
};

}  // namespace tessivo
