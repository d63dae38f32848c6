#include "core/platform/whole_file.h"

#include <QSaveFile>

#include <cerrno>

namespace tessivo {

namespace {

// Qt loses the system's reason of a failed write or close; errno still holds it.
QString reasonOf(const QSaveFile& file, int systemError)
{
    const QString text = file.errorString();
    if (systemError != 0 && (text.isEmpty() || text == QLatin1String("Unknown error")))
        return qt_error_string(systemError);
    return text;
}

}  // namespace

std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered: a buffered write that the disk refuses at the flush is lost, and the
    // commit then keeps a file without its end.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int systemError = errno;
        const QString reason = reasonOf(file, systemError);
        file.cancelWriting();
        return reason;
    }
    errno = 0;
    if (!file.commit())
        return reasonOf(file, errno);
    return std::nullopt;
}

}  // namespace tessivo
