#pragma once

#include "core/database/values.h"
#include "shared/widgets/card_face.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/card_list_delegate.h"

#include <QMenu>
#include <QMetaType>
#include <QPixmap>
#include <QString>

namespace tessivo {

// What a student card shows of a student row, worked out once per row.
struct StudentCardTexts {
    QString name;
    QString roll;          // "Roll: 007"
    QString classSection;  // "Class: Class 1-A"
    QString guardian;
    QString phone;
    QString admitted;  // dd/MM/yyyy
};

// Texts of a student row's values as the admission pages show them: "N/A" for a key the
// row lacks or holds as NULL, an empty text as it is; dates as dd/MM/yyyy (the day only).
namespace student_row {
QString text(const Row& row, const QString& key);
QString day(const Row& row, const QString& key);
}  // namespace student_row

// The card's texts: "N/A" where the row lacks a value or holds NULL, an empty text as it is,
// the guardian's mobile where the student's own is missing, the admission date's day only.
StudentCardTexts studentCardTexts(const Row& row);

// Paints one student card per row of the admission list: the photo, the name, the roll and
// class chips, guardian and telephone, the admission date and a menu button. The model
// gives the texts under TextsRole and the photo's absolute path under PhotoFileRole.
class StudentCardDelegate : public CardListDelegate {
    Q_OBJECT
public:
    enum Role { TextsRole = Qt::UserRole + 1, PhotoFileRole, RowRole };

    static constexpr int kPhotoSize = 60;
    static constexpr int kPadding = card_face::kPadding;
    static constexpr int kGapBelow = 16;
    static constexpr int kMenuButtonSize = card_face::kMenuButtonSize;

    explicit StudentCardDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static int cardHeight();

    CardPhotoCache& photos() const { return m_photos; }

private:
    mutable CardPhotoCache m_photos;
};

// The card's menu: "View Details", "Edit" and "Delete" (red), with the action object names
// viewDetailsAction, editAction and deleteAction.
class StudentCardMenu : public CardMenu {
    Q_OBJECT
public:
    explicit StudentCardMenu(QWidget* parent = nullptr);

    QAction* viewAction() const { return m_view; }
    QAction* editAction() const { return m_edit; }
    QAction* deleteAction() const { return m_delete; }

private:
    QAction* m_view;
    QAction* m_edit;
    QAction* m_delete;
};

}  // namespace tessivo

Q_DECLARE_METATYPE(tessivo::StudentCardTexts)
