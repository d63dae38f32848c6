/*
 * Makes a folder refuse new files for a test. It first takes away the write permission, then tries
 * to create a file there. Only if that still succeeds, as under root, does it mark the folder
 * immutable and try again. The errno of the last try is kept as the refusal. The destructor
 * releases the immutable mark before it gives write permission back.
 */
#include "support/unwritable_folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessivo::test {

namespace {

// The error a new file in the folder meets; 0 when it could be made (it is removed again).
int refusalOfANewFile(const QString& folder)
{
    const QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral("probe")));
    // O_CREAT with O_EXCL makes this a real creation of a new entry, which is what the folder's
    // write permission governs.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(name.constData());
    return 0;
}

}  // namespace

UnwritableFolder::UnwritableFolder(QString folder) : m_folder(std::move(folder))
{
    ::chmod(QFile::encodeName(m_folder).constData(), 0555);
    m_refusal = refusalOfANewFile(m_folder);
    // Without root, mode 0555 alone makes the probe fail with EACCES, so no immutable mark is
    // needed.
    if (m_refusal != 0)
        return;
    m_immutable = std::make_unique<ImmutableFile>(m_folder);
    if (!m_immutable->isSet()) {
        m_reason = m_immutable->reason();
        return;
    }
    // The probe is repeated because only a refusal seen after marking proves the mark binds.
    m_refusal = refusalOfANewFile(m_folder);
    if (m_refusal == 0)
        m_reason = QStringLiteral("files can still be made in %1").arg(m_folder);
}

QString UnwritableFolder::refusalText() const
{
    return QString::fromStdString(std::generic_category().message(m_refusal));
}

UnwritableFolder::~UnwritableFolder()
{
    m_immutable.reset();
    ::chmod(QFile::encodeName(m_folder).constData(), 0755);
}

}  // namespace tessivo::test
