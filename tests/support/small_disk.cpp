#include "support/small_disk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tessivo::test {

namespace {

const char* const kFillerName = "filler";

}  // namespace

SmallDisk::SmallDisk(QString folder, qint64 bytes) : m_folder(std::move(folder))
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_reason = QStringLiteral("a small disk (tmpfs) cannot be mounted without the right to mount: ") +
                   QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // Detached, so a file a test left open cannot keep the mount behind.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::fill()
{
    const QByteArray name = QFile::encodeName(QDir(m_folder).filePath(QLatin1String(kFillerName)));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'x');
    int error = 0;
    while (error == 0) {
        if (::write(fd, block.constData(), size_t(block.size())) < 0)
            error = errno;
    }
    // The last page may take a few bytes more; after this not one more is written.
    while (::write(fd, "x", 1) == 1) {
    }
    ::close(fd);
    return error == ENOSPC;
}

void SmallDisk::makeRoom()
{
    QFile::remove(QDir(m_folder).filePath(QLatin1String(kFillerName)));
}

}  // namespace tessivo::test
