/*
 * Builds the navigation panel from a fixed table of menu items, one SidebarEntryButton per entry
 * and sub-entry, and each button paints itself by kind, highlight and arrow. Clicking a choice
 * emits itemSelected with its index, while clicking the expandable entry only opens or closes it.
 * refresh turns m_selectedIndex and the expanded flag into highlights, the arrow, sub-entry
 * visibility and the Tab stop. It runs after construction, after each toggle and after
 * setSelectedIndex. An event filter on every button moves focus by hand among the shown buttons
 * and keeps exactly one of them reachable by Tab.
 */
#include "modules/home/widgets/sidebar.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/key_activation.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tessivo {

namespace {
const QColor kSelectedEntry{0xFF37474Fu};
const QColor kMutedIcon{0xFFB0BEC5u};
const QColor kLightText{0xFFECEFF1u};

// Row heights per kind; sub-entries are also drawn kSubEntryIndent pixels in from the left.
constexpr int kEntryHeight = 46;
constexpr int kSubEntryHeight = 38;
constexpr int kSubEntryIndent = 24;
// Side margin of the list; the right side gives up kScrollBarWidth of it while the list scrolls.
constexpr int kListMargin = 10;
constexpr int kScrollBarWidth = 8;  // as theme.qss draws it
}  // namespace

SidebarEntryButton::SidebarEntryButton(Kind kind, const QString& iconName, const QString& title, QWidget* parent)
    : QAbstractButton(parent), m_kind(kind), m_iconName(iconName)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    // The sidebar gives Tab to one entry at a time (Sidebar::makeTabStop).
    setFocusPolicy(Qt::NoFocus);
    pressOnEnter(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Fixed to the hint's height, which depends on the kind: 46 for an entry, 38 for a sub-entry.
    setFixedHeight(sizeHint().height());
}

