#pragma once

#include <QString>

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

}  // namespace tessivo::test
