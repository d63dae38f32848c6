#pragma once

#include "shared/widgets/card_group_keys.h"

#include <QFont>
#include <QFrame>
#include <QString>

#include <functional>

class QAction;
class QColor;
class QLabel;
class QMenu;
class QToolButton;

namespace tessivo {

// The card of one named record in a NamedRecordGrid. A click anywhere on it runs the edit
// action; its "more" button (three vertical dots) opens a menu with "Edit", which runs the
// same action, and "Delete" in red. Subclasses lay out the face and may paint their own ground.
// A card marked in use greys both menu entries and shows its orange "In Use" badge, which the
// subclass places in its face; a click on the card still runs the edit action. Enter does what
// the click does, the Menu key opens the menu.
class NamedRecordCard : public QFrame, public KeyCard {
    Q_OBJECT
public:
    static constexpr int kRadius = 12;

    explicit NamedRecordCard(const QString& name, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    void setOnEdit(std::function<void()> onEdit) { m_onEdit = std::move(onEdit); }
    void setOnDelete(std::function<void()> onDelete) { m_onDelete = std::move(onDelete); }
    // Runs each time before the menu opens (it may change the entries).
    void setBeforeMenu(std::function<void()> beforeMenu) { m_beforeMenu = std::move(beforeMenu); }

    QToolButton* moreButton() const { return m_more; }
    // The menu and its entries are built when first asked for.
    QMenu* menu();
    QAction* editAction();
    QAction* deleteAction();

    void setInUse(bool inUse);
    bool isInUse() const { return m_inUse; }
    // The check whether the record is in use failed (`reason` says why): the badge says
    // "Check failed" in red, never "In Use", and `locked` greys both entries as in use does.
    void setUseCheckFailed(const QString& reason, bool locked);
    bool isUseCheckFailed() const { return !m_useFailure.isEmpty(); }
    // Both menu entries are greyed: in use, or a failed check that locks the card.
    bool isLocked() const { return m_inUse || m_lockedByFailure; }
    // Hidden until the card is in use or its check failed.
    QLabel* inUseBadge() const { return m_inUseBadge; }

    // A label of one pixel size, weight and colour, as the cards' texts are drawn.
    static void setTextLook(QLabel* label, int pixelSize, QFont::Weight weight, const QColor& colour);

    bool activateCard() override;
    void openCardMenu() override;

protected:
    // Lets a subclass change its face for the in-use look (the orange lock for its icon).
    virtual void inUseChanged(bool /*inUse*/) {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void run(const std::function<void()>& action) const;
    void showUse(bool inUse, const QString& failure, bool lockedByFailure);

    QString m_name;
    std::function<void()> m_onEdit;
    std::function<void()> m_onDelete;
    std::function<void()> m_beforeMenu;
    QToolButton* m_more = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QLabel* m_inUseBadge = nullptr;
    bool m_pressed = false;
    bool m_inUse = false;
    QString m_useFailure;
    bool m_lockedByFailure = false;
};

}  // namespace tessivo