void SidebarEntryButton::setHighlighted(bool highlighted)
{
    // Both setters return early when nothing changes, so a refresh does not repaint every row.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void SidebarEntryButton::setArrow(Arrow arrow)
{
    if (m_arrow == arrow)
        return;
    m_arrow = arrow;
    update();
}

QSize SidebarEntryButton::sizeHint() const
{
    return {160, m_kind == Kind::Entry ? kEntryHeight : kSubEntryHeight};
}

void SidebarEntryButton::paintEvent(QPaintEvent*)
{
    const bool entry = m_kind == Kind::Entry;
    QColor background = Qt::transparent;
    QColor iconColor = kMutedIcon;
    QColor textColor = kLightText;
    // Unhighlighted rows have a transparent ground and a muted icon. A highlighted entry gets a
    // dark slate block, and a highlighted sub-entry gets a 20% wash of the primary colour with
    // primary-coloured icon and text.
    if (m_highlighted) {
        if (entry) {
            background = kSelectedEntry;
            iconColor = colors::kPrimary;
            textColor = Qt::white;
        } else {
            background = colors::kPrimary;
            background.setAlphaF(0.2f);
            iconColor = colors::kPrimary;
            textColor = colors::kPrimary;
        }
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sub-entries start 24 pixels in, and both kinds lose 2 pixels top and bottom, which leaves a
    // gap between neighbouring fills.
    const QRect box = rect().adjusted(entry ? 0 : kSubEntryIndent, 2, 0, -2);
    if (background.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(box), 8, 8);
        painter.fillPath(path, background);
    }

    const int iconSize = entry ? 22 : 18;
    const int left = box.left() + (entry ? 14 : 12);
    const QPixmap glyph = icons::pixmap(m_iconName, iconColor, iconSize);
    painter.drawPixmap(left, box.center().y() - iconSize / 2 + 1, glyph);

    // The indented sub-entries run tighter, so "Monthly Collection" fits the narrow sidebar.
    int right = box.right() - (entry ? 10 : 4);
    // The arrow takes its 20 pixels plus a 4-pixel gap from the right, so the text loses 24 pixels
    // of width when an arrow shows.
    if (m_arrow != Arrow::None) {
        const int arrowSize = 20;
        const QString arrowIcon =
            m_arrow == Arrow::Up ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down");
        const QPixmap arrowGlyph = icons::pixmap(arrowIcon, m_highlighted ? QColor(Qt::white) : kMutedIcon, arrowSize);
        painter.drawPixmap(right - arrowSize, box.center().y() - arrowSize / 2 + 1, arrowGlyph);
        right -= arrowSize + 4;
    }

    QFont textFont = font();
    textFont.setPixelSize(entry ? 14 : 13);
    textFont.setWeight(m_highlighted ? QFont::DemiBold : QFont::Normal);
    painter.setFont(textFont);
    painter.setPen(textColor);
    // Worked example: an entry's text starts at 14+22+14 = 50 pixels from the box's left; a
    // sub-entry's starts at 24+12+18+10 = 64 from the button's left.
    const int textLeft = left + iconSize + (entry ? 14 : 10);
    // Elides to the same width it draws in, so a long title ends in an ellipsis instead of being
    // cut off.
    painter.drawText(QRect(textLeft, box.top(), right - textLeft, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, right - textLeft));
}

Sidebar::Sidebar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar"));
    // Lets the stylesheet paint the background of this plain QWidget.
    setAttribute(Qt::WA_StyledBackground, true);
    // The menu table must exist before the loop below builds buttons from it.
    initializeMenuItems();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 20, 16, 20);
    headerLayout->setSpacing(12);
    auto* badge = new QLabel(header);
    badge->setObjectName(QStringLiteral("sidebarBadge"));
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(icons::pixmap(QStringLiteral("school"), Qt::white, 24));
    auto* brand = new QLabel(QStringLiteral("Kestrova"), header);
    brand->setObjectName(QStringLiteral("sidebarBrand"));
    headerLayout->addWidget(badge);
    headerLayout->addWidget(brand, 1);
    layout->addWidget(header);

    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("sidebarDivider"));
    divider->setFixedHeight(1);
    layout->addWidget(divider);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sidebarScroll"));
    // With a resizable widget, the list follows the viewport's width, so entries never need a
    // horizontal scroll.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listWidget = new QWidget(scroll);
    listWidget->setObjectName(QStringLiteral("sidebarList"));
    auto* list = new QVBoxLayout(listWidget);
    list->setContentsMargins(kListMargin, 12, kListMargin, 12);
    list->setSpacing(2);
    // Items with sub-items take the expandable path. The table holds one such item, so m_reports
    // and m_reportsChildren are set once.
    for (const MenuItem& item : std::as_const(m_menuItems)) {
        if (item.subItems.isEmpty())
            buildMenuItem(list, item);
        else
            buildExpandableMenuItem(list, item);
    }
    // The stretch keeps the entries packed at the top when the panel is taller than the list.
    list->addStretch(1);
    scroll->setWidget(listWidget);
    // On a short window the open "Reports" entry makes the list scroll: the thin bar then
    // takes its width from the list's right margin, so the entries keep theirs.
    QScrollBar* bar = scroll->verticalScrollBar();
    // A non-empty range means the bar is showing, so the right margin drops from 10 to 2 (10 minus
    // the 8-pixel bar); it returns to 10 when the range empties.
    connect(bar, &QScrollBar::rangeChanged, list, [list](int minimum, int maximum) {
        list->setContentsMargins(kListMargin, 12, maximum > minimum ? kListMargin - kScrollBarWidth : kListMargin, 12);
    });
    layout->addWidget(scroll, 1);

    // Sets the first highlights, hides the closed sub-entries and picks the Tab stop for index 0.
    refresh();
}

void Sidebar::initializeMenuItems()
{
    // Indices are what itemSelected reports. Sub-items use 60 to 62, the range
    // isReportsMenuSelected treats as Reports pages. isExpanded defaults to false, so Reports
    // starts closed.
    m_menuItems = {
        {0, QStringLiteral("dashboard"), QStringLiteral("Dashboard"), {}},
        {1, QStringLiteral("school"), QStringLiteral("Admission"), {}},
        {2, QStringLiteral("calendar_today"), QStringLiteral("Academic"), {}},
        {3, QStringLiteral("account_balance_wallet"), QStringLiteral("Fees"), {}},
        {4, QStringLiteral("people"), QStringLiteral("Payroll"), {}},
        {5, QStringLiteral("money_off"), QStringLiteral("Expenses"), {}},
        {6,
         QStringLiteral("analytics"),
         QStringLiteral("Reports"),
         {{60, QStringLiteral("Due Fees Report"), QStringLiteral("warning")},
          {61, QStringLiteral("Daily Fee Report"), QStringLiteral("today")},
          {62, QStringLiteral("Monthly Collection"), QStringLiteral("calendar_month")}}},
        {7, QStringLiteral("settings"), QStringLiteral("Settings"), {}},
    };
}

