#include "core/platform/database_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessivo::database_lock {

namespace {

// Links followed at most, as the system itself gives up on a loop.
constexpr int kMaxLinks = 40;

// Whether the lock's first line names a process: a positive number.
bool namesAProcess(const QByteArray& contents)
{
    bool ok = false;
    const qint64 pid = contents.left(contents.indexOf('\n')).trimmed().toLongLong(&ok);
    return ok && pid > 0;
}

QString systemReason(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

}  // namespace

QString realDatabasePath(const QString& databasePath)
{
    const QString canonical = QFileInfo(databasePath).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // Not there yet, or a link to a file not made yet: the links are followed by hand and
    // the folder that exists is made canonical.
    QString target = QFileInfo(databasePath).absoluteFilePath();
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    const QFileInfo info(target);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

QString lockFilePath(const QString& databasePath)
{
    return realDatabasePath(databasePath) + QStringLiteral(".lock");
}

void removeUnreadableLock(const QString& lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A lock the program cannot read is no running copy's: each copy writes its own readable.
        if (errno == EACCES)
            ::unlink(name.constData());
        return;
    }
    QByteArray contents;
    char buffer[256];
    ssize_t got = 0;
    while (contents.size() < 4096 && (got = ::read(fd, buffer, sizeof buffer)) > 0)
        contents.append(buffer, qsizetype(got));
    // A running copy holds its lock file's flock from before it writes its process id, so a
    // file being written at this moment is not taken for an empty one.
    if (got >= 0 && !namesAProcess(contents) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(name.constData());
    ::close(fd);
}

bool isHeldHere(const QString& lockPath)
{
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

bool removeUnheldLock(const QString& lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    // Held while it goes, so a copy starting now sees it held; and the name must still lead to
    // the file tested, not to a lock another copy made meanwhile.
    struct stat opened = {};
    struct stat named = {};
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::stat(name.constData(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

QString whyLockCannotBeMade(const QString& lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    // A stale lock is opened for writing before it is removed: an immutable or foreign file stays.
    const int old = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (old >= 0)
        ::close(old);
    else if (errno != ENOENT)
        return systemReason(errno);

    // A file of a lock's size made, written and removed again beside it: what the new lock needs.
    const QFileInfo info(lockPath);
    QByteArray probe = QFile::encodeName(info.dir().filePath(QLatin1Char('.') + info.fileName())) + ".XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    const QByteArray contents(256, '\n');
    const ssize_t written = ::write(fd, contents.constData(), size_t(contents.size()));
    // A short write means the disk filled up part way.
    int error = written < 0 ? errno : written < contents.size() ? ENOSPC : 0;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    ::unlink(probe.constData());
    return error ? systemReason(error) : QString();
}

}  // namespace tessivo::database_lock
