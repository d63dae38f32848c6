/*
 * Builds the bar as one horizontal row: an optional back button, the stretching title label, then
 * any actions appended at the right. With a back button, two window shortcuts and an
 * application-wide filter for the mouse's Back button all end in the button's click, so
 * backRequested is the only signal a page needs.
 */
#include "shared/widgets/app_bar.h"

#include "core/widgets/icons.h"
#include "shared/widgets/key_activation.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QToolButton>

namespace tessivo {

namespace {
// Each bar button is a square of the bar's height with a 24-pixel white icon; only Tab gives it
// focus, and pressOnEnter lets Enter press it.
QToolButton* barButton(const QString& iconName, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(icons::icon(iconName, Qt::white, 24));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(AppBar::kHeight, AppBar::kHeight);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("appBarButton", true);
    button->setFocusPolicy(Qt::TabFocus);
    pressOnEnter(button);
    return button;
}
}  // namespace

AppBar::AppBar(const QString& title, bool showBack, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedHeight(kHeight);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 4, 0);
    m_layout->setSpacing(0);
    if (showBack) {
        m_back = barButton(QStringLiteral("arrow_back"), QStringLiteral("Back"), this);
        m_back->setObjectName(QStringLiteral("backButton"));
        connect(m_back, &QToolButton::clicked, this, &AppBar::backRequested);
        m_layout->addWidget(m_back);
        // Only the shown page's bar is visible, so only its shortcut is live.
        for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}) {
            auto* shortcut = new QShortcut(keys, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, m_back, &QToolButton::click);
        }
        // Filters every object of the application, because a mouse Back button event goes to
        // whatever widget is under the pointer, not to the bar.
        qApp->installEventFilter(this);
    } else {
        // Without a back arrow the title starts 16 pixels in from the left.
        m_layout->addSpacing(16);
    }
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_layout->addWidget(m_title, 1);
}

bool AppBar::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only Back-button presses and releases matter, and only while this bar has a back arrow and
    // is shown; every other event passes on.
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) ||
        static_cast<QMouseEvent*>(event)->button() != Qt::BackButton || !m_back || !isVisible())
        return QWidget::eventFilter(watched, event);
    // The Back button anywhere on this bar's page (not on a dialog over it) leaves the page.
    auto* target = qobject_cast<QWidget*>(watched);
    // The page is the bar's parent; a bar with no parent counts as its own page.
    QWidget* page = parentWidget() ? parentWidget() : this;
    if (!target || (target != page && !page->isAncestorOf(target)))
        return QWidget::eventFilter(watched, event);
    // The press is swallowed as well, so the widget under the pointer sees neither half, but only
    // the release clicks, once per press.
    if (type == QEvent::MouseButtonRelease)
        m_back->click();
    return true;
}

void AppBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString AppBar::title() const
{
    return m_title->text();
}

void AppBar::addAction(QWidget* action)
{
    action->setParent(this);
    m_layout->addWidget(action);
}

QToolButton* AppBar::addIconAction(const QString& iconName, const QString& toolTip)
{
    QToolButton* button = barButton(iconName, toolTip, this);
    m_layout->addWidget(button);
    return button;
}

}  // namespace tessivo
