#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tessivo {

// One row of the sidebar: an entry or, smaller and indented, a sub-entry of "Reports".
class SidebarEntryButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool highlighted READ isHighlighted)
public:
    enum class Kind { Entry, SubEntry };
    enum class Arrow { None, Down, Up };

    SidebarEntryButton(Kind kind, const QString& iconName, const QString& title, QWidget* parent = nullptr);

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    Arrow arrow() const { return m_arrow; }
    void setArrow(Arrow arrow);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QString m_iconName;
    bool m_highlighted = false;
    Arrow m_arrow = Arrow::None;
};

// The dark navigation panel on the left of the home screen. It reports the page
// index the user chooses and highlights the one shown; it never switches pages itself.
// "Reports" only opens and closes its three sub-entries, and stays as the user left
// it while pages change. The entries are one Tab stop, reached on the current page's entry;
// Up and Down move between the shown entries and stop at the ends, Home and End go to the
// first and the last, Enter and Space open the entry.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    explicit Sidebar(QWidget* parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    bool isReportsExpanded() const;
    // The entries stop `height` above the sidebar's foot; its dark ground runs on below them.
    void keepFootClear(int height);
    // "Reports" is highlighted for its three pages, whether open or not.
    static bool isReportsMenuSelected(int index) { return index >= 60 && index <= 62; }

Q_SIGNALS:
    void itemSelected(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SubMenuItem {
        int index;
        QString title;
        QString icon;
    };
    struct MenuItem {
        int index;
        QString icon;
        QString title;
        QList<SubMenuItem> subItems;
        bool isExpanded = false;
    };

    void initializeMenuItems();
    void buildMenuItem(QVBoxLayout* list, const MenuItem& item);
    void buildExpandableMenuItem(QVBoxLayout* list, const MenuItem& item);
    void buildSubMenuItem(QVBoxLayout* list, const SubMenuItem& sub);
    // An entry or sub-entry that chooses the page of its index.
    void addChoice(QVBoxLayout* list, SidebarEntryButton::Kind kind, int index, const QString& icon,
                   const QString& title);
    // Every entry and sub-entry, in their order on screen, for the arrow keys.
    void addEntry(SidebarEntryButton* button);
    // The one entry Tab reaches.
    void makeTabStop(SidebarEntryButton* stop);
    // The shown entry of the page shown (its "Reports" while that is closed over it).
    SidebarEntryButton* currentPageEntry() const;
    void toggleExpanded(int index);
    void refresh();

    int m_selectedIndex = 0;
    QList<MenuItem> m_menuItems;
    QList<QPair<int, SidebarEntryButton*>> m_choices;
    QList<SidebarEntryButton*> m_entries;
    SidebarEntryButton* m_reports = nullptr;
    QWidget* m_reportsChildren = nullptr;
};

}  // namespace tessivo
