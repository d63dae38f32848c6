#pragma once

#include "core/platform/document_output.h"
#include "core/utils/result.h"

#include <QByteArray>
#include <QPageLayout>

namespace tessivo {

// One page painted in points into the bytes of a PDF file in `layout`.
Result<QByteArray> paintedPdf(const DocumentOutput::PaintPage& paint, const QPageLayout& layout);

}  // namespace tessivo
