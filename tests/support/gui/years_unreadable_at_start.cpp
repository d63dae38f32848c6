/*
 * Builds a shell over the two-year school whose academic years cannot be read at first load,
 * through either a non-date start_date or another connection's exclusive lock. reason() gives the
 * matching error text, wasTold() looks for it on the message bar, and mend() undoes the fault.
 */
#include "support/gui/years_unreadable_at_start.h"

#include "core/database/database_helper.h"
#include "shared/widgets/message_bar.h"
#include "support/dashboard_seed.h"

#include <QTest>

#include <algorithm>

namespace tessivo::test {

void YearsUnreadableAtStart::addRows()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("one year's start_date unreadable") << false;
    QTest::newRow("another program's lock at start") << true;
}

YearsUnreadableAtStart::YearsUnreadableAtStart(bool locked) : m_locked(locked)
{
    // The callback runs on the database before the shell loads, so the fault is in place for the
    // first read. The wait clock is installed before the lock is taken, so the load's lock waits
    // pass at once.
    m_shell = std::make_unique<ShellFixture>([this](DatabaseHelper& db) {
        seed::twoYearSchool(db);
        if (!m_locked) {
            db.execute(QStringLiteral("UPDATE academic_years SET start_date = 'not a date' WHERE year_name = '2025-26'"));
            return;
        }
        // Waits told on the wait's own clock, which its pauses move on at once.
        m_clock = std::make_unique<WaitClock>(db);
        m_lock = std::make_unique<HeldLock>(db.path());
    });
}

QString YearsUnreadableAtStart::reason() const
{
    return m_locked ? QStringLiteral("database is locked")
                                  : QStringLiteral("Column start_date holds \"not a date\", which is not a date");
}

bool YearsUnreadableAtStart::wasTold(const QString& text) const
{
    // A message counts whether it is on screen now or still queued behind another.
    const QList<Message> waiting = m_shell->messenger->queued();
    return m_shell->messenger->currentText() == text ||
           std::any_of(waiting.cbegin(), waiting.cend(), [&](const Message& m) { return m.text == text; });
}

void YearsUnreadableAtStart::mend()
{
    // m_lock exists only in the locked row, so otherwise the unreadable start_date is rewritten to
    // a readable one.
    if (m_lock)
        m_lock->release();
    else
        m_shell->data.db().execute(
            QStringLiteral("UPDATE academic_years SET start_date = '2025-04-01T00:00:00.000' WHERE year_name = '2025-26'"));
}

}  // namespace tessivo::test
