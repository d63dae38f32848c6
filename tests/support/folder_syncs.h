#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tessivo::test {

// One sync of a folder, with the names the folder held as it was synced: what a power cut
// just after it would leave there.
struct FolderSync {
    QString folder;
    QStringList names;
};

// Records the folders this process syncs while it lives. It stands in for the C library's
// fsync and fdatasync in the test executable that uses it, so that SQLite and the program's
// own libraries reach it too; every call is passed on. One at a time.
class FolderSyncRecorder {
public:
    FolderSyncRecorder();
    ~FolderSyncRecorder();
    FolderSyncRecorder(const FolderSyncRecorder&) = delete;
    FolderSyncRecorder& operator=(const FolderSyncRecorder&) = delete;

    const QList<FolderSync>& syncs() const { return m_syncs; }
    // The syncs of `folder` (its path with links followed), in order.
    QList<FolderSync> syncsOf(const QString& folder) const;

    void record(FolderSync sync) { m_syncs.append(std::move(sync)); }

private:
    QList<FolderSync> m_syncs;
};

}  // namespace tessivo::test
