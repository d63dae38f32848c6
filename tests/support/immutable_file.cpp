#include "support/immutable_file.h"

#include <QProcess>

namespace tessivo::test {

namespace {

// Runs chattr; an empty text when it succeeded, else what went wrong.
QString chattr(const QString& flag, const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("chattr"), {flag, path});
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
    m_set = m_reason.isEmpty();
}

ImmutableFile::~ImmutableFile()
{
    // Lifted again, or the temporary folder could not be removed.
    if (m_set)
        chattr(QStringLiteral("-i"), m_path);
}

}  // namespace tessivo::test
