/*
 * Lets the user pick, change or remove a staff photo, drawn in a PhotoBox with a pick button and a
 * remove button below it. Clicking the box, pressing Enter on it or using the pick button all run
 * pickPhoto. pickPhoto opens the service's image picker, copies the chosen file through
 * saveStaffPhoto and shows the copy. setPhotoPath keeps the path, the box image, the pick button's
 * words and the remove button's visibility in step. It emits nothing itself, so photoChanged comes
 * only from a pick or a removal.
 */
#include "shared/widgets/photo_picker_widget.h"

#include "core/services/photo_service.h"
#include "core/widgets/colors.h"
#include "shared/widgets/disabled_look.h"
#include "core/widgets/icons.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/photo_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// Builds a flat icon-and-text button tinted with `color`. Its focus background is that colour at
// 0.12 opacity, and its disabled text keeps the alpha of disabled_look::kContent through HexArgb.
QPushButton* textButton(const QString& objectName, const QString& iconName, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(icons::icon(iconName, color, 16));
    button->setIconSize(QSize(16, 16));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 12px; border: none; padding: 4px 8px; }"
                                         "QPushButton:focus { background: rgba(%2, %3, %4, 0.12); border-radius: 4px; }"
                                         "QPushButton:disabled { color: %5; background: transparent; }")
                              .arg(color.name())
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue())
                              .arg(disabled_look::kContent.name(QColor::HexArgb)));
    return button;
}

}  // namespace

PhotoPickerWidget::PhotoPickerWidget(PhotoService& photos, ErrorReporter showError,
                                     const std::optional<QString>& initialPhotoPath, QSize boxSize,
                                     const QString& placeholderText, QWidget* parent)
    : QWidget(parent), m_photos(photos), m_showError(std::move(showError))
{
    // Frame fields in order: size, fill, border colour, border width 2 and outer radius 8, so the
    // photo is clipped to radius 6.
    m_box = new PhotoBox({boxSize, QColor(0xFFFAFAFAu), QColor(0xFFE0E0E0u), 2, 8}, this);
    m_box->setObjectName(QStringLiteral("photoBox"));
    m_box->setCursor(Qt::PointingHandCursor);
    m_box->setPlaceholder(QStringLiteral("add_photo_alternate"), 32, placeholderText);
    // A control of its own: Tab reaches it, and Enter picks as a click does.
    m_box->setFocusPolicy(Qt::StrongFocus);
    connect(m_box, &PhotoBox::clicked, this, &PhotoPickerWidget::pickPhoto);

    m_pickButton = textButton(QStringLiteral("pickPhotoButton"), QStringLiteral("camera_alt"), colors::kPrimary, this);
    m_removeButton = textButton(QStringLiteral("removePhotoButton"), QStringLiteral("delete"), colors::kFailureAlt, this);
    // The pick button gets no text here; setPhotoPath sets it to "Add Photo" or "Change Photo".
    m_removeButton->setText(QStringLiteral("Remove"));
    connect(m_pickButton, &QPushButton::clicked, this, &PhotoPickerWidget::pickPhoto);
    connect(m_removeButton, &QPushButton::clicked, this, &PhotoPickerWidget::removePhoto);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(m_pickButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_box, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    // Called last because it sets both buttons, which must already exist; it does not emit
    // photoChanged for the starting path.
    setPhotoPath(initialPhotoPath);
}

void PhotoPickerWidget::pickPhoto()
{
    // The file dialog is a window of its own: once it has gone, the keyboard goes on from the
    // box or button that opened it, whatever the window gave the focus to on coming back.
    const FocusReturn opener = FocusReturn::fromFocus();
    const std::optional<QString> picked = m_photos.pickImage(image_types::kCommon);
    opener.restore();
    // No path back means nothing was chosen; the photo is left as it was.
    if (!picked)
        return;
    // The photo shown and reported is the saved copy, not the picked file.
    const Result<QString> copy = m_photos.saveStaffPhoto(*picked);
    if (!copy) {
        // showError may be empty, in which case the failure goes untold. Either way the current
        // photo stays and no signal is sent.
        if (m_showError)
            m_showError(QStringLiteral("Error selecting photo: ") + copy.error());
        return;
    }
    setPhotoPath(copy.value());
    emit photoChanged(m_photoPath);
}

void PhotoPickerWidget::removePhoto()
{
    // Without a photo there is nothing to remove, and no signal is sent.
    if (!m_photoPath)
        return;
    setPhotoPath(std::nullopt);
    emit photoChanged(m_photoPath);
}

void PhotoPickerWidget::setPhotoPath(const std::optional<QString>& photoPath)
{
    m_photoPath = photoPath;
    // No path maps to an empty one, which PhotoBox draws as the placeholder.
    m_box->setImageFile(photoPath.value_or(QString()));
    m_pickButton->setText(photoPath ? QStringLiteral("Change Photo") : QStringLiteral("Add Photo"));
    m_removeButton->setVisible(photoPath.has_value());
}

}  // namespace tessivo
