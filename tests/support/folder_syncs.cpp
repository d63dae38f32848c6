/*
 * Records which folders the process syncs: fsync and fdatasync are defined here, so calls from
 * SQLite and the program's libraries land in them first. Each wrapper finds the C library's own
 * function through dlsym with RTLD_NEXT, records the folder if the descriptor is one, then passes
 * the call on. The recorder registers itself in a file-level pointer while it lives, so syncs
 * outside its lifetime pass through unrecorded.
 */
#include "support/folder_syncs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessivo::test {

namespace {

FolderSyncRecorder* recorder = nullptr;

}  // namespace

FolderSyncRecorder::FolderSyncRecorder()
{
    // Only one recorder may be registered at a time.
    Q_ASSERT(!recorder);
    recorder = this;
}

FolderSyncRecorder::~FolderSyncRecorder()
{
    recorder = nullptr;
}

QList<FolderSync> FolderSyncRecorder::syncsOf(const QString& folder) const
{
    // Recorded folders come from /proc link targets, which have their links followed, so the query
    // path is resolved the same way.
    const QString real = QFileInfo(folder).canonicalFilePath();
    QList<FolderSync> found;
    for (const FolderSync& sync : m_syncs) {
        if (sync.folder == real)
            found.append(sync);
    }
    return found;
}

}  // namespace tessivo::test

namespace {

void recordIfFolder(int fd)
{
    using tessivo::test::recorder;
    struct stat status = {};
    // Syncs of plain files are passed on without a record.
    if (!recorder || ::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode))
        return;
    // The /proc/self/fd entry names the folder the descriptor refers to; its sorted entries are
    // taken at the moment of the sync.
    const QString folder = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
    recorder->record({folder, QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                         QDir::NoDotAndDotDot,
                                                     QDir::Name)});
}

template <typename Call>
Call real(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// SQLite syncs with fdatasync, the program's own code with fsync.
extern "C" int fsync(int fd)
{
    // The lookup runs once, on the first call.
    static const auto call = real<int (*)(int)>("fsync");
    recordIfFolder(fd);
    return call(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto call = real<int (*)(int)>("fdatasync");
    recordIfFolder(fd);
    return call(fd);
}
