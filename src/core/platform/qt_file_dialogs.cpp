#include "core/platform/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tessivo {

namespace {

// "Images (*.png *.jpg)" from {"png", "jpg"}.
QString filterFor(const QString& label, const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<QString> chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

}  // namespace

QString QtFileDialogs::startFolder(QStandardPaths::StandardLocation preferred)
{
    const QString folder = QStandardPaths::writableLocation(preferred);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

std::optional<QString> QtFileDialogs::openImageFile(const QStringList& extensions)
{
    return chosen(QFileDialog::getOpenFileName(m_parent, QString(), startFolder(QStandardPaths::PicturesLocation),
                                               filterFor(QStringLiteral("Images"), extensions)));
}

std::optional<QString> QtFileDialogs::pickFolder(const QString& title)
{
    return chosen(QFileDialog::getExistingDirectory(m_parent, title, startFolder(QStandardPaths::DocumentsLocation),
                                                    QFileDialog::ShowDirsOnly));
}

std::optional<QString> QtFileDialogs::saveFile(const QString& title, const QString& suggestedName,
                                               const QStringList& extensions)
{
    // A suggestion with a folder starts the dialog there, made when missing: without it the
    // dialog starts in the working folder.
    const QFileInfo suggestion(suggestedName);
    if (suggestion.isAbsolute())
        QDir().mkpath(suggestion.absolutePath());
    QFileDialog dialog(m_parent, title, suggestedName,
                       filterFor(extensions.join(QLatin1Char(' ')).toUpper(), extensions));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // No default suffix: the file is written under exactly the name the user typed.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return chosen(dialog.selectedFiles().first());
}

}  // namespace tessivo
