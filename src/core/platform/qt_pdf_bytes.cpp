/*
 * Paints one page into an in-memory PDF through QPdfWriter and gives its bytes, each failing step
 * told by its own message.
 */
#include "core/platform/qt_pdf_bytes.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace tessivo {

Result<QByteArray> paintedPdf(const DocumentOutput::PaintPage& paint, const QPageLayout& layout)
{
    // Filled through the buffer; the inner scope ends the writer and buffer before the bytes are
    // checked.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return Result<QByteArray>::failure(QStringLiteral("Cannot open the document buffer"));
        QPdfWriter writer(&buffer);
        // One unit is one point.
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("Tessivo"));
        if (!writer.setPageLayout(layout))
            return Result<QByteArray>::failure(QStringLiteral("The page layout was refused"));
        QPainter painter;
        if (!painter.begin(&writer))
            return Result<QByteArray>::failure(QStringLiteral("The PDF document could not be started"));
        // The rectangle is the layout's printable area in points, the same size a printer is
        // given.
        paint(painter, QRectF(QPointF(0, 0), layout.paintRect(QPageLayout::Point).size()));
        if (!painter.end())
            return Result<QByteArray>::failure(QStringLiteral("The PDF document could not be finished"));
    }
    // An output with no bytes counts as a failure rather than an empty document.
    if (bytes.isEmpty())
        return Result<QByteArray>::failure(QStringLiteral("The PDF document is empty"));
    return Result<QByteArray>::ok(bytes);
}

}  // namespace tessivo
