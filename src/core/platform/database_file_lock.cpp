#include "core/platform/database_file_lock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tessivo {

DatabaseFileLock::~DatabaseFileLock()
{
    release();
}

DatabaseFileLock::Outcome DatabaseFileLock::tryLock(const QString& databasePath)
{
    release();
    // SQLite makes its files with these permissions (less the umask).
    const int fd = ::open(QFile::encodeName(databasePath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Outcome::NotTaken;
    struct flock hold = {};
    hold.l_type = F_WRLCK;
    hold.l_whence = SEEK_SET;
    hold.l_start = kHeldByte;
    hold.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &hold) == 0) {
        m_fd = fd;
        return Outcome::Held;
    }
    const int error = errno;
    ::close(fd);
    return error == EAGAIN || error == EACCES ? Outcome::InUse : Outcome::NotTaken;
}

void DatabaseFileLock::release()
{
    if (m_fd < 0)
        return;
    // Closing the last descriptor of the open file description lets the lock go.
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace tessivo
