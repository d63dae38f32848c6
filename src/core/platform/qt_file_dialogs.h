#pragma once

#include "core/platform/file_dialogs.h"

#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

namespace tessivo {

// The file dialogs of the desktop (QFileDialog), shown over `parent`.
class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    // The window the dialogs are shown over; the main window is made after the services.
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    // Where a dialog opens: `preferred` (Pictures for an image, Documents for a folder) when
    // that folder exists, else the home folder; never the folder the program was started from.
    static QString startFolder(QStandardPaths::StandardLocation preferred);

    std::optional<QString> openImageFile(const QStringList& extensions) override;
    std::optional<QString> pickFolder(const QString& title) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                    const QStringList& extensions) override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace tessivo
