#pragma once

#include <QString>

#include <memory>

namespace tessivo::test {

// Marks a file immutable with `chattr +i` for the life of the object, so that not even root
// may write it (file permissions do not bind root). Where the file system or the tool refuses,
// isSet() is false and reason() says why: the test skips.
class ImmutableFile {
public:
    explicit ImmutableFile(QString path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool isSet() const { return m_set; }
    const QString& reason() const { return m_reason; }

private:
    QString m_path;
    bool m_set = false;
    QString m_reason;
};

// A folder this process may not write into, for the life of the object: its write
// permission taken away, or, for root (whom permissions do not bind), marked immutable.
// refusal() is the system's words for a file made there ("Permission denied").
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& path);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool isSet() const { return m_set; }
    const QString& reason() const { return m_reason; }
    QString refusal() const;

private:
    QString m_path;
    bool m_asRoot = false;
    std::unique_ptr<ImmutableFile> m_immutable;
    bool m_set = false;
    QString m_reason;
};

}  // namespace tessivo::test
