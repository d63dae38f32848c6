#include "shared/widgets/named_record_card.h"

#include "shared/widgets/card_menu.h"
#include "shared/widgets/colors.h"
#include "shared/widgets/focus_mark.h"
#include "shared/widgets/icons.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QToolButton>

namespace tessivo {

namespace {

const QColor kCardBorder{0xFFE0E0E0u};
const char* const kTextColorProperty = "menuTextColor";
const QColor kInactive{0xFFBDBDBDu};

// The icon of a menu entry, grey while the entry is inactive.
QIcon entryIcon(const QString& name, const QColor& color)
{
    QIcon icon = icons::icon(name, color, 20);
    icon.addPixmap(icons::pixmap(name, kInactive, 20), QIcon::Disabled);
    return icon;
}

// A menu whose entries may carry a text colour of their own (the red "Delete").
class ColoredMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenu::initStyleOption(option, action);
        const QVariant color = action->property(kTextColorProperty);
        // An inactive entry keeps the grey of the style.
        if (!color.isValid() || !action->isEnabled())
            return;
        const QColor text = color.value<QColor>();
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            option->palette.setColor(role, text);
    }
};

}  // namespace

NamedRecordCard::NamedRecordCard(const QString& name, QWidget* parent) : QFrame(parent), m_name(name)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    m_more = new QToolButton(this);
    m_more->setObjectName(QStringLiteral("moreButton"));
    m_more->setIcon(icons::icon(QStringLiteral("more_vert"), colors::kGrey, 20));
    m_more->setIconSize(QSize(20, 20));
    m_more->setFixedSize(32, 32);
    m_more->setAutoRaise(true);
    m_more->setToolTip(QStringLiteral("More (Menu key)"));

    m_menu = new ColoredMenu(this);
    m_menu->setObjectName(QStringLiteral("cardMenu"));
    m_editAction = m_menu->addAction(entryIcon(QStringLiteral("edit"), colors::kGrey), QStringLiteral("Edit"));
    m_editAction->setObjectName(QStringLiteral("editAction"));
    m_deleteAction =
        m_menu->addAction(entryIcon(QStringLiteral("delete"), colors::kFailure), QStringLiteral("Delete"));
    m_deleteAction->setObjectName(QStringLiteral("deleteAction"));
    m_deleteAction->setProperty(kTextColorProperty, colors::kFailure);
    connect(m_editAction, &QAction::triggered, this, [this] { run(m_onEdit); });
    connect(m_deleteAction, &QAction::triggered, this, [this] { run(m_onDelete); });
    connect(m_more, &QToolButton::clicked, this, &NamedRecordCard::openCardMenu);
    setProperty(focus_mark::kRadius, kRadius);

    m_inUseBadge = new QLabel(QStringLiteral("In Use"), this);
    m_inUseBadge->setObjectName(QStringLiteral("inUseBadge"));
    m_inUseBadge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_inUseBadge->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: rgba(255, 152, 0, 0.1); border: 1px solid rgba(255, 152, 0, 0.5);"
                       " border-radius: 4px; padding: 1px 6px; font-size: 10px; font-weight: 600; }")
            .arg(colors::kWarning.name()));
    m_inUseBadge->hide();
}

void NamedRecordCard::setInUse(bool inUse)
{
    if (inUse == m_inUse)
        return;
    m_inUse = inUse;
    m_editAction->setEnabled(!inUse);
    m_deleteAction->setEnabled(!inUse);
    m_inUseBadge->setVisible(inUse);
    inUseChanged(inUse);
}

bool NamedRecordCard::activateCard()
{
    run(m_onEdit);
    return true;
}

void NamedRecordCard::openCardMenu()
{
    // popup(), not exec(): no nested event loop.
    popupInsideWindow(m_menu, m_more->mapToGlobal(QPoint(0, m_more->height())), m_more);
}

void NamedRecordCard::run(const std::function<void()>& action) const
{
    if (action) {
        // A copy: the action may rebuild the grid and with it this card.
        const auto copy = action;
        copy();
    }
}

void NamedRecordCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void NamedRecordCard::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QFrame::mouseReleaseEvent(event);
    if (click)
        run(m_onEdit);
}

void NamedRecordCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kCardBorder, 1));
    painter.setBrush(underMouse() ? QColor(0xFFFAFAFAu) : QColor(Qt::white));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace tessivo