void Sidebar::buildMenuItem(QVBoxLayout* list, const MenuItem& item)
{
    addChoice(list, SidebarEntryButton::Kind::Entry, item.index, item.icon, item.title);
}

void Sidebar::buildExpandableMenuItem(QVBoxLayout* list, const MenuItem& item)
{
    // This entry is kept out of m_choices, so it never emits itemSelected; refresh highlights it
    // through isReportsMenuSelected instead.
    m_reports = new SidebarEntryButton(SidebarEntryButton::Kind::Entry, item.icon, item.title);
    m_reports->setObjectName(QStringLiteral("sidebarItem_%1").arg(item.index));
    const int index = item.index;
    // The index is copied into the lambda because the item reference does not outlive the build
    // loop.
    connect(m_reports, &QAbstractButton::clicked, this, [this, index] { toggleExpanded(index); });
    list->addWidget(m_reports);
    // Added to m_entries before its children, which keeps m_entries in screen order for the arrow
    // keys.
    addEntry(m_reports);

    // Created without a parent; adding it to the list's layout puts it under the list widget.
    m_reportsChildren = new QWidget;
    m_reportsChildren->setObjectName(QStringLiteral("sidebarSubItems"));
    auto* children = new QVBoxLayout(m_reportsChildren);
    children->setContentsMargins(0, 0, 0, 0);
    children->setSpacing(2);
    for (const SubMenuItem& sub : item.subItems)
        buildSubMenuItem(children, sub);
    list->addWidget(m_reportsChildren);
}

void Sidebar::buildSubMenuItem(QVBoxLayout* list, const SubMenuItem& sub)
{
    addChoice(list, SidebarEntryButton::Kind::SubEntry, sub.index, sub.icon, sub.title);
}

void Sidebar::addChoice(QVBoxLayout* list, SidebarEntryButton::Kind kind, int index, const QString& icon,
                        const QString& title)
{
    auto* button = new SidebarEntryButton(kind, icon, title);
    const bool entry = kind == SidebarEntryButton::Kind::Entry;
    button->setObjectName((entry ? QStringLiteral("sidebarItem_%1") : QStringLiteral("sidebarSubItem_%1")).arg(index));
    // A choice only reports its index; m_selectedIndex changes only when the owner calls
    // setSelectedIndex.
    connect(button, &QAbstractButton::clicked, this, [this, index] { Q_EMIT itemSelected(index); });
    list->addWidget(button);
    // m_choices pairs indices with buttons for highlighting and for finding the current page's
    // entry.
    m_choices.append({index, button});
    addEntry(button);
}

void Sidebar::addEntry(SidebarEntryButton* button)
{
    m_entries.append(button);
    // The sidebar sees each button's focus and key events first, in eventFilter.
    button->installEventFilter(this);
}

void Sidebar::makeTabStop(SidebarEntryButton* stop)
{
    // Exactly one button keeps TabFocus, so Tab enters and leaves the list in one step; a null
    // stop leaves no button reachable.
    for (SidebarEntryButton* entry : std::as_const(m_entries))
        entry->setFocusPolicy(entry == stop ? Qt::TabFocus : Qt::NoFocus);
}

SidebarEntryButton* Sidebar::currentPageEntry() const
{
    // Takes the first shown choice with the selected index; a sub-entry under a closed Reports is
    // not visible and is skipped.
    for (const auto& [index, button] : m_choices) {
        if (index == m_selectedIndex && button->isVisibleTo(this))
            return button;
    }
    // A report page under the closed "Reports", or the reports dashboard.
    if (m_reports && (isReportsMenuSelected(m_selectedIndex) || m_selectedIndex == 6))
        return m_reports;
    // Any other index falls back to the first entry; the result is null only when there are no
    // entries.
    return m_entries.isEmpty() ? nullptr : m_entries.first();
}

