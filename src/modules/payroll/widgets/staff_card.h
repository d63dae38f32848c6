#pragma once

#include "core/models/staff.h"
#include "shared/widgets/card_face.h"
#include "shared/widgets/card_list_delegate.h"
#include "shared/widgets/card_menu.h"

#include <QMenu>
#include <QMetaType>
#include <QString>
#include <QStyledItemDelegate>

namespace tessivo {

// What a staff card shows of a staff member, worked out once per member.
struct StaffCardTexts {
    QString name;
    QString code;      // "ID: STF001"
    QString position;
    QString email;     // "No email" without one
    bool hasEmail = false;
    QString salary;    // "₹1,50,000"
};

StaffCardTexts staffCardTexts(const Staff& staff);

// Paints one staff card per row: the round photo (or a person icon), the name, the code and
// position chips, the e-mail, the monthly salary and a menu button. The model gives the
// texts under TextsRole and the photo's absolute path under PhotoFileRole. A click on the
// menu button asks for the card's menu through menuRequested.
class StaffCardDelegate : public CardListDelegate {
    Q_OBJECT
public:
    enum Role { TextsRole = Qt::UserRole + 1, PhotoFileRole };

    static constexpr int kPhotoSize = 60;
    static constexpr int kPadding = card_face::kPadding;
    static constexpr int kGapBelow = 12;
    static constexpr int kMenuButtonSize = card_face::kMenuButtonSize;

    explicit StaffCardDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static int cardHeight();

    CardPhotoCache& photos() const { return m_photos; }

private:
    mutable CardPhotoCache m_photos;
};

// The card's menu: "Generate Payroll", "Edit" and "Delete" (red), with the action object
// names generatePayrollAction, editAction and deleteAction.
class StaffCardMenu : public CardMenu {
    Q_OBJECT
public:
    explicit StaffCardMenu(QWidget* parent = nullptr);

    QAction* generatePayrollAction() const { return m_generate; }
    QAction* editAction() const { return m_edit; }
    QAction* deleteAction() const { return m_delete; }

private:
    QAction* m_generate;
    QAction* m_edit;
    QAction* m_delete;
};

}  // namespace tessivo

Q_DECLARE_METATYPE(tessivo::StaffCardTexts)
