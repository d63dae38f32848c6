#pragma once

#include "core/platform/file_dialogs.h"
#include "core/utils/result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tessivo {

class AppPaths;
class Clock;

// Picks photos and keeps copies of them below the Documents folder: students' in
// "photos" (stored as "photos/" + file name), staff members' in "staff_photos"
// (stored as the copy's absolute path). No operation throws: each writes one
// console line beginning "Error " and gives its neutral result.
class PhotoService {
public:
    PhotoService(const AppPaths& paths, const Clock& clock, FileDialogs& dialogs)
        : m_paths(paths), m_clock(clock), m_dialogs(dialogs)
    {
    }

    // Asks the user for one image file; nothing when cancelled.
    std::optional<QString> pickImage(const QStringList& extensions = image_types::kGallery);

    // Copies a student's photo into "photos" as "student_" + id + "_" + ms + extension, or
    // "student_new_" + ms + "_" + ms + extension for a student not yet saved. Gives the
    // copy's absolute path.
    std::optional<QString> saveStudentPhoto(const QString& sourcePath, std::optional<qint64> studentId);
    // Copies into "photos" under `name` + "_" + ms + extension, or `name` as it stands when
    // it holds a ".". A name with "/", "\" or ".." is refused.
    std::optional<QString> saveImageToAppDirectory(const QString& sourcePath, const QString& name);
    // Copies a staff member's photo into "staff_photos" as "staff_" + ms + extension. Gives
    // the copy's absolute path, or the error for the user.
    Result<QString> saveStaffPhoto(const QString& sourcePath);

    // "photos/" + the last component of `path`; nothing for an empty path.
    std::optional<QString> getRelativePhotoPath(const QString& path) const;
    // An absolute path as it stands; a relative one below the Documents folder; nothing for none.
    std::optional<QString> getAbsolutePhotoPath(const std::optional<QString>& storedPath) const;
    // Deletes the file when it exists and lies inside "photos" or "staff_photos"; true
    // when a file was deleted.
    bool deletePhoto(const QString& absolutePath);

    QString photosDir() const;
    QString staffPhotosDir() const;

private:
    Result<QString> copyInto(const QString& folder, const QString& sourcePath, const QString& fileName);
    QString millis() const;

    const AppPaths& m_paths;
    const Clock& m_clock;
    FileDialogs& m_dialogs;
};

}  // namespace tessivo
