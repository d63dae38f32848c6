#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace tessivo {

class PhotoBox;
class PhotoService;

// A staff member's photo: a box that shows it, "Add Photo"/"Change Photo" to pick an
// image (copied into the Documents folder's "staff_photos") and "Remove" to clear it.
// Removing deletes no file: the owner may still cancel without saving.
class PhotoPickerWidget : public QWidget {
    Q_OBJECT
public:
    // Shows a failure to the user (the owner puts it on a red message bar).
    using ErrorReporter = std::function<void(const QString& message)>;

    PhotoPickerWidget(PhotoService& photos, ErrorReporter showError,
                      const std::optional<QString>& initialPhotoPath = std::nullopt, QSize boxSize = QSize(100, 100),
                      const QString& placeholderText = QStringLiteral("Add Staff Photo"), QWidget* parent = nullptr);

    // The absolute path of the current photo, or nothing.
    const std::optional<QString>& photoPath() const { return m_photoPath; }

public slots:
    void pickPhoto();
    void removePhoto();

signals:
    // The new absolute path after a pick, nothing after a removal.
    void photoChanged(const std::optional<QString>& photoPath);

private:
    void setPhotoPath(const std::optional<QString>& photoPath);

    PhotoService& m_photos;
    ErrorReporter m_showError;
    std::optional<QString> m_photoPath;
    PhotoBox* m_box = nullptr;
    QPushButton* m_pickButton = nullptr;
    QPushButton* m_removeButton = nullptr;
};

}  // namespace tessivo
