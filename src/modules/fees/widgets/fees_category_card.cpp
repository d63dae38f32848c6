/*
 * Builds the card for one fee category. An icon tile sits on the left; the name, the creation day
 * and the base card's in-use badge are stacked in the middle; the base card's more button is on
 * the right. The icon switches between the category icon and a warning-coloured lock through the
 * inUseChanged hook. Release clicks go straight to QFrame's handler and skip NamedRecordCard's own
 * handling.
 */
#include "modules/fees/widgets/fees_category_card.h"

#include "core/widgets/colors.h"
#include "shared/widgets/icon_tile.h"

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
    // Each part is inserted with arg on an int, which adds no zero padding.
    return QStringLiteral("Created: %1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

}  // namespace

FeesCategoryCard::FeesCategoryCard(const FeesCategory& category, QWidget* parent)
    : NamedRecordCard(category.name, parent)
{
    // A category with no id gets the suffix 0.
    setObjectName(QStringLiteral("feesCategoryCard_%1").arg(category.id.value_or(0)));
    setCursor(Qt::ArrowCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 8, 12);
    layout->setSpacing(16);

    m_icon = new IconTile(kIconCircle, kIconCircle / 2, this);
    m_icon->setObjectName(QStringLiteral("categoryIcon"));
    // Called once here, after m_icon exists, so the tile shows the not-in-use look from the start.
    inUseChanged(false);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* name = new QLabel(category.name, this);
    name->setObjectName(QStringLiteral("categoryName"));
    // Plain text, so a name containing markup characters shows exactly as typed.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    setTextLook(name, 16, QFont::Bold, colors::kTextDark);
    texts->addWidget(name);
    m_created = new QLabel(createdOn(category.createdAt), this);
    m_created->setObjectName(QStringLiteral("createdLine"));
    setTextLook(m_created, 12, QFont::Normal, colors::kGrey);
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
    m_icon->showIcon(inUse ? QStringLiteral("lock") : QStringLiteral("category"),
                     inUse ? colors::kWarning : colors::kPrimary, 22);
}

QString FeesCategoryCard::iconName() const
{
    return m_icon->iconName();
}

void FeesCategoryCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Past the card's own click handling: a category is edited from its menu only.
    QFrame::mouseReleaseEvent(event);
}

}  // namespace tessivo
