/*
 * Shows a stored student photo in a square framed PhotoBox, or a child widget in its place. Each
 * change of path or child goes through refresh(). refresh() hands PhotoBox no file while a child
 * is set, and otherwise the absolute path PhotoService resolves, or an empty path when it resolves
 * none.
 */
#include "shared/widgets/student_photo_widget.h"

#include "core/services/photo_service.h"

namespace tessivo {

namespace {

PhotoBox::Frame frameOf(const StudentPhotoWidget::Options& options)
{
    // The fill and border colours are fixed; only size, border width and radius come from the
    // options.
    return {QSize(options.size, options.size), QColor(0xFFF5F5F5u), QColor(0xFFBDBDBDu), options.borderWidth,
            options.borderRadius};
}

}  // namespace

StudentPhotoWidget::StudentPhotoWidget(const PhotoService& photos, const Options& options, QWidget* parent)
    : PhotoBox(frameOf(options), parent), m_photos(photos), m_photoPath(options.photoPath)
{
    setPlaceholder(options.placeholderIcon, options.iconSize);
    // setChild refreshes on its own, so refresh() is called directly only when there is no child.
    if (options.child)
        setChild(options.child);
    else
        refresh();
}

void StudentPhotoWidget::setPhotoPath(const std::optional<QString>& photoPath)
{
    m_photoPath = photoPath;
    refresh();
}

void StudentPhotoWidget::setChild(QWidget* child)
{
    if (m_child == child)
        return;
    // The old child is deleted, not just unparented. As a QPointer, m_child reads null if it was
    // deleted elsewhere.
    delete m_child;
    m_child = child;
    if (child) {
        child->setParent(this);
        child->setGeometry(innerRect());
        child->show();
    }
    refresh();
}

void StudentPhotoWidget::refresh()
{
    // A child stands in for the stored photo, which is then not read at all.
    if (m_child) {
        setImageFile(QString());
        return;
    }
    setImageFile(m_photos.getAbsolutePhotoPath(m_photoPath).value_or(QString()));
}

CircularStudentPhoto::CircularStudentPhoto(const PhotoService& photos, const std::optional<QString>& photoPath,
                                           int size, int borderWidth, QWidget* child, QWidget* parent)
    : StudentPhotoWidget(photos,
                         {photoPath, size, size / 2, borderWidth, QStringLiteral("person"), size / 2, child},
                         parent)
{
}

}  // namespace tessivo
