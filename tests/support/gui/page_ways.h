#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace tessivo {
struct AppContext;
}

namespace tessivo::test {

class ShellFixture;

// How a test reaches a page: a home page by its index, a route by its name, or a page pushed
// as its own button pushes it.
struct Way {
    int homeIndex = -1;
    QString route;
    std::function<QWidget*(AppContext&)> make;
    // What a route is given, as a caller pushing it by name gives it.
    QVariant arguments;
};

inline Way home(int index)
{
    return {index, {}, {}};
}

inline Way route(const QString& name)
{
    return {-1, name, {}};
}

inline Way route(const QString& name, const QVariant& arguments)
{
    return {-1, name, {}, arguments};
}

template <class Page>
Way pushed()
{
    return {-1, {}, [](AppContext& context) { return new Page(context); }};
}

// Opens the page that way and lets its first loads run; null when they did not come to an end.
QWidget* openPage(ShellFixture& shell, const Way& way);

}  // namespace tessivo::test

Q_DECLARE_METATYPE(tessivo::test::Way)
