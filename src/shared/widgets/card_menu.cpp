#include "shared/widgets/card_menu.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"

#include <QStyleOptionMenuItem>

namespace tessivo {

namespace {

int g_keyScopes = 0;

QAction* firstEntry(const QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator())
            return action;
    }
    return nullptr;
}

}  // namespace

MenuFromKeys::MenuFromKeys()
{
    ++g_keyScopes;
}

MenuFromKeys::~MenuFromKeys()
{
    --g_keyScopes;
}

bool MenuFromKeys::active()
{
    return g_keyScopes > 0;
}

CardMenu::CardMenu(QWidget* parent) : QMenu(parent)
{
}

QAction* CardMenu::addEntry(const QString& icon, const QColor& colour, const QString& text, const QString& objectName)
{
    QAction* action = addAction(icons::icon(icon, colour, 16), text);
    action->setObjectName(objectName);
    return action;
}

QAction* CardMenu::addEditEntry()
{
    return addEntry(QStringLiteral("edit"), colors::kGrey, QStringLiteral("Edit"), QStringLiteral("editAction"));
}

QAction* CardMenu::addDeleteEntry()
{
    QAction* action =
        addEntry(QStringLiteral("delete"), colors::kFailure, QStringLiteral("Delete"), QStringLiteral("deleteAction"));
    setDangerAction(action);
    return action;
}

void CardMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    if (action && action == m_danger) {
        for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText, QPalette::HighlightedText})
            option->palette.setColor(role, colors::kFailure);
    }
}

void popupInsideWindow(QMenu* menu, const QPoint& globalPosition, const QWidget* anchor)
{
    const QWidget* window = anchor->window();
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QSize size = menu->sizeHint();
    QPoint at = globalPosition;
    if (at.x() + size.width() > inside.right() + 1)
        at.setX(at.x() - size.width());
    if (at.y() + size.height() > inside.bottom() + 1)
        at.setY(at.y() - size.height());
    at.setX(qBound(inside.left(), at.x(), qMax(inside.left(), inside.right() + 1 - size.width())));
    at.setY(qBound(inside.top(), at.y(), qMax(inside.top(), inside.bottom() + 1 - size.height())));
    menu->popup(at);
    if (MenuFromKeys::active()) {
        if (QAction* first = firstEntry(menu))
            menu->setActiveAction(first);
    }
}

}  // namespace tessivo
