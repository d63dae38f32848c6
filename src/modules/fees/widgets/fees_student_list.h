#pragma once

#include "core/database/values.h"
#include "shared/widgets/card_list_delegate.h"

#include <QAbstractListModel>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStyledItemDelegate>

namespace tessivo {

// The fee collection page's search: the text exactly as typed (blanks included), lower-cased,
// must occur in one of first name, last name, roll number, mobile or guardian's mobile by
// itself; a missing value is the empty text. The guardian's name is not searched.
bool matchesFeeSearch(const Row& row, const QString& text);

// The same search with the text lower-cased once, for testing many rows.
class FeeSearch {
public:
    explicit FeeSearch(const QString& text);
    bool matches(const Row& row) const;
    // The test for a store's read: it needs only the five searched columns of each row, so
    // the rows that do not match are never built. Valid while this search lives.
    RowTest rowTest() const;

    // Whether the lower-cased text occurs in `value` lower-cased.
    bool occursIn(const QString& value) const;

private:
    QString m_needle;
};

// What a card shows of a student row.
struct FeesStudentCardTexts {
    QString name;       // first name, a blank, last name
    QString rollClass;  // "Roll: 007 | Class: LKG-A"
    QString guardian;   // "Guardian: ..."
};

FeesStudentCardTexts feesStudentCardTexts(const Row& row);

// The students that matched the last search, in the store's order. A card's texts are made
// when it is painted: only the few cards in view are.
class FeesStudentListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TextsRole = Qt::UserRole + 1, RowRole };

    explicit FeesStudentListModel(QObject* parent = nullptr);

    void setRows(Rows rows);
    const Row& row(int index) const { return m_rows.at(index); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    Rows m_rows;
};

// Paints one student card per row: the badge, the three lines and, on the right, "Collect
// Fees" over "View Details". One rectangle function per button serves painting, clicks and
// tests. The card has no menu button: the Menu key asks for a menu of its two buttons, whose
// tooltips name their keys.
class FeesStudentCardDelegate : public CardListDelegate {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr int kGapBelow = 12;
    static constexpr int kBadgeSize = 48;
    static constexpr int kButtonWidth = 150;
    static constexpr int kButtonHeight = 36;
    static constexpr int kButtonGap = 8;

    explicit FeesStudentCardDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static int cardHeight();
    static QRect cardRect(const QRect& itemRect);
    static QRect collectButtonRect(const QRect& itemRect);
    static QRect detailsButtonRect(const QRect& itemRect);
    QRect menuButtonAt(const QRect&) const override { return {}; }
    QRect cardAt(const QRect& itemRect) const override { return cardRect(itemRect); }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    void collectRequested(const QModelIndex& index);
    void detailsRequested(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

}  // namespace tessivo

Q_DECLARE_METATYPE(tessivo::FeesStudentCardTexts)
