#pragma once

#include <QString>

#include <chrono>
#include <future>
#include <thread>

struct sqlite3;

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

}  // namespace tessivo::test
