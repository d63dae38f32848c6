/*
 * Makes a file or folder unwritable while the object lives and undoes it on destruction.
 * ImmutableFile sets the immutable attribute through the chattr tool. UnwritableFolder uses that
 * for root and otherwise drops the folder's write permission. Each records whether it succeeded
 * and, if not, why.
 */
#include "support/immutable_file.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace tessivo::test {

namespace {

// Runs chattr; an empty text when it succeeded, else what went wrong.
QString chattr(const QString& flag, const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("chattr"), {flag, path});
    // A start failure or a run longer than ten seconds makes waitForFinished return false.
    if (!process.waitForFinished(10000))
        return QStringLiteral("chattr did not run: ") + process.errorString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("chattr %1 refused: %2").arg(flag, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return {};
}

}  // namespace

ImmutableFile::ImmutableFile(QString path) : m_path(std::move(path))
{
    m_reason = chattr(QStringLiteral("+i"), m_path);
    // Only an empty reason means success, so only then is the attribute lifted later.
    m_set = m_reason.isEmpty();
}

ImmutableFile::~ImmutableFile()
{
    // Lifted again, or the temporary folder could not be removed.
    if (m_set)
        chattr(QStringLiteral("-i"), m_path);
}

UnwritableFolder::UnwritableFolder(const QString& path) : m_path(path), m_asRoot(geteuid() == 0)
{
    // Permissions do not restrict root, so the immutable attribute is used; destroying m_immutable
    // lifts it again.
    if (m_asRoot) {
        m_immutable = std::make_unique<ImmutableFile>(path);
        m_set = m_immutable->isSet();
        m_reason = m_immutable->reason();
        return;
    }
    // Only the owner's read and execute remain, so entries can be listed and opened but none
    // created.
    m_set = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    if (!m_set)
        m_reason = QStringLiteral("the folder's permissions could not be changed");
}

UnwritableFolder::~UnwritableFolder()
{
    // Root's case needs nothing here. The folder gets owner read, write and execute back, whatever
    // its mode was before.
    if (!m_asRoot && m_set)
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString UnwritableFolder::refusal() const
{
    // The two ways fail with different errno texts: EPERM for the immutable folder, EACCES for the
    // missing permission.
    return m_asRoot ? QStringLiteral("Operation not permitted") : QStringLiteral("Permission denied");
}

}  // namespace tessivo::test
