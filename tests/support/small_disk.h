#pragma once

#include <QString>

namespace tessivo::test {

// A small file system of its own (tmpfs) mounted on a folder for the life of the object, so a
// test can fill a disk for real without touching the machine's own. Mounting needs the right
// to mount (root); where it is refused, isMounted() is false and reason() says why: the test
// skips.
class SmallDisk {
public:
    SmallDisk(QString folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    const QString& reason() const { return m_reason; }

    // Writes a filler file until the disk refuses another byte ("No space left on device").
    bool fill();
    // Removes the filler again.
    void makeRoom();

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_reason;
};

}  // namespace tessivo::test
