#pragma once

#include "core/database/action_hold.h"
#include "shared/widgets/focus_conventions.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

class QStackedWidget;
class QWidget;

namespace tessivo {

// The page stack of the main window. The home page stays at the bottom; every other
// page is pushed above it, fills the window and is removed again by pop(), which hands
// its result to whoever pushed it for one.
class Navigator : public QObject {
    Q_OBJECT
public:
    using ResultCallback = std::function<void(const QVariant& result)>;
    // Builds the page of a route name, or gives nullptr for a name with no route.
    using RouteBuilder = std::function<QWidget*(const QString& name, const QVariant& arguments)>;

    explicit Navigator(QObject* parent = nullptr);

    // Binds the navigator to the stack whose first page is the home page.
    void attach(QStackedWidget* stack, RouteBuilder routes);

    // Every page pushed from now on keeps `height` free at its foot, where the message bar
    // comes (Messenger::footBand).
    void keepFootClear(int height) { m_footBand = height; }
    // What a push holds while the page opens: what it read as it was made, and what it reads in
    // the turn of the event loop after, wait for another program's lock once (see ActionHold).
    void holdOpeningsWith(std::function<ActionHold()> hold) { m_hold = std::move(hold); }

    void push(QWidget* page);
    // `onPopped` runs once the page is gone, with the value given to pop() (an invalid
    // QVariant when there was none), and only while `receiver` is alive.
    void pushForResult(QWidget* page, QObject* receiver, ResultCallback onPopped);
    // An unknown name pushes nothing, writes one console line and gives false.
    bool pushNamed(const QString& name, const QVariant& arguments = {});
    bool pushNamedForResult(const QString& name, const QVariant& arguments, QObject* receiver,
                            ResultCallback onPopped);
    // Removes the top page (never the home page); false when only the home page is left.
    bool pop(const QVariant& result = {});

    bool canPop() const { return !m_entries.isEmpty(); }
    // Pages above the home page.
    int depth() const { return int(m_entries.size()); }
    // The page shown: the last one pushed, else the home page.
    QWidget* topPage() const;

Q_SIGNALS:
    void topPageChanged(QWidget* page);

private:
    struct Entry {
        QPointer<QWidget> page;
        QPointer<QObject> receiver;
        ResultCallback onPopped;
        FocusReturn focusBefore;
    };

    void pushEntry(Entry entry);
    QWidget* buildRoute(const QString& name, const QVariant& arguments) const;

    QPointer<QStackedWidget> m_stack;
    RouteBuilder m_routes;
    QList<Entry> m_entries;
    int m_footBand = 0;
    std::function<ActionHold()> m_hold;
};

}  // namespace tessivo
