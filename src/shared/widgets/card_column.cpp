/*
 * A scroll area whose canvas stacks the cards top to bottom above a trailing stretch;
 * CardGroupKeys gives them one-column keyboard movement, and setCards swaps the set and hands the
 * keys the new list.
 */
#include "shared/widgets/card_column.h"

#include "shared/widgets/card_group_keys.h"

#include <QVBoxLayout>

namespace tessivo {

CardColumn::CardColumn(int spacing, QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cards take the keyboard; an invisible frame in the Tab chain shows no focus.
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_canvas = new QWidget;
    m_layout = new QVBoxLayout(m_canvas);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
    // The stretch stays last so the cards pack at the top; new cards are inserted just before it.
    m_layout->addStretch(1);
    setWidget(m_canvas);
    m_keys = new CardGroupKeys(this, 1);
}

void CardColumn::setCards(const QList<QWidget*>& cards)
{
    // Read before the old cards are hidden, so the focus can return to the same position in the
    // new list.
    const int focused = m_keys->focusedIndex();
    for (QWidget* card : std::as_const(m_cards)) {
        m_layout->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    m_cards = cards;
    for (QWidget* card : cards) {
        card->setParent(m_canvas);
        m_layout->insertWidget(m_layout->count() - 1, card);
        card->show();
    }
    m_keys->setCards(cards, focused);
}

}  // namespace tessivo
