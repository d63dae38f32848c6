#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tessivo {

// The native file dialogs, behind a seam so that tests answer them.
// Every call waits for the user; nothing means the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // One existing image file whose extension is one of `extensions` (without dots).
    virtual std::optional<QString> openImageFile(const QStringList& extensions) = 0;
    // A folder of the file system.
    virtual std::optional<QString> pickFolder(const QString& title) = 0;
    // A path to write to, offered with a filter of `extensions`; the path is exactly what the
    // user chose (no extension is added to a typed name). The user has confirmed replacing an
    // existing file.
    virtual std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                            const QStringList& extensions) = 0;
};

namespace image_types {
// What the student photo picker offers.
inline const QStringList kGallery{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                                  QStringLiteral("bmp"),  QStringLiteral("webp"), QStringLiteral("gif"),
                                  QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("apng")};
// What the staff photo and the school logo pickers offer.
inline const QStringList kCommon{QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                 QStringLiteral("jpg"), QStringLiteral("png")};
}  // namespace image_types

}  // namespace tessivo
