#pragma once

#include "support/gui/shell_fixture.h"
#include "support/held_lock.h"

#include <QString>

#include <memory>

namespace tessivo::test {

// The school of seed::twoYearSchool started while its academic years cannot be read, so that the
// academic store holds no year: one year's start_date left unreadable by an outside edit, or the
// file held by another program from before the first load.
class YearsUnreadableAtStart {
public:
    // The two faults as the rows of a test's table, in the column "locked".
    static void addRows();

    explicit YearsUnreadableAtStart(bool locked);

    ShellFixture& shell() const { return *m_shell; }
    // What the failed read of the years says after its lead ("Error loading academic years: ").
    QString reason() const;
    // Whether the red bar shows `text` or holds it in its queue.
    bool wasTold(const QString& text) const;
    // The damage undone, or the lock let go.
    void mend();

private:
    bool m_locked;
    std::unique_ptr<ShellFixture> m_shell;
    std::unique_ptr<WaitClock> m_clock;  // goes before the shell's database
    std::unique_ptr<HeldLock> m_lock;
};

}  // namespace tessivo::test
