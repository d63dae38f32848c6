#pragma once

#include <QColor>
#include <QMenu>
#include <QString>

#include <initializer_list>

class QApplication;

namespace tessivo {

// Every menu of the program draws the icon of its highlighted entry in a colour that stands out
// from the highlight (the highlighted text's, as the entry's text), so a blue or green icon does
// not vanish on the blue ground. Installed once with the theme.
void keepMenuIconsOnHighlight(QApplication& application);
// The colour an icon takes on a highlighted menu entry of `palette`: at least 3:1 against the
// highlight.
QColor highlightedIconColor(const QPalette& palette);
// The colour a highlighted menu entry's text takes: at least 4.5:1 against the highlight.
QColor highlightedTextColor(const QPalette& palette);
// Gives a menu entry's text a colour of its own (the red of "Delete") on the menu's ground; on
// the highlight, where that colour would not read, it takes the highlighted text's colour.
void colourEntryText(QStyleOptionMenuItem* option, const QColor& colour);

// The menu behind a record card's "more" button: entries with a small coloured icon, the
// deleting one with its text red too.
class CardMenu : public QMenu {
    Q_OBJECT
public:
    explicit CardMenu(QWidget* parent = nullptr);

protected:
    QAction* addEntry(const QString& icon, const QColor& colour, const QString& text, const QString& objectName);
    // The entry whose text is drawn in the failure red.
    void setDangerAction(QAction* action) { m_danger = action; }
    // The "Edit" and "Delete" entries a record's menu ends with; "Delete" is the red one.
    QAction* addEditEntry();
    QAction* addDeleteEntry();

    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

private:
    QAction* m_danger = nullptr;
};

// Greys `entries` while the record they act on is held from an earlier read (the page's
// failure line stands over it, LoadFailure::holdsRecords): a greyed entry is seen but takes
// neither the click nor the keys; once a load reads the record again they act again.
void greyWhileHeld(std::initializer_list<QAction*> entries, bool held);

// Opens `menu` at `globalPosition` (under a card's "more" button, or where the card was
// clicked) so that it lies inside the window of `anchor`: a menu that would pass the window's
// right or bottom edge opens to the left of or above the point instead. A menu opened while a
// MenuFromKeys lives has its first entry highlighted.
void popupInsideWindow(QMenu* menu, const QPoint& globalPosition, const QWidget* anchor);

// Held by the key handlers of cards and rows while they act on a key: a menu the key opens
// (through whatever page asks for it) comes up with its first entry highlighted, so one Enter
// runs it, while a menu opened with the mouse stays as it was.
class MenuFromKeys {
public:
    MenuFromKeys();
    ~MenuFromKeys();
    MenuFromKeys(const MenuFromKeys&) = delete;
    MenuFromKeys& operator=(const MenuFromKeys&) = delete;

    static bool active();
};

}  // namespace tessivo
