/*
 * Builds a category card: the icon tile and the base card's "more" button on one row, the name
 * under them taking the spare height, and the base card's in-use badge centred below. The icon
 * follows the in-use state through inUseChanged. The constructor calls it once with false, so a
 * new card starts on the red category icon.
 */
#include "modules/expense/widgets/expense_category_card.h"

#include "core/widgets/colors.h"
#include "shared/widgets/card_name_label.h"
#include "shared/widgets/icon_tile.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {
const QColor kRed{0xFFF44336u};
}  // namespace

ExpenseCategoryCard::ExpenseCategoryCard(const ExpenseCategory& category, QWidget* parent)
    : NamedRecordCard(category.name, parent)
{
    // A category with no id yet gets the suffix 0 in its object name.
    setObjectName(QStringLiteral("expenseCategoryCard_%1").arg(category.id.value_or(0)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 8, 10);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    m_icon = new IconTile(36, 8, this);
    m_icon->setObjectName(QStringLiteral("categoryIcon"));
    top->addWidget(m_icon);
    top->addStretch(1);
    top->addWidget(moreButton(), 0, Qt::AlignTop);
    layout->addLayout(top);

    layout->addWidget(new CardNameLabel(category.name, 14, 2, this), 1);
    layout->addWidget(inUseBadge(), 0, Qt::AlignHCenter);
    inUseChanged(false);
}

void ExpenseCategoryCard::inUseChanged(bool inUse)
{
    if (inUse)
        m_icon->showIcon(QStringLiteral("lock"), colors::kWarning, 20);
    else
        m_icon->showIcon(QStringLiteral("category"), kRed, 20);
}

QString ExpenseCategoryCard::iconName() const
{
    return m_icon->iconName();
}

}  // namespace tessivo
