#pragma once

#include <QList>
#include <QString>

namespace tessivo::test {

// What SQLite asked of the file system when it deleted a file.
struct Deletion {
    QString path;
    // Whether the delete asked for the folder to be synced after it, so that the file stays
    // gone after a power cut.
    bool syncsFolder = false;
};

// Records every file SQLite deletes through connections opened while it lives: SQLite's
// default file system layer, wrapped and made the default, sees the deletes as they go to the
// disk. A connection opened meanwhile may outlive the recorder; it is then no longer recorded.
// One at a time.
class DeletionRecorder {
public:
    DeletionRecorder();
    ~DeletionRecorder();
    DeletionRecorder(const DeletionRecorder&) = delete;
    DeletionRecorder& operator=(const DeletionRecorder&) = delete;

    const QList<Deletion>& deletions() const { return m_deletions; }
    // The deletes of the rollback journal of the database at `databasePath`: its commits.
    QList<Deletion> journalDeletions(const QString& databasePath) const;
    void clear() { m_deletions.clear(); }

private:
    friend struct RecordingVfs;
    QList<Deletion> m_deletions;
};

}  // namespace tessivo::test
