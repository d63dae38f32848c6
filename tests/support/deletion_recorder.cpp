/*
 * Wraps SQLite's default file system layer (VFS) in one that passes every call through unchanged
 * and logs only deletes into the live DeletionRecorder. The recorder's constructor registers the
 * wrapper as the default, so connections opened afterwards go through it. Its destructor makes the
 * saved base the default again. journalDeletions then picks out one database's rollback-journal
 * deletes from the log.
 */
#include "support/deletion_recorder.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace tessivo::test {

// The default file system layer with every call passed on to it; only deletes are recorded.
struct RecordingVfs {
    // The VFS that was the default when the wrapper was first built. The forwarding lambdas
    // capture nothing, so they can convert to C function pointers, and reach the real layer
    // through this static.
    static inline sqlite3_vfs* base = nullptr;
    static inline DeletionRecorder* recorder = nullptr;
    static inline sqlite3_vfs vfs = {};

    static int remove(sqlite3_vfs*, const char* path, int syncDir)
    {
        // With no recorder alive the delete still goes through but isn't logged; this is how a
        // connection outliving its recorder keeps working.
        if (recorder)
            recorder->m_deletions.append({QString::fromUtf8(path), syncDir != 0});
        return base->xDelete(base, path, syncDir);
    }

    // Made once, from the default of that moment; kept for the process, since a connection
    // opened through it may outlive the recorder.
    static sqlite3_vfs* wrapped()
    {
        if (base)
            return &vfs;
        base = sqlite3_vfs_find(nullptr);
        // SQLite allocates szOsFile bytes for each file that base's xOpen then fills in, so these
        // must be the base's own values; iVersion also limits which later members SQLite will
        // call.
        vfs.iVersion = base->iVersion;
        vfs.szOsFile = base->szOsFile;
        vfs.mxPathname = base->mxPathname;
        // The name the wrapper is registered under.
        vfs.zName = "tessivo-recording";
        vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
            return base->xOpen(base, name, file, flags, outFlags);
        };
        vfs.xDelete = &remove;
        vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* result) {
            return base->xAccess(base, name, flags, result);
        };
        vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            return base->xFullPathname(base, name, size, out);
        };
        vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return base->xDlOpen(base, name); };
        vfs.xDlError = [](sqlite3_vfs*, int size, char* out) { base->xDlError(base, size, out); };
        vfs.xDlSym = [](sqlite3_vfs*, void* handle, const char* symbol) { return base->xDlSym(base, handle, symbol); };
        vfs.xDlClose = [](sqlite3_vfs*, void* handle) { base->xDlClose(base, handle); };
        vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) { return base->xRandomness(base, size, out); };
        vfs.xSleep = [](sqlite3_vfs*, int micros) { return base->xSleep(base, micros); };
        vfs.xCurrentTime = [](sqlite3_vfs*, double* now) { return base->xCurrentTime(base, now); };
        vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) { return base->xGetLastError(base, size, out); };
        // The version 2 and 3 members exist only from those versions on, so they are forwarded
        // only when the base has them.
        if (base->iVersion >= 2)
            vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* now) { return base->xCurrentTimeInt64(base, now); };
        if (base->iVersion >= 3) {
            vfs.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
                return base->xSetSystemCall(base, name, call);
            };
            vfs.xGetSystemCall = [](sqlite3_vfs*, const char* name) { return base->xGetSystemCall(base, name); };
            vfs.xNextSystemCall = [](sqlite3_vfs*, const char* name) { return base->xNextSystemCall(base, name); };
        }
        return &vfs;
    }
};

DeletionRecorder::DeletionRecorder()
{
    // Only one recorder may live at a time.
    Q_ASSERT(!RecordingVfs::recorder);
    // The second argument 1 makes the wrapper the default; registering it again in a later
    // recorder is allowed and just makes it the default once more.
    sqlite3_vfs_register(RecordingVfs::wrapped(), 1);
    RecordingVfs::recorder = this;
}

DeletionRecorder::~DeletionRecorder()
{
    RecordingVfs::recorder = nullptr;
    // The wrapper stays registered, so connections opened through it keep working; new connections
    // use the base again.
    sqlite3_vfs_register(RecordingVfs::base, 1);
}

QList<Deletion> DeletionRecorder::journalDeletions(const QString& databasePath) const
{
    // SQLite names the journal after the database's path with its links followed.
    const QFileInfo database(databasePath);
    // canonicalFilePath resolves links but works only for an existing file, so a missing database
    // falls back to its absolute path.
    const QString real = database.exists() ? database.canonicalFilePath() : database.absoluteFilePath();
    const QString journal = real + QStringLiteral("-journal");
    QList<Deletion> found;
    // Kept in the order the deletes happened.
    for (const Deletion& deletion : m_deletions) {
        if (deletion.path == journal)
            found.append(deletion);
    }
    return found;
}

}  // namespace tessivo::test
