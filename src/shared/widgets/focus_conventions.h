#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <Qt>

class QApplication;

namespace tessivo {

// Keeps a page's scroll areas out of the Tab order: Tab goes from control to control and
// never stops on the invisible frame around them (which would show no focus at all). The
// area still scrolls to the control Tab reaches, and the wheel still scrolls it.
void keepScrollAreasOutOfTabOrder(QApplication& application);

// Tab goes through `widgets` in this order (null entries are passed over; a control made of
// parts is reached at its first part that takes Tab). For controls made after the ones they
// stand before on screen, such as rows rebuilt under a form's buttons.
void setTabChain(const QList<QWidget*>& widgets);

// Puts the focus on the first control inside `container` that Tab reaches, in Tab order,
// passing over `passOver` and what it holds (a page's back arrow). False (and the focus left
// where it was) when there is none.
bool focusFirstControl(QWidget* container, Qt::FocusReason reason = Qt::TabFocusReason,
                       const QWidget* passOver = nullptr);

// Marks `page` as one of the window's pages (a home page, a page pushed above the home page)
// for keepFocusOnRebuiltPages.
void markAsPage(QWidget* page);

// Marks `control` as where its page starts, in place of the page's first control: a page that
// opens in its search field goes back to it when a rebuild takes the focus away.
void markAsPageStart(QWidget* control);

// Puts the focus on the page's start: the control marked so while it is shown, else the page's
// first control past its app bar's back arrow. False (and the focus left where it was) when it
// has none.
bool focusPageStart(QWidget* page, Qt::FocusReason reason = Qt::OtherFocusReason);

// When a page's own rebuild hides or deletes the control that has the focus (a retry's display
// giving way to the records, the last card a search showed, deleted), the page's start takes it,
// never the back arrow, where the next Enter would leave the page; when the rebuild shows that
// control again (a table refilled after an action on its row), it keeps the focus. When a page itself
// goes, the focus does not wander into what stays (the sidebar, which would scroll to show it):
// whatever opens the next page places it.
void keepFocusOnRebuiltPages(QApplication& application);

// While `control` has the focus, scrolls the pages and forms around it (every QScrollArea it
// lies in, the innermost first) just enough to show it, or a list's or table's current item;
// its top when it is taller than the view.
void revealFocusedControl(QWidget* control);

// Focus on any control inside `group` reveals the whole group, not the control alone: a table
// row shows whole when its tick has the focus.
void revealWholeOnFocus(QWidget* group);

// Whatever takes the focus from the keyboard or from the program is revealed so, and again
// once the Tab that moved it has been handled. Not for a click, which only reaches what is in
// view, nor for a window coming back to the front.
void keepFocusInView(QApplication& application);

// Where the focus goes back to when a dialog or a pushed page closes: the control that had
// it when the dialog or page opened. When that control has gone in the meantime (a list
// rebuilt its cards), the first control of the nearest part of the page still standing
// takes it, the rebuilt list's current card; the page's first control when the part it was on
// gave way to another state (the last record deleted, "No ... found" in its place).
class FocusReturn {
public:
    // The control that has the focus now.
    static FocusReturn fromFocus();

    bool isEmpty() const { return m_chain.isEmpty(); }
    // True when `widget` is or holds the control.
    bool isInside(const QWidget* widget) const;
    // False when no part of it is left.
    bool restore(Qt::FocusReason reason = Qt::OtherFocusReason) const;

private:
    // The control, then each widget above it up to its window.
    QList<QPointer<QWidget>> m_chain;
};

}  // namespace tessivo
