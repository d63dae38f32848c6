#pragma once

#include "shared/widgets/photo_box.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace tessivo {

class PhotoService;

// A framed box showing a stored photo ("photos/" + file name, or an absolute path),
// or a person icon when there is none or it cannot be shown. A child widget, when
// given, fills the inside of the frame in place of the stored photo.
class StudentPhotoWidget : public PhotoBox {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> photoPath;
        int size = 60;
        int borderRadius = 8;
        int borderWidth = 1;
        QString placeholderIcon = QStringLiteral("person");
        int iconSize = 30;
        QWidget* child = nullptr;  // taken over by the widget
    };

    StudentPhotoWidget(const PhotoService& photos, const Options& options, QWidget* parent = nullptr);

    void setPhotoPath(const std::optional<QString>& photoPath);
    const std::optional<QString>& photoPath() const { return m_photoPath; }
    // Takes over `child` (deleting the one before); nullptr goes back to the stored photo.
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }

private:
    void refresh();

    const PhotoService& m_photos;
    std::optional<QString> m_photoPath;
    QPointer<QWidget> m_child;
};

// A round StudentPhotoWidget: corner radius and person icon both half the size.
class CircularStudentPhoto : public StudentPhotoWidget {
    Q_OBJECT
public:
    CircularStudentPhoto(const PhotoService& photos, const std::optional<QString>& photoPath, int size,
                         int borderWidth, QWidget* child = nullptr, QWidget* parent = nullptr);
};

}  // namespace tessivo
