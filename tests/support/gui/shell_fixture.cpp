/*
 * Builds the whole application around a main window for GUI tests and sends mouse input through
 * the window's native handle. The constructor builds the fake platform pieces, the services and
 * the context in member order, seeds the database, and only then builds and shows the app. The
 * pointer helpers map a widget point into window coordinates before each event.
 */
#include "support/gui/shell_fixture.h"

#include "app/my_app.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "modules/home/screens/home_screen.h"

#include <QApplication>
#include <QLayout>
#include <QTest>
#include <QWindow>

namespace tessivo::test {

namespace {

std::unique_ptr<AppContext> makeContext(ShellFixture& f)
{
    AppServices& s = f.services;
    // The context is built from the fixture's members, including the dialog host and messenger,
    // which the initializer list creates before contextHolder.
    auto context = std::make_unique<AppContext>(AppContext{f.clock, f.paths, f.navigator, *f.dialogs, *f.messenger,
                                                           f.fileDialogs, s.photos, s.backup, s.pdf, s.students,
                                                           s.academic, s.fees, s.payroll, s.expenses, s.schoolInfo,
                                                           s.dashboard});
    // Each hold is asked of the fixture's database at the moment it is called.
    context->holdAction = [&f] { return f.data.db().holdAction(); };
    return context;
}

}  // namespace

ShellFixture::ShellFixture(const std::function<void(DatabaseHelper& db)>& seed)
    : clock(data.clock()),
      paths(data.paths()),
      services(data.db(), clock, paths, fileDialogs, documents),
      dialogs(new DialogHost(&window, &window)),
      messenger(new Messenger(&window, &window)),
      contextHolder(makeContext(*this)),
      context(*contextHolder)
{
    dialogs->keepClearOf(messenger->bar());
    // Seeding runs before the pages and the app exist, so their first loads read the seeded rows.
    if (seed)
        seed(data.db());
    MyApp::applyTheme(*qApp);
    registerPages(pages);
    // The fake control is installed before MyApp is built, because MyApp is handed the window's
    // control.
    window.setWindowControl(&control);
    app = new MyApp(context, pages, window.windowControl());
    window.setContent(app);
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("the main window was not exposed");
}

ShellFixture::~ShellFixture()
{
    // Pages removed with deleteLater() go before the next test builds its own.
    window.hide();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

HomeScreen& ShellFixture::home() const
{
    return *app->homeScreen();
}

void ShellFixture::resizeWindow(int width, int height)
{
    window.resize(width, height);
    // Waits up to two seconds for the size to take, then flushes layout requests so children are
    // placed before the test reads their geometry.
    QTRY_COMPARE_WITH_TIMEOUT(window.size(), QSize(width, height), 2000);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}

QPoint ShellFixture::inWindow(QWidget* widget, QPoint at) const
{
    // A null point means the centre. Since QPoint(0, 0) is null, a widget's top-left corner cannot
    // be asked for and gives its centre instead.
    return widget->mapTo(&window, at.isNull() ? widget->rect().center() : at);
}

void ShellFixture::press(QWidget* widget, QPoint at)
{
    QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow(widget, at));
}

void ShellFixture::moveBy(QWidget* widget, QPoint from, QPoint delta)
{
    QTest::mouseMove(handle(), inWindow(widget, from) + delta);
}

void ShellFixture::release(QWidget* widget, QPoint at)
{
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWindow(widget, at));
}

void ShellFixture::click(QWidget* widget, QPoint at)
{
    QTest::mouseClick(handle(), Qt::LeftButton, {}, inWindow(widget, at));
}

void ShellFixture::doubleClick(QWidget* widget, QPoint at)
{
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, inWindow(widget, at));
}

}  // namespace tessivo::test