bool Sidebar::eventFilter(QObject* watched, QEvent* event)
{
    // The entries are one Tab stop: the one the keys are on while they are in the sidebar, the
    // current page's entry once they have left it, so Shift+Tab from the page comes back there.
    if (event->type() == QEvent::FocusIn) {
        // Whichever button gains focus becomes the Tab stop, so tabbing out and back with
        // Shift+Tab returns to it.
        makeTabStop(static_cast<SidebarEntryButton*>(watched));
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        // Once focus has gone outside the sidebar, the Tab stop moves to the current page's entry.
        if (!isAncestorOf(QApplication::focusWidget()))
            makeTabStop(currentPageEntry());
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key held with any modifier other than keypad passes through, so Shift+Tab and shortcuts
    // keep their usual meaning.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QWidget::eventFilter(watched, event);
    // A button's own arrows follow the window's Tab chain, which leads out of the sidebar at
    // either end (to the page's last button, where Enter would act again).
    QList<SidebarEntryButton*> shown;
    // Hidden sub-entries are skipped, so Down from a closed Reports goes straight to Settings.
    for (SidebarEntryButton* entry : std::as_const(m_entries)) {
        if (entry->isVisibleTo(this))
            shown.append(entry);
    }
    const qsizetype at = shown.indexOf(static_cast<SidebarEntryButton*>(watched));
    // A button that is not among the shown ones passes the key on untouched.
    if (at < 0 || shown.isEmpty())
        return QWidget::eventFilter(watched, event);
    qsizetype target = at;
    switch (key->key()) {
    case Qt::Key_Up:
        // Clamped at both ends rather than wrapping around.
        target = qMax<qsizetype>(0, at - 1);
        break;
    case Qt::Key_Down:
        target = qMin(shown.size() - 1, at + 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = shown.size() - 1;
        break;
    case Qt::Key_Left:
    // target stays at the current button, so focus stays put and the key is still consumed.
    case Qt::Key_Right:
        // The list runs down only: the keys stay where they are.
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // Returning true consumes the key even when target equals at, as at either end of the list.
    shown.at(target)->setFocus(Qt::OtherFocusReason);
    return true;
}

void Sidebar::toggleExpanded(int index)
{
    // Only top-level items are searched, so a sub-item index flips nothing.
    for (MenuItem& item : m_menuItems) {
        if (item.index == index)
            item.isExpanded = !item.isExpanded;
    }
    // Closed by a click while the keys were on a sub-entry: they stay in the sidebar.
    if (m_reportsChildren && m_reportsChildren->isAncestorOf(QApplication::focusWidget()) && !isReportsExpanded())
        m_reports->setFocus(Qt::OtherFocusReason);
    // refresh hides or shows the sub-entries only after the focus has been moved.
    refresh();
}

void Sidebar::setSelectedIndex(int index)
{
    // Stored even when no entry matches; refresh then highlights nothing and the Tab stop falls
    // back to the first entry.
    m_selectedIndex = index;
    refresh();
}

void Sidebar::keepFootClear(int height)
{
    // A bottom margin on the outer layout ends the header, divider and list height pixels above
    // the foot, while the styled ground still fills that space.
    layout()->setContentsMargins(0, 0, 0, height);
}

bool Sidebar::isReportsExpanded() const
{
    // Returns the flag of the first item with sub-items, or false when no item has any.
    for (const MenuItem& item : m_menuItems) {
        if (!item.subItems.isEmpty())
            return item.isExpanded;
    }
    return false;
}

void Sidebar::refresh()
{
    // Highlights exactly the choices whose index is the selected one.
    for (const auto& [index, button] : std::as_const(m_choices))
        button->setHighlighted(index == m_selectedIndex);
    if (m_reports) {
        const bool expanded = isReportsExpanded();
        // Reports is highlighted for its pages 60 to 62, not for its own index 6.
        m_reports->setHighlighted(isReportsMenuSelected(m_selectedIndex));
        m_reports->setArrow(expanded ? SidebarEntryButton::Arrow::Up : SidebarEntryButton::Arrow::Down);
        // This visibility is what the isVisibleTo checks in currentPageEntry and eventFilter read.
        m_reportsChildren->setVisible(expanded);
    }
    // While the keys are in the sidebar the Tab stop stays where they are; otherwise it follows
    // the page.
    if (!isAncestorOf(QApplication::focusWidget()))
        makeTabStop(currentPageEntry());
}

}  // namespace tessivo
