#include "shared/widgets/card_menu.h"

#include "shared/widgets/colors.h"
#include "shared/widgets/icons.h"

#include <QStyleOptionMenuItem>

namespace tessivo {

CardMenu::CardMenu(QWidget* parent) : QMenu(parent)
{
}

QAction* CardMenu::addEntry(const QString& icon, const QColor& colour, const QString& text, const QString& objectName)
{
    QAction* action = addAction(icons::icon(icon, colour, 16), text);
    action->setObjectName(objectName);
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

}  // namespace tessivo
