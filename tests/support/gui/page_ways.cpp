/*
 * Opens the page a Way names. A home index selects that home page; otherwise the page is pushed
 * from its factory, or else by route name. Queued work then runs, and a null result means it did
 * not finish.
 */
#include "support/gui/page_ways.h"

#include "modules/home/screens/home_screen.h"
#include "support/gui/shell_fixture.h"
#include "support/queued_work.h"

namespace tessivo::test {

QWidget* openPage(ShellFixture& shell, const Way& way)
{
    if (way.homeIndex >= 0) {
        shell.home().selectPage(way.homeIndex);
        if (!runQueuedWork())
            return nullptr;
        return shell.home().currentPage();
    }
    if (way.make)
        shell.navigator.push(way.make(shell.context));
    else
        shell.navigator.pushNamed(way.route, way.arguments);
    if (!runQueuedWork())
        return nullptr;
    return shell.topPage();
}

}  // namespace tessivo::test
