#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>

struct sqlite3;

namespace tessivo {
class DatabaseHelper;
}

namespace tessivo::test {

// Another program's hold on a database file: a connection of its own in an EXCLUSIVE
// transaction, so that every other connection's reads and writes meet "database is locked".
class HeldLock {
public:
    explicit HeldLock(const QString& path);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool isHeld() const { return m_held; }
    void release();

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

// The same hold taken on a thread of its own and let go after `duration`, as a backup tool
// holds a file for a moment. The constructor returns once the lock is held.
class BriefLock {
public:
    BriefLock(const QString& path, std::chrono::milliseconds duration);
    ~BriefLock();
    BriefLock(const BriefLock&) = delete;
    BriefLock& operator=(const BriefLock&) = delete;

    bool wasHeld() const { return m_held; }

private:
    std::thread m_thread;
    bool m_held = false;
};

// The lock wait's own clock for a test: each pause the wait takes moves it on at once, so how
// long the actions waited is told without the wait being sat out. Installed on the helper for
// its life; the helper must outlive it.
class WaitClock {
public:
    explicit WaitClock(DatabaseHelper& db);
    ~WaitClock();
    WaitClock(const WaitClock&) = delete;
    WaitClock& operator=(const WaitClock&) = delete;

    // The time the wait has paused, in all.
    qint64 waitedMs() const { return m_waited.count(); }
    // Runs `work` once, in the pause that brings the clock to `atMs` (a lock let go while a
    // statement waits for it).
    void onReaching(qint64 atMs, std::function<void()> work);

private:
    DatabaseHelper& m_db;
    std::chrono::milliseconds m_waited{0};
    qint64 m_atMs = -1;
    std::function<void()> m_work;
};

}  // namespace tessivo::test
