#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tessivo {

// Reads an image file scaled to cover `target` (device pixels) and cropped to it around its
// centre, with its stored orientation applied. A large photo is decoded at the covering size,
// never held whole. Null when the file cannot be read or decoded.
QImage readCoverImage(const QString& path, QSize target);

}  // namespace tessivo
