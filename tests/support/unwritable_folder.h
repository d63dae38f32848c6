#pragma once

#include "support/immutable_file.h"

#include <QString>

#include <memory>

namespace tessivo::test {

// A folder in which nothing may be made or removed, for the life of the object: its write
// permission taken away, and where that does not bind (root) the folder marked immutable.
// Where neither holds, isSet() is false and reason() says why: the test skips.
class UnwritableFolder {
public:
    explicit UnwritableFolder(QString folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool isSet() const { return m_refusal != 0; }
    const QString& reason() const { return m_reason; }
    // The system's error when a file is made in the folder (EACCES, or EPERM when immutable).
    int refusal() const { return m_refusal; }
    // The same in the system's words ("Permission denied", "Operation not permitted").
    QString refusalText() const;

private:
    QString m_folder;
    std::unique_ptr<ImmutableFile> m_immutable;
    int m_refusal = 0;
    QString m_reason;
};

}  // namespace tessivo::test
