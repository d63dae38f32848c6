#include "shared/widgets/cover_image.h"

#include <QImageReader>

namespace tessivo {

QImage readCoverImage(const QString& path, QSize target)
{
    if (path.isEmpty() || target.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The scaled size and clip apply before the stored rotation, so a quarter turn swaps them.
    const bool quarterTurn = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize decoded = quarterTurn ? target.transposed() : target;
    const QSize source = reader.size();
    if (source.isValid() && !source.isEmpty()) {
        const QSize cover = source.scaled(decoded, Qt::KeepAspectRatioByExpanding);
        reader.setScaledSize(cover);
        reader.setScaledClipRect(QRect((cover.width() - decoded.width()) / 2, (cover.height() - decoded.height()) / 2,
                                       decoded.width(), decoded.height()));
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Formats that cannot scale while decoding still come back at their own size.
    if (image.size() != target) {
        const QImage scaled = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        image = scaled.copy(QRect((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2,
                                  target.width(), target.height()));
    }
    return image;
}

}  // namespace tessivo
