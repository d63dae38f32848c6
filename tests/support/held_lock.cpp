/*
 * Holds a SQLite file under an exclusive transaction on a connection of its own. HeldLock keeps it
 * for the object's life, and BriefLock keeps it on its own thread for a set time. WaitClock gives
 * a helper's lock wait a clock that moves only by its pauses and can run work when it reaches a
 * mark.
 */
#include "support/held_lock.h"

#include "core/database/database_helper.h"

#include <QFile>

#include <sqlite3.h>

namespace tessivo::test {

namespace {

sqlite3* lockFile(const QString& path)
{
    sqlite3* db = nullptr;
    // BEGIN EXCLUSIVE takes the lock at once. On any failure the handle is closed and null tells
    // the caller that no lock is held.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

void unlockFile(sqlite3* db)
{
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

// m_held records whether the lock was taken; release() leaves it unchanged.
HeldLock::HeldLock(const QString& path) : m_db(lockFile(path)), m_held(m_db != nullptr) {}

HeldLock::~HeldLock()
{
    release();
}

void HeldLock::release()
{
    if (!m_db)
        return;
    unlockFile(m_db);
    // Cleared so that a later release() or the destructor does nothing.
    m_db = nullptr;
}

BriefLock::BriefLock(const QString& path, std::chrono::milliseconds duration)
{
    std::promise<bool> taken;
    std::future<bool> held = taken.get_future();
    m_thread = std::thread([path, duration, taken = std::move(taken)]() mutable {
        sqlite3* db = lockFile(path);
        // Set before the sleep, so the constructor, blocked on the future, returns as soon as the
        // lock is held or has failed.
        taken.set_value(db != nullptr);
        if (!db)
            return;
        std::this_thread::sleep_for(duration);
        unlockFile(db);
    });
    m_held = held.get();
}

BriefLock::~BriefLock()
{
    if (m_thread.joinable())
        m_thread.join();
}

WaitClock::WaitClock(DatabaseHelper& db) : m_db(db)
{
    // The clock starts where the real one stands and moves only by the wait's pauses.
    const auto start = std::chrono::steady_clock::now();
    m_db.setLockWaitClock({[this, start] { return start + m_waited; },
                           [this](std::chrono::milliseconds pause) {
                               m_waited += pause;
                               // std::exchange empties m_work before calling it, so it runs once.
                               // Example: onReaching(500, f) with 200 ms pauses runs f in the
                               // third pause, at 600.
                               if (m_work && m_waited.count() >= m_atMs)
                                   std::exchange(m_work, {})();
                           }});
}

WaitClock::~WaitClock()
{
    // Removed so the helper no longer calls into this destroyed object.
    m_db.setLockWaitClock({});
}

void WaitClock::onReaching(qint64 atMs, std::function<void()> work)
{
    m_atMs = atMs;
    m_work = std::move(work);
}

}  // namespace tessivo::test
