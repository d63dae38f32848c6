/*
 * Shows a school logo chosen by path, or a placeholder with a Choose Logo button when there is no
 * path. setLogoPath decodes the file only when the path changes, and rescale turns the decoded
 * image into a pixmap at the device pixel ratio. resizeEvent repositions the children and rescales
 * again. paintEvent only draws that pixmap, clipped to rounded corners, and the frame. The box
 * emits chooseRequested and clearRequested but never changes its own path; the owner must call
 * setLogoPath for the box to change.
 */
#include "modules/home/widgets/school_logo_box.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/custom_button.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// Corner radius shared by the frame and the image clip.
constexpr int kRadius = 8;
// The clear button is a 28-pixel circle set 8 pixels in from the top right corner.
constexpr int kClearInset = 8;
constexpr int kClearSize = 28;

// Grey at the given opacity (0 to 1), used for the placeholder icon and text.
QColor greyAt(qreal opacity)
{
    QColor grey = colors::kGrey;
    grey.setAlphaF(opacity);
    return grey;
}

}  // namespace

SchoolLogoBox::SchoolLogoBox(QWidget* parent) : QWidget(parent)
{
    // The height is fixed and the width follows the layout, so imageRect varies only with the
    // width.
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_placeholder = new QWidget(this);
    m_placeholder->setObjectName(QStringLiteral("logoPlaceholder"));
    auto* icon = new QLabel(m_placeholder);
    icon->setPixmap(icons::pixmap(QStringLiteral("school"), greyAt(0.5), 48));
    icon->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(QStringLiteral("No logo selected"), m_placeholder);
    text->setObjectName(QStringLiteral("noLogoText"));
    text->setAlignment(Qt::AlignCenter);
    const QColor textGrey = greyAt(0.7);
    // A stylesheet needs an rgba string, so the translucent grey is written out channel by
    // channel, with alpha as its 0 to 255 integer.
    text->setStyleSheet(QStringLiteral("background: transparent; color: rgba(%1, %2, %3, %4);")
                            .arg(textGrey.red())
                            .arg(textGrey.green())
                            .arg(textGrey.blue())
                            .arg(textGrey.alpha()));
    // Clicking only emits chooseRequested; choosing a file is up to whoever listens.
    m_choose = new CustomButton(QStringLiteral("Choose Logo"), [this] { emit chooseRequested(); }, m_placeholder);
    m_choose->setObjectName(QStringLiteral("chooseLogoButton"));
    m_choose->setOutlined(true);
    auto* column = new QVBoxLayout(m_placeholder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(icon);
    column->addWidget(text);
    column->addWidget(m_choose, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("clearLogoButton"));
    m_clear->setToolTip(QStringLiteral("Remove logo"));
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setFixedSize(kClearSize, kClearSize);
    m_clear->setIcon(icons::icon(QStringLiteral("close"), Qt::white, 16));
    m_clear->setIconSize(QSize(16, 16));
    // A border-radius of half the size makes the button round; hover darkens the failure colour
    // and focus draws a dark ring.
    m_clear->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }"
                                          "QToolButton:hover { background: %3; }"
                                          "QToolButton:focus { border: 2px solid %4; }")
                               .arg(colors::kFailure.name())
                               .arg(kClearSize / 2)
                               .arg(colors::kFailure.darker(115).name(), colors::kTextDark.name()));
    connect(m_clear, &QToolButton::clicked, this, &SchoolLogoBox::clearRequested);

    // m_path starts empty, so this call skips loading and only sets the visibility of the
    // placeholder and the cross.
    setLogoPath(std::nullopt);
}

void SchoolLogoBox::setLogoPath(const std::optional<QString>& path)
{
    // Decoding happens only for a new path; setting the same path again just refreshes visibility
    // and repaints. A path that fails to read leaves m_image null, so the cross shows but no image
    // is drawn.
    if (path != m_path) {
        m_path = path;
        m_image = QImage();
        if (path) {
            QImageReader reader(*path);
            // Applies the file's orientation metadata so rotated photos appear upright.
            reader.setAutoTransform(true);
            m_image = reader.read();
        }
        rescale();
    }
    m_placeholder->setVisible(!m_path);
    m_clear->setVisible(m_path.has_value());
    // raise keeps the cross above the placeholder, a sibling created earlier that covers the whole
    // box.
    m_clear->raise();
    update();
}

QRect SchoolLogoBox::imageRect() const
{
    if (m_image.isNull())
        return {};
    // Fitted inside the full width and the image height, never cropped.
    const QSize fitted = m_image.size().scaled(QSize(width() - 2, kImageHeight), Qt::KeepAspectRatio);
    // Worked example: a 400x200 logo in a 302-wide box is limited to 300x120, which gives 240x120
    // centred in the box.
    QRect area(QPoint(0, 0), fitted);
    area.moveCenter(rect().center());
    return area;
}

void SchoolLogoBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The placeholder is in no layout, so it is sized by hand to cover the whole box.
    m_placeholder->setGeometry(rect());
    m_clear->move(width() - kClearInset - kClearSize, kClearInset);
    // imageRect depends on the width, so the pixmap is rebuilt at the new size.
    rescale();
}

void SchoolLogoBox::rescale()
{
    const QRect target = imageRect();
    // No image, or an empty target on a very narrow box, leaves a null pixmap, which paintEvent
    // takes as nothing to draw.
    if (target.isEmpty()) {
        m_scaled = QPixmap();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Scales to physical pixels (240x120 at ratio 2 becomes 480x240) and tags the pixmap with the
    // ratio so it draws at the logical size. Ignoring aspect is harmless because target already
    // keeps the image's proportions.
    m_scaled = QPixmap::fromImage(m_image.scaled(target.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_scaled.setDevicePixelRatio(ratio);
}

void SchoolLogoBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect target = imageRect();
    if (!m_scaled.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(target), kRadius, kRadius);
        // save and restore limit the clip to the image, so the frame below is drawn unclipped.
        painter.save();
        painter.setClipPath(clip);
        painter.drawPixmap(target.topLeft(), m_scaled);
        painter.restore();
    }
    painter.setPen(QPen(colors::kFieldBorder, 1));
    painter.setBrush(Qt::NoBrush);
    // The frame is drawn last, over the image edge, with a half-pixel inset that keeps the 1-pixel
    // line inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace tessivo
