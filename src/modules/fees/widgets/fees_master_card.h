#pragma once

#include "core/models/fees_master.h"
#include "shared/widgets/card_list_delegate.h"
#include "shared/widgets/card_menu.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

class QAction;

namespace tessivo {

// What a fee master's card shows besides the master itself, looked up by the page.
struct FeesMasterCardTexts {
    QString feesTypeName;
    QStringList categoryNames;  // one per category amount, in the master's order
    QString academicYearName;
    QStringList assignedClassNames;
};

// One card of the fee masters page: the master and the texts its card shows.
struct FeesMasterCardEntry {
    FeesMaster master;
    FeesMasterCardTexts texts;

    QString name() const { return master.name; }
    QString feesTypeText() const;
    QString totalText() const;
    // A chip per category amount, in the master's order.
    QStringList chipTexts() const;
    QString academicYearText() const;
    bool isAssigned() const { return !texts.assignedClassNames.isEmpty(); }
    QString assignmentText() const;
};

// The cards of the fee masters page; the row's entry under EntryRole.
class FeesMasterListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int EntryRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    // The new cards replace the old in one reset: the view never shows a list between them.
    void setEntries(QList<FeesMasterCardEntry> entries);
    const QList<FeesMasterCardEntry>& entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<FeesMasterCardEntry> m_entries;
};

// Paints one fee master card per row: the name and fee type beside the total and the menu
// button; a chip per category amount, in the master's order, flowing over as many lines as
// the width needs; the academic year; the classes it is assigned to in a green box, or a red
// one saying it is not assigned. A plain click does nothing.
class FeesMasterCardDelegate : public CardListDelegate {
    Q_OBJECT
public:
    static constexpr int kGapBelow = 12;

    using CardListDelegate::CardListDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The card's height at the full width `width`, without the gap below it.
    static int cardHeight(const FeesMasterCardEntry& entry, int width);
    static QRect menuButtonRect(const QRect& itemRect);
    QRect menuButtonAt(const QRect& itemRect) const override { return menuButtonRect(itemRect); }
    // The card without the gap below it, where the focus ring goes.
    QRect cardAt(const QRect& itemRect) const override { return itemRect.adjusted(0, 0, 0, -kGapBelow); }
};

// The card's menu: "Assign to Classes", "Edit" and "Delete" in red.
class FeesMasterCardMenu : public CardMenu {
    Q_OBJECT
public:
    explicit FeesMasterCardMenu(QWidget* parent = nullptr);

    QAction* assignAction() const { return m_assign; }
    QAction* editAction() const { return m_edit; }
    QAction* deleteAction() const { return m_delete; }

private:
    QAction* m_assign;
    QAction* m_edit;
    QAction* m_delete;
};

}  // namespace tessivo

Q_DECLARE_METATYPE(const tessivo::FeesMasterCardEntry*)
