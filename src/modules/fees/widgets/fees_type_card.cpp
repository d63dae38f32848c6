/*
 * Builds a fee type's card: a top row with a payment icon tile and the inherited more button, and
 * the type's name under it taking the remaining height.
 */
#include "modules/fees/widgets/fees_type_card.h"

#include "core/widgets/colors.h"
#include "shared/widgets/card_name_label.h"
#include "shared/widgets/icon_tile.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

FeesTypeCard::FeesTypeCard(const FeesType& type, QWidget* parent) : NamedRecordCard(type.name, parent)
{
    // A type with no id is named feesTypeCard_0, so several such cards would share that name.
    setObjectName(QStringLiteral("feesTypeCard_%1").arg(type.id.value_or(0)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 8, 12);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    auto* icon = new IconTile(40, 8, this);
    icon->showIcon(QStringLiteral("payment"), colors::kPrimary, 24);
    top->addWidget(icon);
    top->addStretch(1);
    // Aligned to the top so the button stays in the corner next to the taller icon tile.
    top->addWidget(moreButton(), 0, Qt::AlignTop);
    layout->addLayout(top);

    layout->addWidget(new CardNameLabel(type.name, 15, 2, this), 1);
}

}  // namespace tessivo
