#include "shared/widgets/page_states.h"

#include "shared/widgets/custom_button.h"
#include "shared/widgets/icons.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tessivo {

namespace {
const QColor kFadedIcon{0xFFBDBDBDu};
const QColor kFadedText{0xFF757575u};
}  // namespace

EmptyState::EmptyState(const QString& iconName, const QString& text, const QString& buttonText, QWidget* parent)
    : QWidget(parent), m_text(text)
{
    setObjectName(QStringLiteral("emptyState"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addStretch(1);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("emptyStateIcon"));
    icon->setPixmap(icons::pixmap(iconName, kFadedIcon, kIconSize));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("emptyStateText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(kFadedText.name()));
    layout->addWidget(label);

    m_button = new CustomButton(buttonText, this);
    m_button->setObjectName(QStringLiteral("emptyStateButton"));
    m_button->setIconName(QStringLiteral("add"));
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

QWidget* createProgressIndicator(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("progressIndicator"));
    auto* layout = new QVBoxLayout(holder);
    auto* bar = new QProgressBar(holder);
    bar->setRange(0, 0);  // busy: no end known
    bar->setTextVisible(false);
    bar->setFixedWidth(160);
    layout->addStretch(1);
    layout->addWidget(bar, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return holder;
}

}  // namespace tessivo
