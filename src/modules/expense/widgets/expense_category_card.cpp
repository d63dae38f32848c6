#include "modules/expense/widgets/expense_category_card.h"

#include "shared/widgets/card_name_label.h"
#include "shared/widgets/colors.h"
#include "shared/widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {
const QColor kRed{0xFFF44336u};
}  // namespace

ExpenseCategoryCard::ExpenseCategoryCard(const ExpenseCategory& category, QWidget* parent)
    : NamedRecordCard(category.name, parent)
{
    setObjectName(QStringLiteral("expenseCategoryCard_%1").arg(category.id.value_or(0)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 8, 10);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("categoryIcon"));
    m_icon->setFixedSize(36, 36);
    m_icon->setAlignment(Qt::AlignCenter);
    top->addWidget(m_icon);
    top->addStretch(1);
    top->addWidget(moreButton(), 0, Qt::AlignTop);
    layout->addLayout(top);

    layout->addWidget(new CardNameLabel(category.name, 14, 2, this), 1);
    layout->addWidget(inUseBadge(), 0, Qt::AlignHCenter);
    showIcon(QStringLiteral("category"), kRed);
}

void ExpenseCategoryCard::inUseChanged(bool inUse)
{
    if (inUse)
        showIcon(QStringLiteral("lock"), colors::kWarning);
    else
        showIcon(QStringLiteral("category"), kRed);
}

void ExpenseCategoryCard::showIcon(const QString& name, const QColor& color)
{
    m_iconName = name;
    m_icon->setPixmap(icons::pixmap(name, color, 20));
    m_icon->setStyleSheet(QStringLiteral("QLabel#categoryIcon { background: rgba(%1, %2, %3, 0.1); border-radius: 8px; }")
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue()));
}

}  // namespace tessivo
