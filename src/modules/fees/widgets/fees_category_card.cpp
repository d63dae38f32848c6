#include "modules/fees/widgets/fees_category_card.h"

#include "shared/widgets/colors.h"
#include "shared/widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

constexpr int kIconCircle = 40;

QString tint(const QColor& colour)
{
    return QStringLiteral("rgba(%1, %2, %3, 0.1)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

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
    // One sheet for the card's labels: a sheet of each label's own cost more than the card.
    static const QString sheet =
        QStringLiteral("QLabel#categoryName { background: transparent; color: %1; font-size: 16px; font-weight: bold; }"
                       " QLabel#createdLine { background: transparent; color: %2; font-size: 12px; }"
                       " QLabel#categoryIcon { background: %3; border-radius: %5px; }"
                       " QLabel#categoryIcon[inUse=\"true\"] { background: %4; }")
            .arg(colors::kTextDark.name(), colors::kGrey.name(), tint(colors::kPrimary), tint(colors::kWarning))
            .arg(kIconCircle / 2);
    setStyleSheet(sheet);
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
    texts->addWidget(name);
    m_created = new QLabel(createdOn(category.createdAt), this);
    m_created->setObjectName(QStringLiteral("createdLine"));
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
    if (m_icon->property("inUse").toBool() != inUse) {
        m_icon->setProperty("inUse", inUse);
        m_icon->style()->unpolish(m_icon);
        m_icon->style()->polish(m_icon);
    }
}

void FeesCategoryCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Past the card's own click handling: a category is edited from its menu only.
    QFrame::mouseReleaseEvent(event);
}

}  // namespace tessivo
