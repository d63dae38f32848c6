#include "modules/fees/widgets/fees_category_card.h"

#include "shared/widgets/colors.h"
#include "shared/widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

constexpr int kIconCircle = 40;

// Day, month and year without leading zeros: 5/4/2025.
QString createdOn(const QDateTime& createdAt)
{
    const QDate day = createdAt.date();
    return QStringLiteral("Created: %1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

}  // namespace

FeesCategoryCard::FeesCategoryCard(const FeesCategory& category, QWidget* parent)
    : NamedRecordCard(category.name, parent)
{
    setObjectName(QStringLiteral("feesCategoryCard_%1").arg(category.id.value_or(0)));
    setCursor(Qt::ArrowCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 8, 12);
    layout->setSpacing(16);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("categoryIcon"));
    m_icon->setFixedSize(kIconCircle, kIconCircle);
    m_icon->setAlignment(Qt::AlignCenter);
    inUseChanged(false);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* name = new QLabel(category.name, this);
    name->setObjectName(QStringLiteral("categoryName"));
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    name->setStyleSheet(QStringLiteral("background: transparent; color: %1; font-size: 16px; font-weight: bold;")
                            .arg(colors::kTextDark.name()));
    texts->addWidget(name);
    m_created = new QLabel(createdOn(category.createdAt), this);
    m_created->setObjectName(QStringLiteral("createdLine"));
    m_created->setStyleSheet(QStringLiteral("background: transparent; color: %1; font-size: 12px;").arg(colors::kGrey.name()));
    texts->addWidget(m_created);
    texts->addWidget(inUseBadge(), 0, Qt::AlignLeft);
    layout->addLayout(texts, 1);
    layout->addWidget(moreButton(), 0, Qt::AlignVCenter);
}

QString FeesCategoryCard::createdText() const
{
    return m_created->text();
}

void FeesCategoryCard::inUseChanged(bool inUse)
{
    const QColor colour = inUse ? colors::kWarning : colors::kPrimary;
    m_iconName = inUse ? QStringLiteral("lock") : QStringLiteral("category");
    m_icon->setPixmap(icons::pixmap(m_iconName, colour, 22));
    m_icon->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, 0.1); border-radius: %4px;")
                              .arg(colour.red())
                              .arg(colour.green())
                              .arg(colour.blue())
                              .arg(kIconCircle / 2));
}

void FeesCategoryCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Past the card's own click handling: a category is edited from its menu only.
    QFrame::mouseReleaseEvent(event);
}

}  // namespace tessivo
