#pragma once

#include "core/utils/result.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPageLayout;
class QPainter;

namespace tessivo {

// A PDF saved for the user.
struct SharedDocument {
    QString path;
    // The path as the user knows it, from the folder above Documents:
    // "Documents/receipts/receipt_RCP013.pdf".
    QString shownPath;
};

// What the print dialog did with a document.
struct PrintedDocument {
    bool accepted = false;  // false: the dialog was cancelled
    // A print to a file rather than a printer: the file, written whole.
    std::optional<SharedDocument> file;
};

// Whether a print was accepted, or why it failed, for the outputs whose print tells only that.
inline Result<bool> acceptedOf(const Result<PrintedDocument>& printed)
{
    if (!printed)
        return Result<bool>::failure(printed.error());
    return Result<bool>::ok(printed.value().accepted);
}

// Why a document was not saved, in the words every output uses.
inline QString notSavedText(const QString& shownPath, const QString& reason)
{
    return QStringLiteral("The PDF could not be saved to %1: %2").arg(shownPath, reason);
}

// Where finished documents go on the desktop: PDF bytes saved and shown, or a page sent to
// a printer. Behind a seam so that tests read what would have reached the user.
class DocumentOutput {
public:
    // Paints one page in points; `pagePt` starts at the margin, at (0, 0).
    using PaintPage = std::function<void(QPainter& painter, const QRectF& pagePt)>;

    // The desktop's answer to a saved document, told later from the event loop: true when a
    // program took it, false when none did.
    using Taken = std::function<void(bool taken)>;

    virtual ~DocumentOutput() = default;

    // Saves the PDF and hands it to the desktop's viewer: where it was saved, or why it was not.
    // Whether a viewer took it comes to `taken` afterwards, never before this returns, and only
    // for a saved document.
    virtual Result<SharedDocument> share(const QByteArray& pdf, const QString& fileName, Taken taken) = 0;
    // The print dialog; on accept one page in `layout` whatever it chose. True: the job was
    // accepted (a print to a file: the file was written whole); false: cancelled.
    virtual Result<bool> print(const PaintPage& paint, const QPageLayout& layout, const QString& docName) = 0;
    // The same print, and where a print to a file went, so that the user can be told. An output
    // that cannot tell a file from a printer tells no file.
    virtual Result<PrintedDocument> printDocument(const PaintPage& paint, const QPageLayout& layout,
                                                  const QString& docName)
    {
        const Result<bool> printed = print(paint, layout, docName);
        if (!printed)
            return Result<PrintedDocument>::failure(printed.error());
        return Result<PrintedDocument>::ok(PrintedDocument{printed.value(), std::nullopt});
    }
};

}  // namespace tessivo
