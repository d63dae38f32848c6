/*
 * Copies images the user picks into two folders under the documents directory: photos for students
 * and staff_photos for staff. It also converts between stored and absolute photo paths. Each save
 * builds a file name from a base, the current time in milliseconds and a checked extension, then
 * copyInto creates the folder and copies the file, replacing any file of that name. deletePhoto
 * removes only files that resolve inside those two folders. The documents directory is read from
 * m_paths on every call, so every path follows its current value.
 */
#include "core/services/photo_service.h"

#include "core/platform/app_paths.h"
#include "core/platform/clock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <filesystem>
#include <system_error>

namespace tessivo {

namespace {

const QString kPhotosFolder = QStringLiteral("photos");
const QString kStaffPhotosFolder = QStringLiteral("staff_photos");

// The source's extension with its dot, kept only when it is plain letters and
// digits so that an outside file name cannot shape the copy's name.
QString safeExtension(const QString& sourcePath)
{
    // Example: "cat.JPG" gives ".JPG", while "cat.tar gz" or an extension longer than 10
    // characters gives no extension.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    const QString name = QFileInfo(sourcePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // No dot, or a dot only at the start as in ".profile", means no extension.
    if (dot <= 0)
        return {};
    const QString extension = name.mid(dot + 1);
    return plain.match(extension).hasMatch() ? QStringLiteral(".") + extension : QString();
}

bool isPlainFileName(const QString& name)
{
    // Refusing separators and ".." keeps the name, once joined to the photos folder, from pointing
    // outside it.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QStringLiteral(".."));
}

bool liesInside(const QString& canonicalFile, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // The trailing slash keeps a sibling such as photos_old from counting as inside photos. A
    // folder that does not exist canonicalises to empty text and so contains nothing.
    return !canonicalFolder.isEmpty() && canonicalFile.startsWith(canonicalFolder + QLatin1Char('/'));
}

}  // namespace

std::optional<QString> PhotoService::pickImage(const QStringList& extensions)
{
    return m_dialogs.openImageFile(extensions);
}

std::optional<QString> PhotoService::saveStudentPhoto(const QString& sourcePath, std::optional<qint64> studentId)
{
    // Example: id 42 gives the base "student_42". A student not yet stored gets "student_new_"
    // plus the time in milliseconds.
    const QString base = studentId ? QStringLiteral("student_") + QString::number(*studentId)
                                   : QStringLiteral("student_new_") + millis();
    return saveImageToAppDirectory(sourcePath, base);
}

std::optional<QString> PhotoService::saveImageToAppDirectory(const QString& sourcePath, const QString& name)
{
    if (!isPlainFileName(name)) {
        qWarning().noquote() << "Error saving image: not a plain file name:" << name;
        return std::nullopt;
    }
    // A name without a dot gets "_", the milliseconds and the source's extension, as in
    // "student_42_123.jpg". A name with a dot is used as it stands.
    const QString fileName =
        name.contains(QLatin1Char('.')) ? name : name + QLatin1Char('_') + millis() + safeExtension(sourcePath);
    const Result<QString> copy = copyInto(photosDir(), sourcePath, fileName);
    if (!copy)
        return std::nullopt;
    return copy.value();
}

Result<QString> PhotoService::saveStaffPhoto(const QString& sourcePath)
{
    return copyInto(staffPhotosDir(), sourcePath, QStringLiteral("staff_") + millis() + safeExtension(sourcePath));
}

Result<QString> PhotoService::copyInto(const QString& folder, const QString& sourcePath, const QString& fileName)
{
    QString error;
    // An empty documents directory is refused before any folder is created.
    if (m_paths.documentsDir().isEmpty()) {
        error = QStringLiteral("no Documents folder");
    } else if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create the folder ") + folder;
    } else {
        const QString target = QDir(folder).filePath(fileName);
        std::error_code code;
        // QFile::copy refuses to replace; a copy of the same name must replace the old one.
        std::filesystem::copy_file(QFileInfo(sourcePath).filesystemFilePath(), QFileInfo(target).filesystemFilePath(),
                                   std::filesystem::copy_options::overwrite_existing, code);
        if (!code)
            return Result<QString>::ok(QFileInfo(target).absoluteFilePath());
        error = QString::fromStdString(code.message());
    }
    qWarning().noquote() << "Error saving image:" << error;
    return Result<QString>::failure(error);
}

std::optional<QString> PhotoService::getRelativePhotoPath(const QString& path) const
{
    if (path.isEmpty())
        return std::nullopt;
    // Keeps only the file name under the photos folder, so ".../Documents/photos/a.jpg" becomes
    // "photos/a.jpg".
    return kPhotosFolder + QLatin1Char('/') + QFileInfo(path).fileName();
}

std::optional<QString> PhotoService::getAbsolutePhotoPath(const std::optional<QString>& storedPath) const
{
    if (!storedPath || storedPath->isEmpty())
        return std::nullopt;
    if (QDir::isAbsolutePath(*storedPath))
        return *storedPath;
    // A relative stored path such as "photos/a.jpg" is resolved against the current documents
    // directory.
    return QDir(m_paths.documentsDir()).filePath(*storedPath);
}

bool PhotoService::deletePhoto(const QString& absolutePath)
{
    const QFileInfo info(absolutePath);
    if (!info.isFile())
        return false;
    // A stored path could name any file; only our own copies may go.
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath resolves symlinks and "..", so a link inside the folders is judged by
    // where it points.
    if (!liesInside(canonical, photosDir()) && !liesInside(canonical, staffPhotosDir())) {
        qWarning().noquote() << "Error deleting photo: outside the photo folders:" << absolutePath;
        return false;
    }
    QFile file(canonical);
    if (!file.remove()) {
        qWarning().noquote() << "Error deleting photo:" << file.errorString();
        return false;
    }
    return true;
}

QString PhotoService::photosDir() const
{
    return QDir(m_paths.documentsDir()).filePath(kPhotosFolder);
}

QString PhotoService::staffPhotosDir() const
{
    return QDir(m_paths.documentsDir()).filePath(kStaffPhotosFolder);
}

QString PhotoService::millis() const
{
    // Returns milliseconds since the epoch as decimal text, which keeps generated names apart.
    return QString::number(m_clock.now().toMSecsSinceEpoch());
}

}  // namespace tessivo
