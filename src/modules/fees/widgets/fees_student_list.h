#pragma once

#include "core/database/values.h"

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

// What a card shows of a student row.
struct FeesStudentCardTexts {
    QString name;       // first name, a blank, last name
    QString rollClass;  // "Roll: 007 | Class: LKG-A"
    QString guardian;   // "Guardian: ..."
};

FeesStudentCardTexts feesStudentCardTexts(const Row& row);

// The students that matched the last search, in the store's order.
class FeesStudentListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TextsRole = Qt::UserRole + 1, RowRole };

    explicit FeesStudentListModel(QObject* parent = nullptr);

    void setRows(const Rows& rows);
    const Row& row(int index) const { return m_rows.at(index); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    Rows m_rows;
    QList<FeesStudentCardTexts> m_texts;
};

// Paints one student card per row: the badge, the three lines and, on the right, "Collect
// Fees" over "View Details". One rectangle function per button serves painting, clicks and
// tests.
class FeesStudentCardDelegate : public QStyledItemDelegate {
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

Q_SIGNALS:
    void collectRequested(const QModelIndex& index);
    void detailsRequested(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

}  // namespace tessivo

Q_DECLARE_METATYPE(tessivo::FeesStudentCardTexts)
