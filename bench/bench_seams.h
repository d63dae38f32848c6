#pragma once

#include "core/platform/app_paths.h"
#include "core/platform/file_dialogs.h"

#include <QDir>
#include <QString>

namespace tessivo::bench {

// The desktop seams the stores and pages are handed in a benchmark: files below a folder of
// its own, and file dialogs that the user always cancels.
class BenchPaths final : public AppPaths {
public:
    explicit BenchPaths(QString root) : m_root(std::move(root)) {}
    QString databaseFile() const override { return QDir(m_root).filePath(QString::fromLatin1(kDatabaseFileName)); }
    QString documentsDir() const override { return QDir(m_root).filePath(QStringLiteral("Documents")); }

private:
    QString m_root;
};

class NoFileDialogs final : public FileDialogs {
public:
    std::optional<QString> openImageFile(const QStringList&) override { return std::nullopt; }
    std::optional<QString> pickFolder(const QString&) override { return std::nullopt; }
    std::optional<QString> saveFile(const QString&, const QString&, const QStringList&) override { return std::nullopt; }
};

}  // namespace tessivo::bench
