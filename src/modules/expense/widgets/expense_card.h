#pragma once

#include "core/models/expense.h"

#include "shared/widgets/card_list_delegate.h"
#include "shared/widgets/card_menu.h"

#include <QDate>
#include <QHash>
#include <QPixmap>

namespace tessivo {

struct ExpenseListEntry;

// Paints one expense card per row of the expenses page: the red receipt badge; the title, the
// description (up to two lines) and the category and date chips; the amount with Indian
// grouping and up to two decimals over the date; and the menu button. The model gives the
// row's ExpenseListEntry under ExpenseListModel::EntryRole.
class ExpenseCardDelegate : public CardListDelegate {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr int kGapBelow = 12;
    static constexpr int kBadgeSize = 48;
    static constexpr int kMenuButtonSize = 40;

    explicit ExpenseCardDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QRect cardRect(const QRect& itemRect);
    static QRect menuButtonRect(const QRect& itemRect);
    QRect menuButtonAt(const QRect& itemRect) const override { return menuButtonRect(itemRect); }
    QRect cardAt(const QRect& itemRect) const override { return cardRect(itemRect); }
    static int cardHeight();
    // The amount as the card shows it: "₹" and up to two decimals with Indian grouping.
    static QString amountText(double amount);

private:
    // The card's ground (its soft shadow, the white face in its line, the focus line when
    // focused), drawn once for each size: a frame paints several cards, and the antialiased
    // outline of a whole card cost more than the rest of it.
    const QPixmap& ground(const QSize& card, bool focused, qreal ratio) const;

    // The red receipt badge, the same on every card.
    const QPixmap& receiptBadge(qreal ratio) const;

    // A chip's ground for its size and colour, kept: its rounded outline costs more than its text.
    const QPixmap& chipGround(const QSize& size, const QColor& colour, qreal ratio) const;
    // A small label of its colour on its ground; gives its width.
    int paintChip(QPainter& painter, QPoint topLeft, const QString& text, const QColor& colour, int maxWidth) const;

    // The card's face inside its outline, kept for the expense and the card's size: a frame
    // paints the cards in sight again, and their texts cost the most of a card.
    const QPixmap& faceOf(const ExpenseListEntry& entry, const QSize& card, qreal ratio) const;
    // The badge, the texts, the chips and the menu button of a card at `card`.
    void paintFace(QPainter& painter, const QRect& card, const ExpenseListEntry& entry) const;

    static constexpr int kKeptChipGrounds = 64;
    static constexpr int kKeptFaces = 32;
    // Inside the outline, the focus line and the rounded corners: all white.
    static constexpr int kFaceInset = 8;

    struct KeptFace {
        QString title;
        std::optional<QString> description;
        double amount = 0.0;
        QString categoryName;
        QDate day;
        QPixmap pixmap;
    };

    mutable QPixmap m_grounds[2];
    mutable QPixmap m_badge;
    mutable QHash<quint64, QPixmap> m_chipGrounds;
    mutable QHash<qint64, KeptFace> m_faces;
    mutable QPixmap m_unkept;
};

// The card's menu: "Edit" and, for an expense whose edit log holds text, "View Logs"
// (actions editAction and viewLogsAction).
class ExpenseCardMenu : public CardMenu {
    Q_OBJECT
public:
    ExpenseCardMenu(const Expense& expense, QWidget* parent = nullptr);

    QAction* editAction() const { return m_edit; }
    // Null when the expense has no edit log.
    QAction* viewLogsAction() const { return m_viewLogs; }

private:
    QAction* m_edit = nullptr;
    QAction* m_viewLogs = nullptr;
};

}  // namespace tessivo
