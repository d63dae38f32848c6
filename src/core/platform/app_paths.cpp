/*
 * Resolves the program's per-user locations through QStandardPaths: the database file inside the
 * application data folder, and the Documents folder.
 */
#include "core/platform/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace tessivo {

QString StandardAppPaths::databaseFile() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
}

QString StandardAppPaths::documentsDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace tessivo
