/*
 * Styles and places the program's popup menus. An application-wide event filter gives each menu
 * action's icon recoloured Active and Selected forms that stand out from the palette's highlight,
 * and CardMenu draws its danger entry's text in the failure colour through colourEntryText.
 * popupInsideWindow keeps a menu inside its anchor's window. It attaches a RedrawUnderMenu that
 * repaints the window under the menu as the menu hides. While a MenuFromKeys lives, it also
 * highlights the first usable entry.
 */
#include "shared/widgets/card_menu.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"

#include <QActionEvent>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace tessivo {

namespace {

// Number of live MenuFromKeys objects; a count rather than a flag, so nested scopes stay active
// until the last one ends.
int g_keyScopes = 0;

constexpr double kIconContrast = 3.0;
constexpr double kTextContrast = 4.5;
// The icon an action was given its highlighted form for, so the change it makes is not taken
// for a new icon.
constexpr char kHighlightedIconKey[] = "tessivoHighlightedIcon";

// `pixmap`'s shape in one colour: the icons are single-colour glyphs.
QPixmap recoloured(const QPixmap& pixmap, const QColor& colour)
{
    QPixmap result(pixmap.size());
    // Keeping the ratio lets the result draw at the same logical size on high-density screens.
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, pixmap);
    // SourceIn keeps the fill only where the drawn glyph has alpha, so the shape and its smoothed
    // edges stay while every pixel takes `colour`.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The rectangle is in device-independent units because the painter scales by the pixmap's
    // ratio: a 48-pixel pixmap at ratio 2 is filled as 24 by 24.
    painter.fillRect(QRect(QPoint(0, 0), pixmap.deviceIndependentSize().toSize()), colour);
    return result;
}

void giveHighlightedForm(QAction* action, const QPalette& palette)
{
    const QIcon icon = action->icon();
    // The stored cacheKey matches only the icon this function set last, so an icon it already
    // recoloured is skipped while any new icon is handled.
    if (icon.isNull() || action->property(kHighlightedIconKey).toLongLong() == icon.cacheKey())
        return;
    const QColor colour = highlightedIconColor(palette);
    QIcon shown = icon;
    // The style draws a highlighted entry's icon in the Active mode (Selected in some styles).
    for (const QSize& size : icon.availableSizes()) {
        const QPixmap highlighted = recoloured(icon.pixmap(size), colour);
        shown.addPixmap(highlighted, QIcon::Active);
        shown.addPixmap(highlighted, QIcon::Selected);
    }
    // Stored before setIcon, because setIcon sends an ActionChanged event to this same filter at
    // once, and the check above must already see the new key.
    action->setProperty(kHighlightedIconKey, shown.cacheKey());
    action->setIcon(shown);
}

class MenuIconsOnHighlight : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged) {
            // The filter sits on the application and sees every object's events; only menus are
            // acted on, and the event is never consumed.
            if (auto* menu = qobject_cast<QMenu*>(watched))
                giveHighlightedForm(static_cast<QActionEvent*>(event)->action(), menu->palette());
        }
        return QObject::eventFilter(watched, event);
    }
};

QAction* firstEntry(const QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        // Hidden, disabled and separator entries are skipped; with none left the result is null
        // and the menu opens with nothing highlighted.
        if (action->isVisible() && action->isEnabled() && !action->isSeparator())
            return action;
    }
    return nullptr;
}

// The highlighted text's colour where it stands out from the highlight by `least`, else black
// or white, whichever stands out more.
QColor readableOnHighlight(const QPalette& palette, double least)
{
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor text = palette.color(QPalette::Active, QPalette::HighlightedText);
    if (colors::contrastRatio(text, highlight) >= least)
        return text;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // Falls back to whichever of white and black contrasts more with the highlight; a tie goes to
    // white.
    return colors::contrastRatio(white, highlight) >= colors::contrastRatio(black, highlight) ? white : black;
}

// The chosen entry runs as the menu hides, before the event loop runs again; its work may wait
// for another program's lock. The window is drawn again where the menu stood first, so the
// menu is not left standing on the screen through the wait.
class RedrawUnderMenu : public QObject {
public:
    // Parented to the menu, so it is destroyed with it; popupInsideWindow finds it again by this
    // object name.
    RedrawUnderMenu(QMenu* menu, QWidget* window) : QObject(menu), m_window(window)
    {
        setObjectName(QStringLiteral("redrawUnderMenu"));
        menu->installEventFilter(this);
    }

