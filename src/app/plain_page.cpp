/*
 * Builds the centred-text page in two forms: bare, as a main page, or with an AppBar whose back
 * request pops the given navigator. Both constructors make the vertical layout before addBody,
 * which needs it because it appends the label to layout().
 */
#include "app/plain_page.h"

#include "app/navigator.h"
#include "shared/widgets/app_bar.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessivo {

PlainPage::PlainPage(const QString& objectName, const QString& text, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    addBody(text);
}

PlainPage::PlainPage(const QString& objectName, const QString& barTitle, const QString& text, Navigator& navigator,
                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setProperty("fullPage", true);
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_appBar = new AppBar(barTitle, true, this);
    // Giving &navigator as the context object ends the connection if the navigator is destroyed
    // before the bar.
    connect(m_appBar, &AppBar::backRequested, &navigator, [&navigator] { navigator.pop(); });
    layout->addWidget(m_appBar);
    addBody(text);
}

void PlainPage::addBody(const QString& text)
{
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("plainPageText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    layout()->addWidget(m_text);
}

QString PlainPage::text() const
{
    // Both constructors call addBody, so m_text is set here.
    return m_text->text();
}

}  // namespace tessivo
