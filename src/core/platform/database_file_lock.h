#pragma once

#include <QString>

namespace tessivo {

// A hold on the database file itself rather than on one of its names, so that a second copy
// of the program is refused however it reaches the file: through a symbolic link or a hard
// link in another home. It is an open-file-description lock on one byte that SQLite never
// locks, so SQLite's own locks on the file, in this program and in others, work as before.
// Release it only after the last connection to the file is closed: closing any descriptor of
// the file drops the process's SQLite locks on it.
class DatabaseFileLock {
public:
    enum class Outcome {
        Held,
        // Another open of the file holds it: another copy of the program.
        InUse,
        // The file could not be opened for writing, or its file system keeps no such locks; the
        // open that follows decides (it refuses a file it may not write).
        NotTaken,
    };

    DatabaseFileLock() = default;
    ~DatabaseFileLock();
    DatabaseFileLock(const DatabaseFileLock&) = delete;
    DatabaseFileLock& operator=(const DatabaseFileLock&) = delete;

    // Creates the file, empty, when it is not there, as the open would. Never waits.
    Outcome tryLock(const QString& databasePath);
    bool isHeld() const { return m_fd >= 0; }
    void release();

    // The byte held: the first one after the bytes SQLite locks on its lock page at 1 GiB,
    // a page that holds no data.
    static constexpr long long kHeldByte = 0x40000000LL + 2 + 510;

private:
    int m_fd = -1;
};

}  // namespace tessivo