    void setWindow(QWidget* window) { m_window = window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // QPointer clears when the window is destroyed, so a menu outliving its window repaints
        // nothing.
        if (event->type() == QEvent::Hide && m_window && m_window->isVisible()) {
            // A popup's geometry is in screen coordinates, so its corner is mapped into the
            // window, and the intersection keeps the repaint inside the window.
            const QRect stood = static_cast<QWidget*>(watched)->geometry();
            const QRect area(m_window->mapFromGlobal(stood.topLeft()), stood.size());
            // repaint draws at once, unlike update, which waits for the event loop; the window is
            // therefore redrawn before the chosen entry's work runs.
            m_window->repaint(area & m_window->rect());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_window;
};

}  // namespace

QColor highlightedIconColor(const QPalette& palette)
{
    return readableOnHighlight(palette, kIconContrast);
}

QColor highlightedTextColor(const QPalette& palette)
{
    return readableOnHighlight(palette, kTextContrast);
}

void colourEntryText(QStyleOptionMenuItem* option, const QColor& colour)
{
    const QColor highlighted = highlightedTextColor(option->palette);
    // The entry's colour goes to every role a style may draw menu text in, while HighlightedText
    // keeps a readable colour, so the red shows only off the highlight.
    for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        option->palette.setColor(role, colour);
    option->palette.setColor(QPalette::HighlightedText, highlighted);
}

void keepMenuIconsOnHighlight(QApplication& application)
{
    const QString name = QStringLiteral("menuIconsOnHighlight");
    // Finds an earlier filter by name among the application's direct children, so a second call
    // installs none.
    if (application.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new MenuIconsOnHighlight(&application);
    filter->setObjectName(name);
    application.installEventFilter(filter);
}

MenuFromKeys::MenuFromKeys()
{
    ++g_keyScopes;
}

MenuFromKeys::~MenuFromKeys()
{
    --g_keyScopes;
}

bool MenuFromKeys::active()
{
    // True while any MenuFromKeys lives anywhere in the program; the count is not kept per window.
    return g_keyScopes > 0;
}

CardMenu::CardMenu(QWidget* parent) : QMenu(parent)
{
}

QAction* CardMenu::addEntry(const QString& icon, const QColor& colour, const QString& text, const QString& objectName)
{
    // The icon is made at 16 pixels in `colour`; once keepMenuIconsOnHighlight is installed, the
    // ActionAdded event from addAction gives it its highlighted form.
    QAction* action = addAction(icons::icon(icon, colour, 16), text);
    action->setObjectName(objectName);
    return action;
}

QAction* CardMenu::addEditEntry()
{
    return addEntry(QStringLiteral("edit"), colors::kGrey, QStringLiteral("Edit"), QStringLiteral("editAction"));
}

QAction* CardMenu::addDeleteEntry()
{
    QAction* action =
        addEntry(QStringLiteral("delete"), colors::kFailure, QStringLiteral("Delete"), QStringLiteral("deleteAction"));
    setDangerAction(action);
    return action;
}

void CardMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    // A null action never matches, even while no danger entry is set.
    if (action && action == m_danger)
        colourEntryText(option, colors::kFailure);
}

void greyWhileHeld(std::initializer_list<QAction*> entries, bool held)
{
    for (QAction* entry : entries) {
        // Null entries are skipped.
        if (entry)
            entry->setEnabled(!held);
    }
}

void popupInsideWindow(QMenu* menu, const QPoint& globalPosition, const QWidget* anchor)
{
    QWidget* window = anchor->window();
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QSize size = menu->sizeHint();
    QPoint at = globalPosition;
    // Flips the menu to the left of the point when it would pass the window's right edge: for a
    // window spanning x 0 to 799, a 200-wide menu at x 700 would end at 900, so it opens at 500.
    if (at.x() + size.width() > inside.right() + 1)
        at.setX(at.x() - size.width());
    if (at.y() + size.height() > inside.bottom() + 1)
        at.setY(at.y() - size.height());
    // Then clamps it into the window; a menu wider than the window is pinned to the window's left
    // edge by the qMax.
    at.setX(qBound(inside.left(), at.x(), qMax(inside.left(), inside.right() + 1 - size.width())));
    at.setY(qBound(inside.top(), at.y(), qMax(inside.top(), inside.bottom() + 1 - size.height())));
    // Reuses the redraw filter a menu already has and points it at this anchor's window, so
    // reopening the menu adds no second filter.
    if (auto* redraw = menu->findChild<RedrawUnderMenu*>(QStringLiteral("redrawUnderMenu"), Qt::FindDirectChildrenOnly))
        redraw->setWindow(window);
    else
        new RedrawUnderMenu(menu, window);
    menu->popup(at);
    if (MenuFromKeys::active()) {
        if (QAction* first = firstEntry(menu))
            menu->setActiveAction(first);
    }
}

}  // namespace tessivo
