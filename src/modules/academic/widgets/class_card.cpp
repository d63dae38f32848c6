/*
 * Builds the card for one school class: a class icon with the base's more button on top, and the
 * class name below it.
 */
#include "modules/academic/widgets/class_card.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/card_name_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

// The name goes to NamedRecordCard as well as to the label below.
ClassCard::ClassCard(const ClassModel& schoolClass, QWidget* parent) : NamedRecordCard(schoolClass.name, parent)
{
    // A class without an id is named "classCard_0".
    setObjectName(QStringLiteral("classCard_%1").arg(schoolClass.id.value_or(0)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 8, 12);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(icons::pixmap(QStringLiteral("class"), colors::kPrimary, 28));
    top->addWidget(icon);
    top->addStretch(1);
    top->addWidget(moreButton());
    layout->addLayout(top);

    // Stretch 1 gives the name label the card's spare height.
    layout->addWidget(new CardNameLabel(schoolClass.name, 16, 2, this), 1);
}

}  // namespace tessivo
